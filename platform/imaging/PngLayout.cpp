/*
 * Walks the PNG chunks that follow the signature, each a length, a type, its data and a CRC. Each
 * claimed length is checked against the bytes left, and the IHDR width and height against the
 * image limits, until IEND or until too few bytes remain for a chunk header.
 */
#include "platform/imaging/PngLayout.h"

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageError.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Length and type before a chunk's data, its CRC after it.
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr std::size_t kChunkCrcBytes = 4;

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

bool IsType(const std::uint8_t* chunk, const char* type)
{
    return std::equal(chunk + 4, chunk + 8, type);
}
}

void CheckPngLayout(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
        return;
    std::size_t offset = kSignature.size();
    // Trailing bytes too few for a chunk header end the walk without an error.
    while (bytes.size() - offset >= kChunkHeaderBytes)
    {
        const std::uint8_t* chunk = bytes.data() + offset;
        const std::size_t length = BigEndian32(chunk);
        const std::size_t room = bytes.size() - offset - kChunkHeaderBytes;
        // Both tests subtract from room, so a claimed length near 2^32 cannot overflow a sum. For
        // example, room 20 and length 17 leave 3 bytes, too few for the CRC.
        if (length > room || room - length < kChunkCrcBytes)
            throw CImageError(CImageError::Kind::BadData, "Damaged PNG file: a chunk claims more bytes than the file holds");
        // The length test keeps both 4-byte fields inside the chunk.
        if (IsType(chunk, "IHDR") && length >= 8)
            CheckImageSize(BigEndian32(chunk + kChunkHeaderBytes), BigEndian32(chunk + kChunkHeaderBytes + 4));
        if (IsType(chunk, "IEND"))
            return;
        offset += kChunkHeaderBytes + length + kChunkCrcBytes;
    }
}
