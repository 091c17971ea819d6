/*
 * Encodes a CImage as an uncompressed BMP held in memory. The whole file is sized and zero-filled
 * first, the header fields are written at their fixed byte offsets, and then the pixel rows are
 * copied bottom row first, turning RGBA into BGR or BGRA. Header fields that are never written
 * stay zero, and zero is also the BI_RGB compression value.
 */
#include "platform/imaging/BmpWriter.h"

#include "platform/imaging/ImageError.h"

#include <cstddef>

namespace
{
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int byteCount)
{
    // Low byte first. Only counts of 2 and 4 are passed, matching the header's 16-bit and 32-bit
    // fields.
    for (int i = 0; i < byteCount; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
}

std::vector<std::uint8_t> EncodeBmp(const CImage& image, int bitsPerPixel)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32)
        throw CImageError(CImageError::Kind::BadArgument, "BMP files are written with 24 or 32 bits per pixel");
    const std::size_t bytesPerPixel = static_cast<std::size_t>(bitsPerPixel) / 8;
    const std::size_t width = static_cast<std::size_t>(image.Width());
    const std::size_t height = static_cast<std::size_t>(image.Height());
    // Each row is rounded up to a multiple of four bytes: 5 pixels at 24 bits is 15 bytes, which
    // pads to 16. Rows of 32-bit pixels are always aligned already.
    const std::size_t rowBytes = (width * bytesPerPixel + 3) & ~std::size_t{3};
    const std::size_t pixelBytes = rowBytes * height;
    const std::size_t pixelOffset = kFileHeaderBytes + kInfoHeaderBytes;

    // The zero fill provides the row padding as well as the reserved, compression, resolution and
    // palette fields.
    std::vector<std::uint8_t> bytes(pixelOffset + pixelBytes, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittleEndian(bytes, 10, static_cast<std::uint32_t>(pixelOffset), 4);
    PutLittleEndian(bytes, 14, static_cast<std::uint32_t>(kInfoHeaderBytes), 4);
    PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(width), 4);
    // A positive height means bottom-up rows, which is why the copy below starts from the
    // picture's last row.
    PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(height), 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, static_cast<std::uint32_t>(bitsPerPixel), 2);
    PutLittleEndian(bytes, 34, static_cast<std::uint32_t>(pixelBytes), 4);

    for (std::size_t row = 0; row < height; ++row)
    {
        // File row 0 takes the picture's bottom row: for a height of 3, file rows 0, 1, 2 read
        // picture rows 2, 1, 0.
        const int sourceY = image.Height() - 1 - static_cast<int>(row);
        std::uint8_t* out = bytes.data() + pixelOffset + row * rowBytes;
        for (int x = 0; x < image.Width(); ++x, out += bytesPerPixel)
        {
            const std::uint8_t* in = image.PixelAt(x, sourceY);
            // Red and blue trade places, because BMP stores blue first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (bytesPerPixel == 4)
                out[3] = in[3];
        }
    }
    return bytes;
}
