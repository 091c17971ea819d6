/*
 * Loads and stores the main window's layout as integers under one settings section, and keeps a
 * restored window and its splitters within reach. ReadPaneLayout reads every key with a default,
 * turns a saved minimised state into a normal one, moves a saved window rectangle through
 * PlaceOnScreens and clamps the pane sizes; WritePaneLayout stores the same keys unchanged.
 * PlaceOnScreens measures coverage with OnScreens and Area in 64-bit arithmetic, so saved values
 * of any int size cannot overflow. FitPaneSizes does not touch the store and shares a splitter's
 * room among its panes.
 */
#include "mainwnd/frame/PaneLayout.h"

#include <QRegion>

#include <algorithm>
#include <limits>

#include "platform/settings/SettingsStore.h"

namespace
{
const char* const kSection = "Settings";
constexpr int kMinimisedShowCmd = 2;
constexpr int kNormalShowCmd = 1;
// Default for x1 when the key is absent; ReadPaneLayout takes an x1 equal to this as no saved
// layout, so a stored x1 of exactly -1 reads the same way.
constexpr int kNeverSaved = -1;
constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// The window system's coordinates are 16-bit.
constexpr long long kMinCoordinate = -32768;
constexpr long long kMaxCoordinate = 32767;

// The part of the box (right and bottom excluded) that lies on the screens.
QRegion OnScreens(long long left, long long top, long long right, long long bottom, const std::vector<QRect>& screens)
{
    QRegion covered;
    for (const QRect& screen : screens)
    {
        const long long coveredLeft = std::max<long long>(left, screen.x());
        const long long coveredTop = std::max<long long>(top, screen.y());
        const long long coveredRight = std::min<long long>(right, static_cast<long long>(screen.x()) + screen.width());
        const long long coveredBottom =
            std::min<long long>(bottom, static_cast<long long>(screen.y()) + screen.height());
        // An empty or inverted intersection adds nothing, so a box off every screen gives an empty
        // region.
        if (coveredLeft < coveredRight && coveredTop < coveredBottom)
            covered += QRect(static_cast<int>(coveredLeft), static_cast<int>(coveredTop),
                             static_cast<int>(coveredRight - coveredLeft), static_cast<int>(coveredBottom - coveredTop));
    }
    return covered;
}

long long Area(const QRegion& region)
{
    long long area = 0;
    for (const QRect& part : region)
        area += static_cast<long long>(part.width()) * part.height();
    return area;
}

int ClampToInt(long long value, long long low, long long high)
{
    return static_cast<int>(std::max(low, std::min(value, high)));
}

int ReadPaneSize(const CSettingsStore& settings, const char* key, int defaultValue, int minimum)
{
    return std::clamp(settings.GetInt(kSection, key, defaultValue), minimum, kMaxPaneSize);
}
}

QRect PlaceOnScreens(int x1, int y1, int x2, int y2, const CScreenLimits& limits)
{
    const long long left = x1;
    const long long top = y1;
    // In 64 bits: x1 at INT_MIN and x2 at INT_MAX give a width near 4.3e9, which int cannot hold.
    const long long width = static_cast<long long>(x2) - x1;
    const long long height = static_cast<long long>(y2) - y1;
    const std::vector<QRect>& screens = limits.screens;
    // Without screens the corner is only clamped to the 16-bit range and the size to 0 ... 32767,
    // so an inverted box gets zero width or height.
    if (screens.empty())
        return QRect(ClampToInt(left, kMinCoordinate, kMaxCoordinate), ClampToInt(top, kMinCoordinate, kMaxCoordinate),
                     ClampToInt(width, 0, kMaxCoordinate), ClampToInt(height, 0, kMaxCoordinate));

    const bool hasArea = width > 0 && height > 0;
    if (hasArea)
    {
        const long long titleBar = limits.titleBarHeight;
        // The title bar strip lies wholly on the screens only when its covered area equals its
        // full area; for example, 800 wide with a 32 title bar needs 25600 covered.
        const bool titleBarOnScreens = Area(OnScreens(left, top, left + width, top + titleBar, screens)) == width * titleBar;
        const long long visible = Area(OnScreens(left, top, left + width, top + height, screens));
        // In floating point: the area of a place far larger than any screen does not fit 64 bits.
        if (titleBarOnScreens && 2.0 * static_cast<double>(visible) > static_cast<double>(width) * static_cast<double>(height))
            return QRect(x1, y1, static_cast<int>(width), static_cast<int>(height));
    }

    // The first screen is the fallback when nothing overlaps, which is always so for a place with
    // no area; the strict comparison below also keeps the earlier screen on a tie.
    const QRect* target = &screens.front();
    long long mostOverlap = 0;
    for (const QRect& screen : screens)
    {
        const long long overlap = hasArea ? Area(OnScreens(left, top, left + width, top + height, {screen})) : 0;
        if (overlap > mostOverlap)
        {
            mostOverlap = overlap;
            target = &screen;
        }
    }
    const long long placedWidth = std::min<long long>(hasArea ? width : kDefaultWidth, target->width());
    // The stored size is the client area's while the corner is the frame's, so the height leaves
    // room for the title bar; a screen shorter than the title bar gives 0.
    const long long placedHeight =
        std::clamp<long long>(hasArea ? height : kDefaultHeight, 0, std::max(0, target->height() - limits.titleBarHeight));
    const long long screenRight = static_cast<long long>(target->x()) + target->width();
    const long long screenBottom = static_cast<long long>(target->y()) + target->height();
    // Left is kept so the right edge stays on the screen: a screen from 0 to 1920, width 800 and
    // left 1500 give 1120.
    const int placedLeft = ClampToInt(left, target->x(), screenRight - placedWidth);
    // Top is kept so title bar plus height end on the screen; the max keeps the upper bound from
    // falling below the screen's top.
    const int placedTop =
        ClampToInt(top, target->y(), std::max<long long>(target->y(), screenBottom - limits.titleBarHeight - placedHeight));
    return QRect(placedLeft, placedTop, static_cast<int>(placedWidth), static_cast<int>(placedHeight));
}

QList<int> FitPaneSizes(const QList<int>& leading, int room, int kept)
{
    QList<int> sizes = leading;
    const int paneCount = static_cast<int>(sizes.size()) + 1;
    // A negative room counts as 0, which makes every pane 0.
    int left = std::max(0, room);
    // Example: a room of 150 shared by three panes gives a least size of 50 each instead of 100.
    const int least = std::min(kLeastSharedPaneSize, left / paneCount);
    // Each pane served leaves the least size to every pane not served yet, the last included.
    int unserved = paneCount;
    const auto take = [&](int index) {
        --unserved;
        // Example: leading {500, 50}, room 600, least 100: pane 0 is cut to 600 - 2*100 = 400,
        // pane 1 is raised to 100, and the last gets the remaining 100. Left never falls below
        // unserved * least, so the upper bound is never under the lower one, as std::clamp needs.
        sizes[index] = std::clamp(sizes[index], least, left - unserved * least);
        left -= sizes[index];
    };
    // A kept index out of range, such as -1, serves no pane first.
    if (kept >= 0 && kept < sizes.size())
        take(kept);
    for (int index = 0; index < sizes.size(); ++index)
    {
        if (index != kept)
            take(index);
    }
    sizes.append(left);
    return sizes;
}

CPaneLayout ReadPaneLayout(const CSettingsStore& settings, const CScreenLimits& screen)
{
    const auto read = [&](const char* key, int defaultValue) {
        return settings.GetInt(kSection, key, defaultValue);
    };
    CPaneLayout layout;
    layout.flags = read("flags", 0);
    layout.showCmd = read("showCmd", kNormalShowCmd);
    // A saved minimised state reopens as normal.
    if (layout.showCmd == kMinimisedShowCmd)
        layout.showCmd = kNormalShowCmd;
    layout.x1 = read("x1", kNeverSaved);
    layout.y1 = read("y1", 0);
    layout.x2 = read("x2", 800);
    layout.y2 = read("y2", 600);
    layout.firstRun = layout.x1 == kNeverSaved;
    if (layout.firstRun)
    {
        // Only the marker is replaced; y1, x2 and y2 keep what was read.
        layout.x1 = 0;
    }
    else
    {
        const QRect place = PlaceOnScreens(layout.x1, layout.y1, layout.x2, layout.y2, screen);
        layout.x1 = place.x();
        layout.y1 = place.y();
        // Right and bottom are rebuilt from the moved corner and its size.
        layout.x2 = place.x() + place.width();
        layout.y2 = place.y() + place.height();
    }
    layout.leftPanesWidth = ReadPaneSize(settings, "leftPanesWidth", 150, 0);
    layout.upperMiddlePaneWidth = ReadPaneSize(settings, "upperMiddlePaneWidth", 450, kMinMiddlePaneSize);
    layout.upperLeftPaneHeight = ReadPaneSize(settings, "upperLeftPaneHeight", 200, 0);
    layout.upperMiddlePaneHeight = ReadPaneSize(settings, "upperMiddlePaneHeight", 300, kMinMiddlePaneSize);
    layout.upperRightPaneHeight = ReadPaneSize(settings, "upperRightPaneHeight", 150, 0);
    // Any stored value but 1 reads as 0.
    layout.allFloating = read("allFloating", 0) == 1 ? 1 : 0;
    return layout;
}

void WritePaneLayout(CSettingsStore& settings, const CPaneLayout& layout)
{
    // Values go out as they stand, without clamping; firstRun is not stored, since a stored x1
    // ends it on the next read.
    settings.WriteInt(kSection, "flags", layout.flags);
    settings.WriteInt(kSection, "showCmd", layout.showCmd);
    settings.WriteInt(kSection, "x1", layout.x1);
    settings.WriteInt(kSection, "y1", layout.y1);
    settings.WriteInt(kSection, "x2", layout.x2);
    settings.WriteInt(kSection, "y2", layout.y2);
    settings.WriteInt(kSection, "leftPanesWidth", layout.leftPanesWidth);
    settings.WriteInt(kSection, "upperMiddlePaneWidth", layout.upperMiddlePaneWidth);
    settings.WriteInt(kSection, "upperLeftPaneHeight", layout.upperLeftPaneHeight);
    settings.WriteInt(kSection, "upperMiddlePaneHeight", layout.upperMiddlePaneHeight);
    settings.WriteInt(kSection, "upperRightPaneHeight", layout.upperRightPaneHeight);
    settings.WriteInt(kSection, "allFloating", layout.allFloating);
}
