#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"

// One frame of a shape: a block of pixels, either 32-bit red, green, blue, alpha or one alpha
// byte per pixel, `m_height` rows of `m_bytesPerLine` bytes.
class CTexture : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CTexture)

public:
    // The largest frame that a file may hold, four times the side of the largest shape that is
    // made (2048 pixels): a larger frame is a damaged size, refused before memory is taken for
    // its pixels, and never written.
    static constexpr int kMaxSide = 8192;
    static constexpr int kMaxBytesPerLine = kMaxSide * 4;

    CTexture() = default;

    void Serialize(CArchive& ar) override;

    // Bytes one pixel takes: 4 with colour, 1 (alpha only) without.
    int BytesPerPixel() const { return m_hasColor ? 4 : 1; }

    std::string m_name = "New Shape";
    int m_hasColor = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_bytesPerLine = 0;
    std::vector<std::uint8_t> m_pixels;
};
