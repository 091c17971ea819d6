/*
 * Sets keys and evaluates tracks at a frame. All three setters share one walk from the back of the
 * track that either changes the key at the frame or inserts a new key in frame order. That keeps
 * every track sorted with one key per frame, which the evaluators rely on. Each evaluator scans
 * from the second key for the first key at or after the frame and uses the segment that ends
 * there. Frame differences are taken in double, so no difference of two int frames can overflow.
 */
#include "model/keys/KeyTracks.h"

#include <cstddef>

namespace
{

// Walks the track back from its last key: at a key with `frame`, `assign` changes it and 0 is
// returned; otherwise a new key is inserted after the last earlier key (or first), `assign`
// fills it and 1 is returned. Keys set in frame order are appended at once.
template <class Key, class Assign>
int SetKeyInFrameOrder(std::vector<std::unique_ptr<Key>>& track, int frame, Assign assign)
{
    std::size_t insertAt = track.size();
    // Keys at or after `frame` are stepped over. With frames 0, 10, 20 and a new key at 15, the
    // walk passes 20, stops at 10 and inserts at index 2.
    for (; insertAt > 0 && track[insertAt - 1]->m_frame >= frame; --insertAt)
    {
        if (track[insertAt - 1]->m_frame == frame)
        {
            assign(*track[insertAt - 1]);
            return 0;
        }
    }
    auto key = std::make_unique<Key>();
    key->m_frame = frame;
    assign(*key);
    // Reached only when no key has `frame`, so the track keeps at most one key per frame.
    track.insert(track.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(key));
    return 1;
}

// The frames from `from` to `to`, exact for any two int frames.
double FrameSpan(int from, int to)
{
    // Both ends are widened before subtracting, because an int difference of frames far apart
    // could overflow.
    return static_cast<double>(to) - static_cast<double>(from);
}

} // namespace

int SetValueKey(CDataTrack& track, int frame, float value)
{
    return SetKeyInFrameOrder(track, frame, [value](CDataKey& key) { key.m_value = value; });
}

int SetPositionPathKey(CKeyTrack& track, int frame, float x, float y)
{
    return SetKeyInFrameOrder(track, frame, [x, y](CKey& key) {
        key.m_x = x;
        key.m_y = y;
    });
}

int SetPointPathKey(CPointTrack& track, int frame, float x, float y)
{
    const int inserted = SetKeyInFrameOrder(track, frame, [x, y](CPointKey& key) {
        key.m_x = x;
        key.m_y = y;
    });
    // A lone key is moved to frame 0 even when it already existed, so a first key set at frame 7
    // ends at frame 0.
    if (track.size() == 1)
        track.front()->m_frame = 0;
    return inserted;
}

float EvaluateValueTrack(const CDataTrack& track, int frame)
{
    if (track.empty())
        return 0.0f;
    // Kept when no later key lies after `frame`, which covers frames past the last key and a track
    // with one key.
    float value = track.back()->m_value;
    // Starting at 1 makes a frame before the first key use the segment from key 0 to key 1,
    // extending that line backward.
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        const CDataKey& key = *track[i];
        if (key.m_frame == frame)
            return key.m_value;
        if (key.m_frame > frame)
        {
            const CDataKey& prev = *track[i - 1];
            // Keys (0, 10) and (10, 20): frame 5 gives 10 + 5 * 10 / 10 = 15, and frame -5 gives
            // 10 - 5 = 5.
            value = static_cast<float>(prev.m_value + FrameSpan(prev.m_frame, frame) *
                                                          (static_cast<double>(key.m_value) - prev.m_value) /
                                                          FrameSpan(prev.m_frame, key.m_frame));
            break;
        }
    }
    return value;
}

float EvaluateStepTrack(const CDataTrack& track, int frame)
{
    // Before the first key the value is 0, not the first key's value.
    if (track.empty() || track.front()->m_frame > frame)
        return 0.0f;
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        if (track[i]->m_frame == frame)
            return track[i]->m_value;
        // Between two keys the earlier key's value holds until the next key's frame.
        if (track[i]->m_frame > frame)
            return track[i - 1]->m_value;
    }
    return track.back()->m_value;
}

void EvaluatePositionPath(const CKeyTrack& track, int frame, float& x, float& y)
{
    if (track.empty())
        return;
    x = track.back()->m_x;
    y = track.back()->m_y;
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        const CKey& k = *track[i];
        if (k.m_frame == frame)
        {
            x = k.m_x;
            y = k.m_y;
            return;
        }
        if (k.m_frame > frame)
        {
            const CKey& p = *track[i - 1];
            // The segment fraction t is 0 at the earlier key and 1 at the later one, and it falls
            // outside 0..1 when the frame lies before the first key.
            const float t = static_cast<float>((1.0 / FrameSpan(p.m_frame, k.m_frame)) * FrameSpan(p.m_frame, frame));
            const float s = 1.0f - t;
            const float w0 = s * s * s;
            const float w1 = 3.0f * t * s * s;
            const float w2 = 3.0f * t * t * s;
            const float w3 = t * t * t;
            // Control points are the earlier key plus its out handle and the later key plus its in
            // handle, because handles are stored relative to their key.
            x = w0 * p.m_x + w1 * (p.m_x + p.m_outX) + w2 * (k.m_x + k.m_inX) + w3 * k.m_x;
            y = w0 * p.m_y + w1 * (p.m_y + p.m_outY) + w2 * (k.m_y + k.m_inY) + w3 * k.m_y;
            return;
        }
    }
}

void EvaluatePointPath(const CPointTrack& track, int frame, float& x, float& y)
{
    if (track.empty())
        return;
    x = track.back()->m_x;
    y = track.back()->m_y;
    for (std::size_t i = 1; i < track.size(); ++i)
    {
        const CPointKey& key = *track[i];
        if (key.m_frame == frame)
        {
            x = key.m_x;
            y = key.m_y;
            return;
        }
        if (key.m_frame > frame)
        {
            const CPointKey& p = *track[i - 1];
            // Each coordinate moves linearly: keys at frames 0 and 10 with x 0 and 20 give x 10 at
            // frame 5.
            const float done = static_cast<float>(FrameSpan(p.m_frame, frame));
            const float span = static_cast<float>(FrameSpan(p.m_frame, key.m_frame));
            x = p.m_x + (key.m_x - p.m_x) * done / span;
            y = p.m_y + (key.m_y - p.m_y) * done / span;
            return;
        }
    }
}
