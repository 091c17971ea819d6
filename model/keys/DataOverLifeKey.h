#pragma once

#include "platform/archive/Archive.h"

// A key of a particle type's over-life curve: a value at a point of the particle's life,
// from 0.0 (birth) to 1.0 (death).
class CDataOverLifeKey : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CDataOverLifeKey)

public:
    CDataOverLifeKey() = default;
    explicit CDataOverLifeKey(float value) : m_value(value) {}

    void Serialize(CArchive& ar) override;

    float m_position = 0.0f;
    float m_value = 0.0f;
};
