// The main window's place, panes and toolbars from one start to the next, under a window manager:
// a window closed maximised opens maximised, with its panes at the sizes it was closed with, and
// closes with them again, start after start; a toolbar closed floating comes back floating,
// belongs to the main window, and the main window's close ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "platform/settings/SettingsStore.h"

namespace
{
constexpr const char* kLayoutProjectFileName = "Campfire.spf";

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
