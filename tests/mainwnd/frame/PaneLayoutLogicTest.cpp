/*
 * Tests how a pane layout is read from and written to a settings file and fitted to the screens.
 * ReadPaneLayout gives first-run defaults or clamps saved values, PlaceOnScreens keeps a reachable
 * window place or moves it wholly onto a screen, and WritePaneLayout followed by ReadPaneLayout
 * must round-trip every field through a reopened file. FitPaneSizes shares a splitter's room among
 * panes. The fixture gives each test an empty settings file in a fresh temporary directory and one
 * 1280 x 1024 screen with a title bar of 32.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <vector>

#include "mainwnd/frame/PaneLayout.h"
#include "platform/settings/SettingsStore.h"

namespace
{
class PaneLayoutTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // This is declared after m_dir, and members initialise in declaration order, so the temporary
    // directory exists before the store is given a path inside it.
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CScreenLimits m_screen{{QRect(0, 0, 1280, 1024)}, 32};
};
}

// With no key written, firstRun is set and the window is 800 x 600 at the origin with fixed pane
// sizes.
TEST_F(PaneLayoutTest, NothingSavedGivesFirstRunDefaults)
{
    const CPaneLayout layout = ReadPaneLayout(m_settings, m_screen);
    EXPECT_TRUE(layout.firstRun);
    EXPECT_EQ(layout.flags, 0);
    EXPECT_EQ(layout.showCmd, 1);
    EXPECT_EQ(layout.x1, 0);
    EXPECT_EQ(layout.y1, 0);
    EXPECT_EQ(layout.x2, 800);
    EXPECT_EQ(layout.y2, 600);
    EXPECT_EQ(layout.leftPanesWidth, 150);
    EXPECT_EQ(layout.upperMiddlePaneWidth, 450);
    EXPECT_EQ(layout.upperLeftPaneHeight, 200);
    EXPECT_EQ(layout.upperMiddlePaneHeight, 300);
    EXPECT_EQ(layout.upperRightPaneHeight, 150);
    EXPECT_EQ(layout.allFloating, 0);
}

// Writing any key clears firstRun. The two middle-pane sizes get a floor of 10, other sizes are
// only held to 0..32767, a showCmd of 2 becomes 1, and an allFloating of 2 becomes 0.
TEST_F(PaneLayoutTest, SavedValuesAreClamped)
{
    m_settings.WriteInt("Settings", "showCmd", 2);
    m_settings.WriteInt("Settings", "x1", 40);
    m_settings.WriteInt("Settings", "upperMiddlePaneWidth", 3);
    m_settings.WriteInt("Settings", "upperMiddlePaneHeight", -20);
    m_settings.WriteInt("Settings", "leftPanesWidth", 4);
    m_settings.WriteInt("Settings", "upperLeftPaneHeight", INT_MIN);
    m_settings.WriteInt("Settings", "upperRightPaneHeight", INT_MAX);
    m_settings.WriteInt("Settings", "allFloating", 2);
    const CPaneLayout layout = ReadPaneLayout(m_settings, m_screen);
    EXPECT_FALSE(layout.firstRun);
    EXPECT_EQ(layout.showCmd, 1);               // minimised opens normal
    EXPECT_EQ(layout.upperMiddlePaneWidth, 10);
    EXPECT_EQ(layout.upperMiddlePaneHeight, 10);
    EXPECT_EQ(layout.leftPanesWidth, 4);        // only the middle pane has a floor
    EXPECT_EQ(layout.upperLeftPaneHeight, 0);
    EXPECT_EQ(layout.upperRightPaneHeight, 32767);
    EXPECT_EQ(layout.allFloating, 0);           // floating only when exactly 1
}

// The 700-pixel-wide window at x 1800 lies beyond a 1600-wide screen, so it keeps its size and is
// shifted left until its right edge meets the screen's: 1600 - 700 = 900.
TEST_F(PaneLayoutTest, APlaceSavedOnAWiderScreenIsMovedOntoThisOne)
{
    m_settings.WriteInt("Settings", "x1", 1800);
    m_settings.WriteInt("Settings", "y1", 0);
    m_settings.WriteInt("Settings", "x2", 2500);
    m_settings.WriteInt("Settings", "y2", 600);
    const CPaneLayout layout = ReadPaneLayout(m_settings, {{QRect(0, 0, 1600, 900)}, 32});
    EXPECT_EQ(layout.x1, 900);
    EXPECT_EQ(layout.y1, 0);
    EXPECT_EQ(layout.x2, 1600);
    EXPECT_EQ(layout.y2, 600);
}

// Each case gives the screens, a saved corner pair and the rectangle PlaceOnScreens must return.
// An empty or reversed rectangle becomes 800 x 600 pushed as far as allowed: x 1600 - 800 = 800, y
// 868 - 600 = 268. With no screen known, the place is only held to the 16-bit range.
TEST(PlaceOnScreens, KeepsAReachablePlaceAndMovesAnyOtherWhollyOntoAScreen)
{
    const QRect primary(0, 0, 1600, 900);
    // A second monitor left of the first, and taller.
    const QRect left(-1280, 0, 1280, 1024);
    struct Case
    {
        const char* name;
        std::vector<QRect> screens;
        int x1, y1, x2, y2;
        QRect placed;
    };
    // Title bar 32: a window moved onto the primary screen is at most 1600 x 868 and its top at
    // most 868 - its height; onto the left one at most 1280 x 992.
    const std::vector<Case> cases = {
        {"saved on a wider screen", {primary}, 1800, 0, 2500, 600, QRect(900, 0, 700, 600)},
        {"title-bar buttons off the right edge", {primary}, 1200, 50, 2000, 650, QRect(800, 50, 800, 600)},
        {"wholly on the screen", {primary}, 40, 30, 1040, 830, QRect(40, 30, 1000, 800)},
        {"taller than the screen, title bar and most of it on", {primary}, 100, 0, 900, 1000, QRect(100, 0, 800, 1000)},
        {"on a second monitor left of the first", {primary, left}, -1200, 100, -400, 700, QRect(-1200, 100, 800, 600)},
        {"across both monitors", {primary, left}, -300, 50, 500, 650, QRect(-300, 50, 800, 600)},
        {"the left monitor gone", {primary}, -1200, 100, -400, 700, QRect(0, 100, 800, 600)},
        {"mostly on the left monitor, title bar above it", {primary, left}, -1000, -20, -200, 580, QRect(-1000, 0, 800, 600)},
        {"far left of both monitors", {primary, left}, -32768, 100, -31968, 700, QRect(0, 100, 800, 600)},
        {"16-bit extremes", {primary}, -32768, -32768, 32767, 32767, QRect(0, 0, 1600, 868)},
        {"no area at 32767", {primary}, 32767, 32767, 32767, 32767, QRect(800, 268, 800, 600)},
        {"int extremes", {primary}, INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(0, 0, 1600, 868)},
        {"int extremes reversed", {primary}, INT_MAX, INT_MAX, INT_MIN, INT_MIN, QRect(800, 268, 800, 600)},
        {"no screen known", {}, 40, 30, 1040, 830, QRect(40, 30, 1000, 800)},
        {"no screen known, int extremes", {}, INT_MIN, INT_MIN, INT_MAX, INT_MAX, QRect(-32768, -32768, 32767, 32767)},
    };
    for (const Case& c : cases)
    {
        // All cases share one assertion, so the case name labels any failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceOnScreens(c.x1, c.y1, c.x2, c.y2, {c.screens, 32}), c.placed);
    }
}

// Sync comes before a second store opens the same path, so the values are checked as read back
// from the file. An allFloating of 1 and a showCmd of 3 come back unchanged, unlike 2 for either.
TEST_F(PaneLayoutTest, RoundTripThroughTheSettingsFile)
{
    CPaneLayout saved;
    saved.flags = 2;
    saved.showCmd = 3;
    saved.x1 = 11;
    saved.y1 = 12;
    saved.x2 = 913;
    saved.y2 = 714;
    saved.leftPanesWidth = 121;
    saved.upperMiddlePaneWidth = 522;
    saved.upperLeftPaneHeight = 233;
    saved.upperMiddlePaneHeight = 344;
    saved.upperRightPaneHeight = 155;
    saved.allFloating = 1;
    WritePaneLayout(m_settings, saved);
    m_settings.Sync();

    CSettingsStore reopened((m_dir.path() + "/settings.ini").toStdString());
    const CPaneLayout read = ReadPaneLayout(reopened, m_screen);
    EXPECT_FALSE(read.firstRun);
    EXPECT_EQ(read.flags, 2);
    EXPECT_EQ(read.showCmd, 3);
    EXPECT_EQ(read.x1, 11);
    EXPECT_EQ(read.y1, 12);
    EXPECT_EQ(read.x2, 913);
    EXPECT_EQ(read.y2, 714);
    EXPECT_EQ(read.leftPanesWidth, 121);
    EXPECT_EQ(read.upperMiddlePaneWidth, 522);
    EXPECT_EQ(read.upperLeftPaneHeight, 233);
    EXPECT_EQ(read.upperMiddlePaneHeight, 344);
    EXPECT_EQ(read.upperRightPaneHeight, 155);
    EXPECT_EQ(read.allFloating, 1);
}

// Splitters of 1000 pixels: the pane served first (the stage's column, 1) keeps its saved size
// within the room; the others take in order what is left, and the last pane the rest.
TEST(FitPaneSizes, SavedSizesAreSharedOutWithTheKeptPaneServedFirstAndEveryPaneKeepingItsLeastSize)
{
    // For example, {650, 300} with pane 1 kept in 1000 keeps 300, then gives pane 0 at most 1000 -
    // 300 - 100 = 600 so the last pane still has 100. {0, 0} lifts both to 100 and leaves 800 for
    // the last, and a room of 240 for three panes gives each 240 / 3 = 80.
    struct CCase
    {
        QList<int> leading;
        int kept;
        int room;
        QList<int> sizes;
    };
    // Every pane keeps 100, or room / panes when the room is smaller than 100 a pane.
    const CCase cases[] = {
        {{150, 450}, 1, 1000, {150, 450, 400}},
        {{600, 300}, 1, 1000, {600, 300, 100}},
        {{32767, 32767}, 1, 1000, {100, 800, 100}},
        {{32767, 450}, 1, 1000, {450, 450, 100}},
        {{200, 32767}, 1, 1000, {100, 800, 100}},
        {{0, 0}, 1, 1000, {100, 100, 800}},
        {{650, 300}, 1, 1000, {600, 300, 100}},
        {{32767}, 0, 1000, {900, 100}},
        {{999}, 0, 1000, {900, 100}},
        {{0}, 0, 1000, {100, 900}},
        {{32767, 32767}, 1, 240, {80, 80, 80}},
        {{32767}, 0, 150, {75, 75}},
        {{32767}, 0, 0, {0, 0}},
    };
    // Cases have no names, so the message shows the first two saved sizes and the room.
    for (const CCase& c : cases)
        EXPECT_EQ(FitPaneSizes(c.leading, c.room, c.kept), c.sizes)
            << c.leading.value(0) << " " << c.leading.value(1) << " in " << c.room;
}
