#pragma once

// Builds the main window for start-up: creation and the saved layout; then, once the views are in
// its panes, shows it with its toolbars as the last session left them (or in their first-run
// places) and the splash.

#include <memory>

#include "mainwnd/frame/MainFrame.h"

class CGlintmoteApp;
class CSettingsStore;

// Null when the window cannot be built; start-up then ends. The window is not shown yet.
std::unique_ptr<CMainFrame> CreateMainFrame(CGlintmoteApp& app, CSettingsStore& settings);

// Shows the window as the last session left it, normal or maximised, with its toolbars and the
// splash over it. The stage's OpenGL view must be in its pane by then: the window system's window
// is built anew when the first one joins, and a window built anew forgets that it is to open
// maximised and is not the one that floating toolbars belong to.
void ShowMainFrame(CMainFrame& frame, bool showSplash);
