/*
 * Checks drop positions against the folder list, then moves a type (with its emitter) or a whole
 * folder, adjusting insertion indices for the slot the removal frees; the auto-scroll helpers turn
 * the pointer's height into an edge depth and that depth into a tick period.
 */
#include "editors/library/LibraryDropRules.h"

#include <algorithm>
#include <cstddef>

#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"

namespace
{
// Height in pixels of each edge zone, at the top and at the bottom of the viewport.
constexpr int kScrollZone = 10;

bool NamesItem(const std::vector<std::unique_ptr<CEmitterGroup>>& folders, const CLibraryPosition& item)
{
    if (item.folder < 0 || item.folder >= static_cast<int>(folders.size()))
        return false;
    // A negative type names the folder itself, so only a type index needs an upper bound check.
    return item.IsFolder() || item.type < static_cast<int>(folders[item.folder]->m_emitterTypes.size());
}

template <typename T>
std::unique_ptr<T> TakeAt(std::vector<std::unique_ptr<T>>& items, int index)
{
    std::unique_ptr<T> taken = std::move(items[static_cast<std::size_t>(index)]);
    items.erase(items.begin() + index);
    return taken;
}

CLibraryPosition MoveType(std::vector<std::unique_ptr<CEmitterGroup>>& folders, const CLibraryPosition& source,
                          const CLibraryPosition& target)
{
    CEmitterGroup& from = *folders[source.folder];
    CEmitterGroup& to = *folders[target.folder];
    auto type = TakeAt(from.m_emitterTypes, source.type);
    // The emitter is taken at the type's index, so the two lists stay paired.
    auto emitter = TakeAt(from.m_emitters, source.type);
    int index = 0;
    if (!target.IsFolder())
        index = (target.folder == source.folder && target.type > source.type) ? target.type : target.type + 1;
    to.m_emitterTypes.insert(to.m_emitterTypes.begin() + index, std::move(type));
    to.m_emitters.insert(to.m_emitters.begin() + index, std::move(emitter));
    return {target.folder, index};
}
} // namespace

bool CanDragLibraryItem(const std::vector<std::unique_ptr<CEmitterGroup>>& folders, const CLibraryPosition& item)
{
    if (!NamesItem(folders, item))
        return false;
    return !item.IsFolder() || folders.size() > 1;
}

std::optional<CLibraryPosition> MoveLibraryItem(std::vector<std::unique_ptr<CEmitterGroup>>& folders,
                                                const CLibraryPosition& source, const CLibraryPosition& target)
{
    if (source == target || !NamesItem(folders, source) || !NamesItem(folders, target))
        return std::nullopt;
    if (!source.IsFolder())
        return MoveType(folders, source, target);
    if (target.folder == source.folder)
        return std::nullopt;
    auto folder = TakeAt(folders, source.folder);
    // Removing the folder shifts the same way: folder 0 dropped on folder 2 leaves the target at
    // 1, so the folder goes in at 2.
    const int after = target.folder - (source.folder < target.folder ? 1 : 0);
    folders.insert(folders.begin() + after + 1, std::move(folder));
    return CLibraryPosition{after + 1, -1};
}

std::optional<int> AutoScrollDepth(int pointerY, int viewportHeight)
{
    if (pointerY < kScrollZone)
        return -(kScrollZone - pointerY);
    if (pointerY > viewportHeight - kScrollZone)
        return pointerY - (viewportHeight - kScrollZone);
    return std::nullopt;
}

int AutoScrollPeriod(int pixelsBeyond)
{
    // 5 pixels in gives (10+5)/20 = 0 and a period of 6 ticks; 90 or more pixels gives 5, so it
    // scrolls on every tick.
    const int depth = (kScrollZone + pixelsBeyond) / 20;
    return std::max(1, 6 - depth);
}
