#pragma once

// Operations on pictures in memory. None of them changes its source unless it says so.

#include "platform/imaging/Image.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class EResampling
{
    Nearest,  // each target pixel copies the source pixel under its centre
    Smooth,   // a triangle (bilinear) filter, widened when shrinking so every source pixel counts
};

// The picture at width x height (both at least 1). Colour and alpha are resampled each on its
// own, so a transparent pixel's colour still counts toward its neighbours.
CImage ResizedImage(const CImage& image, int width, int height, EResampling resampling);

// The part of the picture inside `rect`, cut to the picture's bounds (possibly empty).
CImage CroppedImage(const CImage& image, const CImageRect& rect);

// The smallest rectangle holding every pixel with alpha above 0; none for a fully transparent
// or empty picture.
std::optional<CImageRect> OpaqueBounds(const CImage& image);

// Copies `source` into `target` with its top-left corner at (left, top); parts outside
// `target` are left out. No blending: the source's four bytes replace the target's.
void PasteImage(CImage& target, const CImage& source, int left, int top);

void FlipVertically(CImage& image);
void SwapRedBlue(CImage& image);

// The luminance trunc(0.3 R + 0.59 G + 0.11 B + 0.5) of a pixel.
std::uint8_t Luminance(const std::uint8_t* rgba);

// Every pixel's red, green and blue set to its luminance; alpha kept.
CImage GreyImage(const CImage& image);

// The alpha channel as an opaque grey picture.
CImage AlphaAsGrey(const CImage& image);

// Sets the alpha of every pixel of `image` from the red byte of the same pixel of `grey`.
// Throws CImageError(BadArgument) when the sizes differ.
void SetAlphaFromGrey(CImage& image, const CImage& grey);

// The picture's rows bottom row first, as OpenGL takes and gives pixel blocks, and back.
std::vector<std::uint8_t> BottomUpRows(const CImage& image);
CImage ImageFromBottomUpRows(int width, int height, const std::uint8_t* rgba);
