/*
 * Widget tests for CMainFrame and its toolbar images. The fixture builds a frame over a fake stage
 * view, a manual clock and a settings file in a temporary folder, and shows it only when a test
 * asks. Tests drive the frame through its slots, actions, key and mouse events and CMainFrameHooks
 * callbacks. They then check the model fields of CGlintmoteApp, the evaluations and paints the
 * fake stage records, and the settings written back at close. Placement tests rely on the
 * offscreen platform's 800 x 800 screen and its window frame, and a fake lock-key reader feeds the
 * status-bar lock panes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/frame/SplashScreen.h"
#include "mainwnd/frame/ToolbarImages.h"
#include "mainwnd/playback/FakeStageView.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/LockKeys.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "support/MenuMnemonics.h"

namespace
{
// A document with no content, used where a close needs a modified document controller.
class CEmptyDocument : public CControlledDocument
{
public:
    std::vector<std::uint8_t> SaveToBytes() override { return {}; }
    LoadResult LoadFromArchive(CArchive&) override { return LoadResult::Loaded; }
    void DeleteContents() override {}
};

// Types the text into the widget as key presses, as a user would.
void TypeInto(QWidget* widget, const QString& text)
{
    // Each character goes as a KeyPress with key code 0 that carries only the text, delivered
    // synchronously; no key release is sent.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
    }
}

class MainFrameTest : public ::testing::Test
{
protected:
    MainFrameTest()
    {
        // The clock is installed before Create so the frame reads the manual clock from the start.
        SetCurrentClock(&m_clock);
        m_frame.Create(false);
        m_frame.SetStageView(&m_stage);
    }
    // Clears the global clock so nothing reads m_clock after it is destroyed.
    ~MainFrameTest() override { SetCurrentClock(nullptr); }

    QString IniPath() const { return m_dir.path() + "/settings.ini"; }

    // Declaration order is construction order: m_settings needs m_dir, and m_frame needs m_app and
    // m_settings.
    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CManualClock m_clock;
    CSettingsStore m_settings{IniPath().toStdString()};
    CGlintmoteApp m_app;
    CFakeStageView m_stage;
    CMainFrame m_frame{m_app, m_settings};
};
}

TEST_F(MainFrameTest, CreationRunsEveryStep)
{
    EXPECT_EQ(m_app.m_openGLReady, 1);
    EXPECT_EQ(m_app.m_selectedLibraryFolder, 0);
    EXPECT_EQ(m_app.m_selectedLibraryEmitter, 0);
    EXPECT_EQ(m_frame.m_useHWOpenGL, 1);
    // The edit shows frames counted from one, so frame 0 reads "1".
    EXPECT_EQ(m_frame.FrameEdit()->text(), "1");
    EXPECT_EQ(m_frame.MainToolBar()->windowTitle(), "Main Toolbar");
    EXPECT_EQ(m_frame.PlaybackBar()->windowTitle(), "Playback");
    EXPECT_EQ(m_frame.NudgeBar()->windowTitle(), "Nudge");
}

TEST_F(MainFrameTest, SameFrameTwiceEvaluatesAndRedrawsBothTimes)
{
    // Setting the same frame twice is not skipped: the stage evaluates and paints frame 41 both
    // times, and the edit shows 41 + 1 = 42.
    m_frame.SetFrameNumber(41);
    m_frame.SetFrameNumber(41);
    EXPECT_EQ(m_frame.FrameEdit()->text(), "42");
    EXPECT_EQ(m_frame.GetFrameNumber(), 41);
    EXPECT_EQ(m_app.m_currentFrame, 41);
    EXPECT_EQ(m_stage.m_evaluatedFrames, (std::vector<int>{41, 41}));
    EXPECT_EQ(m_stage.m_paintsAdvancing, (std::vector<bool>{true, true}));
    EXPECT_TRUE(m_stage.m_refreshBackgrounds);
}

TEST_F(MainFrameTest, TypedFrameTextMovesToItsFrameAtEnter)
{
    // Typed text counts from one: "10" goes to frame 9; "0" and "abc" both go to frame 0; "  7x"
    // ignores the leading spaces and the trailing letter and goes to frame 6.
    const std::pair<const char*, int> cases[] = {{"10", 9}, {"0", 0}, {"abc", 0}, {"  7x", 6}};
    for (const auto& [text, frame] : cases) {
        // Clearing first keeps the previous case's text from prefixing this one.
        m_frame.FrameEdit()->clear();
        TypeInto(m_frame.FrameEdit(), text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(m_frame.FrameEdit(), &enter);
        EXPECT_EQ(m_app.m_currentFrame, frame) << text;
    }
}

TEST_F(MainFrameTest, WhilePlayingAFrameChangeOnlyShowsTheParticleCount)
{
    // While playing, SetFrameNumber only refreshes the particle count: the stage evaluates nothing
    // and the current frame stays 0.
    m_app.m_playing = 1;
    m_stage.m_liveParticles = 1234;
    m_frame.SetFrameNumber(7);
    EXPECT_EQ(m_frame.ParticleCountPane()->text(), "1234");
    EXPECT_TRUE(m_stage.m_evaluatedFrames.empty());
    EXPECT_TRUE(m_stage.m_paintsAdvancing.empty());
    EXPECT_EQ(m_app.m_currentFrame, 0);
}

TEST_F(MainFrameTest, FrameRatePaneShowsTheMeasuredRateWhilePlaying)
{
    m_app.m_frameRate = 25;
    m_clock.Set(10000);
    m_frame.show();
    m_clock.Set(12000);
    // Stopped, the pane shows a zero rate with the project's rate of 25 in brackets.
    m_frame.OnFrameRateTimer();
    EXPECT_EQ(m_frame.FrameRatePane()->text(), "  0  fps (25)");

    m_app.m_playing = 1;
    // 49 frames drawn in the 2000 ms between ticks give 24.5 fps; the tick then resets the stage's
    // frame counter to 0.
    m_stage.m_framesDrawn = 49;
    m_clock.Set(14000);
    m_frame.OnFrameRateTimer();
    EXPECT_EQ(m_frame.FrameRatePane()->text(), "24.5 fps (25)");
    EXPECT_EQ(m_stage.m_framesDrawn, 0u);
}

TEST_F(MainFrameTest, MinimisingWhilePlayingWarnsAndKeepsPlaying)
{
    m_frame.show();
    m_app.m_playing = 1;
    m_frame.StartPlayback();
    m_frame.setWindowState(Qt::WindowMinimized);
    // The window-state change is handled from the event queue, so events are processed before the
    // warning is checked.
    QApplication::processEvents();
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"Playback will stop while Sparvane is minimized."}));
    EXPECT_TRUE(m_frame.IsPlaybackRunning());
}

TEST_F(MainFrameTest, CancelledCloseSavesNothingAndKeepsPlaying)
{
    CEmptyDocument document;
    CDocumentController controller(document, nullptr, 4);
    controller.SetModified(true);
    m_frame.SetDocumentController(&controller);
    m_frame.show();
    m_frame.StartPlayback();
    m_ui.QueueAnswer(Answer::Cancel);

    // Cancel at the save question stops the close before anything is written: playback goes on and
    // the settings hold no placement, no renderer choice and no toolbar state.
    EXPECT_FALSE(m_frame.close());
    EXPECT_TRUE(m_frame.isVisible());
    EXPECT_TRUE(m_frame.IsPlaybackRunning());
    // Flushes the store so Contains reads what is really stored.
    m_settings.Sync();
    EXPECT_FALSE(m_settings.Contains("Settings", "x1"));
    EXPECT_FALSE(m_settings.Contains("Settings", "useHWOpenGL"));
    EXPECT_FALSE(m_settings.Contains("Toolbars", "state"));
}

TEST_F(MainFrameTest, AcceptedCloseStopsPlaybackThenSavesLayoutAndFreesGraphics)
{
    bool playbackStoppedBeforeRelease = false;
    CMainFrameHooks hooks;
    // Records, at the moment graphics are released, whether playback has already stopped.
    hooks.releaseGraphics = [&] { playbackStoppedBeforeRelease = !m_frame.IsPlaybackRunning(); };
    bool librarySaved = false;
    bool settingsSavedBeforeLibrary = false;
    hooks.saveLibrary = [&] {
        librarySaved = true;
        // Records whether the placement was saved before the library.
        settingsSavedBeforeLibrary = m_settings.Contains("Settings", "x1");
        return true;
    };
    m_frame.SetHooks(hooks);
    m_frame.m_libraryModified = 1;
    m_frame.m_useHWOpenGL = 0;
    // With no saved layout this opens the window at 800 x 600, which the checks below read back as
    // x2 - x1 and y2 - y1.
    m_frame.RestorePaneLayout({{QRect(0, 0, 1920, 1080)}, 32});
    m_frame.show();
    m_frame.StartPlayback();

    EXPECT_TRUE(m_frame.close());
    EXPECT_TRUE(playbackStoppedBeforeRelease);
    EXPECT_TRUE(librarySaved);
    // A Save Library As at the close gives the settings the library's new name.
    EXPECT_FALSE(settingsSavedBeforeLibrary);
    CSettingsStore reread(IniPath().toStdString());
    // The window system may shift the window by its frame; the size stays.
    EXPECT_EQ(reread.GetInt("Settings", "x2", 0) - reread.GetInt("Settings", "x1", 0), 800);
    EXPECT_EQ(reread.GetInt("Settings", "y2", 0) - reread.GetInt("Settings", "y1", 0), 600);
    EXPECT_EQ(reread.GetInt("Settings", "useHWOpenGL", -1), 0);
    EXPECT_FALSE(reread.GetString("Toolbars", "state", "").empty());
}

TEST_F(MainFrameTest, ALibraryThatIsNotWrittenStopsTheCloseWhenTheUserSaysSo)
{
    CMainFrameHooks hooks;
    bool released = false;
    hooks.releaseGraphics = [&] { released = true; };
    // The library save reports failure: the close stops without releasing graphics or writing the
    // layout, and the library stays marked modified.
    hooks.saveLibrary = [] { return false; };
    m_frame.SetHooks(hooks);
    m_frame.m_libraryModified = 1;
    m_frame.RestorePaneLayout({{QRect(0, 0, 1920, 1080)}, 32});
    m_frame.show();
    m_frame.StartPlayback();

    EXPECT_FALSE(m_frame.close());
    EXPECT_TRUE(m_frame.isVisible());
    EXPECT_TRUE(m_frame.IsPlaybackRunning());
    EXPECT_FALSE(released);
    EXPECT_EQ(m_frame.m_libraryModified, 1);
    m_settings.Sync();
    EXPECT_FALSE(m_settings.Contains("Settings", "x1"));
    EXPECT_FALSE(m_settings.Contains("Toolbars", "state"));
}

TEST_F(MainFrameTest, FirstRunOpensAt800By600WithTheFrameAtTheScreenCornerAndTheBarsShown)
{
    // Returns true when no saved layout exists; with saved settings it returns false, as the later
    // tests show.
    EXPECT_TRUE(m_frame.RestorePaneLayout({{QRect(0, 0, 1920, 1080)}, 32}));
    m_frame.show();
    EXPECT_EQ(m_frame.geometry().size(), QSize(800, 600));
    // The offscreen platform puts a frame around a window, as a window manager does: the frame,
    // not the client area, is at the corner.
    ASSERT_NE(m_frame.frameGeometry(), m_frame.geometry()) << "no window frame to place";
    EXPECT_EQ(m_frame.frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_FALSE(m_frame.MainToolBar()->isHidden());
    EXPECT_FALSE(m_frame.PlaybackBar()->isHidden());
    EXPECT_FALSE(m_frame.NudgeBar()->isHidden());
}

TEST_F(MainFrameTest, SavedPlacementPutsTheFrameBackWhereItWas)
{
    m_settings.WriteInt("Settings", "x1", 40);
    m_settings.WriteInt("Settings", "y1", 30);
    m_settings.WriteInt("Settings", "x2", 640);
    m_settings.WriteInt("Settings", "y2", 530);
    // The offscreen platform's screen is 800 x 800.
    // Each start, splash and all, places the window as the last close left it: it does not creep
    // by its frame.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_NE(frame, nullptr);
        // Shows the window with a splash screen, which the next line checks is there.
        ShowMainFrame(*frame, true);
        ASSERT_NE(frame->Splash(), nullptr);
        ASSERT_NE(frame->frameGeometry(), frame->geometry()) << "no window frame to place";
        EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(40, 30));
        EXPECT_EQ(frame->geometry().size(), QSize(600, 500));
        // The close writes the placement that the next pass of the loop starts from.
        ASSERT_TRUE(frame->close());
        CSettingsStore reread(IniPath().toStdString());
        EXPECT_EQ(reread.GetInt("Settings", "x1", 0), 40);
        EXPECT_EQ(reread.GetInt("Settings", "y1", 0), 30);
        EXPECT_EQ(reread.GetInt("Settings", "x2", 0), 640);
        EXPECT_EQ(reread.GetInt("Settings", "y2", 0), 530);
    }
}

TEST_F(MainFrameTest, APlaceSavedOnAWiderScreenOpensWhollyOnThisOne)
{
    // Saved on a screen wider than the offscreen platform's 800 x 800.
    m_settings.WriteInt("Settings", "x1", 900);
    m_settings.WriteInt("Settings", "y1", 30);
    m_settings.WriteInt("Settings", "x2", 1600);
    m_settings.WriteInt("Settings", "y2", 630);
    std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
    ASSERT_NE(frame, nullptr);
    ShowMainFrame(*frame, false);
    // The saved window ran from 900 to 1600, 700 wide; on an 800-wide screen its left edge moves
    // to 800 - 700 = 100, so it ends at the screen's right edge, while y and the 700 x 600 size
    // are kept.
    EXPECT_EQ(frame->frameGeometry().topLeft(), QPoint(800 - 700, 30));
    EXPECT_EQ(frame->geometry().size(), QSize(700, 600));
}

TEST_F(MainFrameTest, SavedLayoutAppliesThePaneSizesAndTheToolbarStateRoundTrips)
{
    m_settings.WriteInt("Settings", "x1", 40);
    m_settings.WriteInt("Settings", "y1", 30);
    m_settings.WriteInt("Settings", "x2", 1040);
    m_settings.WriteInt("Settings", "y2", 830);
    m_settings.WriteInt("Settings", "leftPanesWidth", 170);
    m_settings.WriteInt("Settings", "upperMiddlePaneWidth", 4);
    m_settings.WriteInt("Settings", "upperMiddlePaneHeight", 320);
    // A saved layout exists, so this returns false.
    EXPECT_FALSE(m_frame.RestorePaneLayout({{QRect(0, 0, 1920, 1080)}, 32}));
    m_frame.show();
    EXPECT_EQ(m_frame.frameGeometry().topLeft(), QPoint(40, 30));
    // The size comes from the saved corners: 1040 - 40 = 1000 wide and 830 - 30 = 800 high.
    EXPECT_EQ(m_frame.normalGeometry().size(), QSize(1000, 800));
    auto* main = qobject_cast<QSplitter*>(m_frame.centralWidget());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sizes().value(0), 170);
    // The stage keeps its saved height and the graph under it has the rest.
    auto* middle = qobject_cast<QSplitter*>(main->widget(1));
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->sizes().value(0), 320);
    EXPECT_GT(middle->sizes().value(1), 100);
}

// Saved pane sizes larger than any window: the stage keeps its saved width, the left panes
// take only what is left of the window, and the close saves those sizes back.
TEST_F(MainFrameTest, PaneSizesLargerThanTheWindowLeaveTheStageInSight)
{
    m_settings.WriteInt("Settings", "x1", 40);
    m_settings.WriteInt("Settings", "y1", 30);
    m_settings.WriteInt("Settings", "x2", 740);
    m_settings.WriteInt("Settings", "y2", 630);
    // Both of these saved sizes are larger than any window this test opens.
    m_settings.WriteInt("Settings", "leftPanesWidth", 32767);
    m_settings.WriteInt("Settings", "upperMiddlePaneWidth", 300);
    m_settings.WriteInt("Settings", "upperMiddlePaneHeight", 32767);
    EXPECT_FALSE(m_frame.RestorePaneLayout({{QRect(0, 0, 800, 800)}, 32}));
    m_frame.show();
    auto* main = qobject_cast<QSplitter*>(m_frame.centralWidget());
    ASSERT_NE(main, nullptr);
    const QList<int> columns = main->sizes();
    // The stage keeps its saved width but for the least width of the column beside it, 10.
    EXPECT_GE(columns.value(1), 290);
    EXPECT_LE(columns.value(1), 300);
    // The left panes keep less than the 700-wide window minus the stage's least 290, so the stage
    // stays in sight.
    EXPECT_LT(columns.value(0), 700 - 290);
    auto* middle = qobject_cast<QSplitter*>(main->widget(1));
    ASSERT_NE(middle, nullptr);
    // The stage's saved height of 32767 is cut to less than the 600-high window.
    EXPECT_LT(middle->sizes().value(0), 600);

    // The save writes the sizes now in use, not the oversized ones that were read.
    m_frame.SavePaneLayout();
    CSettingsStore reread(IniPath().toStdString());
    EXPECT_EQ(reread.GetInt("Settings", "leftPanesWidth", 0), columns.value(0));
    EXPECT_EQ(reread.GetInt("Settings", "upperMiddlePaneWidth", 0), columns.value(1));
    EXPECT_EQ(reread.GetInt("Settings", "upperMiddlePaneHeight", 0), middle->sizes().value(0));
}

TEST_F(MainFrameTest, SplashIgnoresAClickBeforeTheStageHasPainted)
{
    CMainFrame frame(m_app, m_settings);
    // This frame is created with a splash screen, unlike the fixture's.
    frame.Create(true);
    CSplashScreen* splash = frame.Splash();
    ASSERT_NE(splash, nullptr);
    const QPointF inside(10, 10);
    QMouseEvent early(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A click before the stage is ready leaves the splash up.
    QApplication::sendEvent(splash, &early);
    EXPECT_EQ(frame.Splash(), splash);
    EXPECT_TRUE(splash->isVisible());

    frame.SetStageReady();
    QMouseEvent late(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(splash, &late);
    // Once the stage is ready, a click closes the splash and Splash returns null.
    EXPECT_EQ(frame.Splash(), nullptr);
}

TEST(ToolbarImages, CoverageRedChannelBecomesTheAlphaAndTheGreyImageIsDisabled)
{
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(200, 10, 20));
    image.setPixel(1, 0, qRgb(30, 40, 250));
    QImage coverage(2, 1, QImage::Format_RGB32);
    coverage.setPixel(0, 0, qRgb(77, 5, 6));
    coverage.setPixel(1, 0, qRgb(255, 0, 0));
    // The coverage's red becomes the alpha and its green and blue are ignored: coverage (77, 5, 6)
    // gives the first pixel alpha 77, while the image's own colour is kept.
    const QImage result = ApplyCoverage(image, coverage);
    EXPECT_EQ(result.pixel(0, 0), qRgba(200, 10, 20, 77));
    EXPECT_EQ(result.pixel(1, 0), qRgba(30, 40, 250, 255));

    // For both button sizes, the disabled icon's centre is grey (red = green = blue) and differs
    // from the normal one, and the corner outside the picture is transparent.
    for (int size : {kSmallImageSize, kLargeImageSize}) {
        const QIcon icon = ButtonIcon(ButtonPicture::Play, size);
        const QImage normal = icon.pixmap(size, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(size, QIcon::Disabled).toImage();
        EXPECT_EQ(normal.size(), QSize(size, size));
        const QRgb centre = disabled.pixel(size / 2, size / 2);
        EXPECT_EQ(qRed(centre), qGreen(centre));
        EXPECT_EQ(qGreen(centre), qBlue(centre));
        EXPECT_NE(normal.pixel(size / 2, size / 2), centre);
        EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);  // outside the picture
    }
}

TEST_F(MainFrameTest, ButtonSizeChangesOnlyOnAChange)
{
    m_app.m_smallButtons = 1;
    // Going from small to large buttons switches the main toolbar to large icons.
    m_frame.OnButtonSize(false);
    EXPECT_EQ(m_app.m_smallButtons, 0);
    EXPECT_EQ(m_frame.MainToolBar()->iconSize(), QSize(kLargeImageSize, kLargeImageSize));
    // An icon size set by hand survives a second call for the same size, so the bars are changed
    // only on a real change.
    m_frame.MainToolBar()->setIconSize(QSize(5, 5));
    m_frame.OnButtonSize(false);
    EXPECT_EQ(m_frame.MainToolBar()->iconSize(), QSize(5, 5));
}

TEST_F(MainFrameTest, StartUpRestoresTheToolbarStateSavedAtTheLastClose)
{
    m_frame.RestorePaneLayout({{QRect(0, 0, 1920, 1080)}, 32});
    m_frame.show();
    // Docks the Nudge bar on the left so the close saves a toolbar state that differs from the
    // default.
    m_frame.removeToolBar(m_frame.NudgeBar());
    m_frame.addToolBar(Qt::LeftToolBarArea, m_frame.NudgeBar());
    m_frame.NudgeBar()->show();
    ASSERT_TRUE(m_frame.close());

    std::unique_ptr<CMainFrame> reopened = CreateMainFrame(m_app, m_settings);
    ASSERT_NE(reopened, nullptr);
    ShowMainFrame(*reopened, false);
    EXPECT_EQ(reopened->toolBarArea(reopened->NudgeBar()), Qt::LeftToolBarArea);
    EXPECT_EQ(reopened->toolBarArea(reopened->MainToolBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(reopened->isVisible());
}

TEST_F(MainFrameTest, UpAndDownButtonsStepTheFrameWithinTheEditRange)
{
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    // The spin buttons are found by their arrow type.
    for (QToolButton* button : m_frame.PlaybackBar()->findChildren<QToolButton*>()) {
        if (button->arrowType() == Qt::UpArrow)
            up = button;
        if (button->arrowType() == Qt::DownArrow)
            down = button;
    }
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // Frame 4 shows as "5"; Up moves to frame 5, shown as "6".
    m_frame.SetFrameNumber(4);
    up->click();
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(m_frame.FrameEdit()->text(), "6");
    m_frame.SetFrameNumber(0);
    const std::size_t evaluations = m_stage.m_evaluatedFrames.size();
    // At frame 0, Down stays at 0 and evaluates nothing.
    down->click();
    EXPECT_EQ(m_app.m_currentFrame, 0);
    EXPECT_EQ(m_stage.m_evaluatedFrames.size(), evaluations);
}

// The spin turns grey on the command-state timer's next tick; a click that comes before it
// still leaves the frame alone while a mouse edit runs.
class FrameSpinBeforeGreyTest : public MainFrameTest, public ::testing::WithParamInterface<Qt::ArrowType>
{
};

TEST_P(FrameSpinBeforeGreyTest, LeavesTheFrameDuringAMouseEdit)
{
    bool moveMode = false;
    int stateReads = 0;
    CMainFrameHooks hooks;
    // Called on each command-state read; counting the reads lets the test find the timer's tick.
    hooks.readStageState = [&](CFrameCommandState& state) {
        state.moveMode = moveMode;
        ++stateReads;
    };
    m_frame.SetHooks(hooks);
    // The window is made large enough for the playback bar and its spin buttons to show.
    m_frame.resize(1000, 700);
    // The bars show once the saved layout is restored, which this frame skips.
    m_frame.PlaybackBar()->show();
    m_frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
    m_frame.SetFrameNumber(5);
    QWidget* control = nullptr;
    for (QToolButton* button : m_frame.PlaybackBar()->findChildren<QToolButton*>())
        if (button->arrowType() == GetParam())
            control = button;
    ASSERT_NE(control, nullptr);

    // Just after a tick the next one is a quarter of a second away.
    const int reads = stateReads;
    ASSERT_TRUE(QTest::qWaitFor([&] { return stateReads > reads; }));
    // Move mode starts just after a tick, so the button is still enabled when clicked.
    moveMode = true;
    ASSERT_TRUE(control->isVisible());
    ASSERT_TRUE(control->isEnabled());
    const QPoint place = control->mapTo(&m_frame, control->rect().center());
    // Clicks through the window handle, so the event goes where a real mouse click would.
    QTest::mouseClick(m_frame.windowHandle(), Qt::LeftButton, {}, place);
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(m_frame.FrameEdit()->text(), "6");

    moveMode = false;
    // Once move mode ends, a command-state update enables the spin button again.
    m_frame.UpdateCommandStates();
    EXPECT_TRUE(control->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(UpAndDown, FrameSpinBeforeGreyTest, ::testing::Values(Qt::UpArrow, Qt::DownArrow));

TEST_F(MainFrameTest, RewindAndFrameStepsFollowTheirRules)
{
    // Rewind goes first to the frame where playback started, 12, and a second rewind goes to frame
    // 0.
    m_stage.m_playStartFrame = 12;
    m_frame.SetFrameNumber(30);
    m_frame.RewindAction()->trigger();
    EXPECT_EQ(m_app.m_currentFrame, 12);
    m_frame.RewindAction()->trigger();
    EXPECT_EQ(m_app.m_currentFrame, 0);
    // At frame 0 there is no previous frame, so Previous Frame is grey.
    EXPECT_FALSE(m_frame.PreviousFrameAction()->isEnabled());
    m_frame.NextFrameAction()->trigger();
    EXPECT_EQ(m_app.m_currentFrame, 1);
    EXPECT_TRUE(m_frame.PreviousFrameAction()->isEnabled());

    m_app.m_playing = 1;
    m_frame.UpdateCommandStates();
    // Playing greys Rewind but not Play; recording greys Play as well.
    EXPECT_FALSE(m_frame.RewindAction()->isEnabled());
    EXPECT_TRUE(m_frame.PlayAction()->isEnabled());
    m_stage.m_recording = true;
    m_frame.UpdateCommandStates();
    EXPECT_FALSE(m_frame.PlayAction()->isEnabled());
}

TEST_F(MainFrameTest, ProjectSettingsRunsFromTheToolbarAndTheViewMenuOnlyWhileStopped)
{
    int runs = 0;
    CMainFrameHooks hooks;
    hooks.editProjectSettings = [&runs] { ++runs; };
    m_frame.SetHooks(hooks);
    const std::vector<QAction*>& actions = m_frame.ProjectSettingsActions();
    // One action for the main toolbar and one for the View menu.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->text(), "Project Settings");
    EXPECT_TRUE(m_frame.MainToolBar()->actions().contains(actions[0]));
    EXPECT_EQ(actions[1]->text(), "&Project Settings");
    for (QAction* action : actions)
    {
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
    }
    EXPECT_EQ(runs, 2);

    m_app.m_playing = 1;
    m_frame.UpdateCommandStates();
    for (QAction* action : actions)
    {
        EXPECT_FALSE(action->isEnabled());
        // QAction::trigger does nothing on a disabled action, so the count stays at 2.
        action->trigger();
    }
    EXPECT_EQ(runs, 2);
    m_app.m_playing = 0;
    m_frame.UpdateCommandStates();
    EXPECT_TRUE(actions[1]->isEnabled());
}

TEST_F(MainFrameTest, PropertiesRunsOnAltEnterOnlyWhileStopped)
{
    int runs = 0;
    CMainFrameHooks hooks;
    hooks.editProperties = [&runs] { ++runs; };
    m_frame.SetHooks(hooks);
    QAction* properties = m_frame.PropertiesAction();
    EXPECT_TRUE(properties->shortcuts().contains(QKeySequence("Alt+Return")));
    m_frame.UpdateCommandStates();
    EXPECT_TRUE(properties->isEnabled());
    properties->trigger();
    EXPECT_EQ(runs, 1);

    m_app.m_playing = 1;
    m_frame.UpdateCommandStates();
    EXPECT_FALSE(properties->isEnabled());
    // Calling the slot directly while playing does not run the hook either.
    m_frame.OnEmitterProperties();
    EXPECT_EQ(runs, 1);
    m_app.m_playing = 0;
}

namespace
{

// Every entry of a menu and its submenus.
void CollectMenuActions(const QMenu* menu, QList<QAction*>& actions)
{
    // Walks submenus depth-first, so nested entries are found too.
    for (QAction* action : menu->actions())
    {
        actions.append(action);
        if (action->menu())
            CollectMenuActions(action->menu(), actions);
    }
}

} // namespace

TEST_F(MainFrameTest, TheMainMenuHoldsTheCommandsWithTheirKeys)
{
    QList<QAction*> entries;
    for (QAction* top : m_frame.menuBar()->actions())
        CollectMenuActions(top->menu(), entries);
    struct Entry
    {
        QAction* action;
        const char* key;
    };
    const Entry expected[] = {
        {m_frame.UndoAction(), "Ctrl+Z"},
        {m_frame.RedoAction(), "Ctrl+Y"},
        {m_frame.CommandAction(FrameStageCommand::Cut), "Ctrl+X"},
        {m_frame.CommandAction(FrameStageCommand::Copy), "Ctrl+C"},
        {m_frame.CommandAction(FrameStageCommand::Paste), "Ctrl+V"},
        {m_frame.CommandAction(FrameStageCommand::SelectAll), "Ctrl+A"},
        {m_frame.DeleteAction(), "Del"},
        {m_frame.PlayAction(), "Space"},
        {m_frame.RewindAction(), "Ctrl+R"},
        {m_frame.NextFrameAction(), "Right"},
        {m_frame.PreviousFrameAction(), "Left"},
        {m_frame.CommandAction(FrameStageCommand::NextKey), "Down"},
        {m_frame.CommandAction(FrameStageCommand::PreviousKey), "Up"},
        {m_frame.CommandAction(FrameStageCommand::Move), "M"},
        {m_frame.CommandAction(FrameStageCommand::SelectNext), "Tab"},
        {m_frame.CommandAction(FrameStageCommand::SelectPrevious), "Shift+Tab"},
        {m_frame.CommandAction(FrameStageCommand::DeleteKey), "Ctrl+D"},
        {m_frame.CommandAction(FrameStageCommand::Zoom), "Z"},
        {m_frame.CommandAction(FrameStageCommand::Scroll), "S"},
        {m_frame.PropertiesAction(), "Alt+Return"},
        {m_frame.HelpTopicsAction(), "F1"},
        {m_frame.PreferencesAction(), ""},
    };
    for (const Entry& entry : expected)
    {
        ASSERT_NE(entry.action, nullptr) << entry.key;
        EXPECT_TRUE(entries.contains(entry.action)) << entry.action->text().toStdString();
        // Preferences expects "", which means no shortcut at all.
        EXPECT_EQ(entry.action->shortcut().toString().toStdString(), entry.key);
    }
    for (QAction* nudge : m_frame.NudgeActions())
        EXPECT_TRUE(entries.contains(nudge)) << nudge->text().toStdString();
    for (QToolBar* bar : {m_frame.MainToolBar(), m_frame.PlaybackBar(), m_frame.NudgeBar()})
        EXPECT_TRUE(entries.contains(bar->toggleViewAction())) << bar->windowTitle().toStdString();
    // Help Topics is in the menu but grey.
    EXPECT_FALSE(m_frame.HelpTopicsAction()->isEnabled());
}

namespace
{

QMenu* BarMenu(QMenuBar* bar, const QString& title)
{
    // Matches the exact title, ampersand included; returns null when no top entry has that title.
    for (QAction* top : bar->actions())
        if (top->text() == title)
            return top->menu();
    return nullptr;
}

} // namespace

TEST_F(MainFrameTest, NoTwoEntriesOfAMenuShareAMnemonic)
{
    ExpectUniqueMnemonics("menu bar", m_frame.menuBar()->actions());
}

TEST_F(MainFrameTest, PreferencesFollowsProjectSettingsInTheViewMenuWithoutAKey)
{
    QMenu* view = BarMenu(m_frame.menuBar(), "&View");
    QMenu* edit = BarMenu(m_frame.menuBar(), "&Edit");
    ASSERT_TRUE(view && edit);
    QAction* preferences = m_frame.PreferencesAction();
    EXPECT_FALSE(edit->actions().contains(preferences));
    const QList<QAction*> entries = view->actions();
    const qsizetype at = entries.indexOf(preferences);
    // Greater than 0 rules out both a missing entry (-1) and Preferences being first, which would
    // leave no entry before it.
    ASSERT_GT(at, 0);
    EXPECT_EQ(entries[at - 1], m_frame.ProjectSettingsActions()[1]);
    EXPECT_EQ(preferences->text().remove('&'), "Preferences...");
    EXPECT_TRUE(preferences->shortcut().isEmpty());
}

TEST_F(MainFrameTest, TheHelpMenuEndsWithAboutSparvaneWhichShowsTheAboutBox)
{
    int shown = 0;
    CMainFrameHooks hooks;
    hooks.showAbout = [&shown] { ++shown; };
    m_frame.SetHooks(hooks);
    QMenu* help = BarMenu(m_frame.menuBar(), "&Help");
    ASSERT_TRUE(help);
    const QList<QAction*> entries = help->actions();
    ASSERT_FALSE(entries.isEmpty());
    QAction* about = entries.back();
    EXPECT_EQ(about->text(), "&About Sparvane...");
    about->trigger();
    EXPECT_EQ(shown, 1);
}

TEST_F(MainFrameTest, ButtonSizeEntriesTickTheSizeInUse)
{
    QList<QAction*> entries;
    for (QAction* top : m_frame.menuBar()->actions())
        CollectMenuActions(top->menu(), entries);
    // Finds an entry by its exact text; null if there is none.
    auto entry = [&](const QString& text) {
        for (QAction* action : entries)
            if (action->text() == text)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    QAction* small = entry("&Small");
    QAction* large = entry("&Large");
    ASSERT_TRUE(small && large);
    // Exactly one of the two entries is ticked.
    EXPECT_TRUE(small->isChecked() != large->isChecked());
    small->trigger();
    // Triggering the ticked entry a second time does not untick it.
    small->trigger();
    EXPECT_EQ(m_app.m_smallButtons, 1);
    EXPECT_TRUE(small->isChecked());
    EXPECT_FALSE(large->isChecked());
    large->trigger();
    EXPECT_EQ(m_app.m_smallButtons, 0);
    EXPECT_FALSE(small->isChecked());
    EXPECT_TRUE(large->isChecked());
}

TEST_F(MainFrameTest, NudgeButtonsMoveOnePixelAndCtrlWithTheClickMovesTheWholePath)
{
    std::vector<std::tuple<int, int, bool>> nudges;
    CMainFrameHooks hooks;
    hooks.nudge = [&](int dx, int dy, bool wholePath) { nudges.emplace_back(dx, dy, wholePath); };
    // A selection on the stage enables the nudge actions.
    hooks.readStageState = [](CFrameCommandState& state) { state.selection = true; };
    m_frame.SetHooks(hooks);
    m_frame.UpdateCommandStates();
    m_frame.show();
    // Clicks the toolbar button of the nudge action at the given slot, holding the given
    // modifiers.
    auto click = [&](std::size_t slot, Qt::KeyboardModifiers modifiers) {
        QWidget* button = m_frame.NudgeBar()->widgetForAction(m_frame.NudgeActions()[slot]);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, modifiers);
    };
    click(1, Qt::NoModifier);
    click(3, Qt::ControlModifier);
    click(0, Qt::NoModifier);
    click(2, Qt::NoModifier);
    // Slot 1 nudges up (0, -1), slot 3 with Ctrl moves the whole path down (0, 1, true), slot 0
    // nudges left and slot 2 right, each by one pixel.
    const std::vector<std::tuple<int, int, bool>> expected = {
        {0, -1, false}, {0, 1, true}, {-1, 0, false}, {1, 0, false}};
    EXPECT_EQ(nudges, expected);
}

namespace
{

// Reports fixed lock states; Change replaces them and tells the frame they changed.
class CFakeLockKeyReader final : public CLockKeyReader
{
public:
    explicit CFakeLockKeyReader(std::optional<CLockKeyStates> states) : m_states(states) {}
    std::optional<CLockKeyStates> Read() override { return m_states; }
    void Change(std::optional<CLockKeyStates> states)
    {
        m_states = states;
        NotifyChanged();
    }

private:
    std::optional<CLockKeyStates> m_states;
};

// Reads the texts of the three lock panes.
std::array<std::string, 3> PaneTexts(const CMainFrame& frame)
{
    std::array<std::string, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = frame.LockKeyPanes()[i]->text().toStdString();
    return texts;
}

} // namespace

TEST_F(MainFrameTest, LockPanesShowTheLocksThatAreOnAndFollowTheirChanges)
{
    using Texts = std::array<std::string, 3>;
    // The offscreen platform has no keyboard state to read.
    EXPECT_EQ(PaneTexts(m_frame), (Texts{"", "", ""}));
    auto reader = std::make_unique<CFakeLockKeyReader>(CLockKeyStates{true, false, true});
    CFakeLockKeyReader& keys = *reader;
    // The panes update as soon as the reader is handed over: caps and scroll on show "CAP" and
    // "SCRL".
    m_frame.SetLockKeyReader(std::move(reader));
    EXPECT_EQ(PaneTexts(m_frame), (Texts{"CAP", "", "SCRL"}));
    keys.Change(CLockKeyStates{false, true, false});
    EXPECT_EQ(PaneTexts(m_frame), (Texts{"", "NUM", ""}));
    // A keyboard state that can no longer be read shows no lock.
    keys.Change(CLockKeyStates{true, true, true});
    // No readable state clears every pane, even after all three were on.
    keys.Change(std::nullopt);
    EXPECT_EQ(PaneTexts(m_frame), (Texts{"", "", ""}));
}

namespace
{
// The window, not a toolbar, that shows the bar of that title while it floats.
QWidget* FloatingBarWindow(const QString& title)
{
    // The bar's own window carries the bar's title but is not the QToolBar, so toolbars are
    // skipped.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == title && !qobject_cast<QToolBar*>(window))
            return window;
    return nullptr;
}
}

// A session closed with the Playback bar floating: the next start shows it in a window of its own
// at its place, with the frame-number edit; its View menu entry hides and shows that window, and
// moved onto the main window's top edge the bar docks there with its edit.
TEST_F(MainFrameTest, ABarSavedFloatingComesBackInItsOwnWindowAndDocksWhenMovedOntoAnEdge)
{
    const CScreenLimits screen{{QRect(0, 0, 1920, 1080)}, 32};
    m_frame.RestorePaneLayout(screen);
    m_frame.show();
    // The first close writes settings, and the floating entry for Playback is then set by hand.
    ASSERT_TRUE(m_frame.close());
    m_settings.WriteString("Toolbars", "Playback floating", "420,660,300,20,1");

    CMainFrame frame(m_app, m_settings);
    frame.Create(false);
    frame.SetStageView(&m_stage);
    // Small buttons are chosen first, so the widths below compare small against large.
    frame.OnButtonSize(true);
    frame.RestorePaneLayout(screen);
    frame.RestoreToolbars();
    frame.show();
    QWidget* window = nullptr;
    // The bar's window appears only after events have run, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = FloatingBarWindow("Playback")) != nullptr; }));
    EXPECT_EQ(window->geometry().topLeft(), QPoint(420, 660));
    EXPECT_EQ(frame.FrameEdit()->window(), window);
    EXPECT_TRUE(frame.FrameEdit()->isVisible());
    // While its window shows, the bar itself stays hidden and the frame edit lives in that window.
    EXPECT_TRUE(frame.PlaybackBar()->isHidden());
    // The saved width is more than one row of the bar takes; larger buttons make the row wider,
    // and smaller ones narrower again.
    const int smallButtonsWidth = window->width();
    EXPECT_LT(smallButtonsWidth, 300);
    frame.OnButtonSize(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() > smallButtonsWidth; })) << "the row does not widen";
    frame.OnButtonSize(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->width() == smallButtonsWidth; })) << "the row does not narrow";
    QAction* entry = frame.PlaybackBar()->toggleViewAction();
    EXPECT_TRUE(entry->isChecked());

    // The View entry hides the window without showing the bar docked.
    entry->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(entry->isChecked());
    EXPECT_TRUE(frame.PlaybackBar()->isHidden()) << "the entry shows the bar docked";
    entry->trigger();
    EXPECT_TRUE(window->isVisible());

    // Moves the bar's window onto the frame's top edge, just below the menu bar.
    window->move(frame.mapToGlobal(QPoint(200, frame.menuBar()->height() + 4)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FloatingBarWindow("Playback"); })) << "the bar's window stays";
    EXPECT_FALSE(frame.PlaybackBar()->isHidden());
    EXPECT_EQ(frame.toolBarArea(frame.PlaybackBar()), Qt::TopToolBarArea);
    EXPECT_EQ(frame.FrameEdit()->window(), &frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.FrameEdit()->isVisible(); })) << "the docked bar lost its edit";
    EXPECT_TRUE(entry->isChecked());
    ASSERT_TRUE(frame.close());
    CSettingsStore reread(IniPath().toStdString());
    // After a close with the bar docked, the floating entry is saved empty.
    EXPECT_EQ(reread.GetString("Toolbars", "Playback floating", "-"), "");
}

// The saved bar state of a session whose Nudge bar floated as a bare window of the toolbar's own,
// with no saved place of the bar's: the next start shows the bar in a window of its own where
// the bare one was.
TEST_F(MainFrameTest, ABarThatTheSavedStateLeavesFloatingComesBackInItsOwnWindowAtItsPlace)
{
    const CScreenLimits screen{{QRect(0, 0, 1920, 1080)}, 32};
    m_frame.RestorePaneLayout(screen);
    m_frame.show();
    // A frameless tool window counts as a floating toolbar, so the close saves the bar as floating
    // at 310, 640.
    m_frame.NudgeBar()->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    m_frame.NudgeBar()->setGeometry(QRect(310, 640, 120, 30));
    m_frame.NudgeBar()->show();
    ASSERT_TRUE(m_frame.NudgeBar()->isFloating());
    ASSERT_TRUE(m_frame.close());
    // Empties the floating entry, so only the saved toolbar state knows the bar floated.
    m_settings.WriteString("Toolbars", "Nudge floating", "");

    CMainFrame frame(m_app, m_settings);
    frame.Create(false);
    frame.SetStageView(&m_stage);
    frame.RestorePaneLayout(screen);
    frame.RestoreToolbars();
    frame.show();
    QWidget* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = FloatingBarWindow("Nudge")) != nullptr; }));
    EXPECT_EQ(window->geometry().topLeft(), QPoint(310, 640));
    // The bar comes back inside a window of the frame's own: the toolbar itself is neither
    // floating nor shown, and its View entry is ticked.
    EXPECT_FALSE(frame.NudgeBar()->isFloating());
    EXPECT_TRUE(frame.NudgeBar()->isHidden());
    EXPECT_TRUE(frame.NudgeBar()->toggleViewAction()->isChecked());
}
