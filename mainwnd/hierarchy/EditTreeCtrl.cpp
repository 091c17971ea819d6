#include "mainwnd/hierarchy/EditTreeCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

// Ends a label edit by asking the tree's owner instead of writing the text itself.
class CLabelEditDelegate : public QStyledItemDelegate
{
public:
    explicit CLabelEditDelegate(CEditTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_tree.WatchEditor(editor);
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* lineEdit = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree.itemFromIndex(index);
        if (lineEdit && item)
            emit m_tree.labelEdited(item, lineEdit->text());
    }

private:
    CEditTreeCtrl& m_tree;
};

CEditTreeCtrl::CEditTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    // The column is as wide as its widest label and scrolls sideways, so that no label is cut
    // short where it differs from its neighbour's.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new CLabelEditDelegate(*this));
}

void CEditTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_mouseSelect = 1;
    else if (event->button() == Qt::RightButton)
    {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
        {
            m_mouseSelect = 1;
            setCurrentItem(item);
        }
    }
    QTreeWidget::mousePressEvent(event);
    HighlightCurrentItem();
}

void CEditTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    HighlightCurrentItem();
}

void CEditTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
    {
        event->ignore();
        return;
    }
    QTreeWidget::keyPressEvent(event);
    HighlightCurrentItem();
}

void CEditTreeCtrl::HighlightCurrentItem()
{
    QTreeWidgetItem* item = currentItem();
    if (item && !item->isSelected())
        setCurrentItem(item);
}

void CEditTreeCtrl::WatchEditor(QWidget* editor)
{
    if (editor)
        editor->installEventFilter(this);
}

// While a label is edited every key belongs to the editor, also those that are the main
// window's shortcuts (Delete, Space, the letters of single-key commands, anything with Control).
bool CEditTreeCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched))
    {
        event->accept();
        return false;
    }
    return QTreeWidget::eventFilter(watched, event);
}
