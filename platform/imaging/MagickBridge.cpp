#include "platform/imaging/MagickBridge.h"

#include <cstdlib>
#include <mutex>

namespace
{
// ImageMagick's readers size some buffers from what a file's header claims before they find how
// little data follows, and ask for them in one block. Every block goes through these two.
void* AcquireBoundedBlock(std::size_t size)
{
    return size > kMaxMagickMemoryRequest ? nullptr : std::malloc(size);
}

// On failure ImageMagick frees the old block itself, as it does when realloc fails.
void* ResizeBoundedBlock(void* block, std::size_t size)
{
    return size > kMaxMagickMemoryRequest ? nullptr : std::realloc(block, size);
}

// ImageMagick keeps a pixel as 16-bit red, green, blue and opacity plus a 16-bit index. Its pixel
// cache may hold one picture of the largest size we accept, in memory or, where the system's
// policy allows less memory, on disk; larger pictures are refused before their pixels are
// allocated. A system policy with lower limits keeps them.
void LimitMagickResources()
{
    using namespace MagickCore;
    constexpr auto kCacheBytes = MagickSizeType(kMaxImagePixels) * (sizeof(PixelPacket) + sizeof(IndexPacket));
    SetMagickResourceLimit(WidthResource, kMaxImageSide);
    SetMagickResourceLimit(HeightResource, kMaxImageSide);
    SetMagickResourceLimit(AreaResource, kMaxImagePixels);
    SetMagickResourceLimit(MemoryResource, kCacheBytes);
    SetMagickResourceLimit(MapResource, kCacheBytes);
    SetMagickResourceLimit(DiskResource, kCacheBytes);
}
}

void EnsureMagickReady()
{
    static std::once_flag once;
    std::call_once(once, [] {
        MagickCore::SetMagickMemoryMethods(AcquireBoundedBlock, ResizeBoundedBlock, std::free);
        Magick::InitializeMagick(nullptr);
        LimitMagickResources();
    });
}

Magick::Image ToMagickImage(const CImage& image, bool withAlpha)
{
    EnsureMagickReady();
    const auto width = static_cast<std::size_t>(image.Width());
    const auto height = static_cast<std::size_t>(image.Height());
    // Made from the pixels in one step, a picture for which the pixel cache has no room ends the
    // process inside ImageMagick; made blank first, it is refused with an exception.
    Magick::Image result(Magick::Geometry(width, height), Magick::Color("black"));
    result.image()->matte = MagickCore::MagickTrue;
    if (MagickCore::ImportImagePixels(result.image(), 0, 0, width, height, "RGBA", MagickCore::CharPixel,
                                      image.Data()) == MagickCore::MagickFalse)
        result.throwImageException();
    result.matte(withAlpha);
    result.depth(8);
    return result;
}

CImage FromMagickImage(Magick::Image& image)
{
    switch (image.colorSpace())
    {
    case MagickCore::sRGBColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::TransparentColorspace:
        break;
    default:
        image.colorSpace(MagickCore::sRGBColorspace);
        break;
    }
    image.depth(8);
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    CheckImageSize(width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * CImage::kBytesPerPixel);
    image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, rgba.data());
    if (!image.matte())
        for (std::size_t i = 3; i < rgba.size(); i += CImage::kBytesPerPixel)
            rgba[i] = 255;
    return CImage(width, height, std::move(rgba));
}

Magick::Image GreyToMagickImage(int width, int height, const std::vector<std::uint8_t>& grey)
{
    EnsureMagickReady();
    Magick::Image result(static_cast<std::size_t>(width), static_cast<std::size_t>(height), "I", Magick::CharPixel,
                         grey.data());
    result.depth(8);
    return result;
}

std::vector<std::uint8_t> GreyFromMagickImage(Magick::Image& image)
{
    image.depth(8);
    std::vector<std::uint8_t> grey(image.columns() * image.rows());
    image.write(0, 0, image.columns(), image.rows(), "R", Magick::CharPixel, grey.data());
    return grey;
}
