#pragma once

// An 8-bit RGBA picture in memory: four bytes per pixel in the order red, green, blue, alpha,
// rows stored top row first with no padding. OpenGL pixel blocks are the same bytes with the
// bottom row first (see BottomUpRows in ImageOperations.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using CRgba = std::array<std::uint8_t, 4>;

// Limits on every picture and movie frame we allocate or decode: a file claiming more is
// refused, not allocated. The pixel count is that of the largest stage, 8192 x 8192 (256 MB of
// RGBA).
inline constexpr int kMaxImageSide = 32768;
inline constexpr std::int64_t kMaxImagePixels = 8192LL * 8192;

class CImage
{
public:
    static constexpr int kBytesPerPixel = 4;

    CImage() = default;
    // Every pixel set to `fill`. Throws CImageError for negative or too large sizes.
    CImage(int width, int height, CRgba fill = {0, 0, 0, 0});
    // Takes top-down RGBA rows; throws CImageError when the byte count does not match.
    CImage(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(m_width) * kBytesPerPixel; }

    // The four bytes of pixel (x, y), y counted from the top.
    std::uint8_t* PixelAt(int x, int y) { return m_rgba.data() + Offset(x, y); }
    const std::uint8_t* PixelAt(int x, int y) const { return m_rgba.data() + Offset(x, y); }
    CRgba Pixel(int x, int y) const;

    std::uint8_t* Data() { return m_rgba.data(); }
    const std::uint8_t* Data() const { return m_rgba.data(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_rgba; }

    bool operator==(const CImage&) const = default;

private:
    std::size_t Offset(int x, int y) const { return static_cast<std::size_t>(y) * RowBytes() + static_cast<std::size_t>(x) * kBytesPerPixel; }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_rgba;
};

// Whether width x height (both at least 0) lies within the limits above.
bool ImageSizeFits(std::int64_t width, std::int64_t height);
// Throws CImageError (TooLarge or BadArgument) unless width x height is a picture we accept.
void CheckImageSize(std::int64_t width, std::int64_t height);

struct CImageRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const CImageRect&) const = default;
};
