#pragma once

// Where a dragged library item lands: the rules of the library pane's drag and drop, on the
// library's folders alone, and the auto-scroll pace of a drag near the tree's edges.

#include <memory>
#include <optional>
#include <vector>

class CEmitterGroup;

// An item of the library tree: a folder (type -1) or emitter type `type` of folder `folder`.
struct CLibraryPosition
{
    int folder = -1;
    int type = -1;

    bool IsFolder() const { return type < 0; }
    bool operator==(const CLibraryPosition& other) const { return folder == other.folder && type == other.type; }
};

// Whether the item may be dragged: a type always, a folder only when there are others.
bool CanDragLibraryItem(const std::vector<std::unique_ptr<CEmitterGroup>>& folders, const CLibraryPosition& item);

// Moves the dragged item as a drop on `target` does and returns its new place; nothing, with the
// library unchanged, when the drop changes nothing or either position names no item.
// A type goes to the top of a target folder, after a target type, or within its own folder to a
// later target type's index; its library emitter moves with it. A folder goes right after the
// target's folder, unless that is its own.
std::optional<CLibraryPosition> MoveLibraryItem(std::vector<std::unique_ptr<CEmitterGroup>>& folders,
                                                const CLibraryPosition& source, const CLibraryPosition& target);

// The pointer's distance into the tree's edge zone: pixels past the line 10 pixels inside the
// top edge (or above the line 10 pixels inside the bottom edge); nothing outside the zones.
// Negative values scroll up, positive ones down.
std::optional<int> AutoScrollDepth(int pointerY, int viewportHeight);
// Every how many timer ticks a drag scrolls one line, `pixelsBeyond` pixels past the inner line.
int AutoScrollPeriod(int pixelsBeyond);
