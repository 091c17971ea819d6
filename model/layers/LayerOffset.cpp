// The layer's offset path and angle track: keys, evaluation at a frame, handles and hit test.
#include <cmath>

#include "model/project/GlintmoteApp.h"
#include "model/keys/KeyHandles.h"
#include "model/layers/Layer.h"
#include "model/project/LayerUndoRecord.h"

namespace
{

constexpr int kMarkerHitRadius = 9;

} // namespace

int CLayer::SetOffsetKey(int frame, float x, float y)
{
    // Only a newly inserted key gets its flags; a key that was moved keeps its Break and linear
    // flags.
    const int inserted = SetPositionPathKey(m_offsetKeys, frame, x, y);
    if (inserted)
    {
        CKey* key = FindOffsetKey(frame);
        // The frame-0 key is a Break key, so it starts the first segment.
        key->m_curved = frame == 0 ? 1 : 0;
        key->m_linear = 1;
    }
    return inserted;
}

int CLayer::MoveOffsetKey(int frame, float dx, float dy)
{
    // An existing key is shifted by the delta, and the method returns 0.
    if (CKey* key = FindOffsetKey(frame))
    {
        key->m_x += dx;
        key->m_y += dy;
        return 0;
    }
    const CKey* previous = nullptr;
    const CKey* next = nullptr;
    // After the loop, previous is the last key in track order whose frame is before frame, and
    // next is the first key after it.
    for (const auto& key : m_offsetKeys)
    {
        if (key->m_frame < frame)
            previous = key.get();
        else if (!next)
            next = key.get();
    }
    float x = 0.0f;
    float y = 0.0f;
    if (previous && next)
    {
        // Example: keys at frame 0 (0,0) and frame 10 (100,50); at frame 4, t = 0.4 gives (40,20),
        // and the delta is added to that.
        const float t = static_cast<float>(frame - previous->m_frame) / static_cast<float>(next->m_frame - previous->m_frame);
        x = previous->m_x + (next->m_x - previous->m_x) * t;
        y = previous->m_y + (next->m_y - previous->m_y) * t;
    }
    else if (const CKey* neighbour = previous ? previous : next)
    {
        x = neighbour->m_x;
        y = neighbour->m_y;
    }
    return SetOffsetKey(frame, x + dx, y + dy);
}

CKey* CLayer::FindOffsetKey(int frame) const
{
    return FindKeyAt(m_offsetKeys, frame);
}

CKey* CLayer::FindPathStartKey(int atCurrentFrame, int* index) const
{
    if (atCurrentFrame)
        return FindPathStartKeyAt(m_app->m_currentFrame, index);
    if (index)
        *index = 0;
    return m_offsetKeys.empty() ? nullptr : m_offsetKeys.front().get();
}

CKey* CLayer::FindPathStartKeyAt(int frame, int* index) const
{
    std::size_t start = 0;
    // The scan stops at the first key after frame; the last Break key seen wins, and index 0 is
    // used when there is none.
    for (std::size_t i = 0; i < m_offsetKeys.size() && m_offsetKeys[i]->m_frame <= frame; ++i)
    {
        if (m_offsetKeys[i]->m_curved)
            start = i;
    }
    if (index)
        *index = static_cast<int>(start);
    return m_offsetKeys.empty() ? nullptr : m_offsetKeys[start].get();
}

void CLayer::UpdateOffset(int frame)
{
    if (m_offsetKeys.empty())
        return;
    // After a jump of more than one frame, the frame before is evaluated first, so that the
    // previous offset belongs to frame-1. Example: moving from frame 3 to frame 10 evaluates frame
    // 9 first.
    if (std::abs(m_offsetFrame - frame) > 1)
        EvaluateOffsetAt(frame > 0 ? frame - 1 : 0);
    m_prevOffsetX = m_offsetX;
    m_prevOffsetY = m_offsetY;
    EvaluateOffsetAt(frame);
}

void CLayer::EvaluateOffsetAt(int frame)
{
    // The carry is rebuilt from zero on each evaluation.
    m_offsetAccX = 0.0f;
    m_offsetAccY = 0.0f;
    int startIndex = 0;
    // UpdateOffset returns on an empty path, so a start key always exists here.
    const CKey& start = *FindPathStartKeyAt(frame, &startIndex);

    // Each earlier segment adds its whole displacement and one more frame of its last motion.
    for (int i = 0; i < startIndex; ++i)
    {
        // Only Break keys start segments. Example: Break at frame 0 (0,0), a key at frame 10
        // (100,0), Break at frame 20 (300,0). At frame 25 the carry is 100 + 100/10 = 110, x stays
        // 300, and the offset is 300 + 110 - 300 = 110.
        const CKey& segmentStart = *m_offsetKeys[i];
        if (!segmentStart.m_curved)
            continue;
        int last = i;
        while (last + 1 < static_cast<int>(m_offsetKeys.size()) && !m_offsetKeys[last + 1]->m_curved)
            ++last;
        const CKey& segmentEnd = *m_offsetKeys[last];
        const float dx = segmentEnd.m_x - segmentStart.m_x;
        const float dy = segmentEnd.m_y - segmentStart.m_y;
        m_offsetAccX += dx;
        m_offsetAccY += dy;
        // A segment of a single key spans no frames and moves nothing.
        if (last == i)
            continue;
        const float perFrame = 1.0f / static_cast<float>(segmentEnd.m_frame - segmentStart.m_frame);
        m_offsetAccX += dx * perFrame;
        m_offsetAccY += dy * perFrame;
    }

    // A frame past every key keeps the last key's position.
    float x = m_offsetKeys.back()->m_x;
    float y = m_offsetKeys.back()->m_y;
    for (std::size_t i = 1; i < m_offsetKeys.size(); ++i)
    {
        const CKey& key = *m_offsetKeys[i];
        const CKey& previous = *m_offsetKeys[i - 1];
        // In the gap before a Break key, the path holds the last key of the segment before.
        if (key.m_frame > frame && key.m_curved && !previous.m_curved)
        {
            x = previous.m_x;
            y = previous.m_y;
            break;
        }
        // A frame that lands exactly on the final key takes that key's position.
        if (key.m_frame == frame && i + 1 == m_offsetKeys.size())
        {
            x = key.m_x;
            y = key.m_y;
            break;
        }
        // Otherwise the position is interpolated linearly between the key before and this key.
        if (key.m_frame >= frame)
        {
            const auto elapsed = static_cast<float>(frame - previous.m_frame);
            const auto span = static_cast<float>(key.m_frame - previous.m_frame);
            x = previous.m_x + (key.m_x - previous.m_x) * elapsed / span;
            y = previous.m_y + (key.m_y - previous.m_y) * elapsed / span;
            break;
        }
    }
    // The offset is measured from the current segment's start key, plus the carry from the earlier
    // segments.
    m_offsetX = x + m_offsetAccX - start.m_x;
    m_offsetY = y + m_offsetAccY - start.m_y;
    m_offsetFrame = frame;
}

void CLayer::UpdateOffsetLinearHandles()
{
    const int frame = m_app->m_currentFrame;
    std::size_t index = 0;
    while (index < m_offsetKeys.size() && m_offsetKeys[index]->m_frame != frame)
        ++index;
    if (index == m_offsetKeys.size())
        return;
    CKey& key = *m_offsetKeys[index];
    // Break keys separate the path's segments: a key has neighbours only within its own.
    CKey* previous = index > 0 && !key.m_curved ? m_offsetKeys[index - 1].get() : nullptr;
    CKey* next = index + 1 < m_offsetKeys.size() && !m_offsetKeys[index + 1]->m_curved ? m_offsetKeys[index + 1].get()
                                                                                       : nullptr;
    SetLinearHandles(key, previous, next);
}

void CLayer::UpdateOffsetSmoothHandles()
{
    // A single key has no neighbours to build smooth handles from.
    if (m_offsetKeys.size() == 1)
        return;
    UpdateSmoothHandles(m_offsetKeys, m_app->m_currentFrame);
}

int CLayer::HitTestOffsetMarker(int x, int y, bool altHeld) const
{
    const CKey* start = FindPathStartKey(1, nullptr);
    if (!start)
        return 0;
    // Since m_offsetX adds the carry and subtracts the start key, the marker lies about at the
    // evaluated path position, with the offset truncated to whole units.
    const float markerX = start->m_x - m_offsetAccX + static_cast<float>(static_cast<int>(m_offsetX));
    const float markerY = start->m_y - m_offsetAccY + static_cast<float>(static_cast<int>(m_offsetY));
    const float dx = static_cast<float>(x) - markerX;
    const float dy = static_cast<float>(y) - markerY;
    // The distance is truncated, so 8.9 units is a hit and 9.0 is not.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) >= kMarkerHitRadius)
        return 0;
    return altHeld ? kHitOffsetMarkerAlt : kHitOffsetMarker;
}

int CLayer::SetAngleKey(int frame, float value)
{
    return SetValueKey(m_angleKeys, frame, value);
}

void CLayer::UpdateAngle(int frame)
{
    if (m_angleKeys.empty())
        return;
    // This is the same rule as UpdateOffset: after a jump, the previous angle comes from frame-1.
    if (std::abs(m_angleFrame - frame) > 1)
        m_angle = EvaluateValueTrack(m_angleKeys, frame > 0 ? frame - 1 : 0);
    m_prevAngle = m_angle;
    m_angle = EvaluateValueTrack(m_angleKeys, frame);
    m_angleFrame = frame;
}

void CLayer::SaveKeys(CLayerUndoRecord& record) const
{
    // Only the offset and angle tracks go into the record; the objects and the background are not
    // part of it.
    record.m_offsetKeys = CopyTrack(m_offsetKeys);
    record.m_angleKeys = CopyTrack(m_angleKeys);
}

void CLayer::RestoreKeys(const CLayerUndoRecord& record)
{
    m_offsetKeys = CopyTrack(record.m_offsetKeys);
    m_angleKeys = CopyTrack(record.m_angleKeys);
}
