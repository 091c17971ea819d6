#pragma once

// Passage between our pictures and ImageMagick's. Only the imaging code includes this.

#include "platform/imaging/Image.h"

#include <Magick++.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest block of memory ImageMagick is given at once. For the largest pictures we accept
// its readers ask for a few megabytes at a time, except the PICT reader, which takes a whole
// pixmap at once at 4 x (width | 32768) bytes a row: the bound lets it read every PICT picture
// that fits the pixel cache (about 6400 x 6400 pixels) and keeps below a gigabyte what a damaged
// file's claims can take. A stricter "max-memory-request" of the system's ImageMagick policy
// still holds: ImageMagick applies it before it asks us.
inline constexpr std::size_t kMaxMagickMemoryRequest = std::size_t(1000) << 20;

// Initialises ImageMagick once per process, limits its resources to the pictures we accept
// (Image.h) and its single requests for memory to the bound above; safe to call from any
// thread. Every use of ImageMagick comes after it.
void EnsureMagickReady();

// A Magick picture of the RGBA pixels; with withAlpha false the alpha bytes are ignored.
Magick::Image ToMagickImage(const CImage& image, bool withAlpha);

// The picture as 8-bit sRGB RGBA; alpha is 255 everywhere when it has no alpha channel.
CImage FromMagickImage(Magick::Image& image);

// A grey Magick picture of one byte per pixel, and the bytes back from one.
Magick::Image GreyToMagickImage(int width, int height, const std::vector<std::uint8_t>& grey);
std::vector<std::uint8_t> GreyFromMagickImage(Magick::Image& image);
