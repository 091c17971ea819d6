#pragma once

// Builds the main window for start-up: creation and the saved layout (or the first-run places of
// the toolbars); then, once the views are in its panes, shows it with the splash.

#include <memory>

#include "mainwnd/frame/MainFrame.h"

class CGlintmoteApp;
class CSettingsStore;

// Null when the window cannot be built; start-up then ends. The window is not shown yet.
std::unique_ptr<CMainFrame> CreateMainFrame(CGlintmoteApp& app, CSettingsStore& settings);

// Shows the window as the last session left it, normal or maximised, with the splash over it.
// The stage's OpenGL view must be in its pane by then: the window system's window is built anew
// when the first one joins, and a window built anew forgets that it is to open maximised.
void ShowMainFrame(CMainFrame& frame, bool showSplash);
