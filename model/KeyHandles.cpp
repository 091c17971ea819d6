/*
 * Recomputes the handle offsets of the position key at a given frame, relative to that key, so the
 * path bends through it as wanted. Each update finds the key by frame, does nothing when there is
 * none, and gives a key with no usable neighbours horizontal handles of length 30. The linear
 * update aims handles a third of the way toward each neighbour and rewrites the facing handles of
 * linear neighbours too. The smooth update points both handles along the line from the previous
 * key to the next. ShapeNewPositionKey sets a key's linear and curved flags and then runs the
 * matching update for `currentFrame`.
 */
#include "model/KeyHandles.h"

#include <cmath>
#include <cstddef>

namespace
{

constexpr float kChordFraction = 0.33f;
constexpr float kHandleLength = 30.0f;

// Index of the key at `frame`, or track.size() when there is none.
std::size_t IndexOfKeyAt(const CKeyTrack& track, int frame)
{
    std::size_t i = 0;
    // A linear scan that stops at the first match, so with two keys on one frame only the earlier
    // one is updated.
    while (i < track.size() && track[i]->m_frame != frame)
        ++i;
    return i;
}

void SetLoneKeyHandles(CKey& key)
{
    key.m_inX = -kHandleLength;
    key.m_inY = 0.0f;
    key.m_outX = kHandleLength;
    key.m_outY = 0.0f;
}

} // namespace

void UpdateLinearHandles(CKeyTrack& track, int currentFrame)
{
    const std::size_t index = IndexOfKeyAt(track, currentFrame);
    if (index == track.size())
        return;
    CKey& k = *track[index];
    // A lone key has no chord to follow: in-handle (-30, 0), out-handle (30, 0).
    if (track.size() == 1)
    {
        SetLoneKeyHandles(k);
        return;
    }
    CKey* p = index > 0 ? track[index - 1].get() : nullptr;
    CKey* n = index + 1 < track.size() ? track[index + 1].get() : nullptr;
    if (p)
    {
        // Example: key at (90, 30), previous key at (0, 0): the key's in-handle becomes (-29.7,
        // -9.9), back toward the previous key, and that key's out-handle becomes (29.7, 9.9).
        const float dx = k.m_x - p->m_x;
        const float dy = k.m_y - p->m_y;
        // Only linear keys are rewritten; a curved key keeps the handles it has.
        if (k.m_linear)
        {
            k.m_inX = dx * -kChordFraction;
            k.m_inY = dy * -kChordFraction;
        }
        if (p->m_linear)
        {
            p->m_outX = dx * kChordFraction;
            p->m_outY = dy * kChordFraction;
        }
    }
    if (n)
    {
        // Here the difference runs from the next key to this one, so the negation turns the
        // out-handle toward the next key.
        const float dx = k.m_x - n->m_x;
        const float dy = k.m_y - n->m_y;
        if (k.m_linear)
        {
            k.m_outX = dx * -kChordFraction;
            k.m_outY = dy * -kChordFraction;
        }
        if (n->m_linear)
        {
            n->m_inX = dx * kChordFraction;
            n->m_inY = dy * kChordFraction;
        }
    }
    // The first key mirrors its out-handle, whatever it holds, so its two handles stay on one
    // line.
    if (!p)
    {
        k.m_inX = -k.m_outX;
        k.m_inY = -k.m_outY;
    }
    if (!n)
    {
        k.m_outX = -k.m_inX;
        k.m_outY = -k.m_inY;
    }
}

void UpdateSmoothHandles(CKeyTrack& track, int currentFrame)
{
    const std::size_t index = IndexOfKeyAt(track, currentFrame);
    if (index == track.size())
        return;
    CKey& k = *track[index];
    // A tangent needs a key on both sides, so the first and last keys get the default handles.
    if (index == 0 || index + 1 == track.size())
    {
        SetLoneKeyHandles(k);
        return;
    }
    const CKey& p = *track[index - 1];
    const CKey& n = *track[index + 1];
    const float dx = n.m_x - p.m_x;
    const float dy = n.m_y - p.m_y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
    {
        // Both neighbours at one place give no direction to follow.
        SetLoneKeyHandles(k);
        return;
    }
    // Example: previous key at (0, 0), next at (30, 40): length 50, out-handle (18, 24), in-handle
    // (-18, -24).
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
    // The two flags always take opposite values.
    key->m_linear = keysCurved ? 0 : 1;
    key->m_curved = keysCurved ? 1 : 0;
    if (keysCurved)
        UpdateSmoothHandles(track, currentFrame);
    else
        UpdateLinearHandles(track, currentFrame);
}
