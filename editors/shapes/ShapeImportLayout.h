#pragma once

// The arithmetic of the shape import options dialog, apart from its widgets: the shape sizes
// offered, the size the preview shows, and where the crop rectangle may go.

#include <vector>

#include "platform/imaging/Image.h"

// The preview's side; pictures and shapes larger than this are shown fitted into it.
inline constexpr int kCropPreviewSide = 256;
inline constexpr int kSmallestShapeSide = 16;

struct CShapeSizeLists
{
    std::vector<int> widths;
    std::vector<int> heights;
};

// Powers of two from 16 up to each side of the picture, none beyond twice the largest texture
// side the graphics kit takes. A side below 16 gets an empty list.
CShapeSizeLists ShapeSizeLists(int width, int height, int maxTextureSize);

struct CDisplaySize
{
    int width = 0;
    int height = 0;

    bool operator==(const CDisplaySize&) const = default;
};

// The size a shape of width x height is shown at: its own size, or with `fit` its longer side
// made the preview's side; the other side keeps the proportion, rounded.
CDisplaySize ShapeDisplaySize(int width, int height, bool fit, int previewSide = kCropPreviewSide);
// The size a whole picture is shown at while a crop rectangle is placed on it: its longer side
// the preview's side.
CDisplaySize CropDisplaySize(int pictureWidth, int pictureHeight, int previewSide = kCropPreviewSide);

// The crop rectangle on the display (left, top, width, height) and in picture pixels.
struct CCropPlacement
{
    CImageRect onDisplay;
    CImageRect inPicture;
};

// The crop of cropWidth x cropHeight picture pixels centred as near the display point
// (centreX, centreY) as the picture allows: the rectangle never leaves the display nor the
// picture.
CCropPlacement PlaceCrop(int pictureWidth, int pictureHeight, int cropWidth, int cropHeight, CDisplaySize display,
                         int centreX, int centreY, int previewSide = kCropPreviewSide);
