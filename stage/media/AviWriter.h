#pragma once

// The output movie writer: frames in a chosen format, compressed with a compressor chosen by
// name, with an optional sound stream. Every operation keeps the last error (AviError) and
// returns false on failure; a failure while writing closes the movie and drops it, keeping the
// file that was there before.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/movie/MovieWriter.h"
#include "platform/movie/PcmAudio.h"
#include "stage/media/AviFrameFormat.h"

class CAviWriter
{
public:
    CAviWriter() = default;
    // Closes a movie still open, keeping it when it can be finished.
    ~CAviWriter();
    CAviWriter(const CAviWriter&) = delete;
    CAviWriter& operator=(const CAviWriter&) = delete;

    // The frames' format (24 or 32 bits) and the compression; quality 0..10000 counts only for
    // compressors with a quality.
    bool SetFormat(const CAviFrameFormat& format, const std::string& compressorName, int quality,
                   bool keyFramesOn, int keyFrameEvery, bool dataRateOn, int dataRate, int frameRate);
    bool Create(const std::string& fileName);
    // A sound stream; only after Create and before the first frame.
    bool CreateAudioStream(const CPcmFormat& format);
    // One frame of the format given to SetFormat.
    bool WriteFrame(const std::uint8_t* bits);
    bool WriteAudio(const std::uint8_t* samples, std::size_t bytes);
    // Finishes the movie and keeps it, or drops it. Finishing can fail (the disk is full):
    // then the movie is dropped too and the result is false. A dropped movie leaves the file
    // that was there before as it was.
    bool Close(bool keepFile);

    bool IsOpen() const { return m_movie.IsOpen(); }
    int FrameCount() const { return m_frameCount; }
    int FrameRate() const { return m_frameRate; }
    const CAviFrameFormat& Format() const { return m_format; }
    std::uint32_t LastError() const { return m_lastError; }
    const std::string& LastErrorText() const { return m_lastErrorText; }

private:
    bool Fail(std::uint32_t code, const std::string& text);

    int m_frameCount = 0;
    std::uint32_t m_lastError = 0;
    std::string m_lastErrorText;
    std::string m_compressorName;
    int m_quality = 0;
    int m_dataRate = 0;
    int m_keyFrameEvery = 0;
    int m_frameRate = 30;
    bool m_dataRateOn = false;
    bool m_keyFramesOn = false;
    CAviFrameFormat m_format;
    CMovieWriter m_movie;
};
