/*
 * Makes transparent colours from a key colour and a tolerance, then applies them to an RGBA
 * buffer. ComputeKeyRanges turns the key into inclusive ranges for each channel. InKeyRanges tests
 * a pixel against all three ranges. ApplyBackgroundKeys rewrites only the alpha bytes, to 0 or
 * 255.
 */
#include "model/drawing/ColorKeys.h"

#include <algorithm>

CKeyRanges ComputeKeyRanges(const CRgbBytes& color, int tolerance)
{
    tolerance = std::clamp(tolerance, 0, 255);
    // Example: tolerance 7 gives 3 below and 4 above, so value 100 spans 97..104, which is eight
    // values.
    const int below = tolerance / 2;
    const int above = tolerance - below;
    CKeyRanges ranges;
    for (std::size_t channel = 0; channel < color.size(); ++channel)
    {
        const int value = color[channel];
        ranges.min[channel] = static_cast<std::uint8_t>(value > below ? value - below : 0);
        // The bound is compared before adding, so the sum never passes 255; for example, 253 with
        // 4 above stops at 255.
        ranges.max[channel] = static_cast<std::uint8_t>(value < 255 - above ? value + above : 255);
    }
    return ranges;
}

bool InKeyRanges(const CKeyRanges& ranges, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const CRgbBytes pixel{red, green, blue};
    for (std::size_t channel = 0; channel < pixel.size(); ++channel)
    {
        if (pixel[channel] < ranges.min[channel] || pixel[channel] > ranges.max[channel])
            return false;
    }
    return true;
}

void ApplyBackgroundKeys(std::uint8_t* rgba, std::size_t pixelCount, const std::array<int, kBackgroundKeyCount>& use,
                         const std::array<CKeyRanges, kBackgroundKeyCount>& ranges)
{
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4)
    {
        // Every pixel starts opaque, so alpha from the input never survives; the first key that
        // matches makes it transparent.
        rgba[3] = 255;
        for (int key = 0; key < kBackgroundKeyCount; ++key)
        {
            if (use[key] && InKeyRanges(ranges[key], rgba[0], rgba[1], rgba[2]))
            {
                rgba[3] = 0;
                break;
            }
        }
    }
}
