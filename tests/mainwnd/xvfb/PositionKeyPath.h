#pragma once

// A stage object's position keys as (frame, x, y), to compare a path before and after an edit.

#include <tuple>
#include <vector>

using KeyPath = std::vector<std::tuple<int, float, float>>;

template <class StageObject>
KeyPath PositionKeys(const StageObject& object)
{
    KeyPath keys;
    for (const auto& key : object.m_positionKeys)
        keys.emplace_back(key->m_frame, key->m_x, key->m_y);
    return keys;
}
