#pragma once

// What the keyframe graph edits: one key array of a project object, or nothing.

#include <variant>

#include "model/keys/KeyTracks.h"

using CGraphKeys = std::variant<std::monostate, CDataTrack*, CKeyTrack*, CPointTrack*, COverLifeCurve*>;

inline bool HasGraphKeys(const CGraphKeys& keys)
{
    return !std::holds_alternative<std::monostate>(keys);
}
