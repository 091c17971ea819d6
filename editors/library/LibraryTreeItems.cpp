/*
 * Maps between the library pane's tree items and library positions: an index kept in each item's
 * first-column user-role data, and a search that finds which folder or emitter type owns a given
 * tree item.
 */
#include "editors/library/LibraryTreeItems.h"

#include <QTreeWidgetItem>

#include "model/library/EmitterGroup.h"

int LibraryItemData(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}

void SetLibraryItemData(QTreeWidgetItem* item, int index)
{
    item->setData(0, Qt::UserRole, index);
}

std::optional<CLibraryPosition> LocateLibraryItem(const std::vector<std::unique_ptr<CEmitterGroup>>& folders,
                                                  const QTreeWidgetItem* item)
{
    // Only pointers are compared, so a folder match gives type index -1, and the first owner found
    // wins.
    for (int f = 0; f < static_cast<int>(folders.size()); ++f)
    {
        const CEmitterGroup& folder = *folders[f];
        if (folder.m_treeItem == item)
            return CLibraryPosition{f, -1};
        for (int t = 0; t < static_cast<int>(folder.m_emitterTypes.size()); ++t)
            if (folder.m_emitterTypes[t]->m_treeItem == item)
                return CLibraryPosition{f, t};
    }
    return std::nullopt;
}
