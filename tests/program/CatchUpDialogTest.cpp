// The real binary with a project whose re-simulation takes minutes: while View > Show Particles
// re-simulates it under its progress dialog, the menu bar stays drawn, and the window's close
// box stops the work and closes the program as usual, asking first about unsaved changes. Once a
// shorter re-simulation has ended, clicks on the menus and the status bar do not start it again. Keys
// typed while a re-simulation runs act once it has ended, and never on its dialog.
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
// A catch-up of the quarter million particles and the software drawing of them on a busy
// machine: the longest wait for either.
constexpr int kCatchUpAndDrawingMs = 3 * kStartUpMs;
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

    // Starts the program on a project whose catch-up shows the progress dialog for a few seconds,
    // turns Show Particles on and waits for its catch-up to end: the main window.
    std::optional<xcb_window_t> StartShowingParticles()
    {
        WriteSlowCatchUpProject("Short catch-up.spf", kShortPreloadFrames);
        StartProgram({m_projectFile});
        const std::optional<xcb_window_t> frame = WaitForMainWindow("Short catch-up.spf - Sparvane");
        if (!frame)
            return std::nullopt;
        const QRect window = m_x.ScreenRect(*frame);
        std::optional<QPoint> showParticles;
        if (!WaitFor([&] { return (showParticles = FindButtonPicture(m_x.Grab(window), ButtonPicture::ParticlesHidden)).has_value(); },
                     kStepMs) ||
            !WaitFor([&] { return m_x.ActiveWindow() == frame; }, kStepMs))
        {
            ADD_FAILURE() << "no Show Particles button, or the window has no focus\n" << Output();
            return std::nullopt;
        }
        std::optional<xcb_window_t> progress;
        for (int attempt = 0; attempt < 3 && !progress; ++attempt) {
            m_x.Click(window.x() + showParticles->x(), window.y() + showParticles->y());
            WaitFor([&] { return (progress = OtherDialog(*frame)).has_value(); }, 5000);
        }
        if (!progress || !WaitFor([&] { return !m_x.IsViewable(*progress); }, kCatchUpAndDrawingMs)) {
            ADD_FAILURE() << "the catch-up shows no dialog or does not end\n" << Output();
            return std::nullopt;
        }
        // Away from the buttons, whose tool tips would be windows of their own.
        m_x.MoveTo(window.x() + 10, window.bottom() - 5);
        // Drawing the particles in software takes a while: the window shows its commands again.
        if (!ButtonShows(window, ButtonPicture::ParticlesShown, kCatchUpAndDrawingMs)) {
            ADD_FAILURE() << "Show Particles does not show on\n" << Output();
            return std::nullopt;
        }
        return frame;
    }

    // Whether the button shows the picture, on the screen, within `timeoutMs`.
    bool ButtonShows(const QRect& window, ButtonPicture picture, int timeoutMs)
    {
        return WaitFor([&] { return FindButtonPicture(m_x.Grab(window), picture).has_value(); }, timeoutMs);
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
TEST_F(CatchUpDialogTest, AfterACatchUpHasEndedClicksOnTheFileMenuAndTheStatusBarDoNotStartItAgain)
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
        // A busy machine can take seconds to draw the particles before the menu opens: a second
        // click before then would close it again.
        WaitFor([&] { return (menu = OtherWindow(*frame)).has_value(); }, kStepMs);
    }
    ASSERT_TRUE(menu) << "no File menu\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_Escape));
    ASSERT_TRUE(WaitFor([&] { return !m_x.IsViewable(*menu); }, kStepMs)) << Output();
    // With the tree on the layer's Offset, a click on the stage keys the offset, which the particles
    // follow: a click that changes nothing goes to the status bar.
    m_x.Click(window.x() + 10, window.bottom() - 5);
    EXPECT_FALSE(WaitFor([&] { return OtherDialog(*frame).has_value(); }, 3000)) << "the catch-up started again";
    EXPECT_TRUE(Running()) << Output();
}

// A number, Enter and Space typed at once into the frame box while Show Particles is on: the
// number moves to its frame once, at Enter, and the Space, typed before the catch-up's dialog
// showed, plays from that frame once the catch-up has ended; it does not press the dialog's
// Cancel, which would turn Show Particles off.
TEST_F(CatchUpDialogTest, ANumberEnterAndSpaceTypedAtOncePlayOnceTheCatchUpHasEnded)
{
    const std::optional<xcb_window_t> frame = StartShowingParticles();
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    const QImage shown = m_x.Grab(window);
    const std::optional<QPoint> play = FindButtonPicture(shown, ButtonPicture::Play);
    const std::optional<QPoint> saveOutput = FindButtonPicture(shown, ButtonPicture::SaveOutput);
    ASSERT_TRUE(play && saveOutput) << "no Play or Save Output button on the screen";
    // The box lies between the two, with the up and down arrows (16 pixels) before Save Output.
    const QPoint box((play->x() + saveOutput->x()) / 2 - 8, play->y());
    // Its frame, as high as a large button, turns the focus colour.
    const QRect inBox(box - QPoint(16, 14), QSize(32, 29));
    const QImage boxBefore = m_x.Grab(window);
    m_x.Click(window.x() + box.x(), window.y() + box.y());
    ASSERT_TRUE(WaitFor([&] { return ChangedPixels(boxBefore, m_x.Grab(window), inBox) > 0; }, kStepMs))
        << "the frame box shows no focus\n" << Output();

    ASSERT_TRUE(m_x.Key(XK_a, {XK_Control_L}));
    for (const xcb_keysym_t key : {XK_4, XK_5, XK_Return, XK_space})
        ASSERT_TRUE(m_x.Key(key));
    EXPECT_TRUE(ButtonShows(window, ButtonPicture::Stop, kCatchUpAndDrawingMs)) << "playback does not start\n" << Output();

    ASSERT_TRUE(m_x.Key(XK_space));
    EXPECT_TRUE(ButtonShows(window, ButtonPicture::Play, kCatchUpAndDrawingMs)) << "playback does not stop\n" << Output();
    EXPECT_TRUE(ButtonShows(window, ButtonPicture::ParticlesShown, kStepMs)) << "Show Particles went off";
}

// While playing with Show Particles on, the window is resized and Space pressed once the
// catch-up that the resize asks for has begun, before its dialog shows: once the catch-up has
// ended, the Space stops playback as usual, with Show Particles still on; it does not press the
// dialog's Cancel.
TEST_F(CatchUpDialogTest, SpacePressedAfterAResizeWhilePlayingStopsPlaybackOnceTheCatchUpHasEnded)
{
    const std::optional<xcb_window_t> frame = StartShowingParticles();
    ASSERT_TRUE(frame);
    const QRect window = m_x.ScreenRect(*frame);
    ASSERT_TRUE(m_x.Key(XK_space));
    ASSERT_TRUE(ButtonShows(window, ButtonPicture::Stop, kCatchUpAndDrawingMs)) << "playback does not start\n" << Output();

    // The wait cursor tells that the catch-up has begun; its dialog shows about a second later.
    const std::optional<CCursorPicture> idle = m_x.ShownCursor();
    ASSERT_TRUE(idle) << "the X server does not show its cursor";
    m_x.Maximise(*frame);
    ASSERT_TRUE(WaitFor([&] { return m_x.ShownCursor() != idle; }, kCatchUpAndDrawingMs)) << "no catch-up\n" << Output();
    ASSERT_TRUE(m_x.Key(XK_space));
    const QRect maximised = m_x.ScreenRect(*frame);
    EXPECT_TRUE(ButtonShows(maximised, ButtonPicture::Play, kCatchUpAndDrawingMs)) << "playback does not stop\n" << Output();
    EXPECT_TRUE(ButtonShows(maximised, ButtonPicture::ParticlesShown, kStepMs)) << "Show Particles went off";
}
