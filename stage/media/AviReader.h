#pragma once

// Reads the frames of an AVI movie as device-independent bitmaps (the program's layer
// backgrounds and shape imports). Frame numbers start at 1. Every operation keeps the last error
// (AviError) and returns false on failure.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/movie/MovieReader.h"
#include "platform/movie/PcmAudio.h"
#include "stage/media/AviFrameFormat.h"

class CAviReader
{
public:
    CAviReader() = default;
    ~CAviReader();
    CAviReader(const CAviReader&) = delete;
    CAviReader& operator=(const CAviReader&) = delete;

    // Fails when a movie is open already.
    bool Open(const std::string& fileName);
    int GetFrameCount() const;
    double GetFrameRate() const;
    // Reads the stored format that holds for the frame into Format().
    bool ReadFormat(int frame);
    const CAviFrameFormat& Format() const { return m_format; }
    // Chooses the format GetFrame delivers: 24 or 32 bits per pixel at the movie's own size
    // (either row order); nullptr for the default, 24 bits bottom row first. Other formats are
    // refused (AviError::NoCompressor).
    bool OpenFrameDecoder(const CAviFrameFormat* wanted);
    // Decodes the frame into FrameFormat() and FrameBits(), opening the default decoder when
    // none is open.
    bool GetFrame(int frame);
    const CAviFrameFormat& FrameFormat() const { return m_wanted; }
    const std::vector<std::uint8_t>& FrameBits() const { return m_frameBits; }

    bool HasAudio() const { return m_movie.HasAudio(); }
    // The movie's whole sound, when it is uncompressed.
    bool ReadAudio(CPcmAudio& audio);

    // Closes the decoder and forgets the format; unless keepStream, closes the movie too.
    void Close(bool keepStream);

    std::uint32_t LastError() const { return m_lastError; }
    const std::string& LastErrorText() const { return m_lastErrorText; }

private:
    bool Fail(std::uint32_t code, const std::string& text);
    void ConvertFrame(const std::vector<std::uint8_t>& rgba);

    std::vector<std::uint8_t> m_frameBits;
    std::uint32_t m_lastError = 0;
    std::string m_lastErrorText;
    CAviFrameFormat m_format;
    CAviFrameFormat m_wanted;
    bool m_decoderOpen = false;
    std::vector<std::uint8_t> m_rgba;
    CMovieReader m_movie;
};
