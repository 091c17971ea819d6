#pragma once

// How a picture's pixels become the pixels of a shape frame: grey or full colour, and at most
// one way of deriving transparency. The import preview shows pictures by the same rules.

#include <array>
#include <cstdint>

#include "platform/imaging/Image.h"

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

enum class EShapeTransparency
{
    Opaque,      // no choice: colour frames opaque, grey frames by brightness
    ImageAlpha,  // the picture's own alpha channel
    ColorKey,    // the key colour's ranges are transparent
    DarkColors,  // brightness at or below the threshold fades out
};

struct CShapePixelRules
{
    bool fullColor = false;
    EShapeTransparency transparency = EShapeTransparency::Opaque;
    CKeyRanges keyRanges;
    // Brightness above which a pixel stays opaque with DarkColors; at 0 only black is
    // transparent.
    int darkThreshold = 1;
};

// The pixel as red, green, blue, alpha after the rules. A grey frame keeps its alpha byte only;
// its red, green and blue are the brightness, as the preview shows them.
CRgba ApplyShapePixelRules(const CShapePixelRules& rules, const CRgba& pixel);
