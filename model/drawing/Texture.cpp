/*
 * Archives a shape frame: six header fields, then a pixel block of exactly m_height *
 * m_bytesPerLine bytes, since the record carries no length of its own. Loading checks the header
 * against the limits and against the bytes left before any memory is taken for pixels. Storing
 * refuses a frame whose block size disagrees with its header or whose size exceeds the limits.
 */
#include "model/drawing/Texture.h"

#include <string>

IMPLEMENT_ARCHIVED_CLASS(CTexture, 2, 2);

namespace {

bool IsLargerThanAFileHolds(const CTexture& frame)
{
    return frame.m_width > CTexture::kMaxSide || frame.m_height > CTexture::kMaxSide ||
           frame.m_bytesPerLine > CTexture::kMaxBytesPerLine;
}

std::string SizeText(const CTexture& frame)
{
    return std::to_string(frame.m_width) + " x " + std::to_string(frame.m_height) + " pixels and " +
           std::to_string(frame.m_bytesPerLine) + " bytes per line";
}

std::string LimitText()
{
    return " is larger than " + std::to_string(CTexture::kMaxSide) + " x " + std::to_string(CTexture::kMaxSide) +
           " pixels of 4 bytes";
}

// Refuses frame sizes that the pixel block could not have, before anything is allocated.
void CheckFrameSize(const CArchive& ar, const CTexture& frame)
{
    using Kind = CArchiveError::Kind;
    // Every later size computation assumes non-negative fields, so negative ones are refused
    // first.
    if (frame.m_width < 0 || frame.m_height < 0 || frame.m_bytesPerLine < 0)
    {
        ar.Fail(Kind::BadValue, "a shape frame of " + SizeText(frame));
    }
    if (IsLargerThanAFileHolds(frame))
        ar.Fail(Kind::TooLong, "a shape frame of " + SizeText(frame) + LimitText());
    const std::int64_t minBytesPerLine = std::int64_t{frame.m_width} * frame.BytesPerPixel();
    // A frame of height 0 holds no rows, so any bytes-per-line value within the limit passes.
    // Otherwise each line needs width * bytes per pixel; for example, a colour frame 10 pixels
    // wide needs at least 40.
    if (frame.m_height > 0 && frame.m_bytesPerLine < minBytesPerLine)
    {
        ar.Fail(Kind::BadValue, "a shape frame " + std::to_string(frame.m_width) + " pixels wide has only " +
                                    std::to_string(frame.m_bytesPerLine) + " bytes per line");
    }
    // This is done in 64 bits: at the limits, 8192 rows of 32768 bytes still fit. Comparing with
    // the bytes left stops a damaged size from asking for more than the file holds.
    const std::uint64_t pixelBytes = std::uint64_t(frame.m_height) * std::uint64_t(frame.m_bytesPerLine);
    if (pixelBytes > ar.BytesLeft())
    {
        ar.Fail(Kind::BadCount, "a shape frame of " + std::to_string(pixelBytes) + " pixel bytes is more than the " +
                                    std::to_string(ar.BytesLeft()) + " bytes left");
    }
}

} // namespace

void CTexture::Serialize(CArchive& ar)
{
    ar.Exchange(m_name);
    ar.Exchange(m_hasColor);
    ar.Exchange(m_width);
    ar.Exchange(m_height);
    ar.Exchange(m_bitsPerPixel);
    ar.Exchange(m_bytesPerLine);
    if (ar.IsStoring())
    {
        // The record has no length of its own: a block of another size would misalign the file.
        if (m_pixels.size() != std::uint64_t(m_height) * std::uint64_t(m_bytesPerLine))
            ar.Fail(CArchiveError::Kind::WriteFailed, "shape frame \"" + m_name + "\" has a pixel block of another size");
        if (IsLargerThanAFileHolds(*this))
            ar.Fail(CArchiveError::Kind::WriteFailed, "shape frame \"" + m_name + "\" of " + SizeText(*this) + LimitText());
        ar.WriteBytes(m_pixels.data(), m_pixels.size());
        return;
    }
    CheckFrameSize(ar, *this);
    m_pixels = ar.ReadBytes(std::uint64_t(m_height) * std::uint64_t(m_bytesPerLine));
}
