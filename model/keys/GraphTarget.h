#pragma once

// What the keyframe graph edits: one key array of a project object, or nothing.

#include <variant>

#include "model/keys/KeyTracks.h"

using CGraphKeys = std::variant<std::monostate, CDataTrack*, CKeyTrack*, CPointTrack*, COverLifeCurve*>;

inline bool HasGraphKeys(const CGraphKeys& keys)
{
    return !std::holds_alternative<std::monostate>(keys);
}

// A reference copy of a frame track: the keys keep the edited track's own class.
using CGraphFrameKeysCopy = std::variant<CDataTrack, CKeyTrack, CPointTrack>;

inline bool IsEmptyCopy(const CGraphFrameKeysCopy& copy)
{
    return std::visit([](const auto& track) { return track.empty(); }, copy);
}
