// The main window's commands while a mouse edit waits for the click that ends it, and the
// clipboard keys in the project tree, all through the window's own event path.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/PositionKeyPath.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/UndoHistory.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/editing/StageMouseMapping.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

class MainFrameMouseEditCommandsTest : public CShownMainWindowTest
{
protected:
    CLayer& Layer() { return *m_view->Content().m_layers.front(); }

    // An emitter "Fire" keyed at frames 0 (-40, 0) and 10 (20, 30), recorded as added, chosen in
    // the project tree; the stage has the focus, in select mode.
    CEmitter& AddFire()
    {
        CEmitter& fire = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, Layer(), -40.0f, 0.0f);
        fire.m_name = "Fire";
        fire.m_positionKeys.clear();
        fire.SetPositionKey(0, -40.0f, 0.0f);
        fire.SetPositionKey(10, 20.0f, 30.0f);
        m_window->panes.ProjectReplaced();
        m_window->panes.Undo().PushEmitterUndo(fire, UNDO_EMITTER_ADDED, 1, 1);
        m_window->panes.Hierarchy().Tree().setCurrentItem(LayerItem("Fire"));
        EXPECT_EQ(m_view->Content().m_selEmitter, 1);
        EXPECT_FALSE(m_view->State().m_paint.layerOffsetMode);
        m_view->setFocus();
        Key(Qt::Key_A);
        EXPECT_TRUE(m_view->State().m_selectMode);
        return fire;
    }

    // The current layer's item in the project tree labelled `label`.
    QTreeWidgetItem* LayerItem(const QString& label)
    {
        QTreeWidgetItem* layerItem = m_window->panes.Hierarchy().Tree().topLevelItem(0);
        for (int i = 0; i < layerItem->childCount(); ++i)
            if (layerItem->child(i)->text(0) == label)
                return layerItem->child(i);
        ADD_FAILURE() << "no item " << label.toStdString();
        return nullptr;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    // A point of the stage's client area (logical pixels) in the frame's window.
    QPoint InFrame(QPoint stagePoint) const { return m_view->mapTo(m_frame, stagePoint); }
    void MoveMouse(QPoint stagePoint) { QTest::mouseMove(m_frame->windowHandle(), InFrame(stagePoint)); }
    void RightClick(QPoint stagePoint)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, InFrame(stagePoint));
    }
    bool Enabled(FrameStageCommand command)
    {
        m_frame->UpdateCommandStates();
        return m_frame->CommandAction(command)->isEnabled();
    }
};

} // namespace

// Moving to another frame in the middle of a move would leave the key of the first frame behind
// when the move is cancelled, outside the undo history.
class FrameKeyDuringMoveTest : public MainFrameMouseEditCommandsTest, public ::testing::WithParamInterface<Qt::Key>
{
};

TEST_P(FrameKeyDuringMoveTest, IsGreyAndDoesNothing)
{
    const CEmitter& fire = AddFire();
    m_frame->SetFrameNumber(5);
    const KeyPath before = PositionKeys(fire);
    ASSERT_TRUE(Enabled(FrameStageCommand::PreviousKey));
    ASSERT_TRUE(m_frame->PreviousFrameAction()->isEnabled());

    Key(Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    const QPoint centre = m_view->rect().center();
    MoveMouse(centre + QPoint(20, 10));
    ASSERT_NE(fire.FindPositionKey(5), nullptr) << "the move keys the emitter at frame 5";
    EXPECT_FALSE(Enabled(FrameStageCommand::PreviousKey));
    EXPECT_FALSE(Enabled(FrameStageCommand::NextKey));
    EXPECT_FALSE(m_frame->PreviousFrameAction()->isEnabled());
    EXPECT_FALSE(m_frame->NextFrameAction()->isEnabled());

    Key(GetParam());
    EXPECT_EQ(m_app.m_currentFrame, 5);
    MoveMouse(centre + QPoint(50, 30));
    RightClick(centre + QPoint(50, 30));
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(PositionKeys(fire), before);

    // The emitter's placing is the only step to undo, and redo brings back what was placed.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 1u);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(PositionKeys(*Layer().m_emitters[1]), before);
}

INSTANTIATE_TEST_SUITE_P(LeftUpDown, FrameKeyDuringMoveTest, ::testing::Values(Qt::Key_Left, Qt::Key_Up, Qt::Key_Down));

// The Playback bar's frame-number edit and its spin buttons move to another frame as Left does.
// The parameter names the control: no arrow for the edit, else the spin button with that arrow.
class FrameNumberDuringMoveTest : public MainFrameMouseEditCommandsTest,
                                  public ::testing::WithParamInterface<Qt::ArrowType>
{
protected:
    QWidget* Control() const
    {
        if (GetParam() == Qt::NoArrow)
            return m_frame->FrameEdit();
        for (QToolButton* button : m_frame->PlaybackBar()->findChildren<QToolButton*>())
            if (button->arrowType() == GetParam())
                return button;
        ADD_FAILURE() << "no spin button";
        return nullptr;
    }
    bool ControlEnabled()
    {
        m_frame->UpdateCommandStates();
        return Control()->isEnabled();
    }
    // Clicks the control through the window; into the edit, types a 9 after the number.
    void UseControl()
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {},
                          Control()->mapTo(m_frame, Control()->rect().center()));
        if (GetParam() == Qt::NoArrow)
        {
            Key(Qt::Key_End);
            Key(Qt::Key_9);
        }
    }
};

TEST_P(FrameNumberDuringMoveTest, IsGreyAndLeavesTheFrame)
{
    const CEmitter& fire = AddFire();
    m_frame->SetFrameNumber(5);
    const KeyPath before = PositionKeys(fire);
    ASSERT_TRUE(ControlEnabled());

    Key(Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    const QPoint centre = m_view->rect().center();
    MoveMouse(centre + QPoint(20, 10));
    ASSERT_NE(fire.FindPositionKey(5), nullptr) << "the move keys the emitter at frame 5";
    EXPECT_FALSE(ControlEnabled());

    UseControl();
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(m_frame->FrameEdit()->text().toStdString(), "6");
    MoveMouse(centre + QPoint(50, 30));
    RightClick(centre + QPoint(50, 30));
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(PositionKeys(fire), before);
    EXPECT_TRUE(ControlEnabled());

    // The emitter's placing is the only step to undo, and redo brings back what was placed.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 1u);
    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(PositionKeys(*Layer().m_emitters[1]), before);
}

INSTANTIATE_TEST_SUITE_P(EditAndSpin, FrameNumberDuringMoveTest,
                         ::testing::Values(Qt::NoArrow, Qt::UpArrow, Qt::DownArrow));

// A paste during the move would make the copy the lead, which the rest of the gesture moves.
// A click below the graph's baseline, a double click on a key and the graph's menu would move to
// another frame or change a key of the object the move is keying.
TEST_F(MainFrameMouseEditCommandsTest, TheGraphTakesNoClickDuringAMove)
{
    const CEmitter& fire = AddFire();
    m_frame->SetFrameNumber(5);
    const KeyPath before = PositionKeys(fire);
    CGraphCtrl& graph = m_window->panes.Graph();
    const CGraphAxes& axes = graph.Model().m_axes;
    const int frame20Left = axes.FramePositionToX(CGraphAxes::FramePositionOf(20));
    const int frame21Left = axes.FramePositionToX(CGraphAxes::FramePositionOf(21));
    const QPoint belowBaselineAtFrame20((frame20Left + frame21Left) / 2, axes.m_baseline + 5);
    const QPoint keyAtFrame10(axes.FramePositionToX(CGraphAxes::FramePositionOf(10)), axes.m_baseline);
    auto inFrame = [&](QPoint graphPoint) { return graph.mapTo(m_frame, graphPoint); };

    Key(Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    const QPoint centre = m_view->rect().center();
    MoveMouse(centre + QPoint(20, 10));
    ASSERT_NE(fire.FindPositionKey(5), nullptr) << "the move keys the emitter at frame 5";

    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, inFrame(belowBaselineAtFrame20));
    EXPECT_EQ(m_app.m_currentFrame, 5);
    QTest::mouseDClick(m_frame->windowHandle(), Qt::LeftButton, {}, inFrame(keyAtFrame10));
    EXPECT_EQ(m_app.m_currentFrame, 5);
    // A menu that opens runs its own event loop inside the click: it is closed from there.
    bool menuOpened = false;
    QTimer closeMenu;
    closeMenu.setSingleShot(true);
    QObject::connect(&closeMenu, &QTimer::timeout, [&] {
        if (QWidget* menu = QApplication::activePopupWidget())
        {
            menuOpened = true;
            menu->close();
        }
    });
    closeMenu.start(500);
    QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, inFrame(keyAtFrame10));
    EXPECT_FALSE(menuOpened) << "the graph's menu opened";

    m_view->setFocus();
    MoveMouse(centre + QPoint(50, 30));
    RightClick(centre + QPoint(50, 30));
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(PositionKeys(fire), before);

    // Once the move has ended the graph takes clicks again.
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, inFrame(belowBaselineAtFrame20));
    EXPECT_EQ(m_app.m_currentFrame, 20);
}

TEST_F(MainFrameMouseEditCommandsTest, PasteIsGreyAndDoesNothingDuringAMove)
{
    const CEmitter& fire = AddFire();
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(m_view->Clipboard().HoldsEmitters());
    ASSERT_TRUE(Enabled(FrameStageCommand::Paste));
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    const KeyPath before = PositionKeys(fire);

    Key(Qt::Key_M);
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    const QPoint centre = m_view->rect().center();
    MoveMouse(centre + QPoint(20, 10));
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_FALSE(Enabled(FrameStageCommand::Paste));
    MoveMouse(centre + QPoint(40, 20));
    RightClick(centre + QPoint(40, 20));
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(PositionKeys(fire), before);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);
    EXPECT_TRUE(Enabled(FrameStageCommand::Paste));
}

// The tree's own copy of an item's label would replace whatever text the user keeps on the
// system clipboard.
class CopyKeyInTheTreeTest : public MainFrameMouseEditCommandsTest,
                             public ::testing::WithParamInterface<QKeyCombination>
{
protected:
    // Clicks the layer's item labelled `label` through the window.
    void ClickTreeItem(const QString& label)
    {
        QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
        const QRect place = tree.visualItemRect(LayerItem(label));
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, tree.viewport()->mapTo(m_frame, place.center()));
    }
    void PressCopyKey() { Key(GetParam().key(), GetParam().keyboardModifiers()); }
};

TEST_P(CopyKeyInTheTreeTest, CopiesTheStageSelectionAndLeavesTheSystemClipboard)
{
    AddFire();
    QClipboard* system = QGuiApplication::clipboard();
    const QString userText = "0 100 50\n10 200 80\n";
    system->setText(userText);
    const QWidget* tree = &m_window->panes.Hierarchy().Tree();

    // With the layer's Offset chosen Copy is grey: the key copies nothing at all.
    ClickTreeItem("Offset");
    ASSERT_TRUE(m_view->State().m_paint.layerOffsetMode);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    PressCopyKey();
    EXPECT_FALSE(m_view->Clipboard().HoldsEmitters());
    EXPECT_EQ(system->text().toStdString(), userText.toStdString());
    EXPECT_FALSE(Enabled(FrameStageCommand::Copy));

    // The key pressed right after choosing the emitter finds Copy enabled.
    ClickTreeItem("Fire");
    ASSERT_EQ(m_view->Content().m_selEmitter, 1);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    PressCopyKey();
    EXPECT_TRUE(m_view->Clipboard().HoldsEmitters());
    EXPECT_EQ(system->text().toStdString(), userText.toStdString());
}

INSTANTIATE_TEST_SUITE_P(CtrlCAndCtrlInsert, CopyKeyInTheTreeTest,
                         ::testing::Values(Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert));
