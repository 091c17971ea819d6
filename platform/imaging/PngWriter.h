#pragma once

// PNG files written by us with libpng: 8-bit RGB (24 bits) or RGBA (32 bits), quickly
// compressed.
// ImageMagick's PNG writer lets only one thread of a process write at a time; this one keeps no
// shared state, so output pictures can be encoded on several threads at once.

#include "platform/imaging/Image.h"

#include <cstdint>
#include <vector>

// Throws CImageError (WriteFailed) when libpng refuses.
std::vector<std::uint8_t> EncodePng(const CImage& image, bool withAlpha);
