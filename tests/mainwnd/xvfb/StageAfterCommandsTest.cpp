// Stopped with Show Particles on, the stage shows the project as every command leaves it: the
// particles on the screen after a command are those that a move to another frame and back shows.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayerRows.h"
#include "mainwnd/layers/LayersView.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/Particle.h"
#include "model/layers/Layer.h"
#include "platform/clock/Clock.h"
#include "tests/mainwnd/xvfb/ShownMainWindowTest.h"
#include "tests/support/LibraryEmitters.h"
#include "tests/support/StageScreen.h"

namespace
{

constexpr int kCommandFrame = 30;
// The emitter's place on the stage, in client pixels from the stage's centre at zoom 1.
const QPoint kFountainPlace(-40, 0);

class StageAfterCommandsTest;

// Moves on by `step` milliseconds every time it is read: at 0 a re-simulation takes no time, at
// 5 a re-simulation of a few frames takes longer than a frame of the project.
class CSteppingClock final : public CClock
{
public:
    std::uint32_t Milliseconds() const override { return m_milliseconds += step; }

    std::uint32_t step = 0;

private:
    mutable std::uint32_t m_milliseconds = 0;
};

struct CommandCase
{
    const char* name;
    // Run before the picture the command is judged by, and not judged itself.
    std::function<void(StageAfterCommandsTest&)> prepare;
    std::function<void(StageAfterCommandsTest&)> command;
};

class StageAfterCommandsTest : public CShownMainWindowTest, public ::testing::WithParamInterface<CommandCase>
{
public:
    void TearDown() override { SetCurrentClock(nullptr); }

    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    CEmitter& Fountain() { return *Layer().m_emitters[1]; }

    // One emitting emitter keyed at frame 0, chosen, at frame 30 with Show Particles and Select
    // Mode on and the keyboard on the stage.
    void BuildFixture()
    {
        CEmitter& fountain =
            AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, Layer(), kFountainPlace.x(), kFountainPlace.y());
        fountain.m_name = "Fountain";
        fountain.m_positionKeys.clear();
        fountain.SetPositionKey(0, kFountainPlace.x(), kFountainPlace.y());
        // Read back as a project file is, so that its particles' shapes are on the stage.
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        ASSERT_EQ(m_view->State().m_paint.zoom, 1.0f);
        m_frame->SetFrameNumber(kCommandFrame);
        m_view->ToggleShowParticles();
        m_view->setFocus();
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
        ClickFountainInTheTree();
        m_view->setFocus();
        ASSERT_EQ(m_view->Content().m_selEmitter, 1);
        ASSERT_GT(LiveParticles(), 0);
    }

    void ClickFountainInTheTree()
    {
        QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
        QTreeWidgetItem* layerItem = tree.topLevelItem(tree.topLevelItemCount() - 1);
        for (int i = 0; i < layerItem->childCount(); ++i)
        {
            if (layerItem->child(i)->text(0) != "Fountain")
                continue;
            const QPoint point = tree.viewport()->mapTo(m_frame, tree.visualItemRect(layerItem->child(i)).center());
            QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, point);
            return;
        }
        ADD_FAILURE() << "no item Fountain";
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    // A point given from the stage's centre, in the frame's window.
    QPoint InFrame(QPoint fromCentre) const { return m_view->mapTo(m_frame, m_view->rect().center() + fromCentre); }
    void Click(QPoint fromCentre) { QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, InFrame(fromCentre)); }
    void MoveMouse(QPoint fromCentre) { QTest::mouseMove(m_frame->windowHandle(), InFrame(fromCentre)); }
    void ClickToolButton(QToolBar* bar, QAction* action)
    {
        m_frame->UpdateCommandStates();
        ASSERT_TRUE(action->isEnabled());
        QWidget* button = bar->widgetForAction(action);
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, button->mapTo(m_frame, button->rect().center()));
    }

    // Presses on the emitter and lets go 60 pixels right and 32 down, in steps.
    void DragFountain()
    {
        QTest::mousePress(m_frame->windowHandle(), Qt::LeftButton, {}, InFrame(kFountainPlace));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(m_frame->windowHandle(), InFrame(kFountainPlace + QPoint(15 * step, 8 * step)));
        QTest::mouseRelease(m_frame->windowHandle(), Qt::LeftButton, {}, InFrame(kFountainPlace + QPoint(60, 32)));
    }

    // The particle switch of the layer's row in the layers pane.
    void ClickParticleSwitch()
    {
        CLayersView& layers = m_window->layers.Layers();
        const CLayerRowLayout layout = layers.Layout();
        const int half = CLayerRowLayout::kIconSize / 2;
        const QPoint icon(layout.IconLeft(static_cast<int>(LayerIcon::Particles)) + half, layout.IconStripTop(0) + half);
        ASSERT_EQ(layout.IconAt(0, icon.x(), icon.y()), LayerIcon::Particles);
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, layers.viewport()->mapTo(m_frame, icon));
    }

    void Nudge() { ClickToolButton(m_frame->NudgeBar(), m_frame->NudgeActions()[0]); }

    // Move on the Main Toolbar, the mouse down the stage and a click that ends it.
    void MoveWithTheMoveCommand()
    {
        ClickToolButton(m_frame->MainToolBar(), m_frame->CommandAction(FrameStageCommand::Move));
        ASSERT_TRUE(m_view->State().m_editModes.moveMode);
        for (int step = 1; step <= 3; ++step)
            MoveMouse(kFountainPlace + QPoint(0, 20 * step));
        Click(kFountainPlace + QPoint(0, 60));
        ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    }

    double ParticlesMeanX()
    {
        double sum = 0.0;
        int count = 0;
        for (const CParticle& particle : Fountain().m_particles)
            if (particle.m_life > 0.0f)
            {
                sum += particle.m_x;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    }

    int LiveParticles()
    {
        int count = 0;
        for (const CParticle& particle : Fountain().m_particles)
            count += particle.m_life > 0.0f ? 1 : 0;
        return count;
    }

    // The stage as the screen shows it once the window has done what the last command left.
    QImage ShownStage()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_view->State().ParticlesStale() && !m_view->IsCatchingUp(); },
                                    kWindowWaitMs));
        const QImage shown = SettledScreenPicture(*m_view);
        EXPECT_FALSE(shown.isNull()) << "the stage kept changing";
        return shown;
    }
};

void PrintTo(const CommandCase& command, std::ostream* out)
{
    *out << command.name;
}

std::string CommandCaseName(const ::testing::TestParamInfo<CommandCase>& info)
{
    return info.param.name;
}

void NoPreparation(StageAfterCommandsTest&)
{
}

} // namespace

TEST_P(StageAfterCommandsTest, TheStoppedStageShowsTheParticlesThatAFrameMoveAwayAndBackShows)
{
    BuildFixture();
    GetParam().prepare(*this);
    (void)ShownStage();
    GetParam().command(*this);
    const QImage afterCommand = ShownStage();

    m_frame->SetFrameNumber(kCommandFrame - 1);
    m_frame->SetFrameNumber(kCommandFrame);
    ASSERT_EQ(m_app.m_currentFrame, kCommandFrame);
    ASSERT_GT(LiveParticles(), 0);
    const QImage afterFrameMove = ShownStage();
    EXPECT_EQ(PixelsApart(afterCommand, afterFrameMove), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StageAfterCommandsTest,
    ::testing::Values(
        CommandCase{"DragWithTheButtonHeld", NoPreparation, [](StageAfterCommandsTest& t) { t.DragFountain(); }},
        CommandCase{"Nudge", NoPreparation, [](StageAfterCommandsTest& t) { t.Nudge(); }},
        CommandCase{"Move", NoPreparation, [](StageAfterCommandsTest& t) { t.MoveWithTheMoveCommand(); }},
        CommandCase{"Undo", [](StageAfterCommandsTest& t) { t.DragFountain(); },
                     [](StageAfterCommandsTest& t) { t.Key(Qt::Key_Z, Qt::ControlModifier); }},
        CommandCase{"Redo",
                     [](StageAfterCommandsTest& t) {
                         t.DragFountain();
                         t.Key(Qt::Key_Z, Qt::ControlModifier);
                     },
                     [](StageAfterCommandsTest& t) { t.Key(Qt::Key_Y, Qt::ControlModifier); }},
        // The layer's particles hidden through a change, then shown again.
        CommandCase{"ParticleSwitch",
                    [](StageAfterCommandsTest& t) {
                        t.ClickParticleSwitch();
                        ASSERT_EQ(t.Layer().m_showParticles, 0);
                        t.Nudge();
                    },
                    [](StageAfterCommandsTest& t) { t.ClickParticleSwitch(); }},
        CommandCase{"Paste",
                     [](StageAfterCommandsTest& t) { t.Key(Qt::Key_C, Qt::ControlModifier); },
                     [](StageAfterCommandsTest& t) { t.Key(Qt::Key_V, Qt::ControlModifier); }}),
    CommandCaseName);

// While a re-simulation takes less than a frame the particles follow the dragged emitter; once it
// takes longer the drag goes on at once, with no progress dialog, and the particles follow when
// the button is let go.
TEST_F(StageAfterCommandsTest, ParticlesFollowAFastDragAndCatchUpWithASlowOneWhenItEnds)
{
    CSteppingClock clock;
    SetCurrentClock(&clock);
    BuildFixture();
    const QImage before = ShownStage();
    const double startX = ParticlesMeanX();
    QTest::mousePress(m_frame->windowHandle(), Qt::LeftButton, {}, InFrame(kFountainPlace));
    QTest::mouseMove(m_frame->windowHandle(), InFrame(kFountainPlace + QPoint(20, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->State().ParticlesStale(); }, kWindowWaitMs));
    ASSERT_TRUE(m_view->State().m_mouseDown);
    EXPECT_GT(ParticlesMeanX(), startX + 10.0) << "the particles follow the emitter";

    clock.step = 5;
    bool dialogSeen = false;
    for (int step = 2; step <= 6; ++step)
    {
        QTest::mouseMove(m_frame->windowHandle(), InFrame(kFountainPlace + QPoint(20 * step, 0)));
        // The held-back re-simulation's tries come among these events.
        QTest::qWait(100);
        dialogSeen = dialogSeen || m_view->CatchUpDialog() != nullptr;
    }
    EXPECT_FALSE(dialogSeen);
    EXPECT_TRUE(m_view->State().ParticlesStale()) << "a slow re-simulation waits for the drag's end";
    const double heldX = ParticlesMeanX();
    QTest::mouseRelease(m_frame->windowHandle(), Qt::LeftButton, {}, InFrame(kFountainPlace + QPoint(120, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_view->State().ParticlesStale(); }, kWindowWaitMs));
    SetCurrentClock(nullptr);
    EXPECT_GT(ParticlesMeanX(), heldX + 40.0) << "the particles follow once the drag has ended";

    const QImage afterDrag = ShownStage();
    m_frame->SetFrameNumber(kCommandFrame - 1);
    m_frame->SetFrameNumber(kCommandFrame);
    EXPECT_EQ(PixelsApart(afterDrag, ShownStage()), 0);
    EXPECT_GT(PixelsApart(before, afterDrag), 0);
}
