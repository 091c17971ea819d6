#pragma once

// Geometry shared by the editing operations of the stage objects (emitters, deflectors,
// blockers): point rotation, truncation to whole pixels and the hit distance test.

#include <cmath>
#include <cstdint>
#include <limits>

constexpr float kDegreesToRadians = 0.017453292f;

// x' = x cos a + y sin a, y' = y cos a - x sin a with a in degrees. With y growing downwards
// this turns a point counter-clockwise on the stage for a positive angle.
inline void RotatePoint(float x, float y, float angle, float* rx, float* ry)
{
    const float a = angle * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    *rx = x * c + y * s;
    *ry = y * c - x * s;
}

// Truncation toward zero; values beyond the int range (and NaN) are held at its ends (0) so
// that positions read from a file can never make the conversion undefined.
inline int TruncateToInt(float v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// A point within `radius` of a target: the target truncated to whole pixels and
// (x - px)^2 + (y - py)^2 < radius^2, computed without overflow.
inline bool IsWithinPixels(int x, int y, float targetX, float targetY, int radius)
{
    const std::int64_t dx = static_cast<std::int64_t>(x) - TruncateToInt(targetX);
    const std::int64_t dy = static_cast<std::int64_t>(y) - TruncateToInt(targetY);
    if (dx <= -radius || dx >= radius || dy <= -radius || dy >= radius)
        return false;
    return dx * dx + dy * dy < static_cast<std::int64_t>(radius) * radius;
}
