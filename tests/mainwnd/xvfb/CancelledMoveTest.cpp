// Move started from the Main Toolbar between two keys and cancelled with a right click on the
// stage leaves the path as it was, shaped handles included, in the project as saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/keys/Key.h"
#include "model/layers/Layer.h"
#include "stage/editing/StageMouseMapping.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

// Fixture for a test that drives the shown main window. Its helpers turn layer coordinates into
// points in the frame's window, and read the moved emitter's position keys back through a save and
// a load.
class CancelledMoveTest : public CShownMainWindowTest
{
protected:
    // The view's first layer. The test both adds its emitter to it and reads it back from it.
    CLayer& Layer() { return *m_view->Content().m_layers.front(); }

    QPoint StagePoint(float x, float y)
    {
        // LayerToClient gives the point in the view's device pixels for the current paint state,
        // so zoom and pan are taken into account.
        const CStagePoint client = LayerToClient(m_view->State().m_paint, x, y, Layer());
        // Dividing by the device pixel ratio gives the view's logical coordinates, and mapTo turns
        // them into frame coordinates, since every QTest event goes to the frame's window. With a
        // ratio of 2, client (400, 300) becomes (200, 150) within the view.
        return m_view->mapTo(m_frame, QPoint(client.x, client.y) / m_view->devicePixelRatio());
    }

    // Every field of every position key of the project's first emitter, as saved and read back.
    std::vector<std::string> SavedPath()
    {
        // Saving, clearing and loading again makes the comparison see what a saved file holds, not
        // what the in-memory objects hold.
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        EXPECT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
        std::vector<std::string> keys;
        // With fewer than two emitters the list comes back empty, so the comparison with the
        // expected path fails instead of indexing past the end.
        if (Layer().m_emitters.size() < 2)
            return keys;
        // Index 1 is where the test's emitter sits, as the m_selEmitter check of 1 in the test
        // confirms.
        for (const auto& key : Layer().m_emitters[1]->m_positionKeys)
            keys.push_back(KeyText(key->m_frame, key->m_x, key->m_y, key->m_inX, key->m_inY, key->m_outX,
                                   key->m_outY, key->m_curved, key->m_linear));
        return keys;
    }

    static std::string KeyText(int frame, float x, float y, float inX, float inY, float outX, float outY, int curved,
                               int linear)
    {
        char text[200];
        // %.9g prints nine significant digits, enough for every float to survive the round trip
        // through text, so a change in the last bit of any handle shows. For example, -19.8f
        // prints as -19.7999992.
        std::snprintf(text, sizeof text, "%d (%.9g %.9g) in (%.9g %.9g) out (%.9g %.9g) curved %d linear %d", frame,
                      static_cast<double>(x), static_cast<double>(y), static_cast<double>(inX),
                      static_cast<double>(inY), static_cast<double>(outX), static_cast<double>(outY), curved, linear);
        return text;
    }
};

TEST_F(CancelledMoveTest, ARightClickLeavesEveryHandleAsItWas)
{
    // Keys at 0, 30 (smooth, its handles dragged apart) and 60 (straight), with handles set by
    // hand where neither rule would put them.
    CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, Layer(), 0.0f, 0.0f);
    // The tree is searched for this exact label further down.
    emitter.m_name = "Fire 1";
    // The library emitter's own keys are dropped, so the path holds only the three keys below.
    emitter.m_positionKeys.clear();
    const struct
    {
        int frame;
        float x, y, inX, inY, outX, outY;
        int curved, linear;
    } keys[] = {
        {0, -60.0f, -20.0f, -7.5f, 3.25f, 21.0f, -4.5f, 0, 1},
        {30, 0.0f, -2.0f, -26.0f, -9.0f, 14.5f, 11.0f, 1, 0},
        {60, -40.0f, 50.0f, -33.0f, -19.8f, 6.0f, 2.5f, 0, 1},
    };
    std::vector<std::string> path;
    for (const auto& made : keys)
    {
        path.push_back(KeyText(made.frame, made.x, made.y, made.inX, made.inY, made.outX, made.outY, made.curved,
                               made.linear));
        auto key = std::make_unique<CKey>();
        key->m_frame = made.frame;
        key->m_x = made.x;
        key->m_y = made.y;
        key->m_inX = made.inX;
        key->m_inY = made.inY;
        key->m_outX = made.outX;
        key->m_outY = made.outY;
        key->m_curved = made.curved;
        key->m_linear = made.linear;
        emitter.m_positionKeys.push_back(std::move(key));
    }
    // The path must survive a plain save and load before any editing, so that a mismatch at the
    // end can only come from the cancelled move.
    ASSERT_EQ(SavedPath(), path);
    // Tells the panes the project was replaced after the reload inside SavedPath, so the tree
    // search below sees the reloaded emitter.
    m_window->panes.ProjectReplaced();
    // Frame 31 falls between the keys at 30 and 60 and has no key of its own; only the move can
    // make one there.
    m_frame->SetFrameNumber(31);
    m_view->setFocus();
    // The A key turns on select mode, which the next line requires.
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_A);
    ASSERT_TRUE(m_view->State().m_selectMode);

    // The emitter chosen in the project tree, which had chosen the layer's offset.
    QTreeWidget& tree = m_window->panes.Hierarchy().Tree();
    // The search is exact and recursive, and must find exactly one item, so a second emitter with
    // the same name would fail the test.
    const QList<QTreeWidgetItem*> items = tree.findItems("Fire 1", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    tree.scrollToItem(items.front());
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {},
                      tree.viewport()->mapTo(m_frame, tree.visualItemRect(items.front()).center()));
    // The emitter at index 1 is chosen, and layer offset mode is off, so stage input moves the
    // emitter rather than keying the layer.
    ASSERT_EQ(m_view->Content().m_selEmitter, 1);
    ASSERT_FALSE(m_view->State().m_paint.layerOffsetMode);
    const CEmitter& emitterAt31 = *Layer().m_emitters[1];
    QAction* move = m_frame->CommandAction(FrameStageCommand::Move);
    // Command states are refreshed before the Move action's enabled flag is read.
    m_frame->UpdateCommandStates();
    ASSERT_TRUE(move->isEnabled());
    QWidget* button = m_frame->MainToolBar()->widgetForAction(move);
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, button->mapTo(m_frame, button->rect().center()));
    ASSERT_TRUE(m_view->State().m_editModes.moveMode);
    // A target 45 and 30 layer units off the emitter's position at frame 31.
    const QPoint away = StagePoint(emitterAt31.m_x - 45.0f, emitterAt31.m_y - 30.0f);
    QTest::mouseMove(m_frame->windowHandle(), away);
    // Moving the mouse alone must have keyed frame 31. This proves the move was live before the
    // cancel, so the check at the end tests an undo of real changes.
    ASSERT_NE(emitterAt31.FindPositionKey(31), nullptr) << "the move made no key";

    QTest::mouseClick(m_frame->windowHandle(), Qt::RightButton, {}, away);
    EXPECT_FALSE(m_view->State().m_editModes.moveMode);
    // A cancelled move leaves no undo entry.
    EXPECT_FALSE(m_window->panes.Undo().CanUndo());
    // All three keys must match field for field, including the hand-set handles and the curved and
    // linear flags of the neighbouring keys.
    EXPECT_EQ(SavedPath(), path);
}

} // namespace
