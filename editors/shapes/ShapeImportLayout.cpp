/*
 * Computes the dialog's numbers without any widgets: the size lists of doubling sides, the size at
 * which a shape or a whole picture is drawn in the preview, and where a crop rectangle goes both
 * on the display and in picture pixels. Display sizes and crop placement share Rounded, which
 * rounds halves up for the non-negative values used here. PlaceCrop uses one scale for both axes:
 * the preview side over the picture's longer side.
 */
#include "editors/shapes/ShapeImportLayout.h"

#include <algorithm>

CShapeSizeLists ShapeSizeLists(int width, int height, int maxTextureSize)
{
    CShapeSizeLists lists;
    for (int side = kSmallestShapeSide; side <= 2048; side *= 2)
    {
        // A side is offered on an axis only if the picture is at least that long, so a 300 x 100
        // picture gets widths 16 to 256 and heights 16 to 64.
        if (side <= height)
            lists.heights.push_back(side);
        if (side <= width)
            lists.widths.push_back(side);
        // Stops once doubling would pass the texture limit: with a limit of 1024, 1024 is the last
        // side tried.
        if (side * 2 > maxTextureSize)
            break;
    }
    return lists;
}

namespace
{
int Rounded(float value)
{
    return static_cast<int>(value + 0.5f);
}

CDisplaySize FitLongerSide(int width, int height, int side)
{
    // A zero or negative size is shown as 0 x 0.
    if (width <= 0 || height <= 0)
        return {};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // The longer side takes `side` and the other side is scaled: 300 x 100 at 256 gives 256 x 85,
    // since 256 / 3 = 85.33 is rounded.
    if (ratio < 1.0f)
        return {Rounded(side * ratio), side};
    return {side, Rounded(side / ratio)};
}
} // namespace

CDisplaySize ShapeDisplaySize(int width, int height, bool fit, int previewSide)
{
    const int side = fit ? previewSide : std::max(width, height);
    return FitLongerSide(width, height, side);
}

CDisplaySize CropDisplaySize(int pictureWidth, int pictureHeight, int previewSide)
{
    return FitLongerSide(pictureWidth, pictureHeight, previewSide);
}

namespace
{
// One axis: the rectangle's start on the display and the crop's start in the picture.
std::pair<int, int> PlaceAxis(int picture, int crop, int display, int centre, float scale)
{
    // Example: a 512-pixel axis shown at 256 has a scale of 0.5, so a 128-pixel crop is 64 long on
    // the display. A centre of 10 is pushed to 32 so the rectangle starts at 0, and the crop
    // starts at Rounded(32 / 0.5) - 64 = 0.
    const int length = Rounded(crop * scale);
    centre = std::max(centre, length / 2);
    centre = std::min(centre, display - length / 2);
    const int start = Rounded(centre / scale) - crop / 2;
    // The crop start is clamped into the picture; a crop longer than the picture starts at 0.
    return {centre - length / 2, std::clamp(start, 0, std::max(picture - crop, 0))};
}
} // namespace

CCropPlacement PlaceCrop(int pictureWidth, int pictureHeight, int cropWidth, int cropHeight, CDisplaySize display,
                         int centreX, int centreY, int previewSide)
{
    // The 1 keeps an empty picture from causing a division by zero.
    const int longer = std::max({pictureWidth, pictureHeight, 1});
    const float scale = static_cast<float>(previewSide) / static_cast<float>(longer);
    const auto [displayLeft, left] = PlaceAxis(pictureWidth, cropWidth, display.width, centreX, scale);
    const auto [displayTop, top] = PlaceAxis(pictureHeight, cropHeight, display.height, centreY, scale);
    CCropPlacement placement;
    placement.onDisplay = {displayLeft, displayTop, Rounded(cropWidth * scale), Rounded(cropHeight * scale)};
    placement.inPicture = {left, top, cropWidth, cropHeight};
    return placement;
}
