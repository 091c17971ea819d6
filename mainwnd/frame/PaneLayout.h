#pragma once

// The main window's saved layout: window placement, pane sizes and the toolbars' floating
// state, kept as integers in the "Settings" section.

class CSettingsStore;

struct CPaneLayout
{
    int flags = 0;
    // 1 normal, 3 maximised; a saved minimised state (2) is read as normal.
    int showCmd = 1;
    // Normal window rectangle: left, top, right, bottom. The corner is the frame's (title bar
    // included), the size the client area's.
    int x1 = 0;
    int y1 = 0;
    int x2 = 800;
    int y2 = 600;
    int leftPanesWidth = 150;
    int upperMiddlePaneWidth = 450;
    int upperLeftPaneHeight = 200;
    int upperMiddlePaneHeight = 300;
    int upperRightPaneHeight = 150;
    int allFloating = 0;
    // No layout was ever saved: the window opens at (0, 0) with 800 x 600 and the toolbars in
    // one row.
    bool firstRun = false;
};

// The size of the screen and of an icon, which keep the window frame's top-left corner on screen.
struct CScreenLimits
{
    int width = 0;
    int height = 0;
    int iconWidth = 32;
    int iconHeight = 32;
};

// The saved layout with its defaults, the window's corner kept within the screen less an icon
// and the middle pane's width and height at least 10.
CPaneLayout ReadPaneLayout(const CSettingsStore& settings, const CScreenLimits& screen);
void WritePaneLayout(CSettingsStore& settings, const CPaneLayout& layout);

// The smallest width and height of the middle pane that a saved layout restores.
constexpr int kMinMiddlePaneSize = 10;
