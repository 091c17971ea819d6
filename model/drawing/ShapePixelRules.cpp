#include "model/drawing/ShapePixelRules.h"

#include <algorithm>

#include "platform/imaging/ImageOperations.h"

CKeyRanges ComputeKeyRanges(const CRgbBytes& color, int tolerance)
{
    tolerance = std::clamp(tolerance, 0, 255);
    const int below = tolerance / 2;
    const int above = tolerance - below;
    CKeyRanges ranges;
    for (std::size_t channel = 0; channel < color.size(); ++channel)
    {
        const int value = color[channel];
        ranges.min[channel] = static_cast<std::uint8_t>(value > below ? value - below : 0);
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

namespace
{
std::uint8_t DarkColorAlpha(int luminance, int threshold)
{
    if (luminance > threshold)
        return 255;
    // Only reached with a threshold of 0 for black, which then turns transparent.
    if (threshold <= 0)
        return 0;
    return static_cast<std::uint8_t>(luminance * 255 / threshold);
}

CRgba FullColorPixel(const CShapePixelRules& rules, const CRgba& pixel, int luminance)
{
    CRgba result = pixel;
    switch (rules.transparency)
    {
    case EShapeTransparency::ImageAlpha:
        break;
    case EShapeTransparency::Opaque:
        result[3] = 255;
        break;
    case EShapeTransparency::ColorKey:
        result[3] = InKeyRanges(rules.keyRanges, pixel[0], pixel[1], pixel[2]) ? 0 : 255;
        break;
    case EShapeTransparency::DarkColors:
        result[3] = DarkColorAlpha(luminance, rules.darkThreshold);
        break;
    }
    return result;
}

CRgba GreyPixel(const CShapePixelRules& rules, const CRgba& pixel, std::uint8_t luminance)
{
    std::uint8_t alpha = luminance;
    if (rules.transparency == EShapeTransparency::ImageAlpha)
        alpha = std::min(pixel[3], luminance);
    else if (rules.transparency != EShapeTransparency::Opaque && InKeyRanges(rules.keyRanges, luminance, luminance, luminance))
        alpha = 0;
    return {luminance, luminance, luminance, alpha};
}
} // namespace

CRgba ApplyShapePixelRules(const CShapePixelRules& rules, const CRgba& pixel)
{
    const std::uint8_t luminance = Luminance(pixel.data());
    return rules.fullColor ? FullColorPixel(rules, pixel, luminance) : GreyPixel(rules, pixel, luminance);
}
