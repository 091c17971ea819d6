/*
 * Wraps a platform movie reader. Open checks the movie and reads its format, OpenFrameDecoder
 * picks the bitmap layout GetFrame delivers, and GetFrame reads one frame as RGBA into a reused
 * buffer and converts it into FrameBits. Fail records every error, and Close resets the decoder,
 * the buffers and the format, so the reader can be opened again afterwards.
 */
#include "stage/media/AviReader.h"

#include <cstdlib>
#include <new>

#include "stage/media/AviErrors.h"

CAviReader::~CAviReader()
{
    // Passing false closes the underlying movie as well as the buffers.
    Close(false);
}

bool CAviReader::Fail(std::uint32_t code, const std::string& text)
{
    m_lastError = code;
    m_lastErrorText = text;
    return false;
}

bool CAviReader::Open(const std::string& fileName)
{
    m_lastError = 0;
    m_lastErrorText.clear();
    if (m_movie.IsOpen())
        return Fail(AviError::Error, "A movie is open already.");
    if (!m_movie.Open(fileName))
    {
        Fail(AviError::FileOpen, m_movie.LastError());
        // Close leaves the error alone, so the open failure can still be read after the cleanup.
        Close(false);
        return false;
    }
    if (!ReadFormat(1))
    {
        Close(false);
        return false;
    }
    return true;
}

int CAviReader::GetFrameCount() const
{
    return m_movie.FrameCount();
}

double CAviReader::GetFrameRate() const
{
    return m_movie.FrameRate();
}

bool CAviReader::ReadFormat(int frame)
{
    if (!m_movie.IsOpen())
        return Fail(AviError::Error, "No movie is open.");
    // One format holds for the whole of a movie; there is none before its first frame.
    if (frame < 1)
        return Fail(AviError::Error, "The movie has no frame " + std::to_string(frame) + ".");
    m_format.width = m_movie.Width();
    m_format.height = m_movie.Height();
    // The stored depth can differ from the 24 or 32 bits that GetFrame delivers.
    m_format.bitsPerPixel = m_movie.StoredBitsPerPixel();
    m_format.imageSize = m_format.ComputedImageSize();
    return true;
}

bool CAviReader::OpenFrameDecoder(const CAviFrameFormat* wanted)
{
    m_decoderOpen = false;
    m_frameBits.clear();
    if (!m_movie.IsOpen())
        return Fail(AviError::Error, "No movie is open.");
    CAviFrameFormat format;
    format.width = m_movie.Width();
    format.height = m_movie.Height();
    if (wanted != nullptr)
    {
        // Only the depth and the row order may differ from the movie: a 640 x 480 movie accepts
        // 640 x -480 at 32 bits but refuses 320 x 240.
        const bool fits = (wanted->bitsPerPixel == 24 || wanted->bitsPerPixel == 32) &&
                          wanted->width == format.width && std::abs(wanted->height) == format.height;
        if (!fits)
            return Fail(AviError::NoCompressor, "The movie's frames cannot be given in that format.");
        format = *wanted;
    }
    // The size is recomputed from the accepted dimensions, whatever imageSize the caller passed.
    format.imageSize = format.ComputedImageSize();
    m_wanted = format;
    m_decoderOpen = true;
    return true;
}

bool CAviReader::GetFrame(int frame)
{
    if (!m_movie.IsOpen())
        return Fail(AviError::Error, "No movie is open.");
    if (!m_decoderOpen && !OpenFrameDecoder(nullptr))
        return false;
    // Frame numbers are 1-based here and 0-based for the movie reader.
    if (!m_movie.ReadFrame(frame - 1, m_rgba))
        return Fail(AviError::Error, m_movie.LastError());
    try
    {
        ConvertFrame(m_rgba);
    }
    catch (const std::bad_alloc&)
    {
        // FrameBits is left empty rather than holding stale or partial pixels.
        m_frameBits.clear();
        return Fail(AviError::Memory, "Out of memory.");
    }
    return true;
}

// RGBA bottom row first into the wanted bitmap: blue, green, red (, alpha), padded rows.
void CAviReader::ConvertFrame(const std::vector<std::uint8_t>& rgba)
{
    const int width = m_wanted.width;
    const int height = std::abs(m_wanted.height);
    const int bytesPerPixel = m_wanted.bitsPerPixel / 8;
    const int rowBytes = m_wanted.RowBytes();
    m_frameBits.assign(std::size_t(rowBytes) * std::size_t(height), 0);
    for (int row = 0; row < height; ++row)
    {
        // For a top-down target the rows are flipped: with a height of 3, output row 0 takes
        // source row 2.
        const int sourceRow = m_wanted.IsTopDown() ? height - 1 - row : row;
        const std::uint8_t* in = rgba.data() + std::size_t(sourceRow) * width * 4;
        std::uint8_t* out = m_frameBits.data() + std::size_t(row) * rowBytes;
        for (int x = 0; x < width; ++x, in += 4, out += bytesPerPixel)
        {
            // RGBA becomes BGR(A) by swapping bytes 0 and 2; the row padding stays zero from the
            // assign above.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (bytesPerPixel == 4)
                out[3] = in[3];
        }
    }
}

bool CAviReader::ReadAudio(CPcmAudio& audio)
{
    if (!m_movie.ReadAudio(audio))
        return Fail(AviError::Error, m_movie.LastError());
    return true;
}

void CAviReader::Close(bool keepStream)
{
    m_decoderOpen = false;
    m_frameBits.clear();
    m_rgba.clear();
    m_format = {};
    // With keepStream the movie stays open, so a new decoder can be opened without reopening the
    // file.
    if (!keepStream)
        m_movie.Close();
}
