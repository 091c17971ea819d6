#pragma once

// What loading accepts from a project or library file. A finite value is kept as it was
// stored, also past the range that its editor offers, so that opening and saving a file never
// changes it; the simulation guards the uses that need a value in range. Only values that drive
// work, memory or arithmetic (counts, frames, sizes) are held within limits, wide enough that
// nothing the editors write is touched. What no editor makes and nothing sensible can be made
// of refuses the file with an archive error: a value that is not a finite number, a key frame
// outside the frames a project can reach, keys out of frame order or two keys at one frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/keys/KeyTracks.h"
#include "platform/archive/Archive.h"

// Key frames lie within -kMaxKeyFrame..kMaxKeyFrame: a day of frames at the highest frame
// rate, and far enough from the int limits that frame differences and shifts stay exact.
constexpr int kMaxKeyFrame = 10'000'000;

// Far beyond any stage: loaded radii, and positions read from keyframe text, are held within
// this many stage pixels of 0.
constexpr float kPixelReach = 1.0e6f;

// The closed range a value that drives work or arithmetic is held in.
struct CValueRange
{
    float low;
    float high;
};

// Reads or writes a float; loading refuses a value that is not finite and clamps one outside
// the range. `what` names the value in the error message.
void ExchangeInRange(CArchive& ar, float& value, CValueRange range, const char* what);
// Reads or writes an int; loading clamps it into low..high.
void ExchangeInRange(CArchive& ar, int& value, int low, int high);

// Reads or writes a float that loading refuses when it is not finite.
void ExchangeFinite(CArchive& ar, float& value, const char* what);
// Reads or writes a key frame that loading refuses outside -kMaxKeyFrame..kMaxKeyFrame.
void ExchangeKeyFrame(CArchive& ar, int& frame);

// Clamps the value of every key of a track or curve into the range.
template <class Key>
void ClampKeyValues(std::vector<std::unique_ptr<Key>>& keys, CValueRange range)
{
    for (auto& key : keys)
        key->m_value = std::clamp(key->m_value, range.low, range.high);
}

// Refuses a loaded track, read from offset `at`, whose keys do not lie in ascending frame order
// with one key per frame.
template <class Key>
void RefuseKeysOutOfOrder(const std::vector<std::unique_ptr<Key>>& track, const std::string& what,
                          std::uint64_t at)
{
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        const int previous = track[i - 1]->m_frame;
        const int frame = track[i]->m_frame;
        if (frame == previous)
            CArchive::Fail(CArchiveError::Kind::BadValue, what + " holds two keys at frame " + std::to_string(frame), at);
        if (frame < previous)
        {
            CArchive::Fail(CArchiveError::Kind::BadValue,
                           what + " holds a key at frame " + std::to_string(frame) + " after one at frame " +
                               std::to_string(previous),
                           at);
        }
    }
}

// Reads or writes a track of keys with frames; loading refuses keys out of frame order.
template <class Key>
void ExchangeKeyTrack(CArchive& ar, std::vector<std::unique_ptr<Key>>& track, const std::string& what)
{
    const std::uint64_t at = ar.Position();
    ar.ExchangeObjectArray(track);
    if (ar.IsLoading())
        RefuseKeysOutOfOrder(track, what, at);
}
