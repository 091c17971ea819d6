#pragma once

// An emitter's position keys as (frame, x, y), to compare a path before and after an edit.

#include <tuple>
#include <vector>

#include "model/emitters/Emitter.h"

using KeyPath = std::vector<std::tuple<int, float, float>>;

inline KeyPath PositionKeys(const CEmitter& emitter)
{
    KeyPath keys;
    for (const auto& key : emitter.m_positionKeys)
        keys.emplace_back(key->m_frame, key->m_x, key->m_y);
    return keys;
}
