#include "platform/imaging/PngWriter.h"

#include "platform/imaging/ImageError.h"

#include <png.h>

#include <cstddef>
#include <cstring>
#include <string>

std::vector<std::uint8_t> EncodePng(const CImage& image, bool withAlpha)
{
    const std::size_t width = static_cast<std::size_t>(image.Width());
    const std::size_t height = static_cast<std::size_t>(image.Height());
    const std::size_t channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> pixels(width * height * channels);
    if (withAlpha)
        std::memcpy(pixels.data(), image.Data(), pixels.size());
    else
    {
        const std::uint8_t* from = image.Data();
        for (std::uint8_t* to = pixels.data(); to != pixels.data() + pixels.size(); to += 3, from += 4)
            std::memcpy(to, from, 3);
    }

    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(width);
    description.height = static_cast<png_uint_32>(height);
    description.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Quick compression: a 720p frame of output is compressed in a sixth of the time for files
    // about half as large again.
    description.flags = PNG_IMAGE_FLAG_FAST;
    // Room for the largest file the pixels can give, so they are compressed once.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(description));
    png_alloc_size_t size = bytes.size();
    if (png_image_write_to_memory(&description, bytes.data(), &size, 0, pixels.data(), 0, nullptr))
    {
        bytes.resize(size);
        return bytes;
    }
    const std::string reason = description.message;
    png_image_free(&description);
    throw CImageError(CImageError::Kind::WriteFailed, "Cannot encode the PNG file: " + reason);
}
