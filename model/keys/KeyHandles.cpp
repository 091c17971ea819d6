#include "model/keys/KeyHandles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace
{

constexpr float kChordFraction = 0.33f;
constexpr float kHandleLength = 30.0f;

// Chords whose larger component lies above this are scaled down by kChordScale before their
// length is taken, so that neither its square nor the handle's d * 30 can overflow.
constexpr float kLargestUnscaledChord = 0x1p62f;
constexpr float kChordScale = 0x1p-70f;

// Index of the key at `frame`, or track.size() when there is none. Searched from the back, where
// a key set in frame order has just been appended.
std::size_t IndexOfKeyAt(const CKeyTrack& track, int frame)
{
    for (std::size_t i = track.size(); i > 0; --i)
        if (track[i - 1]->m_frame == frame)
            return i - 1;
    return track.size();
}

void SetLoneKeyHandles(CKey& key)
{
    key.m_inX = -kHandleLength;
    key.m_inY = 0.0f;
    key.m_outX = kHandleLength;
    key.m_outY = 0.0f;
}

// The chord from p to n, or a multiple of it by a power of two where it is too long for its
// length to be taken directly. The handle d * 30 / |d| does not change with that factor, and a
// chord short enough is used as it is, so ordinary keys get exactly the handles of the formula.
void ChordBetween(const CKey& p, const CKey& n, float& dx, float& dy)
{
    dx = n.m_x - p.m_x;
    dy = n.m_y - p.m_y;
    if (!std::isfinite(dx) || !std::isfinite(dy))
    {
        // Keys further apart than the float range: the half chord fits.
        dx = n.m_x * 0.5f - p.m_x * 0.5f;
        dy = n.m_y * 0.5f - p.m_y * 0.5f;
    }
    if (std::max(std::fabs(dx), std::fabs(dy)) > kLargestUnscaledChord)
    {
        dx *= kChordScale;
        dy *= kChordScale;
    }
}

} // namespace

void SetLinearHandles(CKey& key, CKey* previous, CKey* next)
{
    if (!previous && !next)
    {
        SetLoneKeyHandles(key);
        return;
    }
    if (previous)
    {
        const float dx = key.m_x - previous->m_x;
        const float dy = key.m_y - previous->m_y;
        if (key.m_linear)
        {
            key.m_inX = dx * -kChordFraction;
            key.m_inY = dy * -kChordFraction;
        }
        if (previous->m_linear)
        {
            previous->m_outX = dx * kChordFraction;
            previous->m_outY = dy * kChordFraction;
        }
    }
    if (next)
    {
        const float dx = key.m_x - next->m_x;
        const float dy = key.m_y - next->m_y;
        if (key.m_linear)
        {
            key.m_outX = dx * -kChordFraction;
            key.m_outY = dy * -kChordFraction;
        }
        if (next->m_linear)
        {
            next->m_inX = dx * kChordFraction;
            next->m_inY = dy * kChordFraction;
        }
    }
    if (!previous)
    {
        key.m_inX = -key.m_outX;
        key.m_inY = -key.m_outY;
    }
    if (!next)
    {
        key.m_outX = -key.m_inX;
        key.m_outY = -key.m_inY;
    }
}

void UpdateLinearHandles(CKeyTrack& track, int currentFrame)
{
    const std::size_t index = IndexOfKeyAt(track, currentFrame);
    if (index == track.size())
        return;
    CKey* previous = index > 0 ? track[index - 1].get() : nullptr;
    CKey* next = index + 1 < track.size() ? track[index + 1].get() : nullptr;
    SetLinearHandles(*track[index], previous, next);
}

void UpdateSmoothHandles(CKeyTrack& track, int currentFrame)
{
    const std::size_t index = IndexOfKeyAt(track, currentFrame);
    if (index == track.size())
        return;
    CKey& k = *track[index];
    if (index == 0 || index + 1 == track.size())
    {
        SetLoneKeyHandles(k);
        return;
    }
    const CKey& p = *track[index - 1];
    const CKey& n = *track[index + 1];
    float dx = 0.0f;
    float dy = 0.0f;
    ChordBetween(p, n, dx, dy);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
    {
        // Both neighbours at one place give no direction to follow.
        SetLoneKeyHandles(k);
        return;
    }
    k.m_outX = dx * kHandleLength / length;
    k.m_outY = dy * kHandleLength / length;
    k.m_inX = -k.m_outX;
    k.m_inY = -k.m_outY;
}

void ShapeNewPositionKey(CKeyTrack& track, int frame, bool keysCurved, int currentFrame)
{
    CKey* key = FindKeyAt(track, frame);
    if (!key)
        return;
    key->m_linear = keysCurved ? 0 : 1;
    key->m_curved = keysCurved ? 1 : 0;
    if (keysCurved)
        UpdateSmoothHandles(track, currentFrame);
    else
        UpdateLinearHandles(track, currentFrame);
}

int SetShapedPositionKey(CKeyTrack& track, int frame, float x, float y, bool keysCurved, int currentFrame)
{
    const int inserted = SetPositionPathKey(track, frame, x, y);
    if (inserted)
        ShapeNewPositionKey(track, frame, keysCurved, currentFrame);
    return inserted;
}

bool IsCurvedPathKeyAt(const CKeyTrack& track, int frame)
{
    const CKey* key = FindKeyAt(track, frame);
    return track.size() > 1 && key && !key->m_linear;
}
