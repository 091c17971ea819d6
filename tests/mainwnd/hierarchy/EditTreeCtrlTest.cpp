/*
 * Checks the editable tree control with two editable top-level items, "one" and "two", in a shown
 * 200×200 widget. Mouse helpers send a press and a release to the viewport at an item's centre.
 * The tests cover right-click selection and the m_mouseSelect mark, that a finished label edit is
 * only emitted as labelEdited, that long labels widen the column and scroll, and that the
 * hierarchy icon strip holds distinct images.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>

#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyIcons.h"

namespace
{

class EditTreeCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tree.resize(200, 200);
        for (const char* text : {"one", "two"})
        {
            auto* item = new QTreeWidgetItem(QStringList{text});
            // The editable flag lets editItem open an editor in the label-edit test.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_tree.addTopLevelItem(item);
        }
        m_tree.show();
        // Lets the layout finish so that visualItemRect returns real positions.
        QApplication::processEvents();
    }

    void Press(Qt::MouseButton button, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = m_tree.visualItemRect(item).center();
        // Item views take mouse input on the viewport. The press lists the button as held, while
        // the release that follows lists none.
        QMouseEvent press(QEvent::MouseButtonPress, at, m_tree.viewport()->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(m_tree.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_tree.viewport()->mapToGlobal(at), button,
                            Qt::NoButton, modifiers);
        QApplication::sendEvent(m_tree.viewport(), &release);
    }

    CEditTreeCtrl m_tree;
};

TEST_F(EditTreeCtrlTest, RightButtonOnAnItemSelectsItAndMarksAMouseSelection)
{
    QTreeWidgetItem* second = m_tree.topLevelItem(1);
    Press(Qt::RightButton, second);
    EXPECT_EQ(m_tree.currentItem(), second);
    // The mark records that the current item was chosen with the mouse.
    EXPECT_EQ(m_tree.m_mouseSelect, 1);

    m_tree.m_mouseSelect = 0;
    // 40 pixels below the last item is empty space: a right press there neither marks nor moves
    // the selection.
    const QPoint below(20, m_tree.visualItemRect(second).bottom() + 40);
    QMouseEvent press(QEvent::MouseButtonPress, below, m_tree.viewport()->mapToGlobal(below), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(m_tree.viewport(), &press);
    EXPECT_EQ(m_tree.m_mouseSelect, 0);
    EXPECT_EQ(m_tree.currentItem(), second);

    // The left button marks a mouse selection too.
    Press(Qt::LeftButton, m_tree.topLevelItem(0));
    EXPECT_EQ(m_tree.m_mouseSelect, 1);
    EXPECT_EQ(m_tree.currentItem(), m_tree.topLevelItem(0));
}

TEST_F(EditTreeCtrlTest, EndedLabelEditGoesToTheOwnerNotTheItem)
{
    QTreeWidgetItem* first = m_tree.topLevelItem(0);
    std::vector<QString> edits;
    QObject::connect(&m_tree, &CEditTreeCtrl::labelEdited,
                     [&](QTreeWidgetItem* item, const QString& text) { edits.push_back(item == first ? text : "?"); });
    m_tree.setCurrentItem(first);
    m_tree.editItem(first);
    auto* editor = m_tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("renamed");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // The delegate commits from a queued call.
    QApplication::processEvents();
    EXPECT_EQ(edits, std::vector<QString>{"renamed"});
    // The item keeps its text: the new label only reaches the signal's receiver, which decides
    // whether to apply it.
    EXPECT_EQ(first->text(0), "one");
}

TEST_F(EditTreeCtrlTest, LongLabelsWidenTheColumnAndScrollInsteadOfBeingCut)
{
    // Narrower than the longest labels, so the tree has to scroll horizontally.
    m_tree.resize(150, 200);
    QTreeWidgetItem* parent = m_tree.topLevelItem(0);
    auto* emitter = new QTreeWidgetItem(parent, QStringList{"Sparkler emitter of the evening"});
    for (const char* text : {"emission angle variation", "emission range variation"})
        new QTreeWidgetItem(emitter, QStringList{text});
    m_tree.expandAll();
    QApplication::processEvents();

    // The widest label's width with its indentation; public only on the base class.
    const QAbstractItemView& view = m_tree;
    // The column is at least as wide as the widest label with its indentation.
    EXPECT_GE(m_tree.columnWidth(0), view.sizeHintForColumn(0));
    QScrollBar* scroll = m_tree.horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // Scrolled fully right, each child's row must end inside the viewport and be wide enough for
    // all of its text.
    scroll->setValue(scroll->maximum());
    QApplication::processEvents();
    for (int child = 0; child < emitter->childCount(); ++child)
    {
        const QRect rect = m_tree.visualItemRect(emitter->child(child));
        EXPECT_LE(rect.right(), m_tree.viewport()->width()) << child;
        EXPECT_GE(rect.width(), m_tree.fontMetrics().horizontalAdvance(emitter->child(child)->text(0))) << child;
    }

    // A label edit that makes the longest label longer widens the column with it.
    emitter->child(1)->setText(0, "emission range variation over the life of the particle");
    QApplication::processEvents();
    EXPECT_GE(m_tree.columnWidth(0), view.sizeHintForColumn(0));
}

TEST(HierarchyIconsTest, StripHoldsEighteenDistinctDrawnImages)
{
    const QPixmap strip = HierarchyIconStrip();
    // Eighteen images of 12×13 pixels side by side.
    EXPECT_EQ(strip.width(), 18 * 12);
    EXPECT_EQ(strip.height(), 13);
    const std::vector<QIcon> icons = HierarchyIcons();
    ASSERT_EQ(icons.size(), 18u);
    std::vector<QImage> images;
    for (const QIcon& icon : icons)
        images.push_back(icon.pixmap(12, 13).toImage());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        EXPECT_EQ(images[i].size(), QSize(12, 13));
        // Each image is compared with every earlier one, so all 18 must differ pairwise.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(images[i], images[j]) << i << " and " << j;
    }
}

} // namespace
