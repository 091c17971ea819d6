/*
 * Wraps a platform movie writer. SetFormat checks and stores the frame format and the compression
 * settings, Create turns them into writer settings and opens the file, and WriteFrame and
 * WriteAudio feed it. A failed write discards the movie through Close(false), and the frame
 * counter counts only frames that were written.
 */
#include "stage/media/AviWriter.h"

#include <cstdlib>

#include "stage/media/AviErrors.h"

CAviWriter::~CAviWriter()
{
    // Passing true tries to finish the movie rather than discard it.
    Close(true);
}

bool CAviWriter::Fail(std::uint32_t code, const std::string& text)
{
    m_lastError = code;
    m_lastErrorText = text;
    return false;
}

bool CAviWriter::SetFormat(const CAviFrameFormat& format, const std::string& compressorName, int quality,
                           bool keyFramesOn, int keyFrameEvery, bool dataRateOn, int dataRate, int frameRate)
{
    m_lastError = AviError::None;
    m_lastErrorText.clear();
    // A zero height is refused; a negative one is allowed and means top row first.
    if ((format.bitsPerPixel != 24 && format.bitsPerPixel != 32) || format.width <= 0 || format.height == 0)
        return Fail(AviError::BadFormat, "The frames must have 24 or 32 bits per pixel.");
    m_format = format;
    m_format.imageSize = format.ComputedImageSize();
    m_compressorName = compressorName;
    m_quality = quality;
    m_keyFramesOn = keyFramesOn;
    m_keyFrameEvery = keyFrameEvery;
    m_dataRateOn = dataRateOn;
    m_dataRate = dataRate;
    m_frameRate = frameRate;
    return true;
}

bool CAviWriter::Create(const std::string& fileName)
{
    // A movie still open from an earlier Create is finished before a new one starts, and the
    // counter restarts.
    Close(true);
    m_frameCount = 0;
    m_lastError = AviError::None;
    m_lastErrorText.clear();
    const CMovieEncoder* encoder = FindMovieEncoder(m_compressorName);
    if (encoder == nullptr)
        return Fail(AviError::NoCompressor, "The compressor \"" + m_compressorName + "\" is not available.");

    CMovieWriterSettings settings;
    settings.encoderName = m_compressorName;
    settings.width = m_format.width;
    settings.height = std::abs(m_format.height);
    settings.frameRate = m_frameRate;
    settings.layout = m_format.bitsPerPixel == 32 ? CMoviePixelLayout::Bgra32 : CMoviePixelLayout::Bgr24;
    // The row order goes to the encoder as a flag, so the height above is always passed as
    // positive.
    settings.bottomUp = !m_format.IsTopDown();
    // -1 tells the writer there is no quality setting, and 0 below turns key frames or the data
    // rate limit off.
    settings.quality = encoder->HasQuality() ? m_quality : -1;
    settings.keyFrameEvery = m_keyFramesOn ? m_keyFrameEvery : 0;
    settings.dataRate = m_dataRateOn ? m_dataRate : 0;
    if (!m_movie.Open(fileName, settings))
        return Fail(AviError::FileOpen, m_movie.LastError());
    return true;
}

bool CAviWriter::CreateAudioStream(const CPcmFormat& format)
{
    if (!m_movie.AddAudioStream(format))
        return Fail(AviError::Error, m_movie.LastError());
    return true;
}

bool CAviWriter::WriteFrame(const std::uint8_t* bits)
{
    if (!m_movie.IsOpen())
        return Fail(AviError::Error, "No movie is open for writing.");
    if (!m_movie.WriteFrame(bits))
    {
        Fail(AviError::FileWrite, m_movie.LastError());
        // The failed movie is discarded, not finished, so IsOpen is false afterwards.
        Close(false);
        return false;
    }
    ++m_frameCount;
    return true;
}

bool CAviWriter::WriteAudio(const std::uint8_t* samples, std::size_t bytes)
{
    if (!m_movie.IsOpen())
        return Fail(AviError::Error, "No movie is open for writing.");
    if (!m_movie.WriteAudio(samples, bytes))
    {
        Fail(AviError::FileWrite, m_movie.LastError());
        Close(false);
        return false;
    }
    return true;
}

bool CAviWriter::Close(bool keepFile)
{
    // Closing with nothing open succeeds, so Close can be called again, as the destructor does.
    if (!m_movie.IsOpen())
        return true;
    if (!keepFile)
    {
        m_movie.Discard();
        return true;
    }
    if (m_movie.Close())
        return true;
    return Fail(AviError::FileWrite, m_movie.LastError());
}
