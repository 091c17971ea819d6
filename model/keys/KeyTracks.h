#pragma once

// Keyframe tracks: owned arrays of keys kept in ascending frame order with at most one key per
// frame, and the rules every owner applies to them (insertion, deletion, lookup, copying and
// evaluation at a frame).

#include <cstddef>
#include <memory>
#include <vector>

#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/DataKey.h"
#include "model/keys/DataOverLifeKey.h"
#include "model/keys/Key.h"
#include "model/keys/PointKey.h"

using CKeyTrack = std::vector<std::unique_ptr<CKey>>;
using CDataTrack = std::vector<std::unique_ptr<CDataKey>>;
using CPointTrack = std::vector<std::unique_ptr<CPointKey>>;
// Over-life curves and gradients are ordered by position along the life, not by frame.
using COverLifeCurve = std::vector<std::unique_ptr<CDataOverLifeKey>>;
using CColorGradient = std::vector<std::unique_ptr<CColorPoint>>;
using CAlphaGradient = std::vector<std::unique_ptr<CAlphaPoint>>;

// Set key: the key at exactly `frame` takes the new value and 0 is returned; otherwise a new key
// is inserted in frame order and 1 is returned.
int SetValueKey(CDataTrack& track, int frame, float value);
// Replaces only x and y of an existing key (its handles and flags stay). A new key is a
// default CKey: the caller gives it its kind and handles (see KeyHandles.h).
int SetPositionPathKey(CKeyTrack& track, int frame, float x, float y);
// The first key of a point path lies at frame 0 whatever frame was asked.
int SetPointPathKey(CPointTrack& track, int frame, float x, float y);

// The key at exactly `frame`, or null. Searched from the back, where a key set in frame order
// has just been appended.
template <class Key>
Key* FindKeyAt(const std::vector<std::unique_ptr<Key>>& track, int frame)
{
    for (auto key = track.rbegin(); key != track.rend(); ++key)
        if ((*key)->m_frame == frame)
            return key->get();
    return nullptr;
}

// Deletes the key at exactly `frame`; the first key of a track is never deleted. Returns
// whether a key was deleted.
template <class Key>
bool DeleteKeyAt(std::vector<std::unique_ptr<Key>>& track, int frame)
{
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        if (track[i]->m_frame == frame)
        {
            track.erase(track.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

// A deep copy: new key objects with the same fields.
template <class Key>
std::vector<std::unique_ptr<Key>> CopyTrack(const std::vector<std::unique_ptr<Key>>& track)
{
    std::vector<std::unique_ptr<Key>> copy;
    copy.reserve(track.size());
    for (const auto& key : track)
        copy.push_back(std::make_unique<Key>(*key));
    return copy;
}

// Straight lines between keys, the last value held after the last key and the line through the
// first two keys before the first. An empty track gives 0.
float EvaluateValueTrack(const CDataTrack& track, int frame);
// 0 before the first key, then each key's value held up to the next key. An empty track gives 0.
float EvaluateStepTrack(const CDataTrack& track, int frame);
// Cubic Bézier segments between keys shaped by their handles; the last position held after the
// last key, the first segment extended before the first key. x and y stay unchanged when the
// path is empty.
void EvaluatePositionPath(const CKeyTrack& track, int frame, float& x, float& y);
// Straight lines between keys, x and y separately, the last position held after the last key.
// x and y stay unchanged when the path is empty.
void EvaluatePointPath(const CPointTrack& track, int frame, float& x, float& y);
