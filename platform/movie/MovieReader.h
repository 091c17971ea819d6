#pragma once

// Reads AVI movies: their frames as RGBA pictures and their uncompressed sound. The file is
// opened as a local file only, whatever its name looks like.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie/PcmAudio.h"

class CMovieReader
{
public:
    CMovieReader();
    ~CMovieReader();
    CMovieReader(const CMovieReader&) = delete;
    CMovieReader& operator=(const CMovieReader&) = delete;

    // Opens the movie and its first video stream; any movie open before is closed first. Frames
    // beyond the image limits (Image.h) or declaring more than 64 bits per pixel are refused.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;

    int FrameCount() const;
    // Frames per second, as the file's rate divided by its scale.
    double FrameRate() const;
    int Width() const;
    int Height() const;
    // Bits per pixel of the stored frames as the file declares them; 24 where it declares none.
    int StoredBitsPerPixel() const;

    // Frame index (0-based) as red, green, blue, alpha bytes, bottom row first, width * 4 bytes
    // a row. Reading the frame after the last one read decodes on; any other frame is reached
    // from the key frame at or before it.
    bool ReadFrame(int index, std::vector<std::uint8_t>& rgba);

    bool HasAudio() const;
    // The whole sound of the first audio stream, when it is uncompressed PCM.
    bool ReadAudio(CPcmAudio& audio);

    const std::string& LastError() const { return m_lastError; }

private:
    struct CState;

    bool Fail(const std::string& text);
    // Allocation failures end the operation with this error instead of an exception.
    bool OutOfMemory();
    bool OpenMovie(const std::string& path);
    bool ReadFrameAt(int index, std::vector<std::uint8_t>& rgba);
    bool ReadWholeAudio(CPcmAudio& audio);
    bool DecodeUntil(int index);
    bool SeekBefore(int index);
    bool MustSeekFor(int index) const;
    bool StoreFrame(int index);

    std::unique_ptr<CState> m_state;
    std::string m_lastError;
};
