// The context menus of the project tree and the layers pane, right-clicked in the main window:
// within each menu no two entries answer the same mnemonic letter.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "support/MenuMnemonics.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

class ContextMenuMnemonicsTest : public CShownMainWindowTest
{
protected:
    // A layer holding two library emitters, a deflector and a blocker, read back from its file
    // so that the tree lists them.
    void LoadProject()
    {
        CLayer& layer = *m_view->Content().m_layers.front();
        const CEmitterGroup& folder = *m_app.m_emitterFolders.front();
        AddLibraryEmitter(m_app, folder, 0, layer, 100.0f, 80.0f).m_name = "Fire";
        AddLibraryEmitter(m_app, folder, 0, layer, 200.0f, 80.0f).m_name = "Smoke";
        auto wall = std::make_unique<CDeflector>(100.0f, 160.0f);
        wall->m_name = "Wall";
        wall->m_layer = &layer;
        wall->m_points.push_back(std::make_unique<CEPoint>(0.0f, 0.0f));
        wall->m_points.push_back(std::make_unique<CEPoint>(40.0f, 0.0f));
        wall->SetPositionKey(0, 100.0f, 160.0f);
        layer.m_deflectors.push_back(std::move(wall));
        auto block = std::make_unique<CBlocker>(200.0f, 160.0f);
        block->m_name = "Block";
        block->m_layer = &layer;
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {30.0f, 0.0f}, {30.0f, 30.0f}, {0.0f, 30.0f}})
            block->m_points.push_back(std::make_unique<CEPoint>(x, y));
        block->SetPositionKey(0, 200.0f, 160.0f);
        layer.m_blockers.push_back(std::move(block));
        const std::vector<std::uint8_t> file = m_window->doc.SaveToBytes();
        m_window->doc.DeleteContents();
        ASSERT_EQ(m_window->doc.LoadFromBytes(file), CControlledDocument::LoadResult::Loaded);
    }
};

} // namespace

// Every kind of tree item: the layer, its Offset and Angle, each emitter (the first and last of
// the layer grey a move), their properties and particle types, the deflector and blocker, their
// points folders and points. Of items without children only the first of each parent is
// clicked: its siblings are of its kind.
TEST_F(ContextMenuMnemonicsTest, NoTwoEntriesOfATreeOrLayersMenuShareAMnemonic)
{
    ASSERT_NO_FATAL_FAILURE(LoadProject());
    auto* hierarchy = static_cast<CHierarchyView*>(m_frame->PaneWidget(FramePane::Hierarchy));
    ASSERT_NE(hierarchy, nullptr);
    QTreeWidget& tree = hierarchy->Tree();
    tree.expandAll();
    int clicked = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    {
        QTreeWidgetItem* item = *it;
        const QTreeWidgetItem* parent = item->parent();
        if (parent && item->childCount() == 0 && parent->indexOfChild(item) > 0)
            continue;
        tree.scrollToItem(item);
        // The start of the label: deep items' labels begin near the pane's right edge.
        const QRect label = tree.visualItemRect(item);
        ASSERT_LT(label.left() + 4, tree.viewport()->width()) << item->text(0).toStdString();
        const QPoint point = tree.viewport()->mapTo(m_frame, QPoint(label.left() + 4, label.center().y()));
        const QString where = "tree item " + item->text(0);
        RightClickAndCheckMnemonics(m_frame->windowHandle(), point, where);
        ++clicked;
    }
    EXPECT_GT(clicked, 10);

    QWidget* layers = m_frame->PaneWidget(FramePane::Layers);
    ASSERT_NE(layers, nullptr);
    RightClickAndCheckMnemonics(m_frame->windowHandle(), layers->mapTo(m_frame, QPoint(20, 10)), "layers");
}
