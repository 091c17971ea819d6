/*
 * Helpers for the dialog's tree items, which keep an item-data int and an image index in two user
 * roles of column 0. InsertDialogItems turns a flat list of depth-tagged records into nested
 * items. Records at the smallest depth are inserted at the given position, and each deeper record
 * hangs under the last item made one level up.
 */
#include "editors/properties/DialogTreeItems.h"

#include <QTreeWidget>

#include "mainwnd/hierarchy/HierarchyIcons.h"

namespace
{
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
} // namespace

int ItemData(const QTreeWidgetItem* item)
{
    // A null item gives -1. An item that never had the role set gives 0, which is what an invalid
    // QVariant converts to.
    return item ? item->data(0, kDataRole).toInt() : -1;
}

int ItemImage(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void SetItemData(QTreeWidgetItem* item, int data)
{
    // The item must not be null.
    item->setData(0, kDataRole, data);
}

int ItemLevel(const QTreeWidgetItem* item)
{
    int level = 0;
    for (const QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent())
        ++level;
    return level;
}

std::vector<QTreeWidgetItem*> InsertDialogItems(QTreeWidget& tree, QTreeWidgetItem* parent, int index,
                                                const CHierarchyItems& records)
{
    // The icons are built on the first call only and are shared by all later calls.
    static const std::vector<QIcon> icons = HierarchyIcons();
    std::vector<QTreeWidgetItem*> made;
    if (records.empty())
        return made;
    int baseDepth = records.front().depth;
    for (const CHierarchyItem& record : records)
        baseDepth = std::min(baseDepth, record.depth);

    // The last item made at each depth, from the base depth down.
    std::vector<QTreeWidgetItem*> lastAtDepth;
    for (const CHierarchyItem& record : records)
    {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(record.text));
        item->setData(0, kDataRole, record.data);
        item->setData(0, kImageRole, record.image);
        // An image index outside the icon list keeps its stored role value but gets no icon.
        if (record.image >= 0 && record.image < static_cast<int>(icons.size()))
            item->setIcon(0, icons[record.image]);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // This is never negative, because baseDepth is the smallest depth of all records.
        const std::size_t level = static_cast<std::size_t>(record.depth - baseDepth);
        if (level == 0)
        {
            // The index goes up after each insert, so top-level records keep their order. Only
            // these items are returned; deeper items belong to their parents.
            if (parent)
                parent->insertChild(index++, item);
            else
                tree.insertTopLevelItem(index++, item);
            made.push_back(item);
        }
        else if (level <= lastAtDepth.size())
            lastAtDepth[level - 1]->addChild(item);
        else
        {
            delete item;
            continue;
        }
        // Each level is at most the current size, so this grows the list by one at most and never
        // leaves a null slot. Shrinking it also clears deeper entries, so later records cannot
        // hang under an older branch.
        lastAtDepth.resize(level + 1);
        lastAtDepth[level] = item;
    }
    return made;
}
