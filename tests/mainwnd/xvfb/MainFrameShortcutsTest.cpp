// The main window's keys pressed on the window system: the stage's commands run from their
// keys, a focused text box keeps the keys it types and moves with, and F6 walks the panes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QTest>
#include <QWindow>

#include <memory>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/editing/StageMouseMapping.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

// Fixture for the shown main window, whose window, frame, stage view and app the tests drive with
// key and mouse events sent through the window system.
class MainFrameShortcutsTest : public CShownMainWindowTest
{
protected:
    // Emitters at the x positions on the current layer, the first of them selected.
    void AddEmitters(std::initializer_list<float> xs)
    {
        CLayer& layer = *m_view->Content().m_layers.front();
        // Each new emitter is of the first folder's type index 0, placed at (x, 0); the layer
        // already holds the mouse emitter at index 0, so two x values give emitters at 1 and 2 and
        // a count of 3.
        for (float x : xs)
            AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, x, 0.0f);
        // The panes relist the project so the tree has items for the new emitters before it is
        // asked to choose one.
        m_window->panes.ProjectReplaced();
        // Selection is kept on the layer's emitters, in the stage content and on the layer, and
        // all three are set to emitter 1 so that Tab and Shift+Tab step from the same place.
        layer.SelectEmitter(1, 1);
        m_view->Content().m_selEmitter = 1;
        layer.m_selectedEmitter = 1;
        // The tree chooses the emitter's item, which leaves the layer's offset mode.
        m_window->panes.SelectObjectItem(0, -1);
        ASSERT_FALSE(m_view->State().m_paint.layerOffsetMode);
        // Command states are refreshed only on request, and a greyed action's shortcut does not
        // run, so the keys below need states that match the new selection.
        m_frame->UpdateCommandStates();
    }

    // Counts the mouse emitter at index 0 as well.
    std::size_t EmitterCount() const { return m_view->Content().m_layers.front()->m_emitters.size(); }
};

} // namespace

TEST_F(MainFrameShortcutsTest, KeysRunTheCommandsOnTheStageButAFocusedEditKeepsItsOwn)
{
    AddEmitters({-40.0f, 40.0f});
    m_view->setFocus();

    // Select Next moves from emitter 1 to 2, and Right steps the current frame from 0 to 1.
    QTest::keyClick(m_view, Qt::Key_Tab);
    EXPECT_EQ(m_view->Content().m_selEmitter, 2);
    QTest::keyClick(m_view, Qt::Key_Right);
    EXPECT_EQ(m_app.m_currentFrame, 1);

    QLineEdit* edit = m_frame->FrameEdit();
    edit->setFocus();
    edit->selectAll();
    // In the frame box, Right, Delete and Tab act on the text, so the frame, the emitter count and
    // the selection all stay as they were.
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(m_app.m_currentFrame, 1);
    EXPECT_EQ(EmitterCount(), 3u);
    EXPECT_EQ(m_view->Content().m_selEmitter, 2);

    m_view->setFocus();
    // Ctrl+A on the stage selects emitters 1 and 2; Delete then removes both and leaves only the
    // mouse emitter.
    QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
    const CLayer& layer = *m_view->Content().m_layers.front();
    EXPECT_TRUE(layer.m_emitters[1]->m_selected && layer.m_emitters[2]->m_selected);
    QTest::keyClick(m_view, Qt::Key_Delete);
    EXPECT_EQ(EmitterCount(), 1u);
    EXPECT_FALSE(m_frame->HelpTopicsAction()->isEnabled());
}

TEST_F(MainFrameShortcutsTest, MoveModeGreysDeleteAndTabUntilTheClickThatEndsIt)
{
    AddEmitters({-40.0f, 40.0f});
    m_view->setFocus();

    // A turns on select mode, which enables Move; M then starts move mode and puts the cursor on
    // the lead emitter.
    QTest::keyClick(m_view, Qt::Key_A);
    ASSERT_TRUE(m_view->State().m_selectMode);
    EXPECT_TRUE(m_frame->CommandAction(FrameStageCommand::Move)->isEnabled());
    QTest::keyClick(m_view, Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    const CEmitter& lead = *m_view->Content().m_layers.front()->m_emitters[1];
    const CStagePoint client = LayerToClient(m_view->State().m_paint, lead.m_x, lead.m_y,
                                             *m_view->Content().m_layers.front());
    // The cursor is mapped into the view and scaled by the device pixel ratio so it can be
    // compared with the stage's client point, with one pixel allowed for rounding.
    const QPoint cursor = m_view->mapFromGlobal(QCursor::pos()) * m_view->devicePixelRatio();
    EXPECT_NEAR(cursor.x(), client.x, 1);
    EXPECT_NEAR(cursor.y(), client.y, 1);
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->DeleteAction()->isEnabled());
    EXPECT_FALSE(m_frame->CommandAction(FrameStageCommand::SelectNext)->isEnabled());
    EXPECT_FALSE(m_frame->CommandAction(FrameStageCommand::Cut)->isEnabled());
    // Delete, Tab and Ctrl+X are all greyed in move mode, so the count stays 3 and the selection
    // stays on emitter 1.
    QTest::keyClick(m_view, Qt::Key_Delete);
    QTest::keyClick(m_view, Qt::Key_Tab);
    QTest::keyClick(m_view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(EmitterCount(), 3u);
    EXPECT_EQ(m_view->Content().m_selEmitter, 1);

    // A left click ends move mode, and Delete is enabled again once the states are refreshed.
    QTest::mouseClick(m_view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(m_view->State().m_editModes.moveMode);
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->DeleteAction()->isEnabled());
}

// The window system gives Shift+Tab as Backtab with Shift; Select Previous runs from it as from
// Tab with Shift, and while the command is grey the key neither runs it nor takes the focus off
// the stage.
TEST_F(MainFrameShortcutsTest, ShiftTabThroughTheWindowSelectsThePreviousEmitterUnlessGrey)
{
    AddEmitters({-40.0f, 0.0f, 40.0f});
    m_view->setFocus();
    QWindow* window = m_frame->windowHandle();
    // From emitter 1, Select Previous goes round to the last of three, 3; Tab with Shift then
    // steps back to 2.
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_view->Content().m_selEmitter, 3);
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_view->Content().m_selEmitter, 2);

    QTest::keyClick(window, Qt::Key_A);
    QTest::keyClick(window, Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    m_frame->UpdateCommandStates();
    ASSERT_FALSE(m_frame->CommandAction(FrameStageCommand::SelectPrevious)->isEnabled());
    // With Select Previous greyed, the selection stays 2 and the stage keeps the focus.
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_view->Content().m_selEmitter, 2);
    EXPECT_EQ(QApplication::focusWidget(), m_view);
}

TEST_F(MainFrameShortcutsTest, F6AndShiftF6WalkThePanes)
{
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_F6);
    QWidget* graph = m_frame->PaneWidget(FramePane::Graph);
    // F6 may land the focus on the graph pane itself or on one of its children.
    EXPECT_TRUE(graph->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == graph);
    // The key goes to whichever widget now has the focus, as it would from the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), m_view);
}

TEST_F(MainFrameShortcutsTest, CtrlSpaceStartsAndStopsPlayingAsThePlayButtonsTipSays)
{
    m_view->setFocus();
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space, Qt::ControlModifier);
    // Playing is polled for, since it starts through the event loop and not within the key click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.m_playing != 0; }, kWindowWaitMs));
    // While playing, the Play action's tip names Stop with the same key.
    EXPECT_EQ(m_frame->PlayAction()->toolTip().toStdString(), "Stop (Ctrl+Space)");
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.m_playing == 0; }, kWindowWaitMs));
    EXPECT_FALSE(m_frame->IsPlaybackRunning());
}
