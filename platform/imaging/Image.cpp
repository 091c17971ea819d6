/*
 * Size checks and constructors for CImage. Each constructor that takes a size calls CheckImageSize
 * before storing anything, so a constructed picture never has negative or over-limit sides. Its
 * byte buffer always holds width × height × 4 bytes.
 */
#include "platform/imaging/Image.h"

#include "platform/imaging/ImageError.h"

#include <algorithm>
#include <string>
#include <utility>

bool ImageSizeFits(std::int64_t width, std::int64_t height)
{
    // The product is taken in 64 bits, so even two sides of 32768 (2^30 pixels) multiply without
    // overflow.
    return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

void CheckImageSize(std::int64_t width, std::int64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 0 || height < 0)
        throw CImageError(CImageError::Kind::BadArgument, "Negative image size " + size);
    if (!ImageSizeFits(width, height))
        throw CImageError(CImageError::Kind::TooLarge, "The picture is too large: " + size + " pixels, where at most " +
                                                           std::to_string(kMaxImageSide) + " a side and " +
                                                           std::to_string(kMaxImagePixels) + " in all are accepted");
}

CImage::CImage(int width, int height, CRgba fill)
{
    // The size is checked before the resize, so an oversized request throws instead of allocating.
    CheckImageSize(width, height);
    m_width = width;
    m_height = height;
    m_rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel);
    // The four fill bytes are copied into every pixel in turn.
    for (std::size_t i = 0; i < m_rgba.size(); i += kBytesPerPixel)
        std::copy(fill.begin(), fill.end(), m_rgba.begin() + static_cast<std::ptrdiff_t>(i));
}

CImage::CImage(int width, int height, std::vector<std::uint8_t> rgba)
{
    CheckImageSize(width, height);
    // The byte count must be exact: a 2 × 3 picture needs 24 bytes, and 23 or 25 are refused.
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel)
        throw CImageError(CImageError::Kind::BadArgument, "Pixel data does not match the image size");
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
}

CRgba CImage::Pixel(int x, int y) const
{
    // PixelAt does no bounds check, so x and y must lie inside the picture.
    const std::uint8_t* p = PixelAt(x, y);
    return {p[0], p[1], p[2], p[3]};
}
