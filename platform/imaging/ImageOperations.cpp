/*
 * Operations on pictures in memory: resizing, cropping, finding opaque bounds, pasting, flipping,
 * channel changes, and conversion to and from bottom-up row order. Most of them work on the RGBA
 * bytes directly. Smooth resizing instead goes through Magick images, resampling colour and alpha
 * as two separate pictures, and any Magick exception becomes a CImageError. Functions with a const
 * source return a new CImage, while those taking a non-const picture change it in place.
 */
#include "platform/imaging/ImageOperations.h"

#include "platform/imaging/ImageError.h"
#include "platform/imaging/MagickBridge.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Kind = CImageError::Kind;

CImage ResizedNearest(const CImage& image, int width, int height)
{
    CImage result(width, height);
    for (int y = 0; y < height; ++y)
    {
        // This maps the centre of each target pixel, (y + 0.5) × H / h, in integers. Shrinking 4
        // rows to 2 reads rows 1 and 3; enlarging 2 rows to 4 reads rows 0, 0, 1, 1. The result is
        // always below H, and 64 bits keep the product from overflowing.
        const int sourceY = static_cast<int>((2LL * y + 1) * image.Height() / (2LL * height));
        for (int x = 0; x < width; ++x)
        {
            const int sourceX = static_cast<int>((2LL * x + 1) * image.Width() / (2LL * width));
            std::memcpy(result.PixelAt(x, y), image.PixelAt(sourceX, sourceY), CImage::kBytesPerPixel);
        }
    }
    return result;
}

void ResampleSmoothly(Magick::Image& picture, int width, int height)
{
    Magick::Geometry size(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    // Setting aspect makes Magick take the exact size given instead of keeping the picture's
    // proportions.
    size.aspect(true);
    picture.filterType(MagickCore::TriangleFilter);
    picture.resize(size);
}

CImage ResizedSmooth(const CImage& image, int width, int height)
{
    try
    {
        // The alpha this pass leaves in `result` is replaced below by the separately resampled
        // alpha.
        Magick::Image colour = ToMagickImage(image, false);
        ResampleSmoothly(colour, width, height);
        CImage result = FromMagickImage(colour);

        // The alpha bytes are gathered into a one-byte-per-pixel grey buffer so they can be
        // resampled as a picture of their own.
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height()));
        for (std::size_t i = 0; i < alpha.size(); ++i)
            alpha[i] = image.Data()[i * CImage::kBytesPerPixel + 3];
        Magick::Image alphaPicture = GreyToMagickImage(image.Width(), image.Height(), alpha);
        ResampleSmoothly(alphaPicture, width, height);
        const std::vector<std::uint8_t> resizedAlpha = GreyFromMagickImage(alphaPicture);
        // This depends on both resamples giving width × height pixels, so that the grey bytes line
        // up with the result's pixels.
        for (std::size_t i = 0; i < resizedAlpha.size(); ++i)
            result.Data()[i * CImage::kBytesPerPixel + 3] = resizedAlpha[i];
        return result;
    }
    catch (const Magick::Exception& error)
    {
        throw CImageError(Kind::BadArgument, std::string("The image could not be resized: ") + error.what());
    }
}
}

CImage ResizedImage(const CImage& image, int width, int height, EResampling resampling)
{
    // An empty source has no pixel to sample, and a target side below 1 could not be checked or
    // built.
    if (width < 1 || height < 1 || image.IsEmpty())
        throw CImageError(Kind::BadArgument, "Cannot resize to or from an empty image");
    CheckImageSize(width, height);
    // A same-size request returns a copy without resampling, so even Smooth keeps the pixels
    // exact.
    if (width == image.Width() && height == image.Height())
        return image;
    return resampling == EResampling::Nearest ? ResizedNearest(image, width, height) : ResizedSmooth(image, width, height);
}

CImage CroppedImage(const CImage& image, const CImageRect& rect)
{
    const std::int64_t left = std::clamp<std::int64_t>(rect.left, 0, image.Width());
    const std::int64_t top = std::clamp<std::int64_t>(rect.top, 0, image.Height());
    // The sum is taken in 64 bits so that left + width cannot overflow. In a 10 × 10 picture, left
    // −3 with width 5 gives columns 0 to 2, and a negative width clamps to an empty result.
    const std::int64_t right = std::clamp<std::int64_t>(std::int64_t{rect.left} + rect.width, left, image.Width());
    const std::int64_t bottom = std::clamp<std::int64_t>(std::int64_t{rect.top} + rect.height, top, image.Height());
    if (right == left || bottom == top)
        return CImage();
    CImage result(static_cast<int>(right - left), static_cast<int>(bottom - top));
    for (int y = 0; y < result.Height(); ++y)
        std::memcpy(result.PixelAt(0, y), image.PixelAt(static_cast<int>(left), static_cast<int>(top) + y), result.RowBytes());
    return result;
}

std::optional<CImageRect> OpaqueBounds(const CImage& image)
{
    // The bounds start inverted; right stays −1 when no pixel has alpha, which includes an empty
    // picture.
    int left = image.Width(), top = image.Height(), right = -1, bottom = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.PixelAt(x, y)[3] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return std::nullopt;
    // The maxima are inclusive, so opaque pixels in columns 2 to 5 give a width of 4.
    return CImageRect{left, top, right - left + 1, bottom - top + 1};
}

void PasteImage(CImage& target, const CImage& source, int left, int top)
{
    // The source range is clipped on both sides. A left of −2 skips the first two source columns,
    // and lastX stops at the target's right edge. The arithmetic is in 64 bits.
    const std::int64_t firstX = std::max<std::int64_t>(0, -std::int64_t{left});
    const std::int64_t firstY = std::max<std::int64_t>(0, -std::int64_t{top});
    const std::int64_t lastX = std::min<std::int64_t>(source.Width(), std::int64_t{target.Width()} - left);
    const std::int64_t lastY = std::min<std::int64_t>(source.Height(), std::int64_t{target.Height()} - top);
    // A source lying wholly outside the target changes nothing.
    if (firstX >= lastX || firstY >= lastY)
        return;
    for (std::int64_t y = firstY; y < lastY; ++y)
        std::memcpy(target.PixelAt(static_cast<int>(left + firstX), static_cast<int>(top + y)),
                    source.PixelAt(static_cast<int>(firstX), static_cast<int>(y)),
                    static_cast<std::size_t>(lastX - firstX) * CImage::kBytesPerPixel);
}

void FlipVertically(CImage& image)
{
    if (image.IsEmpty())
        return;
    // Rows are swapped from the outside in; the middle row of an odd height stays where it is.
    for (int top = 0, bottom = image.Height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.PixelAt(0, top), image.PixelAt(0, top) + image.RowBytes(), image.PixelAt(0, bottom));
}

void SwapRedBlue(CImage& image)
{
    std::uint8_t* end = image.Data() + image.Bytes().size();
    for (std::uint8_t* pixel = image.Data(); pixel != end; pixel += CImage::kBytesPerPixel)
        std::swap(pixel[0], pixel[2]);
}

std::uint8_t Luminance(const std::uint8_t* rgba)
{
    // Adding 0.5 before truncating rounds to the nearest value. Pure red 255 gives 76.5 + 0.5,
    // which is 77.
    return static_cast<std::uint8_t>(static_cast<int>(0.3 * rgba[0] + 0.59 * rgba[1] + 0.11 * rgba[2] + 0.5));
}

CImage GreyImage(const CImage& image)
{
    CImage result = image;
    std::uint8_t* end = result.Data() + result.Bytes().size();
    for (std::uint8_t* pixel = result.Data(); pixel != end; pixel += CImage::kBytesPerPixel)
        pixel[0] = pixel[1] = pixel[2] = Luminance(pixel);
    return result;
}

CImage AlphaAsGrey(const CImage& image)
{
    CImage result = image;
    std::uint8_t* end = result.Data() + result.Bytes().size();
    for (std::uint8_t* pixel = result.Data(); pixel != end; pixel += CImage::kBytesPerPixel)
    {
        // Alpha is copied into red, green and blue first, then set opaque; in the other order the
        // colour would always become 255.
        pixel[0] = pixel[1] = pixel[2] = pixel[3];
        pixel[3] = 255;
    }
    return result;
}

void SetAlphaFromGrey(CImage& image, const CImage& grey)
{
    if (image.Width() != grey.Width() || image.Height() != grey.Height())
        throw CImageError(Kind::BadArgument, "The alpha picture differs in size from the image");
    // The grey picture's byte at the same offset is its red byte. The size check above makes the
    // offsets match.
    for (std::size_t i = 0; i < image.Bytes().size(); i += CImage::kBytesPerPixel)
        image.Data()[i + 3] = grey.Data()[i];
}

std::vector<std::uint8_t> BottomUpRows(const CImage& image)
{
    CImage flipped = image;
    FlipVertically(flipped);
    return flipped.Bytes();
}

CImage ImageFromBottomUpRows(int width, int height, const std::uint8_t* rgba)
{
    // The size is checked before any bytes are read. `rgba` must hold width × height × 4 bytes,
    // which is the count taken.
    CheckImageSize(width, height);
    const std::size_t byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * CImage::kBytesPerPixel;
    // The vector is built with exactly the expected count, so the constructor's byte-count check
    // passes.
    CImage image(width, height, std::vector<std::uint8_t>(rgba, rgba + byteCount));
    FlipVertically(image);
    return image;
}
