#pragma once

// The library pane's tree items and the library items they stand for.

#include <memory>
#include <optional>
#include <vector>

#include "editors/library/LibraryDropRules.h"

class CEmitterGroup;
class QTreeWidgetItem;

// The index an item carries: a folder's index, or a type's index in its folder.
int LibraryItemData(const QTreeWidgetItem* item);
void SetLibraryItemData(QTreeWidgetItem* item, int index);

// The folder or type whose tree item is `item`; nothing when it is none of them.
std::optional<CLibraryPosition> LocateLibraryItem(const std::vector<std::unique_ptr<CEmitterGroup>>& folders,
                                                  const QTreeWidgetItem* item);
