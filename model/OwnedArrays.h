#pragma once

// The project's owned object arrays (layers, emitters, deflectors, blockers, keys) as the
// selections and undo entries index them: with an int that may be -1 or out of range.

#include <cstddef>
#include <memory>
#include <vector>

template <class T>
bool NamesElement(const std::vector<std::unique_ptr<T>>& items, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

// The element at the index, or null when the index names none.
template <class T>
T* ElementAt(const std::vector<std::unique_ptr<T>>& items, int index)
{
    return NamesElement(items, index) ? items[static_cast<std::size_t>(index)].get() : nullptr;
}
