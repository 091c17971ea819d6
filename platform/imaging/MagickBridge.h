#pragma once

// Passage between our pictures and ImageMagick's. Only the imaging code includes this.

#include "platform/imaging/Image.h"

#include <Magick++.h>

#include <cstdint>
#include <vector>

// Initialises ImageMagick once per process and limits its resources to the pictures we accept
// (Image.h); safe to call from any thread. Every use of ImageMagick comes after it.
void EnsureMagickReady();

// A Magick picture of the RGBA pixels; with withAlpha false the alpha bytes are ignored.
Magick::Image ToMagickImage(const CImage& image, bool withAlpha);

// The picture as 8-bit sRGB RGBA; alpha is 255 everywhere when it has no alpha channel.
CImage FromMagickImage(Magick::Image& image);

// A grey Magick picture of one byte per pixel, and the bytes back from one.
Magick::Image GreyToMagickImage(int width, int height, const std::vector<std::uint8_t>& grey);
std::vector<std::uint8_t> GreyFromMagickImage(Magick::Image& image);
