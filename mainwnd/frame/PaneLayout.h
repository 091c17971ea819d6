#pragma once

// The main window's saved layout: window placement, pane sizes and the toolbars' floating
// state, kept as integers in the "Settings" section.

#include <QList>
#include <QRect>

#include <vector>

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

// The screens a saved window place must lie on.
struct CScreenLimits
{
    // The screens' areas, the primary screen's first.
    std::vector<QRect> screens;
    // The strip at the top of the window frame that must lie on a screen: the title bar with its
    // buttons.
    int titleBarHeight = 32;
};

// The saved place (left, top, right, bottom: the frame's corner and the client area's size),
// moved onto the screens where the user could not reach it: a place whose whole title bar lies on
// the screens, and more than half of its area, is kept; any other is put wholly on the screen
// it overlaps most (the first screen when it overlaps none), no larger than that screen, title
// bar included. A place with no area there takes the default size, 800 x 600. Values of any size
// are taken without overflow; with no screens the place is kept.
QRect PlaceOnScreens(int x1, int y1, int x2, int y2, const CScreenLimits& screen);

// The saved layout with its defaults, the window's place moved onto the screens, the pane sizes
// within 0 ... kMaxPaneSize and the middle pane's width and height at least 10.
CPaneLayout ReadPaneLayout(const CSettingsStore& settings, const CScreenLimits& screen);
void WritePaneLayout(CSettingsStore& settings, const CPaneLayout& layout);

// The sizes of all the panes of a splitter whose panes but the last have the saved sizes
// `leading`, shared out in the splitter's `room` (the sum of its panes' sizes): every pane keeps
// kLeastSharedPaneSize, or an equal share of a room too small for that; the pane at `kept` (the
// stage's) is served first and takes what it can of the rest, then the others in order, and the
// last pane has what is left. So no saved size can push a pane out of sight.
QList<int> FitPaneSizes(const QList<int>& leading, int room, int kept = 0);

// The smallest width and height of the middle pane that a saved layout restores.
constexpr int kMinMiddlePaneSize = 10;
// The largest pane size a saved layout restores: no screen is larger.
constexpr int kMaxPaneSize = 32767;
// The least size of each pane when saved sizes are shared out: a few rows of a tree, the graph
// with its axis.
constexpr int kLeastSharedPaneSize = 100;
