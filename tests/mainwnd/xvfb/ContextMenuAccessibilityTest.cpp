// The context menus of the stage and the project tree, while open, are children of the
// application in the accessibility tree, as screen readers walk it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QOpenGLContext>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/xvfb/ShownMainWindowTest.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/AccessibleContextMenus.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/AccessibleMenus.h"
#include "support/WindowWaits.h"

namespace
{

// Fixture that makes context menus accessible before the shown main window is set up.
class ContextMenuAccessibilityTest : public CShownMainWindowTest
{
protected:
    void SetUp() override
    {
        // This runs before the base SetUp, so it is already in force when that setup builds and
        // shows the window.
        MakeContextMenusAccessible();
        CShownMainWindowTest::SetUp();
    }
};

} // namespace

TEST_F(ContextMenuAccessibilityTest, TheStageAndTreeMenusAreReachedFromTheApplicationWhileOpen)
{
    CGlintmoteView* stage = m_window->view;
    // The cast assumes the Hierarchy pane is a CHierarchyView; the null check only catches a
    // missing pane.
    auto* hierarchy = static_cast<CHierarchyView*>(m_frame->PaneWidget(FramePane::Hierarchy));
    ASSERT_NE(hierarchy, nullptr);
    QTreeWidget& tree = hierarchy->Tree();
    ASSERT_GT(tree.topLevelItemCount(), 0);
    // One point per pane, both in frame coordinates: the stage's centre, and the centre of the
    // tree's first top-level item.
    const std::pair<const char*, QPoint> clicks[] = {
        {"stage", stage->mapTo(m_frame, stage->rect().center())},
        {"tree", tree.viewport()->mapTo(m_frame, tree.visualItemRect(tree.topLevelItem(0)).center())},
    };
    for (const auto& [pane, point] : clicks)
    {
        std::string reached;
        std::string shown;
        // The helper fills `reached` with what the accessibility walk found from the application,
        // and `shown` with what the menu showed.
        RightClickAndReadMenu(m_frame->windowHandle(), point, reached, shown);
        // The menu must be closed again after each right click.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_FALSE(shown.empty()) << pane << ": no menu";
        // Equal texts mean the open menu was reached through the application's accessibility
        // children.
        EXPECT_EQ(reached, shown) << pane;
    }
}
