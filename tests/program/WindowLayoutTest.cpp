// The main window's place, panes and toolbars from one start to the next, under a window manager:
// a window closed maximised opens maximised, with its panes at the sizes it was closed with, and
// closes with them again, start after start; a toolbar closed floating comes back floating,
// belongs to the main window, and the main window's close ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/keysym.h>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "platform/settings/SettingsStore.h"

namespace
{
constexpr const char* kLayoutProjectFileName = "Campfire.spf";
// Polls in a row, 50 ms apart, that find a window's place and size unchanged before they count.
constexpr int kQuietPolls = 6;

// A session closed maximised: its normal window is 800 x 600, which none of the pane sizes fit;
// the maximised window on the test's screen holds them all.
const std::vector<std::pair<const char*, int>> kMaximisedSession = {
    {"showCmd", 3},
    {"x1", 60},
    {"y1", 40},
    {"x2", 860},
    {"y2", 640},
    {"leftPanesWidth", 230},
    {"upperMiddlePaneWidth", 690},
    {"upperLeftPaneHeight", 530},
    {"upperMiddlePaneHeight", 610},
    {"upperRightPaneHeight", 380},
};

class WindowLayoutTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CSettingsStore settings(SettingsFile());
        for (const auto& [key, value] : kMaximisedSession)
            settings.WriteInt("Settings", key, value);
        settings.Sync();
        ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kLayoutProjectFileName));
    }
};
} // namespace

TEST_F(WindowLayoutTest, AWindowClosedMaximisedOpensMaximisedWithThePaneSizesItWasClosedWith)
{
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE(start);
        StartProgram({m_projectFile});
        const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
        ASSERT_TRUE(frame);
        EXPECT_TRUE(WaitFor([&] { return m_x.IsMaximised(*frame); }, kStepMs)) << "the window is not maximised";

        m_x.RequestClose(*frame);
        ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
        // The close saves the panes as the window showed them and the normal place it kept.
        CSettingsStore saved(SettingsFile());
        for (const auto& [key, value] : kMaximisedSession)
            EXPECT_EQ(saved.GetInt("Settings", key, -1), value) << key;
    }
}

namespace
{
const std::string kNudgeBarTitle = "Nudge";
// From the centre of a toolbar's first button to its grip, at the small button size.
constexpr int kGripOffset = 18;
// The drag moves the pointer this far per step, as a hand's move arrives in several events.
constexpr int kBarDragStep = 8;

class FloatingToolbarTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(WriteCampfireProject(kLayoutProjectFileName));
    }

    void Drag(QPoint from, QPoint to)
    {
        m_x.Press(from.x(), from.y());
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / kBarDragStep);
        for (int step = 1; step <= steps; ++step)
            m_x.MoveTo(from.x() + way.x() * step / steps, from.y() + way.y() * step / steps);
        m_x.Release(to.x(), to.y());
    }
};

// The centre of the Nudge bar's first button, in colour or grey, known by its last button three
// buttons to its right: a grey arrow alone also matches inside other grey buttons.
std::optional<QPoint> FindNudgeBar(const QImage& shown)
{
    for (const bool greyed : {false, true})
    {
        QRect within = shown.rect();
        while (const std::optional<QPoint> left = FindButtonPicture(shown, ButtonPicture::NudgeLeft, within, greyed))
        {
            const QRect lastButton(left->x() + 2 * kSmallButtonSize, left->y() - kSmallButtonSize,
                                   2 * kLargeButtonSize, 2 * kSmallButtonSize);
            if (FindButtonPicture(shown, ButtonPicture::NudgeRight, lastButton, greyed))
                return left;
            within.setLeft(left->x() - kSmallImageSize / 2 + 1);
        }
    }
    return std::nullopt;
}
} // namespace

// The bar's window belongs to the main window as it is once the stage's OpenGL view is in it,
// so closing the main window ends the program; started again, the program runs.
TEST_F(FloatingToolbarTest, ABarRestoredFloatingBelongsToTheMainWindowWhoseCloseEndsTheProgram)
{
    const std::string title = std::string(kLayoutProjectFileName) + " - Sparvane";
    StartProgram({m_projectFile});
    std::optional<xcb_window_t> frame = WaitForMainWindow(title);
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    std::optional<QPoint> nudgeLeft;
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage shown = m_x.Grab(window);
            nudgeLeft = FindNudgeBar(shown);
            return nudgeLeft.has_value();
        },
        kStepMs))
        << "no Nudge bar on the screen\n" << Output();
    Drag(window.topLeft() + *nudgeLeft - QPoint(kGripOffset, 0), window.center());
    ASSERT_TRUE(WaitFor([&] { return WindowTitled(kNudgeBarTitle).has_value(); }, kStepMs))
        << "the Nudge bar dragged by its grip does not float\n" << Output();
    m_x.RequestClose(*frame);
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the first close\n" << Output();

    for (int start = 2; start <= 3; ++start)
    {
        SCOPED_TRACE(start);
        StartProgram({m_projectFile});
        frame = WaitForMainWindow(title);
        ASSERT_TRUE(frame);
        std::optional<xcb_window_t> bar;
        ASSERT_TRUE(WaitFor([&] { return (bar = WindowTitled(kNudgeBarTitle)).has_value(); }, kStepMs))
            << "the Nudge bar does not come back floating\n" << Output();
        EXPECT_EQ(m_x.TransientFor(*bar), frame) << "the floating bar belongs to another window";

        m_x.RequestClose(*frame);
        ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the main window closed\n" << Output();
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << Output();
        EXPECT_EQ(m_program.exitCode(), 0) << Output();
    }
}

namespace
{
struct CNudgeButtons
{
    QPoint left;
    QPoint right;
};

// The centres of the Nudge Left and Nudge Right buttons in the picture, in colour or grey.
std::optional<CNudgeButtons> NudgeButtonsIn(const QImage& shown)
{
    for (const bool greyed : {false, true})
    {
        const std::optional<QPoint> left = FindButtonPicture(shown, ButtonPicture::NudgeLeft, shown.rect(), greyed);
        const std::optional<QPoint> right = FindButtonPicture(shown, ButtonPicture::NudgeRight, shown.rect(), greyed);
        if (left && right)
            return CNudgeButtons{*left, *right};
    }
    return std::nullopt;
}

class FloatingBarWindowTest : public FloatingToolbarTest
{
protected:
    // Starts the program and drags the Nudge bar by its grip into the main window's middle.
    void StartWithNudgeBarFloating()
    {
        ASSERT_NO_FATAL_FAILURE(StartWithBarFloating(kNudgeBarTitle, ButtonPicture::NudgeLeft));
    }

    // Starts the program and drags the bar whose first button shows `firstButton` by its grip
    // into the main window's middle.
    void StartWithBarFloating(const std::string& title, ButtonPicture firstButton)
    {
        StartProgram({m_projectFile});
        m_frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
        ASSERT_TRUE(m_frame);
        const QRect window = m_x.ScreenRect(*m_frame);
        std::optional<QPoint> first;
        const auto find = [&](const QImage& shown) {
            return firstButton == ButtonPicture::NudgeLeft ? FindNudgeBar(shown)
                                                           : FindButtonPicture(shown, firstButton);
        };
        ASSERT_TRUE(WaitFor([&] { return (first = find(m_x.Grab(window))).has_value(); }, kStepMs))
            << "no " << title << " bar on the screen\n" << Output();
        Drag(window.topLeft() + *first - QPoint(kGripOffset, 0), window.center());
        // While it is dragged the bar floats without a frame; its own window has one.
        ASSERT_TRUE(WaitFor([&] { return (m_bar = FramedWindowTitled(title)).has_value(); }, kStepMs))
            << "the " << title << " bar dragged by its grip does not float in a window of its own\n" << Output();
    }

    // A drag at a hand's pace, which the window manager follows step by step.
    void SlowDrag(QPoint from, QPoint to)
    {
        constexpr auto kPause = std::chrono::milliseconds(60);
        m_x.MoveTo(from.x(), from.y());
        std::this_thread::sleep_for(kPause);
        m_x.Press(from.x(), from.y());
        std::this_thread::sleep_for(kPause);
        const QPoint way = to - from;
        const int steps = std::max(1, std::max(std::abs(way.x()), std::abs(way.y())) / kBarDragStep);
        for (int step = 1; step <= steps; ++step)
        {
            m_x.MoveTo(from.x() + way.x() * step / steps, from.y() + way.y() * step / steps);
            std::this_thread::sleep_for(kPause);
        }
        m_x.Release(to.x(), to.y());
    }

    std::optional<xcb_window_t> FramedWindowTitled(const std::string& title)
    {
        for (const xcb_window_t window : m_x.ViewableTopLevels())
            if (m_x.Title(window) == title && m_x.FrameExtents(window).top() > 0)
                return window;
        return std::nullopt;
    }

    // The Nudge buttons as the bar's window shows them, in screen coordinates.
    std::optional<CNudgeButtons> ShownButtons()
    {
        const QRect client = m_x.ScreenRect(*m_bar);
        std::optional<CNudgeButtons> buttons;
        WaitFor([&] { return (buttons = NudgeButtonsIn(m_x.Grab(client))).has_value(); }, kStepMs);
        if (buttons)
        {
            buttons->left += client.topLeft();
            buttons->right += client.topLeft();
        }
        return buttons;
    }

    // A point in the middle of the window's title bar.
    QPoint TitleBarPoint(xcb_window_t window)
    {
        const QRect client = m_x.ScreenRect(window);
        return QPoint(client.center().x(), client.top() - m_x.FrameExtents(window).top() / 2);
    }

    void ActivateByItsTitleBar(xcb_window_t window)
    {
        const QPoint title = TitleBarPoint(window);
        m_x.Click(title.x(), title.y());
        ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == window; }, kStepMs))
            << "a click on its title bar does not activate the window";
    }

    // Drags the bar's window by its title bar onto the top edge of the main window's client area,
    // where the docked bars are, and expects the bar docked there. The window manager moves the
    // window, and a drag faster than it follows leaves the window where it was.
    void DragBarWindowOntoTheTopEdge()
    {
        const QRect main = m_x.ScreenRect(*m_frame);
        SlowDrag(TitleBarPoint(*m_bar), QPoint(main.center().x(), main.top() + 10));
        ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*m_bar); }, kStepMs))
            << "the bar's window dragged onto the edge stays\n" << Output();
        const QRect topStrip(main.topLeft(), QSize(main.width(), 100));
        EXPECT_TRUE(WaitFor([&] { return FindNudgeBar(m_x.Grab(topStrip)).has_value(); }, kStepMs))
            << "the Nudge bar is not docked at the top\n" << Output();
    }

    void CloseProgram()
    {
        m_x.RequestClose(*m_frame);
        ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "still running after the close\n" << Output();
    }

    std::optional<xcb_window_t> m_frame;
    std::optional<xcb_window_t> m_bar;
};
} // namespace

// The floating bar has a title bar with a close box; the close hides it and its View menu entry
// follows, so that choosing the entry brings it back; it goes away with the minimised main
// window and comes back with it.
TEST_F(FloatingBarWindowTest, AFloatingBarHasATitledWindowWithACloseBoxAndGoesAndComesWithTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNudgeBarFloating());
    EXPECT_EQ(m_x.TransientFor(*m_bar), m_frame) << "the bar's window belongs to another window";
    const QMargins frame = m_x.FrameExtents(*m_bar);
    const QRect client = m_x.ScreenRect(*m_bar);
    // A title bar is as high as a line of its text at least; the other sides are borders.
    EXPECT_GE(frame.top(), 12);
    EXPECT_GT(frame.top(), frame.left());
    const std::optional<CNudgeButtons> buttons = ShownButtons();
    ASSERT_TRUE(buttons) << "the bar's window shows no Nudge buttons";
    EXPECT_EQ(buttons->left.y(), buttons->right.y()) << "the buttons are not in one row";

    // The close box is the title bar's last button, at its right end.
    const QPoint closeBox(client.right() + frame.right() - frame.top() / 2, client.top() - frame.top() / 2);
    m_x.Click(closeBox.x(), closeBox.y());
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*m_bar); }, kStepMs))
        << "the close box leaves the bar up\n" << Output();
    ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(*m_frame));
    ASSERT_TRUE(m_x.Key(XK_v, {XK_Alt_L}));
    ASSERT_TRUE(m_x.Key(XK_t));
    ASSERT_TRUE(m_x.Key(XK_n));
    ASSERT_TRUE(WaitFor([&] { return (m_bar = WindowTitled(kNudgeBarTitle)).has_value(); }, kStepMs))
        << "View > Toolbars > Nudge does not bring the closed bar back\n" << Output();
    EXPECT_EQ(m_x.ScreenRect(*m_bar), client) << "the bar comes back elsewhere";

    m_x.Minimise(*m_frame);
    EXPECT_TRUE(WaitFor([&] { return !m_x.IsViewable(*m_frame) && !m_x.IsViewable(*m_bar); }, kStepMs))
        << "the bar stays on the screen while the main window is minimised\n" << Output();
    m_x.Activate(*m_frame);
    ASSERT_TRUE(WaitFor([&] { return m_x.IsViewable(*m_frame); }, kStepMs)) << "the main window does not come back";
    EXPECT_TRUE(WaitFor([&] { return m_x.IsViewable(*m_bar); }, kStepMs))
        << "the bar does not come back with the main window\n" << Output();
    CloseProgram();
}

// Dragging an edge of the floating bar's window makes it narrower and its buttons wrap into
// rows; the next start brings it back as it was; dragged onto the main window's top edge it
// docks there, and the start after that has it docked.
TEST_F(FloatingBarWindowTest, AFloatingBarWrapsItsButtonsWhenNarrowedKeepsItsShapeAndDocksOnAnEdge)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNudgeBarFloating());
    const std::optional<CNudgeButtons> oneRow = ShownButtons();
    ASSERT_TRUE(oneRow) << "the bar's window shows no Nudge buttons";
    // Left, Up, Down, Right: three button steps from the first to the last.
    const int step = (oneRow->right.x() - oneRow->left.x()) / 3;
    ASSERT_GT(step, 0);
    const QRect before = m_x.ScreenRect(*m_bar);
    const QMargins frame = m_x.FrameExtents(*m_bar);
    // The grip at the right end of the frame's bottom edge, dragged in until the window is two
    // buttons and a half wide (the window in one row may be wider than its buttons, for its
    // title): two buttons a row.
    const QPoint corner(before.right() + frame.right() - 4, before.bottom() + frame.bottom() - 2);
    SlowDrag(corner, QPoint(before.left() + step * 5 / 2 + frame.right() - 4, corner.y()));
    // The window manager may still apply the drag's last steps: the size is taken once it stays.
    QRect after;
    int quietPolls = 0;
    const bool resized = WaitFor(
        [&] {
            const QRect now = m_x.ScreenRect(*m_bar);
            const bool narrowedAndHigher = now.width() < before.width() && now.height() > before.height();
            quietPolls = narrowedAndHigher && now == after ? quietPolls + 1 : 0;
            after = now;
            return quietPolls >= kQuietPolls;
        },
        kStepMs);
    ASSERT_TRUE(resized)
        << "the bar's window is not narrower and higher: " << after.width() << " x " << after.height()
        << " from " << before.width() << " x " << before.height() << "\n" << Output();
    const std::optional<CNudgeButtons> rows = ShownButtons();
    ASSERT_TRUE(rows) << "the narrowed window shows no Nudge buttons";
    EXPECT_GT(rows->right.y(), rows->left.y()) << "the last button is not in a row below the first";
    // In the second column: where a picture is found may vary by a pixel as the window redraws.
    EXPECT_LE(std::abs(rows->right.x() - (rows->left.x() + step)), step / 4)
        << "two buttons a row put Right next to Down: Right at " << rows->right.x() << ", Left at " << rows->left.x();
    CloseProgram();

    StartProgram({m_projectFile});
    m_frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
    ASSERT_TRUE(m_frame);
    ASSERT_TRUE(WaitFor([&] { return (m_bar = FramedWindowTitled(kNudgeBarTitle)).has_value(); }, kStepMs))
        << "the Nudge bar does not come back floating\n" << Output();
    EXPECT_EQ(m_x.ScreenRect(*m_bar), after) << "the bar's window comes back at another place or size";
    const std::optional<CNudgeButtons> restored = ShownButtons();
    ASSERT_TRUE(restored) << "the restored window shows no Nudge buttons";
    EXPECT_GT(restored->right.y(), restored->left.y()) << "the restored bar's buttons are in one row";

    ASSERT_NO_FATAL_FAILURE(DragBarWindowOntoTheTopEdge());
    CloseProgram();
    StartProgram({m_projectFile});
    m_frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
    ASSERT_TRUE(m_frame);
    const QRect main = m_x.ScreenRect(*m_frame);
    EXPECT_TRUE(WaitFor([&] { return FindNudgeBar(m_x.Grab(QRect(main.topLeft(), QSize(main.width(), 100)))).has_value(); },
                        kStepMs))
        << "the docked Nudge bar does not come back docked at the top\n" << Output();
    EXPECT_FALSE(WindowTitled(kNudgeBarTitle)) << "the docked bar comes back floating";
    CloseProgram();
}

namespace
{
const std::string kPlaybackBarTitle = "Playback";

// The widest run of columns of the title bar where some pixel stands out from its row's most
// common colour, runs less than 4 columns apart counting as one: the title's text, which is
// wider than the icon and the buttons beside it.
int TitleTextWidth(const QImage& titleBar)
{
    constexpr int kContrast = 60;
    constexpr int kGlyphGap = 4;
    std::vector<bool> ink(static_cast<std::size_t>(titleBar.width()), false);
    for (int y = 0; y < titleBar.height(); ++y)
    {
        const QRgb common = MostCommonColour(titleBar, QRect(0, y, titleBar.width(), 1));
        for (int x = 0; x < titleBar.width(); ++x)
        {
            const QRgb pixel = titleBar.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(pixel) - qRed(common)), std::abs(qGreen(pixel) - qGreen(common)),
                          std::abs(qBlue(pixel) - qBlue(common))});
            if (difference > kContrast)
                ink[static_cast<std::size_t>(x)] = true;
        }
    }
    int widest = 0;
    int runStart = -1;
    int lastInk = -kGlyphGap - 1;
    for (int x = 0; x < titleBar.width(); ++x)
    {
        if (!ink[static_cast<std::size_t>(x)])
            continue;
        if (x - lastInk > kGlyphGap)
            runStart = x;
        lastInk = x;
        widest = std::max(widest, x - runStart + 1);
    }
    return widest;
}

class FloatingBarUnderWindowManagerTest : public FloatingBarWindowTest
{
protected:
    // The title bar of the window's frame, from the screen.
    QImage TitleBar(xcb_window_t window)
    {
        const QRect client = m_x.ScreenRect(window);
        const QMargins frame = m_x.FrameExtents(window);
        return m_x.Grab(QRect(client.left() - frame.left(), client.top() - frame.top(),
                              client.width() + frame.left() + frame.right(), frame.top()));
    }

    // The bar's title as wide as the window manager draws it on a window with room for it: a
    // window of the test's own with the same title. Both are read while active, as an inactive
    // title's letters stand out less from their bar.
    void ExpectWholeTitle(const std::string& title)
    {
        const xcb_window_t wide = m_x.CreateTitledWindow(title, QRect(100, 600, 500, 60));
        ASSERT_TRUE(WaitFor([&] { return m_x.FrameExtents(wide).top() > 0 && m_x.IsViewable(wide); }, kStepMs));
        ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(wide));
        int whole = 0;
        WaitFor([&] { return (whole = TitleTextWidth(TitleBar(wide))) > 0; }, kStepMs);
        m_x.DestroyWindow(wide);
        ASSERT_GT(whole, 0) << "no title on the test's own window";
        ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(*m_bar));
        // The window manager draws the title again after the bar has taken its width.
        int shown = 0;
        WaitFor([&] { return (shown = TitleTextWidth(TitleBar(*m_bar))) >= whole - 1; }, kStepMs);
        EXPECT_GE(shown, whole - 1) << "the " << title << " bar's title shows " << shown << " of " << whole << " pixels";
    }

    // Asks the window manager to minimise and to maximise the bar's window, as its buttons would;
    // then brings the main window forward, which the window manager does only after both asks.
    void MinimiseAndMaximiseTheBar()
    {
        m_x.Minimise(*m_bar);
        m_x.Maximise(*m_bar);
        m_x.Activate(*m_frame);
        ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == m_frame; }, kStepMs)) << "the main window is not active";
    }

    bool MainWindowActive() { return m_x.ActiveWindow() == m_frame; }

    // The centre of the button picture in the bar's window, in screen coordinates.
    std::optional<QPoint> BarButton(ButtonPicture picture)
    {
        const QRect client = m_x.ScreenRect(*m_bar);
        std::optional<QPoint> found;
        WaitFor([&] { return (found = FindButtonPicture(m_x.Grab(client), picture)).has_value(); }, kStepMs);
        if (found)
            *found += client.topLeft();
        return found;
    }
};
} // namespace

// The floating Nudge bar's title is whole; the window manager offers no minimise, which would
// hide the whole program, and no maximise, which would dock the bar; asked to do either, it
// leaves the bar and the main window as they were. A click on a Nudge button leaves the keyboard
// in the main window.
TEST_F(FloatingBarUnderWindowManagerTest, TheNudgeBarShowsItsTitleCannotBeMinimisedOrMaximisedAndLeavesTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(StartWithNudgeBarFloating());
    ASSERT_NO_FATAL_FAILURE(ExpectWholeTitle(kNudgeBarTitle));
    const std::vector<std::string> allowed = m_x.AllowedActions(*m_bar);
    for (const char* action :
         {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_EQ(std::count(allowed.begin(), allowed.end(), action), 0) << action << " is offered";
    const QRect before = m_x.ScreenRect(*m_bar);
    ASSERT_NO_FATAL_FAILURE(MinimiseAndMaximiseTheBar());
    EXPECT_TRUE(m_x.IsViewable(*m_frame)) << "the main window went with the bar";
    EXPECT_TRUE(m_x.IsViewable(*m_bar)) << "the bar is gone";
    EXPECT_EQ(m_x.ScreenRect(*m_bar), before) << "the bar's window changed its place or size";

    ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(*m_frame));
    const std::optional<QPoint> up = BarButton(ButtonPicture::NudgeUp);
    ASSERT_TRUE(up) << "no Nudge Up button on the floating bar";
    m_x.Click(up->x(), up->y());
    EXPECT_TRUE(WaitFor([&] { return MainWindowActive(); }, kStepMs)) << "the click took the keyboard to the bar";
}

// The floating Playback bar's title is whole. Its Play button plays and leaves the keyboard in
// the main window, where Space stops; with the bar's window active, Space plays and stops as
// well; a frame typed into its box and entered gives the keyboard back to the main window; and
// Space typed into the box plays and stops from there.
TEST_F(FloatingBarUnderWindowManagerTest, SpacePlaysAndStopsWhenThePlaybackBarFloats)
{
    ASSERT_NO_FATAL_FAILURE(StartWithBarFloating(kPlaybackBarTitle, ButtonPicture::Rewind));
    ASSERT_NO_FATAL_FAILURE(ExpectWholeTitle(kPlaybackBarTitle));
    ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(*m_frame));
    const std::optional<QPoint> play = BarButton(ButtonPicture::Play);
    ASSERT_TRUE(play) << "no Play button on the floating bar";
    const QRect client = m_x.ScreenRect(*m_bar);
    const auto shows = [&](ButtonPicture picture) {
        return WaitFor([&] { return FindButtonPicture(m_x.Grab(client), picture).has_value(); }, kStepMs);
    };
    m_x.Click(play->x(), play->y());
    ASSERT_TRUE(shows(ButtonPicture::Stop)) << "the Play button does not play";
    EXPECT_TRUE(WaitFor([&] { return MainWindowActive(); }, kStepMs)) << "the click took the keyboard to the bar";
    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(shows(ButtonPicture::Play)) << "Space does not stop";

    ASSERT_NO_FATAL_FAILURE(ActivateByItsTitleBar(*m_bar));
    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(shows(ButtonPicture::Stop)) << "Space in the bar's window does not play";
    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(shows(ButtonPicture::Play)) << "Space in the bar's window does not stop";

    // The box comes after Play and a separator's gap, at least 35 pixels wide. Keys follow once
    // the box shows that it has them (its frame and cursor change), as a hand's do.
    const QPoint box(play->x() + kSmallButtonSize / 2 + 20, play->y());
    const QRect boxArea(box - QPoint(12, 9), QSize(24, 18));
    const QImage unfocused = m_x.Grab(boxArea);
    m_x.Click(box.x(), box.y());
    ASSERT_TRUE(WaitFor([&] { return ChangedPixels(unfocused, m_x.Grab(boxArea), unfocused.rect()) > 0; }, kStepMs))
        << "a click into the box does not give it the keyboard";
    ASSERT_TRUE(m_x.Key(XK_End));
    ASSERT_TRUE(m_x.Key(XK_5));
    ASSERT_TRUE(m_x.Key(XK_Return));
    EXPECT_TRUE(WaitFor([&] { return MainWindowActive(); }, kStepMs)) << "Enter in the box leaves the keyboard in the bar";
    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(shows(ButtonPicture::Stop)) << "Space after Enter in the box does not play";

    // A number typed into the box, then Play clicked: Space typed in the box stops, as anywhere
    // in the window; a frame number holds no space.
    ASSERT_TRUE(m_x.Key(XK_space));
    ASSERT_TRUE(shows(ButtonPicture::Play)) << "Space does not stop";
    const QImage unfocusedAgain = m_x.Grab(boxArea);
    m_x.Click(box.x(), box.y());
    ASSERT_TRUE(WaitFor([&] { return ChangedPixels(unfocusedAgain, m_x.Grab(boxArea), unfocusedAgain.rect()) > 0; },
                        kStepMs))
        << "a click into the box does not give it the keyboard";
    ASSERT_TRUE(m_x.Key(XK_End));
    ASSERT_TRUE(m_x.Key(XK_7));
    m_x.Click(play->x(), play->y());
    ASSERT_TRUE(shows(ButtonPicture::Stop)) << "the Play button does not play";
    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(shows(ButtonPicture::Play)) << "Space in the box does not stop";
    CloseProgram();
}
