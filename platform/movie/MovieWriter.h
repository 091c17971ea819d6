#pragma once

// Writes AVI movies with an encoder of the movie encoder table, and optionally uncompressed
// sound. The movie goes into a temporary file beside the target (CSafeFileWriter), created when
// the writer opens; its header follows the first frame or sound written (so that a sound stream
// can still be added before), its index the close. Only a movie finished without error takes
// the target's place: a failure or Discard removes the temporary and keeps the old file.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/MovieEncoders.h"
#include "platform/movie/PcmAudio.h"

// Byte order of the pixels given to the writer. Rows are padded to a multiple of 4 bytes.
enum class CMoviePixelLayout
{
    Rgba32,
    Bgra32,
    Bgr24,
};

struct CMovieWriterSettings
{
    std::string encoderName = std::string(kUncompressedEncoderName);
    int width = 0;
    int height = 0;
    int frameRate = 30;
    CMoviePixelLayout layout = CMoviePixelLayout::Rgba32;
    // Rows come bottom row first (as in bitmaps and OpenGL read-backs); false for top first.
    bool bottomUp = true;
    // 0 (smallest) to 10000 (best) for encoders with a quality; -1 leaves the encoder's own.
    int quality = -1;
    // Frames from one key frame to the next; 0 leaves it to the encoder.
    int keyFrameEvery = 0;
    // Kilobytes per second to aim at; 0 for none. Where set it steers the encoder instead of
    // the quality.
    int dataRate = 0;
};

struct AVPacket;

class CMovieWriter
{
public:
    CMovieWriter();
    // Closes a movie still open, keeping it when it can be finished.
    ~CMovieWriter();
    CMovieWriter(const CMovieWriter&) = delete;
    CMovieWriter& operator=(const CMovieWriter&) = delete;

    static int RowBytes(CMoviePixelLayout layout, int width);

    bool Open(const std::string& path, const CMovieWriterSettings& settings);
    // Adds a sound stream; only before the first frame or sound is written.
    bool AddAudioStream(const CPcmFormat& format);
    // One frame in the layout of the settings: RowBytes x height bytes.
    bool WriteFrame(const std::uint8_t* pixels);
    // Whole samples (all channels) in the format of the sound stream.
    bool WriteAudio(const std::uint8_t* samples, std::size_t bytes);
    // Finishes the movie (the encoder's last frames, the index) and puts it in the target's
    // place. False when the movie could not be finished (or had failed before); then the old
    // file stays as it was. The writer is closed either way.
    bool Close();
    // Closes the movie without keeping it; the old file stays as it was.
    void Discard();

    bool IsOpen() const;
    int FramesWritten() const;
    const std::string& LastError() const { return m_lastError; }

private:
    struct CState;

    bool Fail(const std::string& text);
    bool OpenVideoEncoder(const CMovieEncoder& encoder, const std::string& pixelFormat);
    bool EnsureHeader();
    int WritePacket(AVPacket& packet);
    bool TakeFreeFrame();
    bool ConvertInput(const std::uint8_t* pixels);
    bool WriteRawFrame();
    bool EncodeFrame(bool flush);
    bool Writable();

    std::unique_ptr<CState> m_state;
    std::string m_lastError;
};
