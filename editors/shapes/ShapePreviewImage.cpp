/*
 * Draws one frame into a QImage for the preview: fills it grey, scales the frame by its longer
 * side, and for each picture pixel takes the nearest frame pixel, blended through ColourPixel or
 * AlphaPixel over the CheckerAt pattern.
 */
#include "editors/shapes/ShapePreviewImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "editors/shapes/ShapeFrames.h"
#include "model/drawing/Texture.h"

namespace
{
constexpr int kBorderGrey = 96;
constexpr int kLightCheck = 230;
constexpr int kDarkCheck = 179;
// The picture keeps 4 pixels of its size free of the frame.
constexpr int kMargin = 4;

// Bit 3 of x xor y picks the cell, giving 8-pixel squares: (8,0) is light, while (0,0) and (8,8)
// are dark.
int CheckerAt(int x, int y)
{
    return ((x ^ y) / 8) % 2 == 1 ? kLightCheck : kDarkCheck;
}

// Reads four bytes as red, green, blue and alpha. With showAlpha, red blends toward 255 and green
// and blue toward the checker, so alpha 0 shows (255, checker, checker) and alpha 255 shows the
// pixel itself.
QRgb ColourPixel(const std::uint8_t* rgba, int checker, bool showAlpha)
{
    const int r = rgba[0];
    const int g = rgba[1];
    const int b = rgba[2];
    const int a = rgba[3];
    if (!showAlpha)
        return qRgb(r * a / 255, g * a / 255, b * a / 255);
    const int under = 255 - a;
    return qRgb((r * a + 255 * under) / 255, (g * a + checker * under) / 255, (b * a + checker * under) / 255);
}

// The byte is both the grey level and its own alpha: 255 gives white, and 0 gives the bare pink
// checker.
QRgb AlphaPixel(int value, int checker, bool showAlpha)
{
    if (!showAlpha)
        return qRgb(value, value, value);
    const int under = 255 - value;
    const int pinkish = (checker * under + value * value) / 255;
    return qRgb((255 * under + value * value) / 255, pinkish, pinkish);
}
} // namespace

QImage RenderShapePreview(const CTexture* frame, QSize size, bool showAlpha)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(kBorderGrey, kBorderGrey, kBorderGrey));
    if (frame == nullptr || !HasDrawablePixels(*frame))
        return image;
    const int longer = std::max(frame->m_width, frame->m_height);
    // Both scales divide by the longer side, so the frame keeps its proportions. Example: a 100 x
    // 100 picture and a 32 x 16 frame give 3, so the frame spans 96 x 48, its last column and row
    // left grey.
    const float scaleX = static_cast<float>(size.width() - kMargin) / static_cast<float>(longer);
    const float scaleY = static_cast<float>(size.height() - kMargin) / static_cast<float>(longer);
    // A picture no larger than the margin keeps only the grey fill.
    if (scaleX <= 0.0f || scaleY <= 0.0f)
        return image;
    // The last row and column show grey, except in a frame one pixel across, where nothing
    // else would show.
    const int greyColumn = frame->m_width > 1 ? frame->m_width - 1 : frame->m_width;
    const int greyRow = frame->m_height > 1 ? frame->m_height - 1 : frame->m_height;
    const int bytesPerPixel = frame->BytesPerPixel();
    for (int y = 0; y < size.height(); ++y)
    {
        // Rows at or past greyRow keep the grey fill; in a frame one pixel high, greyRow is 1, so
        // row 0 is still drawn.
        const int row = std::min(static_cast<int>(static_cast<float>(y) / scaleY), greyRow);
        if (row == greyRow)
            continue;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* rowBytes = frame->m_pixels.data() + static_cast<std::size_t>(row) * frame->m_bytesPerLine;
        for (int x = 0; x < size.width(); ++x)
        {
            const int column = std::min(static_cast<int>(static_cast<float>(x) / scaleX), greyColumn);
            if (column == greyColumn)
                continue;
            const std::uint8_t* pixel = rowBytes + static_cast<std::size_t>(column) * bytesPerPixel;
            const int checker = CheckerAt(x, y);
            line[x] = frame->m_hasColor ? ColourPixel(pixel, checker, showAlpha) : AlphaPixel(*pixel, checker, showAlpha);
        }
    }
    return image;
}
