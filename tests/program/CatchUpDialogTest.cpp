// The real binary with a project whose re-simulation takes minutes: while View > Show Particles
// re-simulates it under its progress dialog, the menu bar stays drawn, and the window's close
// box stops the work and closes the program as usual, asking first about unsaved changes. Once a
// shorter re-simulation has ended, clicks on the menus and the stage do not start it again.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProgramTest.h"
#include "ScreenPictures.h"
#include "platform/settings/SettingsStore.h"

namespace
{

constexpr const char* kSlowProjectName = "Slow catch-up.spf";
// Preload frames whose re-simulation shows the progress dialog for a few seconds and then ends.
constexpr int kShortPreloadFrames = 300;
// The height of the menu bar is more than this at every font size the tests meet.
constexpr int kCatchUpMenuBarRows = 18;

// The centres of the words on the menu bar, left to right: its menu titles.
std::vector<int> MenuTitleCentres(const QImage& menuBar, QRgb windowBackground)
{
    // Letters are far darker than the bar; the gap between two titles is wider than this.
    constexpr int kTitleGap = 6;
    std::vector<int> centres;
    int first = -1;
    int last = -1;
    for (int x = 0; x < menuBar.width(); ++x) {
        bool dark = false;
        for (int y = 0; y < menuBar.height() && !dark; ++y)
            dark = qGray(menuBar.pixel(x, y)) < qGray(windowBackground) - 80;
        if (!dark)
            continue;
        if (first >= 0 && x - last > kTitleGap) {
            centres.push_back((first + last) / 2);
            first = -1;
        }
        if (first < 0)
            first = x;
        last = x;
    }
    if (first >= 0)
        centres.push_back((first + last) / 2);
    return centres;
}

class CatchUpDialogTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        CSettingsStore settings(SettingsFile());
        settings.WriteInt("Settings", "PreviewColorSel", 1);
        settings.Sync();
        ASSERT_NO_FATAL_FAILURE(WriteSlowCatchUpProject(kSlowProjectName));
    }

    // A viewable window of the program's other than `frame` and `besides`; the window manager's
    // own is 1 x 1.
    std::optional<xcb_window_t> OtherWindow(xcb_window_t frame, std::optional<xcb_window_t> besides = std::nullopt)
    {
        return OtherWindowThat(frame, besides, [](xcb_window_t) { return true; });
    }

    // Such a window that the window manager framed: a dialog, not a menu or a tool tip.
    std::optional<xcb_window_t> OtherDialog(xcb_window_t frame, std::optional<xcb_window_t> besides = std::nullopt)
    {
        return OtherWindowThat(frame, besides, [this](xcb_window_t window) { return m_x.FrameExtents(window).top() > 0; });
    }

    template <typename Condition>
    std::optional<xcb_window_t> OtherWindowThat(xcb_window_t frame, std::optional<xcb_window_t> besides, Condition condition)
    {
        for (const xcb_window_t window : m_x.ViewableTopLevels())
            if (window != frame && window != besides && m_x.ScreenRect(window).width() > 1 && condition(window))
                return window;
        return std::nullopt;
    }
};

} // namespace

TEST_F(CatchUpDialogTest, UnderTheViewMenusProgressDialogTheMenuBarStaysDrawnAndTheCloseBoxClosesAsUsual)
{
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow(std::string(kSlowProjectName) + " - Sparvane");
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    const QRect menuBar(window.x(), window.y(), window.width() / 2, kCatchUpMenuBarRows);
    const QRgb windowBackground = MostCommonColour(m_x.Grab(menuBar), QRect(QPoint(0, 0), menuBar.size()));
    const QImage menuBarBefore = m_x.Grab(menuBar);
    const int menuTextBefore = MeasureDrawnArea(menuBarBefore, menuBarBefore.rect(), windowBackground).darkPixels;
    ASSERT_GT(menuTextBefore, 20) << "no menu titles on the menu bar\n" << Output();

    // The stage's objects are chosen and nudged: the project has changes. Keys and clicks
    // that come while the window manager is still giving the window the focus may go astray,
    // so the gesture is tried again until its effect shows. No click goes to the stage, where
    // with Select Mode off it would place an emitter and hold every command until it is sized.
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
    QImage shown;
    std::optional<QPoint> nudge;
    ASSERT_TRUE(WaitFor(
        [&] {
            shown = m_x.Grab(window);
            return (nudge = FindButtonPicture(shown, ButtonPicture::NudgeRight)).has_value();
        },
        kStepMs))
        << "no Nudge Right button on the screen\n" << Output();
    const QRect stage = StageCoverage(shown, background).stage;
    ASSERT_GT(stage.width(), 100) << Output();
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == frame; }, kStepMs)) << Output();
    // The choice shows on the stage too: the nudge is seen against the stage as it shows the choice.
    bool nudged = false;
    for (int attempt = 0; attempt < 3 && !nudged; ++attempt) {
        ASSERT_TRUE(m_x.Key(XK_a, {XK_Control_L}));
        WaitFor([&] { return ChangedPixels(shown, m_x.Grab(window), stage) > 0; }, 2000);
        QImage chosen = m_x.Grab(window);
        WaitFor(
            [&] {
                const QImage now = m_x.Grab(window);
                const bool settled = ChangedPixels(chosen, now, stage) == 0;
                chosen = now;
                return settled;
            },
            2000);
        m_x.Click(window.x() + nudge->x(), window.y() + nudge->y());
        nudged = WaitFor([&] { return ChangedPixels(chosen, m_x.Grab(window), stage) > 0; }, 2000);
    }
    ASSERT_TRUE(nudged) << "the emitter does not move\n" << Output();

    const std::vector<int> titles = MenuTitleCentres(menuBarBefore, windowBackground);
    ASSERT_GE(titles.size(), 3u) << "the menu bar shows no View menu";
    std::optional<xcb_window_t> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        m_x.Click(menuBar.x() + titles[2], menuBar.y() + menuBar.height() / 2);
        WaitFor([&] { return (menu = OtherWindow(*frame)).has_value(); }, 2000);
    }
    ASSERT_TRUE(menu) << "no View menu\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_h));
    std::optional<xcb_window_t> progress;
    ASSERT_TRUE(WaitFor([&] { return (progress = OtherDialog(*frame, menu)).has_value() && !m_x.IsViewable(*menu); },
                        kStepMs))
        << "no progress dialog\n" << Output();
    EXPECT_EQ(m_x.Title(*progress), "Sparvane");

    // The menu bar as it was, not blank, while the dialog is up.
    QImage menuBarDuring;
    EXPECT_TRUE(WaitFor(
        [&] {
            menuBarDuring = m_x.Grab(menuBar);
            return ChangedPixels(menuBarBefore, menuBarDuring, menuBarBefore.rect()) == 0;
        },
        kStepMs))
        << "the menu bar shows " << MeasureDrawnArea(menuBarDuring, menuBarDuring.rect(), windowBackground).darkPixels
        << " dark pixels of " << menuTextBefore;

    // The close box stops the work and asks about the changes; No ends the program.
    m_x.RequestClose(*frame);
    std::optional<xcb_window_t> question;
    ASSERT_TRUE(WaitFor([&] { return (question = OtherDialog(*frame, progress)).has_value(); }, kStepMs))
        << "the close asks nothing\n" << Output();
    EXPECT_FALSE(m_x.IsViewable(*progress));
    // A click gives it the focus, should the window manager have given it back to the main window.
    const QRect asked = m_x.ScreenRect(*question);
    m_x.Click(asked.x() + asked.width() / 2, asked.y() + 10);
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == question; }, kStepMs)) << "the question has no focus\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_n));
    ASSERT_TRUE(m_program.waitForFinished(kExitMs)) << "No does not end the program\n" << Output();
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << Output();
    EXPECT_EQ(m_program.exitCode(), 0) << Output();
}

// A catch-up that has ended by itself is not started again by a click on the File menu, whose
// menu is drawn over the stage, nor by a click on the stage: only a frame jump re-simulates.
TEST_F(CatchUpDialogTest, AfterACatchUpHasEndedClicksOnTheFileMenuAndTheStageDoNotStartItAgain)
{
    ASSERT_NO_FATAL_FAILURE(WriteSlowCatchUpProject("Short catch-up.spf", kShortPreloadFrames));
    StartProgram({m_projectFile});
    const std::optional<xcb_window_t> frame = WaitForMainWindow("Short catch-up.spf - Sparvane");
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    const QRect menuBar(window.x(), window.y(), window.width() / 2, kCatchUpMenuBarRows);
    const QImage menuBarBefore = m_x.Grab(menuBar);
    const QRgb windowBackground = MostCommonColour(menuBarBefore, QRect(QPoint(0, 0), menuBar.size()));
    const std::vector<int> titles = MenuTitleCentres(menuBarBefore, windowBackground);
    ASSERT_FALSE(titles.empty()) << "the menu bar shows no File menu";
    std::optional<QPoint> showParticles;
    ASSERT_TRUE(WaitFor(
        [&] { return (showParticles = FindButtonPicture(m_x.Grab(window), ButtonPicture::ParticlesHidden)).has_value(); },
        kStepMs))
        << "no Show Particles button on the screen\n" << Output();
    ASSERT_TRUE(WaitFor([&] { return m_x.ActiveWindow() == frame; }, kStepMs)) << Output();
    std::optional<xcb_window_t> progress;
    for (int attempt = 0; attempt < 3 && !progress; ++attempt) {
        m_x.Click(window.x() + showParticles->x(), window.y() + showParticles->y());
        WaitFor([&] { return (progress = OtherDialog(*frame)).has_value(); }, 5000);
    }
    ASSERT_TRUE(progress) << "no progress dialog\n" << Output();
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*progress); }, kStartUpMs)) << "the catch-up does not end";
    // Away from the button, whose tool tip would be a window of its own, onto the status bar.
    m_x.MoveTo(window.x() + 10, window.bottom() - 5);

    // Drawing the particles in software takes a while: the screen settles first, so that each
    // click is answered before the next.
    const QRgb background = qRgb(kCampfireBackground.red, kCampfireBackground.green, kCampfireBackground.blue);
    const QRect stage = StageCoverage(m_x.Grab(window), background).stage;
    const QRect menuBarToStage(0, 0, stage.right() + 1, stage.bottom() + 1);
    QImage screen = m_x.Grab(window);
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage now = m_x.Grab(window);
            return ChangedPixels(std::exchange(screen, now), now, menuBarToStage) == 0;
        },
        kStepMs));
    std::optional<xcb_window_t> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        m_x.Click(menuBar.x() + titles[0], menuBar.y() + menuBar.height() / 2);
        WaitFor([&] { return (menu = OtherWindow(*frame)).has_value(); }, 5000);
    }
    ASSERT_TRUE(menu) << "no File menu\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Escape));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*menu); }, kStepMs)) << Output();
    m_x.Click(window.x() + stage.left() + 10, window.y() + stage.top() + 10);
    EXPECT_FALSE(WaitFor([&] { return OtherDialog(*frame).has_value(); }, 3000)) << "the catch-up started again";
    EXPECT_TRUE(Running()) << Output();
}
