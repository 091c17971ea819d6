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
        StartProgram({m_projectFile});
        m_frame = WaitForMainWindow(std::string(kLayoutProjectFileName) + " - Sparvane");
        ASSERT_TRUE(m_frame);
        const QRect window = m_x.ScreenRect(*m_frame);
        std::optional<QPoint> nudgeLeft;
        ASSERT_TRUE(WaitFor([&] { return (nudgeLeft = FindNudgeBar(m_x.Grab(window))).has_value(); }, kStepMs))
            << "no Nudge bar on the screen\n" << Output();
        Drag(window.topLeft() + *nudgeLeft - QPoint(kGripOffset, 0), window.center());
        // While it is dragged the bar floats without a frame; its own window has one.
        ASSERT_TRUE(WaitFor([&] { return (m_bar = FramedWindowTitled(kNudgeBarTitle)).has_value(); }, kStepMs))
            << "the Nudge bar dragged by its grip does not float in a window of its own\n" << Output();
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
    const QPoint mainTitle = TitleBarPoint(*m_frame);
    m_x.Click(mainTitle.x(), mainTitle.y());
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
    EXPECT_TRUE(WaitFor([&] { return m_x.IsViewable(*m_frame) && m_x.IsViewable(*m_bar); }, kStepMs))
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
    // The grip at the right end of the frame's bottom edge, dragged in by a button and a half:
    // two buttons a row.
    const QPoint corner(before.right() + frame.right() - 4, before.bottom() + frame.bottom() - 2);
    SlowDrag(corner, corner - QPoint(step * 3 / 2, 0));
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
    EXPECT_EQ(rows->right.x(), rows->left.x() + step) << "two buttons a row put Right next to Down";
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
