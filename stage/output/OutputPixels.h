#pragma once

// The pixel work of output frames: read-back blocks (bottom row first, rows of a padded width)
// turned into movie frames and pictures, and the colour image joined with the alpha image.

#include <cstdint>
#include <vector>

#include "platform/imaging/Image.h"

// Swaps the first and third byte of every pixel of `bytesPerPixel` (3 or 4) bytes: red, green,
// blue becomes blue, green, red as movie frames hold them.
void SwapRedAndBlue(std::uint8_t* pixels, std::size_t pixelCount, int bytesPerPixel);

// One colour byte drawn over black with coverage `alpha`, taken back to the colour it was drawn
// with: min(255, byte x 255 / alpha); alpha 0 keeps the byte.
std::uint8_t Unpremultiply(std::uint8_t byte, std::uint8_t alpha);

// Joins red, green, blue, x pixels with one alpha byte each into red, green, blue, alpha. Unless
// the black background is kept, the colours are un-premultiplied by their alpha.
void CombineColourAndAlpha(std::uint8_t* rgbx, const std::uint8_t* alpha, std::size_t pixelCount,
                           bool keepBlackBackground);

// A read-back block (bottom row first, `paddedWidth` pixels of `bytesPerPixel` bytes a row, red
// first) as a top-down RGBA picture of its first `width` columns; 3-byte pixels become opaque.
CImage PictureFromReadBack(const std::vector<std::uint8_t>& block, int paddedWidth, int width, int height,
                           int bytesPerPixel);
