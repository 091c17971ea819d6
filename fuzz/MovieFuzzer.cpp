// The movie reader on a file: the input is written to a file of its own and opened as an AVI
// movie, first by the platform reader (the first frames in order, the last one, which seeks,
// the first again, and the sound), then by the stage's reader of layer backgrounds and shape
// imports (the stored format and a frame as a bitmap). Frames must come in the size the movie
// reports.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/movie/MovieReader.h"
#include "stage/media/AviReader.h"

namespace
{

constexpr int kFramesReadInOrder = 3;

// The input's file, removed when the run ends normally.
class CMovieInputFile
{
public:
    CMovieInputFile()
        : m_path((std::filesystem::temp_directory_path() /
                  ("sparvane-fuzz-movie-" + std::to_string(getpid()) + ".avi"))
                     .string())
    {
    }
    ~CMovieInputFile() { std::filesystem::remove(m_path); }

    const std::string& Write(const std::uint8_t* data, std::size_t size)
    {
        std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FuzzCheck(file.good(), "the movie input file cannot be written");
        return m_path;
    }

private:
    std::string m_path;
};

void ReadWithMovieReader(const std::string& path)
{
    CMovieReader reader;
    if (!reader.Open(path))
        return;
    const int frameCount = reader.FrameCount();
    FuzzCheck(frameCount > 0, "an open movie has no frames");
    const std::size_t frameBytes = static_cast<std::size_t>(reader.Width()) * static_cast<std::size_t>(reader.Height()) * 4;
    reader.StoredBitsPerPixel();
    reader.FrameRate();

    std::vector<std::uint8_t> rgba;
    auto readFrame = [&](int index) {
        if (reader.ReadFrame(index, rgba))
            FuzzCheck(rgba.size() == frameBytes, "a movie frame has another size than the movie");
    };
    for (int index = 0; index < std::min(frameCount, kFramesReadInOrder); ++index)
        readFrame(index);
    readFrame(frameCount - 1);
    readFrame(0);

    if (reader.HasAudio())
    {
        CPcmAudio audio;
        reader.ReadAudio(audio);
    }
}

void ReadWithAviReader(const std::string& path)
{
    CAviReader reader;
    if (!reader.Open(path) || !reader.ReadFormat(1))
        return;
    const CAviFrameFormat& format = reader.Format();
    FuzzCheck(format.imageSize >= 0, "a movie's stored frame size is negative");
    if (reader.GetFrame(1))
    {
        const CAviFrameFormat& frame = reader.FrameFormat();
        FuzzCheck(reader.FrameBits().size() == static_cast<std::size_t>(frame.ComputedImageSize()),
                  "a movie bitmap has another size than its format");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CMovieInputFile input;
    const std::string& path = input.Write(data, size);
    ReadWithMovieReader(path);
    ReadWithAviReader(path);
    return 0;
}
