#pragma once

// How a picture's pixels become the pixels of a shape frame: grey or full colour, and at most
// one way of deriving transparency. The import preview shows pictures by the same rules.

#include <array>
#include <cstdint>

#include "model/drawing/ColorKeys.h"
#include "platform/imaging/Image.h"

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
