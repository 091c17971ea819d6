/*
 * Sets up the shape tree for single selection and in-place label editing. A delegate limits the
 * editor's length and sends the finished text out through labelEdited instead of writing it into
 * the model. The tree also filters its own editors' events so that shortcuts cannot take keys from
 * them.
 */
#include "editors/shapes/DragTreeCtrl.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

class CShapeLabelDelegate : public QStyledItemDelegate
{
public:
    explicit CShapeLabelDelegate(CDragTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* lineEdit = qobject_cast<QLineEdit*>(editor))
        {
            lineEdit->setMaxLength(CDragTreeCtrl::kMaxLabelLength);
            // The tree becomes the editor's event filter, so eventFilter below sees the editor's
            // ShortcutOverride events.
            lineEdit->installEventFilter(&m_tree);
        }
        return editor;
    }

    // The owner stores the name and the text; the item keeps its old text otherwise.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // No model data is written here; the owner's handler of labelEdited decides what the item
        // shows.
        auto* lineEdit = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_tree.itemFromIndex(index);
        if (lineEdit && item && !lineEdit->text().isEmpty())
            emit m_tree.labelEdited(item, lineEdit->text());
    }

private:
    CDragTreeCtrl& m_tree;
};

CDragTreeCtrl::CDragTreeCtrl(QWidget* parent) : CLibraryTreeCtrl(parent)
{
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts from the platform's edit key or a click on an item that is already selected,
    // never from a double click.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new CShapeLabelDelegate(*this));
}

bool CDragTreeCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to the line edit as a plain key press,
    // so no shortcut fires. Returning false still lets the editor receive the event.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QLineEdit*>(watched))
    {
        event->accept();
        return false;
    }
    return CLibraryTreeCtrl::eventFilter(watched, event);
}
