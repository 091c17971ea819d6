#pragma once

// The frames the movie writer takes and the movie reader gives: device-independent bitmaps of
// 24 or 32 bits per pixel in blue, green, red (, alpha) byte order, rows padded to a multiple of
// 4 bytes, bottom row first; a negative height means top row first.

#include <cstdlib>

struct CAviFrameFormat
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    // Bytes of one frame's pixels.
    int imageSize = 0;

    int RowBytes() const { return (width * ((bitsPerPixel + 7) / 8) + 3) & ~3; }
    int ComputedImageSize() const { return RowBytes() * std::abs(height); }
    bool IsTopDown() const { return height < 0; }
};
