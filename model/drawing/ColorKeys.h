#pragma once

// Transparent colours. A key colour with a tolerance gives an inclusive range for each of red,
// green and blue; a pixel whose three channels all lie in their ranges is keyed out. A layer's
// background has up to three keys, the shape import one.

#include <array>
#include <cstddef>
#include <cstdint>

using CRgbBytes = std::array<std::uint8_t, 3>;

// Inclusive ranges, by channel (red, green, blue), around a key colour.
struct CKeyRanges
{
    CRgbBytes min{};
    CRgbBytes max{};

    bool operator==(const CKeyRanges&) const = default;
};

// Tolerance t (0..255) spreads t / 2 below each channel value and the rest above it, cut to
// 0..255: the range holds t + 1 values wherever it does not meet an end.
CKeyRanges ComputeKeyRanges(const CRgbBytes& color, int tolerance);
bool InKeyRanges(const CKeyRanges& ranges, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

inline constexpr int kBackgroundKeyCount = 3;

// Every pixel of `rgba` (`pixelCount` pixels of red, green, blue, alpha) opaque, except those
// inside the ranges of a key whose `use` flag is set, which turn transparent.
void ApplyBackgroundKeys(std::uint8_t* rgba, std::size_t pixelCount, const std::array<int, kBackgroundKeyCount>& use,
                         const std::array<CKeyRanges, kBackgroundKeyCount>& ranges);
