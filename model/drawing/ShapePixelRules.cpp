/*
 * Turns one picture pixel into a shape-frame pixel. ApplyShapePixelRules computes the pixel's
 * luminance once and hands it to one of two helpers. The colour helper keeps red, green and blue
 * and sets alpha by the transparency mode. The grey helper replaces all three with the luminance
 * and starts alpha from it.
 */
#include "model/drawing/ShapePixelRules.h"

#include <algorithm>

#include "platform/imaging/ImageOperations.h"

namespace
{
// Alpha falls linearly from 255 to 0 as luminance drops to the threshold. For example, threshold
// 100 and luminance 50 give 50 * 255 / 100 = 127.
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

// Alpha starts as the luminance, so white stays opaque and black vanishes. ImageAlpha keeps the
// smaller of that value and the picture's alpha. ColorKey and DarkColors both make grey values
// inside the key ranges fully transparent.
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
