#pragma once

// Helpers of the tests that check the model's float results against values worked out in
// double precision from the formulas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

// Degrees to radians as the program rotates points and shapes (a float multiplication).
inline constexpr float kRotationRadians = 0.017453292f;

inline void ExpectValue(float actual, double expected, const char* field)
{
    EXPECT_NEAR(actual, expected, 4e-6 * std::max(1.0, std::fabs(expected))) << field;
}

// (x cos a + y sin a, y cos a - x sin a) with a in degrees: a positive angle turns the point
// counter-clockwise on the y-down stage.
inline std::pair<double, double> Rotated(double x, double y, float degrees)
{
    const double a = degrees * kRotationRadians;
    return {x * std::cos(a) + y * std::sin(a), y * std::cos(a) - x * std::sin(a)};
}
