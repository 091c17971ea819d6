// After Undo and Redo typed into the main window, the project tree lists the layer's emitters in
// the layer's order and has chosen the object that came back, so that the next click on the stage
// chooses an object rather than keying the layer's offset.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/emitters/Emitter.h"
#include "model/keys/Key.h"
#include "model/layers/Layer.h"
#include "stage/editing/StageMouseMapping.h"

namespace
{

class UndoTreeWalkTest;

struct WalkCase
{
    const char* name;
    // What the user does after placing Fire 1 at (-80, -30) and Fire 2 at (70, 40), select mode on.
    std::function<void(UndoTreeWalkTest&)> steps;
    std::vector<std::string> emitters;
    // The emitter chosen on the stage and in the tree.
    std::string chosen;
    // The emitter clicked next, at its centre.
    std::string clicked;
};

void PrintTo(const WalkCase& walk, std::ostream* out) { *out << walk.name; }

class UndoTreeWalkTest : public CShownMainWindowTest, public ::testing::WithParamInterface<WalkCase>
{
public:
    void SetUp() override
    {
        CShownMainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The library's first emitter, Fire, is an ellipse: a click places it, a second ends its
        // sizing.
        ASSERT_EQ(m_app.m_selectedLibraryFolder, 0);
        ASSERT_EQ(m_app.m_selectedLibraryEmitter, 0);
        ASSERT_FALSE(m_view->State().m_selectMode);
        Place(-80, -30);
        Place(70, 40);
        ASSERT_EQ(Names(), (std::vector<std::string>{"Fire 1", "Fire 2"}));
        ASSERT_EQ(TreeEmitters(), (std::vector<std::string>{"Fire 2", "Fire 1"}));
        Key(Qt::Key_A);
        ASSERT_TRUE(m_view->State().m_selectMode);
    }

    CLayer& Layer() { return *m_view->Content().m_layers.front(); }
    QTreeWidget& Tree() { return m_window->panes.Hierarchy().Tree(); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_frame->windowHandle(), static_cast<Qt::Key>(key), modifiers);
    }
    // The layer point (x, y) in the frame's window.
    QPoint StagePoint(float x, float y)
    {
        const CStagePoint client = LayerToClient(m_view->State().m_paint, x, y, Layer());
        return m_view->mapTo(m_frame, QPoint(client.x, client.y) / m_view->devicePixelRatio());
    }
    void ClickStage(float x, float y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(m_frame->windowHandle(), Qt::LeftButton, modifiers, StagePoint(x, y));
    }
    // Places the library emitter at (x, y) and sizes it 25 pixels wide.
    void Place(float x, float y)
    {
        ClickStage(x, y);
        ASSERT_TRUE(m_view->State().m_editModes.sizingRadiusX);
        QTest::mouseMove(m_frame->windowHandle(), StagePoint(x + 25.0f, y));
        ClickStage(x + 25.0f, y);
        ASSERT_FALSE(m_view->State().m_editModes.sizingRadiusX);
    }

    // The layer's emitters from index 1 up.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (std::size_t i = Layer().FirstStageEmitter(); i < Layer().m_emitters.size(); ++i)
            names.push_back(Layer().m_emitters[i]->m_name);
        return names;
    }
    // The emitter items of the first layer as the tree shows them, top to bottom.
    std::vector<std::string> TreeEmitters()
    {
        std::vector<std::pair<int, std::string>> shown;
        QTreeWidgetItem* layerItem = Tree().topLevelItem(0);
        for (int i = 0; layerItem && i < layerItem->childCount(); ++i)
        {
            QTreeWidgetItem* item = layerItem->child(i);
            if (CHierarchyView::ImageOf(item) == HIER_IMAGE_EMITTER)
                shown.emplace_back(Tree().visualItemRect(item).top(), item->text(0).toStdString());
        }
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> labels;
        for (const auto& [top, label] : shown)
            labels.push_back(label);
        return labels;
    }
    // The tree lists a layer's emitters from the highest index down.
    std::vector<std::string> Reversed(std::vector<std::string> names)
    {
        std::reverse(names.begin(), names.end());
        return names;
    }
    std::string ChosenItem()
    {
        const QTreeWidgetItem* item = Tree().currentItem();
        return item ? item->text(0).toStdString() : std::string("(none)");
    }
    std::string StageChoice()
    {
        const int index = m_view->Content().m_selEmitter;
        if (index < 1 || static_cast<std::size_t>(index) >= Layer().m_emitters.size())
            return "(none)";
        return Layer().m_emitters[static_cast<std::size_t>(index)]->m_name;
    }
    std::vector<float> OffsetKeys()
    {
        std::vector<float> values;
        for (const auto& key : Layer().m_offsetKeys)
            values.insert(values.end(), {static_cast<float>(key->m_frame), key->m_x, key->m_y});
        return values;
    }
};

TEST_P(UndoTreeWalkTest, TheTreeListsTheLayersOrderAndChoosesTheSelectedEmitter)
{
    const WalkCase& walk = GetParam();
    ASSERT_NO_FATAL_FAILURE(walk.steps(*this));
    ASSERT_EQ(Names(), walk.emitters);
    EXPECT_EQ(TreeEmitters(), Reversed(Names()));
    EXPECT_EQ(StageChoice(), walk.chosen);
    EXPECT_EQ(ChosenItem(), walk.chosen);

    const std::vector<float> offsetKeys = OffsetKeys();
    if (walk.clicked == "Fire 1")
        ClickStage(-80, -30);
    else
        ClickStage(70, 40);
    EXPECT_EQ(StageChoice(), walk.clicked);
    EXPECT_EQ(ChosenItem(), walk.clicked);
    EXPECT_FALSE(m_view->State().m_paint.layerOffsetMode);
    EXPECT_EQ(OffsetKeys(), offsetKeys);
}

void Undo(UndoTreeWalkTest& test, int times)
{
    for (int i = 0; i < times; ++i)
        test.Key(Qt::Key_Z, Qt::ControlModifier);
}

void Redo(UndoTreeWalkTest& test, int times)
{
    for (int i = 0; i < times; ++i)
        test.Key(Qt::Key_Y, Qt::ControlModifier);
}

INSTANTIATE_TEST_SUITE_P(
    UndoAndRedo, UndoTreeWalkTest,
    ::testing::Values(
        WalkCase{"UndoOfADeletion",
                 [](UndoTreeWalkTest& t) {
                     t.ClickStage(-80, -30);
                     t.Key(Qt::Key_Delete);
                     ASSERT_EQ(t.Names(), (std::vector<std::string>{"Fire 2"}));
                     Undo(t, 1);
                 },
                 {"Fire 1", "Fire 2"}, "Fire 1", "Fire 2"},
        WalkCase{"RedoOfADeletion",
                 [](UndoTreeWalkTest& t) {
                     t.ClickStage(70, 40);
                     t.Key(Qt::Key_Delete);
                     Undo(t, 1);
                     Redo(t, 1);
                 },
                 {"Fire 1"}, "Fire 1", "Fire 1"},
        // Both go; Undo brings both back, and one more Undo takes back the second one's sizing.
        WalkCase{"UndoOfADeletionOfBothAndOfASizing",
                 [](UndoTreeWalkTest& t) {
                     t.ClickStage(-80, -30);
                     t.ClickStage(70, 40, Qt::ControlModifier);
                     t.Key(Qt::Key_Delete);
                     ASSERT_TRUE(t.Names().empty());
                     Undo(t, 2);
                 },
                 {"Fire 1", "Fire 2"}, "Fire 2", "Fire 1"},
        // Everything undone, then the first placement with its sizing and the second placement
        // redone.
        WalkCase{"RedoOfAPlacement",
                 [](UndoTreeWalkTest& t) {
                     Undo(t, 4);
                     ASSERT_TRUE(t.Names().empty());
                     Redo(t, 3);
                 },
                 {"Fire 1", "Fire 2"}, "Fire 2", "Fire 1"}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

} // namespace
