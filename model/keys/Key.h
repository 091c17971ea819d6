#pragma once

#include "platform/archive/Archive.h"

// A key of a position path: a position at a project frame with the tangent handles of the
// Bézier segments that meet at it. On a layer's offset keys, m_curved is the Break flag that
// starts a new segment of the offset path.
class CKey : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CKey)

public:
    void Serialize(CArchive& ar) override;

    int m_frame = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    // Handles are relative to the key's position: the tangent arriving at the key and the one
    // leaving it. The operation that inserts a key sets them.
    float m_inX = 0.0f;
    float m_inY = 0.0f;
    float m_outX = 0.0f;
    float m_outY = 0.0f;
    int m_curved = 0;
    int m_linear = 1;
};
