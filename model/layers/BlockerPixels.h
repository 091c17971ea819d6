#pragma once

// Whole-pixel conversions of the blocker's image placement, held inside the int range so that
// absurd positions from a file never make a conversion undefined.

#include <algorithm>
#include <cstdint>
#include <limits>

inline int SaturateToInt(std::int64_t v)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// trunc(v + 0.5), the sum taken in double.
inline int RoundedPixels(float v)
{
    const double rounded = static_cast<double>(v) + 0.5;
    if (!(rounded > static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
