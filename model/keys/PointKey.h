#pragma once

#include "platform/archive/Archive.h"

// A key of a point path: a position at a project frame, reached along straight lines.
class CPointKey : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CPointKey)

public:
    void Serialize(CArchive& ar) override;

    int m_frame = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
};
