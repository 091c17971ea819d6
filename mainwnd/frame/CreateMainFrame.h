#pragma once

// Builds the main window for start-up: creation, the saved layout (or the first-run places of
// the toolbars), the splash, then shows it.

#include <memory>

#include "mainwnd/frame/MainFrame.h"

class CGlintmoteApp;
class CSettingsStore;

// Null when the window cannot be built; start-up then ends.
std::unique_ptr<CMainFrame> CreateMainFrame(CGlintmoteApp& app, CSettingsStore& settings, bool showSplash);
