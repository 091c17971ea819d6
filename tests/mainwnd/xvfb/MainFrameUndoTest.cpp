// Undo and Redo of a graph edit in the main window: the project tree stays on the track that was
// edited, and the graph goes on showing that track of the object put back.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include <variant>

#include "mainwnd/graph/GraphAxes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/keys/Key.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

constexpr int kOffsetId = 51;

class MainFrameUndoTest : public CShownMainWindowTest
{
protected:
    // The emitter "Fountain" on the layer, which also has the mouse emitter; the layer's offset
    // runs from (0, 0) at frame 0 to (30, 20) at frame 10. The current frame is 5.
    void SetUp() override
    {
        CShownMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, Layer(), -40.0f, 0.0f).m_name = "Fountain";
        Layer().m_offsetKeys.clear();
        Layer().SetOffsetKey(0, 0.0f, 0.0f);
        Layer().SetOffsetKey(10, 30.0f, 20.0f);
        m_window->panes.ProjectReplaced();
        m_frame->SetFrameNumber(5);
    }

    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    QTreeWidget& Tree() { return m_window->panes.Hierarchy().Tree(); }
    CGraphCtrl& Graph() { return m_window->panes.Graph(); }

    QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& label)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == label)
                return parent->child(i);
        ADD_FAILURE() << "no item " << label.toStdString();
        return nullptr;
    }
    QTreeWidgetItem* LayerChild(const QString& label) { return Child(Tree().topLevelItem(0), label); }

    void Click(QWidget* widget, QPoint point)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_frame, point));
    }
    void ClickItem(QTreeWidgetItem* item)
    {
        Tree().scrollToItem(item);
        Click(Tree().viewport(), Tree().visualItemRect(item).center());
    }
    // The x of frame `frame` in the graph's plot.
    int FrameX(int frame) const
    {
        const CGraphAxes& axes = m_window->panes.Graph().Model().m_axes;
        return axes.FramePositionToX(CGraphAxes::FramePositionOf(frame));
    }
    int Baseline() { return Graph().Model().m_axes.m_baseline; }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(m_frame->windowHandle(), key, modifiers);
    }

    // The tree's chosen item is `label` under `parent`, and the graph shows `keys` as `id`.
    template <class Track>
    void ExpectOnTrack(const QString& parent, const QString& label, int id, Track* keys, const char* step)
    {
        const QTreeWidgetItem* current = Tree().currentItem();
        ASSERT_NE(current, nullptr) << step;
        EXPECT_EQ(current->text(0).toStdString(), label.toStdString()) << step;
        ASSERT_NE(current->parent(), nullptr) << step;
        EXPECT_EQ(current->parent()->text(0).toStdString(), parent.toStdString()) << step;
        EXPECT_EQ(m_app.m_graphPropertyId, id) << step;
        Track* const* shown = std::get_if<Track*>(&m_app.m_graphKeys);
        ASSERT_NE(shown, nullptr) << step;
        EXPECT_EQ(*shown, keys) << step;
    }
};

TEST_F(MainFrameUndoTest, UndoAndRedoOfAKeyAddedInTheGraphStayOnTheEmittersTrack)
{
    QTreeWidgetItem* fountain = LayerChild("Fountain");
    ASSERT_NE(fountain, nullptr);
    fountain->setExpanded(true);
    ClickItem(Child(fountain, "number"));
    ASSERT_EQ(m_app.m_graphPropertyId, PROP_NUMBER);
    const std::size_t keys = Layer().m_emitters[1]->m_tracks[PROP_NUMBER].size();

    Click(&Graph(), QPoint(FrameX(20), Baseline() - 40));
    ASSERT_EQ(Layer().m_emitters[1]->m_tracks[PROP_NUMBER].size(), keys + 1) << "the click added no key";

    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(Layer().m_emitters[1]->m_tracks[PROP_NUMBER].size(), keys);
    ExpectOnTrack("Fountain", "number", PROP_NUMBER, &Layer().m_emitters[1]->m_tracks[PROP_NUMBER], "after Undo");

    Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(Layer().m_emitters[1]->m_tracks[PROP_NUMBER].size(), keys + 1);
    ExpectOnTrack("Fountain", "number", PROP_NUMBER, &Layer().m_emitters[1]->m_tracks[PROP_NUMBER], "after Redo");
}

// The offset moves in a straight line from key to key, measured from the first key: at frame 5
// it is halfway to the key at frame 10, and a quarter of the way once that key lies at frame 20.
TEST_F(MainFrameUndoTest, UndoAndRedoOfAnOffsetKeyDraggedInTheGraphStayOnTheOffset)
{
    // Fountain stays the layer's selected object while its offset is edited.
    ClickItem(LayerChild("Fountain"));
    ASSERT_EQ(m_view->Content().m_selEmitter, 1);
    ClickItem(LayerChild("Offset"));
    ASSERT_EQ(m_app.m_graphPropertyId, kOffsetId);
    ASSERT_EQ(Layer().m_selectedEmitter, 1);
    EXPECT_FLOAT_EQ(Layer().m_offsetX, 15.0f);
    EXPECT_FLOAT_EQ(Layer().m_offsetY, 10.0f);

    const QPoint key10(FrameX(10), Baseline() - 10);
    const QPoint at20(FrameX(20), Baseline() - 10);
    QTest::mousePress(m_frame->windowHandle(), Qt::LeftButton, {}, Graph().mapTo(m_frame, key10));
    QTest::mouseMove(m_frame->windowHandle(), Graph().mapTo(m_frame, (key10 + at20) / 2));
    QTest::mouseMove(m_frame->windowHandle(), Graph().mapTo(m_frame, at20));
    QTest::mouseRelease(m_frame->windowHandle(), Qt::LeftButton, {}, Graph().mapTo(m_frame, at20));
    ASSERT_EQ(Layer().m_offsetKeys.size(), 2u);
    ASSERT_EQ(Layer().m_offsetKeys[1]->m_frame, 20) << "the drag did not move the key";

    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Layer().m_offsetKeys.size(), 2u);
    EXPECT_EQ(Layer().m_offsetKeys[1]->m_frame, 10);
    EXPECT_FLOAT_EQ(Layer().m_offsetX, 15.0f);
    EXPECT_FLOAT_EQ(Layer().m_offsetY, 10.0f);
    ExpectOnTrack(QString::fromStdString(Layer().m_name), "Offset", kOffsetId, &Layer().m_offsetKeys, "after Undo");

    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Layer().m_offsetKeys[1]->m_frame, 20);
    EXPECT_FLOAT_EQ(Layer().m_offsetX, 7.5f);
    EXPECT_FLOAT_EQ(Layer().m_offsetY, 5.0f);
    ExpectOnTrack(QString::fromStdString(Layer().m_name), "Offset", kOffsetId, &Layer().m_offsetKeys, "after Redo");
}

} // namespace
