#pragma once

#include <cstdint>

#include "platform/archive/Archive.h"

// A point of a particle type's colour gradient: a colour at a place along the gradient,
// from 0.0 to 1.0.
class CColorPoint : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CColorPoint)

public:
    CColorPoint() = default;
    CColorPoint(std::uint8_t red, std::uint8_t green, std::uint8_t blue) : m_red(red), m_green(green), m_blue(blue) {}

    void Serialize(CArchive& ar) override;

    std::uint8_t m_red = 0;
    std::uint8_t m_green = 0;
    std::uint8_t m_blue = 0;
    float m_position = 0.0f;
};
