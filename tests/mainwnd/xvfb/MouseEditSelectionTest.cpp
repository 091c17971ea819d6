// What the panes around the stage do to the selection and the history while a mouse edit of the
// stage waits for its closing click, and what the project tree highlights when a layer row is
// chosen; all through the main window's own event path.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayerCommands.h"
#include "mainwnd/layers/LayerRows.h"
#include "mainwnd/layers/LayersView.h"
#include "mainwnd/xvfb/PositionKeyPath.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/keys/EPoint.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/UndoHistory.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

class MouseEditSelectionTest : public CShownMainWindowTest
{
protected:
    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    QTreeWidget& Tree() { return m_window->panes.Hierarchy().Tree(); }

    // An emitter keyed at frame 0 only, recorded as added.
    CEmitter& AddEmitter(const char* name, float x, float y)
    {
        CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, Layer(), x, y);
        emitter.m_name = name;
        emitter.m_positionKeys.clear();
        emitter.SetPositionKey(0, x, y);
        m_window->panes.Undo().PushEmitterUndo(emitter, UNDO_EMITTER_ADDED,
                                               static_cast<int>(Layer().m_emitters.size()) - 1, 1);
        return emitter;
    }

    // Fountain (emitter 1) and Ring (emitter 2) in the first layer; select mode on; Ring and
    // then Fountain clicked in the project tree, which keeps the keyboard.
    void AddFountainAndRing()
    {
        m_fountain = &AddEmitter("Fountain", -60.0f, 0.0f);
        m_ring = &AddEmitter("Ring", 60.0f, 40.0f);
        m_window->panes.ProjectReplaced();
        m_view->setFocus();
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
        ClickItem(ObjectItem("Ring"));
        ClickItem(ObjectItem("Fountain"));
        ASSERT_EQ(QApplication::focusWidget(), &Tree());
        ASSERT_EQ(m_view->Content().m_selEmitter, 1);
        ASSERT_FALSE(m_ring->m_selected);
    }

    // Starts Move with the Main Toolbar's button and moves the mouse over the stage.
    void StartMove()
    {
        QAction* move = m_frame->CommandAction(FrameStageCommand::Move);
        m_frame->UpdateCommandStates();
        ASSERT_TRUE(move->isEnabled());
        QWidget* button = m_frame->MainToolBar()->widgetForAction(move);
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(m_frame, button->rect().center()));
        ASSERT_TRUE(m_view->State().m_editModes.moveMode);
        MoveMouse(m_view->rect().center() + QPoint(20, 10));
    }

    // The first layer's item labelled `label`.
    QTreeWidgetItem* ObjectItem(const QString& label)
    {
        QTreeWidgetItem* layerItem = LayerRow();
        for (int i = 0; i < layerItem->childCount(); ++i)
            if (layerItem->child(i)->text(0) == label)
                return layerItem->child(i);
        ADD_FAILURE() << "no item " << label.toStdString();
        return nullptr;
    }
    QTreeWidgetItem* LayerRow() { return Tree().topLevelItem(Tree().topLevelItemCount() - 1); }
    QPoint ItemPoint(QTreeWidgetItem* item)
    {
        return Tree().viewport()->mapTo(m_frame, Tree().visualItemRect(item).center());
    }
    void ClickItem(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_frame->windowHandle(), button, {}, ItemPoint(item));
    }
    // Right-clicks the item; says whether a menu opened (it is closed from its own event loop).
    bool RightClickItemForMenu(QTreeWidgetItem* item)
    {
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
        ClickItem(item, Qt::RightButton);
        QTest::qWait(600);
        return menuOpened;
    }
    // The items the tree shows highlighted.
    std::vector<QString> Highlighted()
    {
        std::vector<QString> labels;
        for (const QTreeWidgetItem* item : Tree().selectedItems())
            labels.push_back(item->text(0));
        return labels;
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    QPoint InFrame(QPoint stagePoint) const { return m_view->mapTo(m_frame, stagePoint); }
    void MoveMouse(QPoint stagePoint) { QTest::mouseMove(m_frame->windowHandle(), InFrame(stagePoint)); }
    void ClickStage(QPoint stagePoint, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_frame->windowHandle(), button, {}, InFrame(stagePoint));
    }

    CEmitter* m_fountain = nullptr;
    CEmitter* m_ring = nullptr;
};

// The ways the project tree could choose another item.
enum class TreeGesture
{
    UpThenDown,
    TypeAhead,
    LeftClick,
    RightClickAndMenu,
};

std::string TreeGestureName(const ::testing::TestParamInfo<TreeGesture>& info)
{
    static const char* const names[] = {"UpThenDown", "TypeAhead", "LeftClick", "RightClickAndMenu"};
    return names[static_cast<int>(info.param)];
}

class TreeDuringMoveTest : public MouseEditSelectionTest, public ::testing::WithParamInterface<TreeGesture>
{
protected:
    // Tries to choose Ring with the gesture.
    void TryToChooseRing()
    {
        switch (GetParam())
        {
        case TreeGesture::UpThenDown:
            Key(Qt::Key_Up);
            Key(Qt::Key_Down);
            break;
        case TreeGesture::TypeAhead:
            Key(Qt::Key_R);
            break;
        case TreeGesture::LeftClick:
            ClickItem(ObjectItem("Ring"));
            break;
        case TreeGesture::RightClickAndMenu:
            EXPECT_FALSE(RightClickItemForMenu(ObjectItem("Ring"))) << "the tree's menu opened";
            break;
        }
    }
};

} // namespace

// A second object taken into the selection in the middle of a Move would follow the mouse with
// the first, and the cancel, which restores the selection as it finds it, would shift it from a
// place it never left, outside the undo history.
TEST_P(TreeDuringMoveTest, ChoosesNothingAndTheCancelRestoresTheMovedObject)
{
    AddFountainAndRing();
    const KeyPath fountainBefore = PositionKeys(*m_fountain);
    const KeyPath ringBefore = PositionKeys(*m_ring);
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    StartMove();
    ASSERT_NE(PositionKeys(*m_fountain), fountainBefore) << "the move follows the mouse";

    TryToChooseRing();
    EXPECT_EQ(m_view->Content().m_selEmitter, 1);
    EXPECT_TRUE(m_fountain->m_selected);
    EXPECT_FALSE(m_ring->m_selected);
    EXPECT_EQ(Tree().currentItem(), ObjectItem("Fountain"));
    EXPECT_TRUE(m_view->State().m_editModes.moveMode);

    const QPoint end = m_view->rect().center() + QPoint(-40, 30);
    MoveMouse(end);
    EXPECT_EQ(PositionKeys(*m_ring), ringBefore) << "Ring follows the mouse";
    ClickStage(end, Qt::RightButton);
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(PositionKeys(*m_fountain), fountainBefore);
    EXPECT_EQ(PositionKeys(*m_ring), ringBefore);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);

    // Once the move has ended the tree chooses again.
    ClickItem(ObjectItem("Ring"));
    EXPECT_EQ(m_view->Content().m_selEmitter, 2);
}

INSTANTIATE_TEST_SUITE_P(KeysTypeAheadAndClicks, TreeDuringMoveTest,
                         ::testing::Values(TreeGesture::UpThenDown, TreeGesture::TypeAhead, TreeGesture::LeftClick,
                                           TreeGesture::RightClickAndMenu),
                         TreeGestureName);

// A deflector being drawn takes its points from the next clicks; the tree keeps showing it.
TEST_F(MouseEditSelectionTest, TheTreeChoosesNothingWhileADeflectorIsDrawn)
{
    AddFountainAndRing();
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    Key(Qt::Key_A);
    ASSERT_FALSE(m_view->State().m_selectMode);
    m_frame->AddDeflectorAction()->trigger();
    const QPoint centre = m_view->rect().center();
    ClickStage(centre);
    MoveMouse(centre + QPoint(40, 0));
    ClickStage(centre + QPoint(40, 0));
    MoveMouse(centre + QPoint(40, 40));
    ASSERT_TRUE(m_view->State().m_editModes.addingPoints);
    ASSERT_EQ(m_view->Content().m_selDeflector, 0);
    QTreeWidgetItem* drawn = Tree().currentItem();
    const CGraphKeys graphKeys = m_app.m_graphKeys;

    ClickItem(ObjectItem("Ring"));
    EXPECT_EQ(Tree().currentItem(), drawn);
    EXPECT_TRUE(m_app.m_graphKeys == graphKeys);
    EXPECT_EQ(m_view->Content().m_selDeflector, 0);
    EXPECT_FALSE(m_ring->m_selected);

    // The right click ends the shape with the two points it has.
    ClickStage(centre + QPoint(40, 40), Qt::RightButton);
    ASSERT_FALSE(m_view->State().m_editModes.addingPoints);
    ASSERT_EQ(Layer().m_deflectors.size(), 1u);
    EXPECT_EQ(Layer().m_deflectors[0]->m_points.size(), 2u);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries + 1);
    EXPECT_EQ(Tree().currentItem(), drawn);
}

// Choosing another layer would make its selection the stage's while the first layer's object
// follows the mouse.
TEST_F(MouseEditSelectionTest, TheLayersPaneChoosesNoLayerDuringAMove)
{
    CLayersView& layers = m_window->layers.Layers();
    layers.SetNameDialog([](const std::string&) { return std::string("Mist"); });
    layers.OnNewLayer();
    ASSERT_EQ(m_view->Content().m_layers.size(), 2u);
    ASSERT_TRUE(layers.Commands().ChooseLayer(0));
    AddFountainAndRing();
    const KeyPath fountainBefore = PositionKeys(*m_fountain);
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    const QPoint mistRow(CLayerRowLayout::kMargin + 2, layers.Layout().RowOrigin(1) + 2);
    const QPoint mistRowInFrame = layers.viewport()->mapTo(m_frame, mistRow);
    StartMove();

    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, mistRowInFrame);
    EXPECT_EQ(m_view->Content().m_currentLayer, 0);
    EXPECT_EQ(m_view->Content().m_selEmitter, 1);

    m_view->setFocus();
    const QPoint end = m_view->rect().center() + QPoint(-40, 30);
    MoveMouse(end);
    ClickStage(end, Qt::RightButton);
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(PositionKeys(*m_fountain), fountainBefore);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);

    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, mistRowInFrame);
    EXPECT_EQ(m_view->Content().m_currentLayer, 1);
}

// Undo in the middle of a Move would put the object back while it still follows the mouse; the
// closing click would then record a move with no step to undo it.
class UndoDuringMoveTest : public MouseEditSelectionTest, public ::testing::WithParamInterface<QKeyCombination>
{
};

TEST_P(UndoDuringMoveTest, IsGreyAndRefused)
{
    AddFountainAndRing();
    // Undo replaces the emitter by its snapshot.
    auto Fountain = [this]() -> const CEmitter& { return *Layer().m_emitters[1]; };
    const KeyPath placed = PositionKeys(Fountain());
    // A first move, taken back, leaves a step to redo.
    StartMove();
    ClickStage(m_view->rect().center() + QPoint(20, 10));
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(PositionKeys(Fountain()), placed);

    StartMove();
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->UndoAction()->isEnabled());
    EXPECT_FALSE(m_frame->RedoAction()->isEnabled());
    Key(GetParam().key(), GetParam().keyboardModifiers());
    EXPECT_TRUE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);
    const QPoint end = m_view->rect().center() + QPoint(-40, 30);
    MoveMouse(end);
    const KeyPath moved = PositionKeys(Fountain());
    ASSERT_NE(moved, placed);
    ClickStage(end);
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(PositionKeys(Fountain()), moved);
    m_frame->UpdateCommandStates();
    EXPECT_TRUE(m_frame->UndoAction()->isEnabled());

    // The move is one step: undo takes it back, the next undo takes Ring's placing.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PositionKeys(Fountain()), placed);
    ASSERT_EQ(Layer().m_emitters.size(), 3u);
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(PositionKeys(Fountain()), placed);
}

INSTANTIATE_TEST_SUITE_P(UndoAndRedoKeys, UndoDuringMoveTest,
                         ::testing::Values(Qt::CTRL | Qt::Key_Z, Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_Y));

// A properties dialog records undo steps of its own, and the cancel of the move would drop the
// dialog's step in place of the move's.
TEST_F(MouseEditSelectionTest, PropertiesIsGreyAndOpensNoDialogDuringAMove)
{
    auto wall = std::make_unique<CDeflector>(100.0f, 80.0f);
    wall->m_name = "Wall";
    wall->m_layer = &Layer();
    wall->m_points.push_back(std::make_unique<CEPoint>(0.0f, 0.0f));
    wall->m_points.push_back(std::make_unique<CEPoint>(40.0f, 0.0f));
    wall->SetPositionKey(0, 100.0f, 80.0f);
    Layer().m_deflectors.push_back(std::move(wall));
    m_window->panes.ProjectReplaced();
    m_view->setFocus();
    Key(Qt::Key_A);
    ClickItem(ObjectItem("Wall"));
    ASSERT_EQ(m_view->Content().m_selDeflector, 0);
    const KeyPath placed = PositionKeys(*Layer().m_deflectors[0]);
    const int undoEntries = m_app.m_undoHistory.EntryCount();
    m_view->setFocus();
    StartMove();
    m_frame->UpdateCommandStates();
    EXPECT_FALSE(m_frame->PropertiesAction()->isEnabled());

    bool dialogOpened = false;
    QTimer acceptDialog;
    QObject::connect(&acceptDialog, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        {
            dialogOpened = true;
            dialog->accept();
        }
    });
    acceptDialog.start(200);
    Key(Qt::Key_Return, Qt::AltModifier);
    QTest::qWait(400);
    acceptDialog.stop();
    EXPECT_FALSE(dialogOpened) << "the Deflector Properties dialog opened";

    const QPoint end = m_view->rect().center() + QPoint(-40, 30);
    MoveMouse(end);
    ClickStage(end, Qt::RightButton);
    ASSERT_FALSE(m_view->State().m_editModes.moveMode);
    EXPECT_EQ(PositionKeys(*Layer().m_deflectors[0]), placed);
    EXPECT_EQ(m_app.m_undoHistory.EntryCount(), undoEntries);
}

// Choosing a layer row chooses the layer's selected object: the tree highlights that object,
// which the tree's commands then act on, whether the row is clicked or reached with the keys.
TEST_F(MouseEditSelectionTest, ALayerRowHighlightsTheLayersSelectedObject)
{
    AddFountainAndRing();
    const std::vector<QString> fountain{"Fountain"};

    ClickItem(LayerRow());
    EXPECT_EQ(Tree().currentItem(), ObjectItem("Fountain"));
    EXPECT_EQ(Highlighted(), fountain);

    ClickItem(ObjectItem("Offset"));
    ASSERT_EQ(Highlighted(), std::vector<QString>{"Offset"});
    Key(Qt::Key_Home);
    EXPECT_EQ(Tree().currentItem(), ObjectItem("Fountain"));
    EXPECT_EQ(Highlighted(), fountain);

    EXPECT_TRUE(RightClickItemForMenu(LayerRow()));
    EXPECT_EQ(Tree().currentItem(), ObjectItem("Fountain"));
    EXPECT_EQ(Highlighted(), fountain);
}
