#pragma once

// One picture made into one shape frame by the choices of the shape import: an optional crop,
// the shape size, grey or full colour and the transparency rule.

#include <memory>

#include "model/drawing/ShapePixelRules.h"
#include "model/drawing/Texture.h"
#include "platform/imaging/Image.h"

struct CShapeImportChoices
{
    int width = 0;
    int height = 0;
    bool cropped = false;
    // In picture pixels, top-down; used when `cropped`. A picture that does not hold the whole
    // rectangle gives the part of the same size (at most its own) that lies nearest to it.
    CImageRect crop;
    bool highQuality = true;
    CShapePixelRules rules;
};

// Memory the frames of a shape take while importing, as the frame-count question estimates it:
// 2 bytes a pixel for grey, 6 for colour.
int EstimatedBytesPerFrame(const CShapeImportChoices& choices);

// `picture` is top-down RGBA with alpha 255 where its file has none. The frame keeps the top
// row first: w x h x 4 bytes for colour, w x h bytes (one a pixel, no padding) for grey. Throws
// CImageError when the picture, or its crop, is empty or the shape size is not positive.
std::unique_ptr<CTexture> ConvertPictureToFrame(const CImage& picture, const CShapeImportChoices& choices);
