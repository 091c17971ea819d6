/*
 * From the 18-byte header alone, works out the fewest bytes the pixel data can take, and refuses a
 * file shorter than that. Before that, the header's width and height are checked against the image
 * limits.
 */
#include "platform/imaging/TgaLayout.h"

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageError.h"

#include <cstddef>
#include <string>

namespace
{
constexpr std::size_t kHeaderBytes = 18;
// Each run length packet covers at most this many pixels and holds a count byte and at least one
// pixel.
constexpr std::uint64_t kPixelsPerPacket = 128;

std::uint64_t LittleEndian16(const std::uint8_t* bytes)
{
    return std::uint64_t(bytes[0]) | std::uint64_t(bytes[1]) << 8;
}
}

void CheckTgaLayout(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kHeaderBytes)
        return;
    const std::uint8_t imageType = bytes[2];
    const bool uncompressed = imageType >= 1 && imageType <= 3;
    const bool runLengthEncoded = imageType >= 9 && imageType <= 11;
    // Byte 16's bit depth, rounded up to whole bytes: 15 bits give 2, 24 give 3.
    const std::uint64_t bytesPerPixel = (std::uint64_t(bytes[16]) + 7) / 8;
    if ((!uncompressed && !runLengthEncoded) || bytesPerPixel == 0)
        return;
    // A colour map, present when byte 1 is 1, takes its entry count times the entry size rounded
    // up to bytes.
    const std::uint64_t colourMapBytes = bytes[1] == 1 ? LittleEndian16(&bytes[5]) * ((std::uint64_t(bytes[7]) + 7) / 8) : 0;
    // The ID field, whose length is byte 0, and the colour map lie between the header and the
    // pixels.
    const std::uint64_t before = kHeaderBytes + bytes[0] + colourMapBytes;
    const std::uint64_t width = LittleEndian16(&bytes[12]);
    const std::uint64_t height = LittleEndian16(&bytes[14]);
    CheckImageSize(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height));
    const std::uint64_t pixels = width * height;
    // Each side is at most 65535, so these products fit easily. For example, 300 pixels at 3 bytes
    // need 900 bytes uncompressed, or 3 packets of 4 bytes, 12 in all, run-length encoded.
    const std::uint64_t needed = uncompressed ? pixels * bytesPerPixel
                                              : (pixels + kPixelsPerPacket - 1) / kPixelsPerPacket * (1 + bytesPerPixel);
    // The size is compared with before first, so the subtraction cannot wrap.
    if (bytes.size() < before || bytes.size() - before < needed)
        throw CImageError(CImageError::Kind::BadData, "Damaged TGA file: it ends before the pixels of its " +
                                                          std::to_string(width) + " x " + std::to_string(height) +
                                                          " picture");
}
