#pragma once

// Moving a whole track of keys in time, as emitters and particle types do when an effect is
// placed at a later frame or made to start at its first active frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// frame + n, held at the int limits instead of overflowing.
inline int ShiftedFrame(int frame, std::int64_t n)
{
    const std::int64_t shifted = frame + n;
    return static_cast<int>(std::clamp<std::int64_t>(shifted, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

// For a track of two or more keys: a copy of the first key is inserted after it and every key
// but the first moves `n` frames later, so the track holds its start value until the old keys
// begin. A track of one key (or none) is left alone.
template <class Key>
void ShiftTrackKeysLater(std::vector<std::unique_ptr<Key>>& track, int n)
{
    if (track.size() < 2)
        return;
    track.insert(track.begin() + 1, std::make_unique<Key>(*track.front()));
    for (std::size_t i = 1; i < track.size(); ++i)
        track[i]->m_frame = ShiftedFrame(track[i]->m_frame, n);
}

// Every key moves `n` frames earlier, stopping at frame 0; where neighbours then share a frame
// the earlier of the two is deleted, so the later key's value wins.
template <class Key>
void ShiftTrackKeysEarlier(std::vector<std::unique_ptr<Key>>& track, int n)
{
    for (auto& key : track)
        key->m_frame = std::max(ShiftedFrame(key->m_frame, -std::int64_t{n}), 0);
    std::size_t i = 0;
    while (i + 1 < track.size())
    {
        if (track[i]->m_frame == track[i + 1]->m_frame)
            track.erase(track.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// The frame of the last key of a track that changes over time (two or more keys), else -1.
template <class Key>
int LastKeyFrameOfAnimatedTrack(const std::vector<std::unique_ptr<Key>>& track)
{
    return track.size() >= 2 ? track.back()->m_frame : -1;
}
