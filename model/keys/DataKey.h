#pragma once

#include "platform/archive/Archive.h"

// A key of a value track (or of a step track such as Active): a value at a project frame.
class CDataKey : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CDataKey)

public:
    CDataKey() = default;
    explicit CDataKey(float value) : m_value(value) {}

    void Serialize(CArchive& ar) override;

    int m_frame = 0;
    float m_value = 0.0f;
};
