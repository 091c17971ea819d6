#pragma once

// Windows bitmap files written by us: a 14-byte file header, the 40-byte BITMAPINFOHEADER,
// no compression (BI_RGB), rows bottom-up. 24 bits: blue, green, red with rows padded to four
// bytes; 32 bits: blue, green, red, alpha. Other writers put v4/v5 headers on 32-bit files,
// which older readers take differently, so we keep to the plain header.

#include "platform/imaging/Image.h"

#include <cstdint>
#include <vector>

// bitsPerPixel is 24 or 32; anything else throws CImageError(BadArgument).
std::vector<std::uint8_t> EncodeBmp(const CImage& image, int bitsPerPixel);
