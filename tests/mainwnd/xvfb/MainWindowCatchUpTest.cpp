// Long simulation work keeps the main window alive: the wait cursor and, past about a second, a
// progress dialog, the one window that takes input meanwhile, whose Cancel stops playback at the
// frame the work had reached and, while stopped, keeps the frame the user chose.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwnd/frame/HandedOverFiles.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/Particle.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "platform/clock/Clock.h"
#include "stage/painting/CatchUp.h"
#include "support/AmongEvents.h"
#include "support/LibraryEmitters.h"
#include "tests/mainwnd/xvfb/ShownMainWindowTest.h"

namespace
{

// Moves on by 5 ms every time it is read: a few hundred steps of simulation take "seconds".
class CTickingClock final : public CClock
{
public:
    std::uint32_t Milliseconds() const override { return m_milliseconds += 5; }

private:
    mutable std::uint32_t m_milliseconds = 0;
};

class MainWindowCatchUpTest : public CShownMainWindowTest
{
protected:
    void TearDown() override { SetCurrentClock(nullptr); }

    // An emitter that switches on at frame 20 with a preload of `preloadFrames` steps, at frame
    // 40 of the project: a catch-up samples frames 0, 16, 32 and 40, and the preload runs at 32.
    CEmitter& AddPreloadingEmitterAtFrame40(int preloadFrames)
    {
        CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0,
                                              *m_view->Content().m_layers.front(), 160.0f, 120.0f);
        emitter.m_preloadFrames = preloadFrames;
        CDataTrack& active = emitter.m_tracks[PROP_ACTIVE];
        active.clear();
        SetValueKey(active, 0, 0.0f);
        SetValueKey(active, 20, 1.0f);
        m_app.m_previewAccuracy = 1;
        m_frame->SetFrameNumber(40);
        return emitter;
    }

    // Clicks Cancel in the progress dialog once it shows, among the events that the work lets
    // through; first runs `meanwhile` there.
    void CancelTheDialogWhenItShows(const std::function<void()>& meanwhile = {})
    {
        m_watch.emplace([this, meanwhile] {
            QProgressDialog* dialog = m_view->CatchUpDialog();
            if (m_cancelled || dialog == nullptr || !dialog->isVisible())
                return;
            m_cancelled = true;
            if (meanwhile)
                meanwhile();
            auto* cancel = dialog->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(dialog, cancel->rect().center()));
        });
    }

    // Counts the progress dialogs that show, among the events the work lets through.
    void CountDialogs()
    {
        m_dialogCount.emplace([this] {
            const bool shown = m_view->CatchUpDialog() != nullptr;
            m_dialogsShown += shown && !m_dialogShown ? 1 : 0;
            m_dialogShown = shown;
        });
    }

    CTickingClock m_clock;
    std::optional<CAmongEvents> m_watch;
    std::optional<CAmongEvents> m_dialogCount;
    int m_dialogsShown = 0;
    bool m_dialogShown = false;
    bool m_cancelled = false;
};

std::vector<std::pair<float, float>> LivePositions(const CEmitter& emitter)
{
    std::vector<std::pair<float, float>> positions;
    for (const CParticle& particle : emitter.m_particles)
        if (particle.m_life > 0.0f)
            positions.emplace_back(particle.m_x, particle.m_y);
    return positions;
}

} // namespace

TEST_F(MainWindowCatchUpTest, CancelInTheProgressDialogStopsPlaybackAtTheFrameTheCatchUpReached)
{
    AddPreloadingEmitterAtFrame40(3000);
    ASSERT_EQ(m_app.m_currentFrame, 40);
    m_view->ToggleShowParticles();
    ASSERT_TRUE(m_view->State().m_paint.showParticles);
    SetCurrentClock(&m_clock);

    // Runs among the events that the work lets through.
    QProgressDialog* seen = nullptr;
    QString label;
    std::optional<Qt::CursorShape> cursorWithDialog;
    std::optional<CAmongEvents> watch(std::in_place, [&] {
        QProgressDialog* dialog = m_view->CatchUpDialog();
        if (seen != nullptr || dialog == nullptr || !dialog->isVisible())
            return;
        seen = dialog;
        label = dialog->labelText();
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            cursorWithDialog = cursor->shape();
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(dialog, cancel->rect().center()));
    });

    m_view->setFocus();
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen != nullptr && m_app.m_playing == 0; }, 20000));
    watch.reset();

    EXPECT_TRUE(label.startsWith("Preloading the particles at frame 33: step ")) << label.toStdString();
    EXPECT_EQ(cursorWithDialog, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    EXPECT_FALSE(m_frame->IsPlaybackRunning());
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "33");
    EXPECT_EQ(m_app.m_currentFrame, 32);
    // Nothing simulates the cut-short work again.
    EXPECT_FALSE(m_view->State().m_paint.showParticles);
    EXPECT_EQ(m_view->CatchUpDialog(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::qWait(200);
    EXPECT_EQ(m_app.m_currentFrame, 32);
    EXPECT_EQ(m_view->CatchUpDialog(), nullptr);
}

TEST_F(MainWindowCatchUpTest, TheEventsLetThroughDuringACatchUpLeaveItsParticlesAsTheyWouldBe)
{
    CEmitter& emitter = AddPreloadingEmitterAtFrame40(600);
    ASSERT_EQ(m_app.m_currentFrame, 40);
    SetCurrentClock(&m_clock);

    // Among the events, others draw from the simulation's generators and move the current frame
    // and the motion-blur weight, as a library preview's paint does.
    bool dialogSeen = false;
    std::optional<CAmongEvents> other(std::in_place, [&] {
        if (m_view->CatchUpDialog() == nullptr)
            return;
        dialogSeen = true;
        m_app.m_kitRandom.random(100);
        m_app.m_cRand.rand();
        m_app.m_currentFrame = 3;
        m_app.m_motionBlurStep = 0.5f;
    });
    // Show Particles brings the layer to frame 40.
    m_view->ToggleShowParticles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogSeen && m_view->CatchUpDialog() == nullptr; }, 20000));
    other.reset();
    SetCurrentClock(nullptr);
    EXPECT_EQ(m_app.m_currentFrame, 40);
    const auto shown = LivePositions(emitter);
    ASSERT_FALSE(shown.empty());

    m_app.m_simulationWatcher = nullptr;
    CatchUpLayer(*m_view->Content().m_layers.front(), m_app, CatchUpStride(m_app.m_previewAccuracy, false));
    EXPECT_EQ(shown, LivePositions(emitter));
}

// Stopped, a Cancel leaves the stage at the frame the user typed, with Show Particles off and the
// objects placed at that frame, not at the frame the simulation had reached.
TEST_F(MainWindowCatchUpTest, CancelWhileStoppedKeepsTheFrameTheUserTypedAndPlacesTheObjectsThere)
{
    CEmitter& emitter = AddPreloadingEmitterAtFrame40(3000);
    CDataTrack& angle = emitter.m_tracks[PROP_ANGLE];
    angle.clear();
    SetValueKey(angle, 0, 0.0f);
    SetValueKey(angle, 100, 100.0f);
    m_view->ToggleShowParticles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->State().m_needsFullRedraw; }, 20000));
    SetCurrentClock(&m_clock);
    // While the dialog is up the main window takes no click: a click there leaves the frame box
    // as it was.
    QString textUnderTheDialog;
    CancelTheDialogWhenItShows([&] {
        QLineEdit* edit = m_frame->FrameEdit();
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, edit->mapTo(m_frame, edit->rect().center()),
                          0);
        textUnderTheDialog = edit->text();
    });

    // Typed into the frame box: the catch-up to frame 44 meets the preload at frame 32.
    QLineEdit* edit = m_frame->FrameEdit();
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, edit->mapTo(m_frame, edit->rect().center()));
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_4);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_5);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cancelled && !m_view->State().m_paint.showParticles; }, 20000));
    m_watch.reset();
    QTest::qWait(200);

    EXPECT_EQ(textUnderTheDialog.toStdString(), "45");
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "45");
    EXPECT_EQ(m_app.m_currentFrame, 44);
    EXPECT_FLOAT_EQ(emitter.m_angle, 44.0f);
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_EQ(m_view->CatchUpDialog(), nullptr);
}

// One Cancel stops the catch-up of every layer: neither the next layer's catch-up nor the preloads
// that stopping playback arms again start anew under a dialog of their own.
TEST_F(MainWindowCatchUpTest, OneCancelStopsEveryLayersCatchUpAndStoppingRunsNoPreloadAgain)
{
    AddPreloadingEmitterAtFrame40(3000);
    m_view->Content().m_layers.push_back(std::make_unique<CLayer>());
    CEmitter& second = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0,
                                         *m_view->Content().m_layers.back(), 160.0f, 120.0f);
    second.m_preloadFrames = 3000;
    CDataTrack& active = second.m_tracks[PROP_ACTIVE];
    active.clear();
    SetValueKey(active, 0, 0.0f);
    SetValueKey(active, 20, 1.0f);
    SetCurrentClock(&m_clock);
    int dialogsShown = 0;
    QProgressDialog* shown = nullptr;
    std::optional<CAmongEvents> count(std::in_place, [&] {
        QProgressDialog* dialog = m_view->CatchUpDialog();
        if (dialog != nullptr && dialog->isVisible() && dialog != shown)
            ++dialogsShown;
        shown = dialog;
    });
    CancelTheDialogWhenItShows();

    m_view->setFocus();
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cancelled && m_app.m_playing == 0; }, 20000));
    QTest::qWait(200);
    count.reset();
    m_watch.reset();

    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "33");
    EXPECT_EQ(m_view->CatchUpDialog(), nullptr);
}

// Once a catch-up has ended, the window painted again, a menu opened over the stage and a click
// on the stage simulate nothing again: only a frame jump does.
TEST_F(MainWindowCatchUpTest, AfterACatchUpRepaintsMenusAndClicksDoNotStartItAgain)
{
    AddPreloadingEmitterAtFrame40(600);
    SetCurrentClock(&m_clock);
    CountDialogs();
    m_view->ToggleShowParticles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialogsShown == 1 && !m_dialogShown; }, 20000));

    m_frame->repaint();
    m_view->repaint();
    EXPECT_EQ(m_dialogsShown, 1) << "after a repaint";
    QMenuBar* bar = m_frame->menuBar();
    for (QAction* action : bar->actions())
        if (action->text() == "&File")
            QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {},
                              bar->mapTo(m_frame, bar->actionGeometry(action).center()));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kWindowWaitMs));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    QTest::qWait(100);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Escape);
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, m_view->mapTo(m_frame, QPoint(5, 5)));
    QTest::qWait(500);
    EXPECT_EQ(m_dialogsShown, 1);

    // A jump does.
    m_frame->SetFrameNumber(41);
    EXPECT_EQ(m_dialogsShown, 2);
}

// A file handed over by a later start, or dropped on the main window, while the catch-up's dialog
// is up opens only once the work has ended: nothing replaces the project under it.
TEST_F(MainWindowCatchUpTest, AFileHandedOverOrDroppedDuringACatchUpOpensOnceItHasEnded)
{
    const std::vector<std::uint8_t> empty = m_window->doc.SaveToBytes();
    CHandedOverFiles handedOver(*m_frame, m_window->document);
    struct CCase
    {
        const char* name;
        bool dropped;
    };
    for (const CCase c : {CCase{"Handed.spf", false}, CCase{"Dropped.spf", true}})
    {
        const QString path = m_dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(empty.data()), qint64(empty.size()));
        file.close();
        AddPreloadingEmitterAtFrame40(600);
        m_window->document.SetModified(false);
        if (m_view->State().m_paint.showParticles)
            m_view->ToggleShowParticles();
        SetCurrentClock(&m_clock);

        bool given = false;
        bool replacedDuringWork = false;
        const QString titleBefore = m_frame->windowTitle();
        CAmongEvents deliver([&] {
            QProgressDialog* dialog = m_view->CatchUpDialog();
            if (dialog == nullptr || !dialog->isVisible())
                return;
            replacedDuringWork = replacedDuringWork || m_frame->windowTitle() != titleBefore;
            if (std::exchange(given, true))
                return;
            if (!c.dropped)
            {
                handedOver.Take(path.toStdString());
                return;
            }
            QMimeData files;
            files.setUrls({QUrl::fromLocalFile(path)});
            const QPoint onStage = m_view->mapTo(m_frame, m_view->rect().center());
            QDragEnterEvent enter(onStage, Qt::CopyAction, &files, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_frame->windowHandle(), &enter);
            QDropEvent drop(onStage, Qt::CopyAction, &files, Qt::LeftButton, {});
            QCoreApplication::sendEvent(m_frame->windowHandle(), &drop);
        });
        m_view->ToggleShowParticles();
        ASSERT_TRUE(QTest::qWaitFor([&] { return given && m_view->CatchUpDialog() == nullptr; }, kWindowWaitMs))
            << c.name;
        SetCurrentClock(nullptr);
        EXPECT_FALSE(replacedDuringWork) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->windowTitle() == QString(c.name) + " - Sparvane"; },
                                    kWindowWaitMs))
            << c.name << ": " << m_frame->windowTitle().toStdString();
    }
}

// A project handed over by a later start while Show Particles is on is simulated up to its frame
// as it opens: meanwhile the title already names it, the project the stage shows. Cancelled, the
// simulation leaves the project as its file holds it, unmodified: the next file handed over opens
// without asking to save changes.
TEST_F(MainWindowCatchUpTest, WhileAHandedOverProjectCatchesUpTheTitleNamesItAndACancelLeavesItUnmodified)
{
    const auto writeFile = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return file.fileName().toStdString();
    };
    const std::string first = writeFile("First.spf", m_window->doc.SaveToBytes());
    // On from frame 0 with a long preload, which the simulation up to frame 0 runs.
    CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0,
                                          *m_view->Content().m_layers.front(), 160.0f, 120.0f);
    emitter.m_preloadFrames = 3000;
    CDataTrack& active = emitter.m_tracks[PROP_ACTIVE];
    active.clear();
    SetValueKey(active, 0, 1.0f);
    const std::string slow = writeFile("Slow.spf", m_window->doc.SaveToBytes());
    ASSERT_TRUE(m_window->document.Open(first));
    m_view->ToggleShowParticles();
    ASSERT_TRUE(m_view->State().m_paint.showParticles);
    ASSERT_EQ(m_frame->windowTitle().toStdString(), "First.spf - Sparvane");

    CHandedOverFiles handedOver(*m_frame, m_window->document);
    SetCurrentClock(&m_clock);
    std::optional<std::string> titleDuringWork;
    CancelTheDialogWhenItShows([&] { titleDuringWork = m_frame->windowTitle().toStdString(); });
    handedOver.Take(slow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cancelled && !m_view->State().m_paint.showParticles; }, 20000))
        << "the catch-up of the handed-over project was not cancelled";
    SetCurrentClock(nullptr);
    EXPECT_EQ(titleDuringWork, std::optional<std::string>("Slow.spf - Sparvane"));
    EXPECT_EQ(m_frame->windowTitle().toStdString(), "Slow.spf - Sparvane");
    EXPECT_FALSE(m_window->document.IsModified());
}

// Keys typed into the main window while the work runs act there once it has ended, in order: a
// number typed into the frame box moves to its frame once, at Enter, and the Space typed while
// the catch-up to that frame ran then starts playback from it.
TEST_F(MainWindowCatchUpTest, KeysTypedDuringTheWorkActAfterItInTheWindowTheyWereTypedInto)
{
    AddPreloadingEmitterAtFrame40(3000);
    m_view->ToggleShowParticles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->State().m_needsFullRedraw; }, 20000));
    SetCurrentClock(&m_clock);
    bool spaceTyped = false;
    m_watch.emplace([&] {
        QProgressDialog* dialog = m_view->CatchUpDialog();
        if (spaceTyped || dialog == nullptr || !dialog->isVisible())
            return;
        spaceTyped = true;
        QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
        EXPECT_EQ(m_app.m_playing, 0) << "Space acts during the work";
    });

    QLineEdit* edit = m_frame->FrameEdit();
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, edit->mapTo(m_frame, edit->rect().center()));
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_4);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_5);
    EXPECT_EQ(m_app.m_currentFrame, 40) << "a digit moved the frame";
    EXPECT_FALSE(spaceTyped);
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(spaceTyped) << "no progress dialog";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.m_playing != 0; }, 10000)) << "the Space was lost";
    m_watch.reset();

    EXPECT_EQ(m_view->State().m_playStartFrame, 44);
    EXPECT_TRUE(m_view->State().m_savedShowParticles) << "Show Particles was turned off";
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.m_playing == 0; }, 10000));
}

// The dialog shows how far the work has got: the step of a preload among its steps, or the frame
// of a catch-up among the frames to simulate, in its label and its bar.
TEST_F(MainWindowCatchUpTest, TheProgressDialogCountsThePreloadsStepsAndTheCatchUpsFrames)
{
    struct CCase
    {
        const char* name;
        int preloadFrames;
        int frame;
        int maximum;
        std::function<QString(int value)> label;
    };
    // The emitter of the first case stays without a preload in the second.
    const CCase cases[] = {
        {"a catch-up to frame 3999, every frame", 0, 3999, 4000,
         [](int value) { return QString("Simulating the particles at frame %1...").arg(value + 1); }},
        {"a preload of 3000 steps at frame 32", 3000, 40, 3000,
         [](int value) { return QString("Preloading the particles at frame 33: step %1 of 3000...").arg(value + 1); }},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AddPreloadingEmitterAtFrame40(c.preloadFrames);
        m_app.m_previewAccuracy = c.preloadFrames > 0 ? 1 : 16;
        m_frame->SetFrameNumber(c.frame);
        SetCurrentClock(&m_clock);
        struct CShown
        {
            QString label;
            int value;
            int maximum;
        };
        std::vector<CShown> shown;
        std::optional<CAmongEvents> watch(std::in_place, [&] {
            const QProgressDialog* dialog = m_view->CatchUpDialog();
            if (dialog != nullptr && dialog->isVisible() && dialog->maximum() == c.maximum)
                shown.push_back({dialog->labelText(), dialog->value(), dialog->maximum()});
        });
        m_view->ToggleShowParticles();
        watch.reset();
        SetCurrentClock(nullptr);
        m_view->ToggleShowParticles();

        ASSERT_GE(shown.size(), 2u);
        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            EXPECT_EQ(shown[i].label.toStdString(), c.label(shown[i].value).toStdString());
            EXPECT_GE(shown[i].value, 0);
            EXPECT_LT(shown[i].value, c.maximum);
            if (i > 0)
            {
                EXPECT_GE(shown[i].value, shown[i - 1].value);
            }
        }
        EXPECT_GT(shown.back().value, shown.front().value) << "the bar does not move";
    }
}

// As the work starts, before its dialog shows, the window's commands turn grey on the screen.
TEST_F(MainWindowCatchUpTest, TheCommandsTurnGreyAsTheWorkStartsBeforeTheDialogShows)
{
    AddPreloadingEmitterAtFrame40(3000);
    QWidget* play = m_frame->PlaybackBar()->widgetForAction(m_frame->PlayAction());
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->isEnabled());
    SetCurrentClock(&m_clock);
    std::optional<bool> playEnabledBeforeTheDialog;
    std::optional<CAmongEvents> watch(std::in_place, [&] {
        if (m_view->IsCatchingUp() && m_view->CatchUpDialog() == nullptr && !playEnabledBeforeTheDialog)
            playEnabledBeforeTheDialog = play->isEnabled();
    });
    CancelTheDialogWhenItShows();
    m_view->ToggleShowParticles();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_cancelled && !m_view->IsCatchingUp(); }, 20000));
    watch.reset();
    m_watch.reset();

    ASSERT_TRUE(playEnabledBeforeTheDialog.has_value()) << "the window did not paint before the dialog";
    EXPECT_FALSE(*playEnabledBeforeTheDialog);
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(play->isEnabled());
}
