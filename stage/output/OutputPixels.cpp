/*
 * Byte-level helpers for output frames: they swap red and blue in place, undo the black-background
 * premultiplication while joining colour and alpha, and turn a bottom-up, padded read-back block
 * into a top-down RGBA picture.
 */
#include "stage/output/OutputPixels.h"

#include <algorithm>
#include <utility>

void SwapRedAndBlue(std::uint8_t* pixels, std::size_t pixelCount, int bytesPerPixel)
{
    // Only bytes 0 and 2 of each pixel move; the pointer steps by bytesPerPixel, so a fourth byte
    // is left alone.
    for (std::size_t i = 0; i < pixelCount; ++i, pixels += bytesPerPixel)
        std::swap(pixels[0], pixels[2]);
}

std::uint8_t Unpremultiply(std::uint8_t byte, std::uint8_t alpha)
{
    if (alpha == 0)
        return byte;
    // The product is taken in int, e.g. byte 64 with alpha 128 gives 127; a byte above its alpha
    // is capped, e.g. 200 with alpha 100 gives 510, capped to 255.
    return static_cast<std::uint8_t>(std::min(255, byte * 255 / alpha));
}

void CombineColourAndAlpha(std::uint8_t* rgbx, const std::uint8_t* alpha, std::size_t pixelCount,
                           bool keepBlackBackground)
{
    for (std::size_t i = 0; i < pixelCount; ++i, rgbx += 4)
    {
        const std::uint8_t a = alpha[i];
        if (!keepBlackBackground)
        {
            for (int channel = 0; channel < 3; ++channel)
                rgbx[channel] = Unpremultiply(rgbx[channel], a);
        }
        // Alpha is stored whether or not the colours were un-premultiplied.
        rgbx[3] = a;
    }
}

CImage PictureFromReadBack(const std::vector<std::uint8_t>& block, int paddedWidth, int width, int height,
                           int bytesPerPixel)
{
    // The picture starts opaque black, so with 3-byte pixels only red, green and blue are copied
    // and alpha stays 255.
    CImage picture(width, height, CRgba{0, 0, 0, 255});
    const std::size_t rowBytes = static_cast<std::size_t>(paddedWidth) * bytesPerPixel;
    for (int y = 0; y < height; ++y)
    {
        // Picture row y comes from block row height-1-y, which flips the image; rows step by the
        // padded width, and only the first width pixels are copied.
        const std::uint8_t* source = block.data() + rowBytes * static_cast<std::size_t>(height - 1 - y);
        std::uint8_t* target = picture.PixelAt(0, y);
        for (int x = 0; x < width; ++x, source += bytesPerPixel, target += 4)
            std::copy(source, source + bytesPerPixel, target);
    }
    return picture;
}
