#pragma once

// The Emitter Properties dialog's tree items: each carries its item data and its image index
// in user roles, and is built from the records of EmitterDialogTree.h.

#include "mainwnd/hierarchy/HierarchyItems.h"

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

int ItemData(const QTreeWidgetItem* item);
int ItemImage(const QTreeWidgetItem* item);
void SetItemData(QTreeWidgetItem* item, int data);

// Inserts the records under `parent` (the tree's root when null) from child position `index`
// on: records of the smallest depth become its children, deeper ones go under the last item
// one level up. Returns the items made at the smallest depth.
std::vector<QTreeWidgetItem*> InsertDialogItems(QTreeWidget& tree, QTreeWidgetItem* parent, int index,
                                                const CHierarchyItems& records);

// The item's ancestors: 0 for a root item.
int ItemLevel(const QTreeWidgetItem* item);
