#pragma once

#include <cstdint>

#include "platform/archive/Archive.h"

// A point of a particle type's transparency gradient: an opacity (255 = opaque) at a place
// along the gradient, from 0.0 to 1.0.
class CAlphaPoint : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CAlphaPoint)

public:
    CAlphaPoint() = default;
    explicit CAlphaPoint(std::uint8_t alpha) : m_alpha(alpha) {}

    void Serialize(CArchive& ar) override;

    std::uint8_t m_alpha = 0;
    float m_position = 0.0f;
};
