/*
 * Tests the movie writer, the movie reader and the WAV reader by writing known frames and tones,
 * reading them back and comparing them byte for byte or by mean difference. Helpers build
 * deterministic RGBA frames and PCM tones, write WAV files byte by byte, and patch header fields
 * of saved movies so that readers meet damaged or oversized claims. The fixture keeps each movie
 * in a temporary folder, and `WriteMovie` interleaves one frame's share of audio after each frame.
 * Some tests limit file size or address space within a scope, or run work in a child process with
 * a deadline. FFmpeg's own demuxer is used directly to check key flags apart from the reader.
 */
#include "platform/movie/MovieEncoders.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieWriter.h"
#include "platform/movie/PcmAudio.h"
#include "support/ChildProcess.h"
#include "support/FileSizeLimit.h"
#include "support/ProcessMemory.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// FFmpeg's headers are C, so they need C linkage to link from this C++ file.
extern "C"
{
#include <libavformat/avformat.h>
}

namespace
{

// Each RGBA test frame is 64 x 48 x 4 = 12288 bytes.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 10;
constexpr int kRate = 25;

using CPixels = std::vector<std::uint8_t>;

// RGBA, bottom row first: a gradient that shifts with the frame, a square that moves with it
// and an alpha that varies across the picture, so that every frame and every row differs.
CPixels MakeFrame(int frame)
{
    // Four bytes per pixel, with rows packed and no padding.
    CPixels pixels(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint8_t* p = &pixels[(std::size_t(y) * kWidth + x) * 4];
            // The square is 16 x 16 and moves 4 pixels right per frame: at frame 9 it covers x 36
            // to 51, still inside the 64-pixel width.
            const bool inSquare = x >= frame * 4 && x < frame * 4 + 16 && y >= 8 && y < 24;
            // The casts wrap modulo 256: at x = 63 and frame 9 red is 189 + 63 = 252, and alpha at
            // x = 63, y = 47 is 252 + 47 = 299, stored as 43.
            p[0] = std::uint8_t(inSquare ? 250 : x * 3 + frame * 7);
            p[1] = std::uint8_t(inSquare ? 20 : y * 5);
            p[2] = std::uint8_t(inSquare ? 60 : 200 - frame * 9);
            p[3] = std::uint8_t(x * 4 + y);
        }
    }
    return pixels;
}

// Takes the pixels by value and sets every alpha byte to 255, matching what a reader returns for a
// movie that stores no alpha.
CPixels WithoutAlpha(CPixels pixels)
{
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

// A still gradient with a small square moving over it, so that predicting encoders find blocks
// that stay the same.
CPixels MakeQuietFrame(int frame)
{
    // Frame 0's gradient and square stay fixed; only an 8 x 8 patch in rows 32 to 39 moves 4
    // pixels per frame, and only its colour bytes are set, so alpha is unchanged.
    CPixels pixels = MakeFrame(0);
    for (int y = 32; y < 40; ++y)
        for (int x = frame * 4; x < frame * 4 + 8; ++x)
            std::fill_n(&pixels[(std::size_t(y) * kWidth + x) * 4], 3, std::uint8_t(240));
    return pixels;
}

// The index of the first byte that differs (or of the shorter one's end); -1 when equal.
long FirstDifference(const CPixels& a, const CPixels& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return long(i);
    // Equal prefixes of different lengths count as a difference at the shorter one's end.
    return a.size() == b.size() ? -1 : long(common);
}

double MeanDifference(const CPixels& a, const CPixels& b)
{
    double sum = 0;
    // Alpha bytes (every fourth, index 3 mod 4) are skipped. `b` is read at each index of `a`, so
    // it must be at least as long.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3)
            sum += std::abs(int(a[i]) - int(b[i]));
    // Divides by the count of colour bytes: for a 64 x 48 frame that is 12288 / 4 * 3 = 9216.
    return sum / double(a.size() / 4 * 3);
}

CPcmAudio MakeTone(CPcmFormat format, double seconds)
{
    CPcmAudio audio;
    audio.format = format;
    // For 22050 Hz and 0.45 s this is 9922 sample frames, the count truncated.
    const int count = int(format.sampleRate * seconds);
    const int bytes = format.bitsPerSample / 8;
    for (int i = 0; i < count; ++i)
    {
        for (int channel = 0; channel < format.channels; ++channel)
        {
            // Each channel gets its own frequency, so swapped or merged channels change the bytes.
            const double wave = std::sin(i * 0.05 * (channel + 1));
            // Eight-bit WAV samples are unsigned around 128; wider ones are signed, with an
            // amplitude of 20000 that fits every width used.
            const std::int32_t value =
                bytes == 1 ? std::int32_t(128 + 100 * wave) : std::int32_t(20000 * wave);
            // Little-endian: the low byte first. Shifting a negative value keeps the sign in the
            // high bytes of 24- and 32-bit samples.
            for (int b = 0; b < bytes; ++b)
                audio.samples.push_back(std::uint8_t(value >> (8 * b)));
        }
    }
    return audio;
}

// Little-endian 16-bit: 0x1234 appends 0x34 then 0x12.
void Append16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Low half first, so Append32(5) gives 05 00 00 00.
void Append32(std::string& out, std::uint32_t value)
{
    Append16(out, int(value & 0xFFFF));
    Append16(out, int(value >> 16));
}

constexpr int kWavePcm = 1;
constexpr int kWaveFloat = 3;
constexpr int kWaveMuLaw = 7;

// A WAV file with an extra chunk before the format, as editors often write them; with
// `extensible` the format chunk is the 40-byte one with the tag as the subformat GUID.
void WriteWav(const std::string& path, const CPcmFormat& format, const std::vector<std::uint8_t>& samples,
              int tag = kWavePcm, bool extensible = false)
{
    // Bytes per sample frame across all channels: stereo 16-bit gives 4.
    const int blockAlign = format.channels * format.bitsPerSample / 8;
    std::string body = "WAVE";
    body += "LIST";
    Append32(body, 5);
    body += std::string("INFOx") + '\0'; // odd size, padded
    body += "fmt ";
    // The extensible format chunk has 40 bytes and the tag 0xFFFE, with the real tag moved into
    // the subformat below.
    Append32(body, extensible ? 40 : 16);
    Append16(body, extensible ? 0xFFFE : tag);
    Append16(body, format.channels);
    Append32(body, std::uint32_t(format.sampleRate));
    Append32(body, std::uint32_t(format.sampleRate * blockAlign));
    Append16(body, blockAlign);
    Append16(body, format.bitsPerSample);
    if (extensible)
    {
        // The extension's size: 22 bytes of valid bits, channel mask and a 16-byte subformat.
        Append16(body, 22);
        Append16(body, format.bitsPerSample); // valid bits
        // For 3 channels the mask is (1 << 3) - 1 = 7, the lowest three speaker bits.
        Append32(body, (1u << format.channels) - 1); // channel mask: the first speakers
        Append16(body, tag);
        // The tag fills the subformat's first two bytes and this fixed tail its other 14.
        body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    body += "data";
    // The data chunk's size counts only the sample bytes, which must follow the format chunk.
    Append32(body, std::uint32_t(samples.size()));
    body.append(samples.begin(), samples.end());
    std::ofstream file(path, std::ios::binary);
    file << "RIFF";
    std::string size;
    Append32(size, std::uint32_t(body.size()));
    // The RIFF size counts everything after the size field, "WAVE" included, which is why the body
    // starts with it.
    file << size << body;
}

void WriteWav(const std::string& path, const CPcmAudio& audio, bool extensible = false)
{
    WriteWav(path, audio.format, audio.samples, kWavePcm, extensible);
}

// Writes `count` little-endian bytes of `value` at `offset`; the bytes must already exist in
// `bytes`.
void PutLe(QByteArray& bytes, int offset, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// The key flags of the video packets, in file order, as FFmpeg's own demuxer reads them.
std::vector<bool> KeyFlagsOfVideoPackets(const std::string& path)
{
    std::vector<bool> keys;
    AVFormatContext* input = nullptr;
    // The "file:" prefix makes FFmpeg treat the path as a local file even when it holds characters
    // it would read as a URL. On failure the empty vector makes any expected list unequal.
    if (avformat_open_input(&input, ("file:" + path).c_str(), nullptr, nullptr) < 0)
        return keys;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(input, packet) >= 0)
    {
        // Only the header's stream types are consulted; audio packets are skipped.
        if (input->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            keys.push_back((packet->flags & AV_PKT_FLAG_KEY) != 0);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&input);
    return keys;
}

class Movie : public ::testing::Test
{
protected:
    // Joins the name to the temporary folder, which is removed with the fixture.
    std::string PathOf(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // Each test starts from the fixture's 64 x 48 size at 25 frames per second and changes only
    // what it tests.
    static CMovieWriterSettings Settings(const std::string& encoder)
    {
        CMovieWriterSettings settings;
        settings.encoderName = encoder;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.frameRate = kRate;
        settings.quality = 10000;
        return settings;
    }

    // Writes the test frames; with audio, one frame's share of it after each frame.
    static void WriteMovie(const std::string& path, const CMovieWriterSettings& settings,
                           const CPcmAudio* audio = nullptr, CPixels (*makeFrame)(int) = MakeFrame)
    {
        CMovieWriter writer;
        // An ASSERT here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test too.
        ASSERT_TRUE(writer.Open(path, settings)) << writer.LastError();
        if (audio != nullptr)
        {
            ASSERT_TRUE(writer.AddAudioStream(audio->format)) << writer.LastError();
        }
        std::size_t audioDone = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            ASSERT_TRUE(writer.WriteFrame(makeFrame(frame).data())) << writer.LastError();
            if (audio == nullptr)
                continue;
            // Each frame gets sampleRate / 25 sample frames of audio, and the last frame gets
            // whatever remains. For 22050 Hz stereo 16-bit that is 882 x 4 = 3528 bytes per frame;
            // 9922 sample frames leave 1984 for the last.
            const std::size_t share = frame + 1 == kFrames ? audio->samples.size() - audioDone
                                                           : std::size_t(audio->format.sampleRate / kRate) *
                                                                 std::size_t(audio->format.BlockAlign());
            ASSERT_TRUE(writer.WriteAudio(audio->samples.data() + audioDone, share)) << writer.LastError();
            audioDone += share;
        }
        EXPECT_EQ(writer.FramesWritten(), kFrames);
        ASSERT_TRUE(writer.Close()) << writer.LastError();
    }

    // Deleted with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};

// A background movie or a sound that is a pipe is refused at once: FFmpeg never opens it, so
// nothing waits for a writer (a child runs the reads, so that a wait fails by its deadline).
TEST_F(Movie, APipeIsRefusedAtOnceAsAMovieAndAsASound)
{
    const std::string pipe = PathOf("pipe.avi");
    // A named pipe whose open for reading would block until some writer opens it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(RunInChildProcessWithin(std::chrono::seconds(5), [&] {
        CMovieReader reader;
        CPcmAudio audio;
        std::string error;
        const bool movieRefused =
            !reader.Open(pipe) && reader.LastError() == "The movie cannot be opened: it is a pipe, not a file";
        const bool soundRefused =
            !ReadWavFile(pipe, audio, error) && error == "The WAV file cannot be opened: it is a pipe, not a file";
        // Prints both messages on failure, since only a boolean comes back from the child.
        if (!movieRefused || !soundRefused)
            std::fprintf(stderr, "%s\n%s\n", reader.LastError().c_str(), error.c_str());
        return movieRefused && soundRefused;
    }));
}

TEST_F(Movie, EveryTableEncoderIsAvailableInTheSupportedFfmpegBuild)
{
    std::vector<std::string> names;
    // The names must come back in the table's order, not just as a set.
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
        names.push_back(encoder.name);
    const std::vector<std::string> expected = {"Full Frames (Uncompressed)",
                                               "Microsoft Video 1",
                                               "Cinepak",
                                               "Motion JPEG",
                                               "MPEG-4 Part 2",
                                               "H.264",
                                               "Huffyuv",
                                               "Ut Video",
                                               "FFV1 (lossless)",
                                               "PNG (lossless)"};
    EXPECT_EQ(names, expected);
    // Lookup is by exact name: a case difference finds nothing.
    EXPECT_NE(FindMovieEncoder("Cinepak"), nullptr);
    EXPECT_EQ(FindMovieEncoder("cinepak"), nullptr);
    EXPECT_TRUE(LoadVideoForWindows());
}

// A fixture parameterised by encoder name, so the round trip runs once for each available encoder.
class MovieRoundTrip : public Movie, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(MovieRoundTrip, FramesComeBackInOrderWithSizeRateAndCount)
{
    // The name comes from AvailableMovieEncoders, so the lookup is expected to succeed.
    const CMovieEncoder& encoder = *FindMovieEncoder(GetParam());
    const std::string path = PathOf("round trip.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings(encoder.name)));

    CMovieReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastError();
    EXPECT_EQ(reader.FrameCount(), kFrames);
    EXPECT_DOUBLE_EQ(reader.FrameRate(), kRate);
    EXPECT_EQ(reader.Width(), kWidth);
    EXPECT_EQ(reader.Height(), kHeight);
    EXPECT_FALSE(reader.HasAudio());

    for (int frame = 0; frame < kFrames; ++frame)
    {
        CPixels read;
        ASSERT_TRUE(reader.ReadFrame(frame, read)) << frame << ": " << reader.LastError();
        const CPixels written = MakeFrame(frame);
        ASSERT_EQ(read.size(), written.size());
        // Lossless encoders must return the frame exactly, including alpha only when the encoder
        // keeps it.
        if (encoder.lossless)
        {
            EXPECT_EQ(FirstDifference(read, encoder.KeepsAlpha() ? written : WithoutAlpha(written)), -1)
                << frame;
            continue;
        }
        // A lossy frame must be near its own source and nearer to it than to the next frame, which
        // catches frames read out of order.
        EXPECT_LT(MeanDifference(read, written), 12.0) << frame;
        if (frame + 1 < kFrames)
        {
            EXPECT_LT(MeanDifference(read, written), MeanDifference(read, MakeFrame(frame + 1)));
        }
        // Lossy encoders store no alpha, so every alpha byte read back must be 255.
        EXPECT_EQ(FirstDifference(read, WithoutAlpha(read)), -1) << "a lossy movie has no alpha";
    }
    CPixels beyond;
    // Indices past the end and negative ones are both refused.
    EXPECT_FALSE(reader.ReadFrame(kFrames, beyond));
    EXPECT_FALSE(reader.ReadFrame(-1, beyond));
}

std::vector<std::string> AvailableEncoderNames()
{
    std::vector<std::string> names;
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
        names.push_back(encoder.name);
    return names;
}

// Parameter names may hold only letters, digits and underscores, so the rest are dropped: "H.264"
// becomes "H264" and "MPEG-4 Part 2" becomes "MPEG4Part2".
INSTANTIATE_TEST_SUITE_P(EveryEncoder, MovieRoundTrip, ::testing::ValuesIn(AvailableEncoderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         {
                             std::string name;
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

TEST_F(Movie, UncompressedTwentyFourBitFramesAreStoredAsTheyAre)
{
    // Blue, green, red rows bottom first, as the output's read-back gives them; 62 pixels make
    // rows that need padding.
    const int width = 62;
    CMovieWriterSettings settings = Settings(std::string(kUncompressedEncoderName));
    settings.width = width;
    settings.layout = CMoviePixelLayout::Bgr24;
    // 62 pixels x 3 bytes = 186, padded up to the next multiple of 4, 188.
    const int rowBytes = CMovieWriter::RowBytes(settings.layout, width);
    ASSERT_EQ(rowBytes, 188);
    CPixels bgr(std::size_t(rowBytes) * kHeight);
    // Only the 186 pixel bytes of each row are filled; the two padding bytes stay zero. The values
    // wrap modulo 256.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width * 3; ++x)
            bgr[std::size_t(y) * rowBytes + x] = std::uint8_t(x + y * 11);

    const std::string path = PathOf("bgr.avi");
    CMovieWriter writer;
    ASSERT_TRUE(writer.Open(path, settings)) << writer.LastError();
    ASSERT_TRUE(writer.WriteFrame(bgr.data())) << writer.LastError();
    ASSERT_TRUE(writer.Close()) << writer.LastError();

    CMovieReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastError();
    EXPECT_EQ(reader.StoredBitsPerPixel(), 24);
    CPixels rgba;
    ASSERT_TRUE(reader.ReadFrame(0, rgba)) << reader.LastError();
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* in = &bgr[std::size_t(y) * rowBytes + x * 3];
            const std::uint8_t* out = &rgba[(std::size_t(y) * width + x) * 4];
            // Each stored BGR pixel must come back as RGBA in red, green, blue order with opaque
            // alpha.
            ASSERT_EQ((std::array{out[0], out[1], out[2], out[3]}),
                      (std::array<std::uint8_t, 4>{in[2], in[1], in[0], 255}))
                << x << "," << y;
        }
    }
}

TEST_F(Movie, TopDownFramesAreTurnedTheRightWayUp)
{
    CMovieWriterSettings settings = Settings("PNG (lossless)");
    // Frames are handed over top row first; the reader still returns bottom row first.
    settings.bottomUp = false;
    const std::string path = PathOf("topdown.avi");
    CPixels topDown;
    const CPixels bottomUp = MakeFrame(3);
    const std::size_t rowBytes = kWidth * 4;
    // Copies the rows in reverse order to build the top-down version of frame 3.
    for (int y = kHeight - 1; y >= 0; --y)
        topDown.insert(topDown.end(), bottomUp.begin() + y * rowBytes, bottomUp.begin() + (y + 1) * rowBytes);

    CMovieWriter writer;
    ASSERT_TRUE(writer.Open(path, settings));
    ASSERT_TRUE(writer.WriteFrame(topDown.data()));
    ASSERT_TRUE(writer.Close());
    CMovieReader reader;
    CPixels read;
    ASSERT_TRUE(reader.Open(path));
    ASSERT_TRUE(reader.ReadFrame(0, read));
    // An exact match, alpha included, which depends on the PNG encoder keeping alpha.
    EXPECT_EQ(FirstDifference(read, bottomUp), -1);
}

// Key frames every third frame make frames 2, 7 and 8 depend on earlier ones.
TEST_F(Movie, FramesReadOutOfOrderEqualTheSequentialOnes)
{
    // The same file name is rewritten for each encoder.
    for (const char* encoder : {"MPEG-4 Part 2", "Microsoft Video 1", "Cinepak"})
    {
        SCOPED_TRACE(encoder);
        CMovieWriterSettings settings = Settings(encoder);
        // Key frames at 0, 3, 6 and 9; every other frame needs the frames since the last key.
        settings.keyFrameEvery = 3;
        const std::string path = PathOf("seek.avi");
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, settings));

        std::vector<CPixels> sequential(kFrames);
        CMovieReader inOrder;
        ASSERT_TRUE(inOrder.Open(path));
        for (int frame = 0; frame < kFrames; ++frame)
            ASSERT_TRUE(inOrder.ReadFrame(frame, sequential[frame])) << inOrder.LastError();

        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path));
        // Going backwards, repeating a frame and returning to frame 0 each make the reader seek
        // rather than step forward.
        for (int frame : {7, 2, 8, 8, 5, 9, 0})
        {
            CPixels read;
            ASSERT_TRUE(reader.ReadFrame(frame, read)) << frame << ": " << reader.LastError();
            EXPECT_EQ(FirstDifference(read, sequential[frame]), -1) << frame;
        }
    }
}

TEST_F(Movie, DataRateAndKeyFrameSettingsAreAccepted)
{
    CMovieWriterSettings settings = Settings("Motion JPEG");
    // Only checks that writing succeeds with a data rate set; the H.264 movie is also read back
    // for its frame count.
    settings.dataRate = 300;
    ASSERT_NO_FATAL_FAILURE(WriteMovie(PathOf("rate.avi"), settings));
    settings = Settings("H.264");
    settings.dataRate = 300;
    settings.keyFrameEvery = 4;
    ASSERT_NO_FATAL_FAILURE(WriteMovie(PathOf("rate264.avi"), settings));
    CMovieReader reader;
    ASSERT_TRUE(reader.Open(PathOf("rate264.avi")));
    EXPECT_EQ(reader.FrameCount(), kFrames);
}

TEST_F(Movie, SoundFromAWavFileIsCopiedIntoTheMovie)
{
    // Stereo 16-bit, mono 8-bit, stereo 24-bit, and 3-channel 32-bit in the extensible format
    // chunk.
    const std::pair<CPcmFormat, bool> formats[] = {
        {{22050, 2, 16}, false}, {{11025, 1, 8}, false}, {{8000, 2, 24}, false}, {{16000, 3, 32}, true}};
    for (const auto& [format, extensible] : formats)
    {
        SCOPED_TRACE(format.bitsPerSample);
        const CPcmAudio tone = MakeTone(format, 0.45);
        const std::string wavPath = PathOf("tone.wav");
        WriteWav(wavPath, tone, extensible);
        CPcmAudio wav;
        std::string error;
        ASSERT_TRUE(ReadWavFile(wavPath, wav, error)) << error;
        // The WAV reader must skip the LIST chunk before the format and keep the samples
        // unchanged.
        ASSERT_EQ(wav.format, format);
        ASSERT_TRUE(wav.samples == tone.samples);

        const std::string path = PathOf("sound.avi");
        // Huffyuv is lossless, so frame 4 can be compared exactly after the audio is read.
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings("Huffyuv"), &wav));
        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        EXPECT_EQ(reader.FrameCount(), kFrames);
        ASSERT_TRUE(reader.HasAudio());
        CPcmAudio read;
        ASSERT_TRUE(reader.ReadAudio(read)) << reader.LastError();
        EXPECT_EQ(read.format, format);
        EXPECT_EQ(read.samples.size(), tone.samples.size());
        EXPECT_TRUE(read.samples == tone.samples);
        // Frames are still found after the sound was read.
        CPixels frame;
        // Reading the whole sound must not disturb the position used to find video frames.
        ASSERT_TRUE(reader.ReadFrame(4, frame)) << reader.LastError();
        EXPECT_EQ(FirstDifference(frame, MakeFrame(4)), -1);
    }
}

// G.711: the complemented byte holds sign, a 3-bit exponent and a 4-bit mantissa.
std::int16_t MuLawValue(std::uint8_t byte)
{
    // Example: 0x80 complements to 0x7F, so the mantissa is 15, the exponent 7 and the sign bit
    // clear.
    const int code = ~byte & 0xFF;
    // For 0x7F: ((15 << 3) + 132) << 7 = 252 << 7 = 32256, minus 132 gives 32124. For 0xEF,
    // complemented to 0x10: (132 << 1) - 132 = 132.
    const int magnitude = ((((code & 0x0F) << 3) + 0x84) << ((code >> 4) & 7)) - 0x84;
    return std::int16_t(code & 0x80 ? -magnitude : magnitude);
}

TEST_F(Movie, MuLawWavSoundIsDecodedToSixteenBitPcm)
{
    // Eight bytes, so four sample frames of stereo.
    const std::vector<std::uint8_t> coded = {0xFF, 0x80, 0x00, 0xEF, 0x6F, 0x9C, 0x31, 0x7E};
    std::vector<std::uint8_t> expected;
    for (std::uint8_t byte : coded)
    {
        const auto value = std::uint16_t(MuLawValue(byte));
        expected.push_back(std::uint8_t(value & 0xFF));
        expected.push_back(std::uint8_t(value >> 8));
    }
    // Checks the helper itself against the two values traced above before it is used to judge the
    // reader.
    ASSERT_EQ(MuLawValue(0x80), 32124);
    ASSERT_EQ(MuLawValue(0xEF), 132);

    const std::string path = PathOf("mulaw.wav");
    // Declares 8-bit mu-law with the tag 7.
    WriteWav(path, {8000, 2, 8}, coded, kWaveMuLaw);
    CPcmAudio audio;
    std::string error;
    ASSERT_TRUE(ReadWavFile(path, audio, error)) << error;
    // The decoded sound is reported as 16-bit PCM at the same rate and channel count, each byte
    // becoming two little-endian bytes.
    EXPECT_EQ(audio.format, (CPcmFormat{8000, 2, 16}));
    EXPECT_EQ(audio.samples, expected);
}

TEST_F(Movie, DamagedWavFilesAreRefused)
{
    const CPcmAudio tone = MakeTone({22050, 1, 16}, 0.1);
    const std::string path = PathOf("tone.wav");
    WriteWav(path, tone);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // The same bytes declared as 32-bit floating point, a format the reader must refuse.
    WriteWav(path, {22050, 1, 32}, tone.samples, kWaveFloat);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray floatingPoint = file.readAll();
    file.close();

    QByteArray hugeChunk = whole;
    // Offset 16 is the LIST chunk's size field, after "RIFF", the size and "WAVE" and the LIST id.
    // Setting bytes 16 and 19 turns the size 5 into 0x7F0000FF, about 2 GB.
    hugeChunk[12 + 4] = char(0xFF);
    hugeChunk[12 + 7] = char(0x7F);
    // 30 bytes end just after the "fmt " id, before the chunk size. The other cases are the float
    // file, the huge LIST chunk, a bare "RIFF" and an empty file.
    for (const QByteArray& bytes : {whole.left(30), floatingPoint, hugeChunk, QByteArray("RIFF"), QByteArray()})
    {
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        CPcmAudio audio;
        std::string error;
        EXPECT_FALSE(ReadWavFile(path, audio, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    CPcmAudio audio;
    std::string error;
    EXPECT_FALSE(ReadWavFile(PathOf("missing.wav"), audio, error));
    EXPECT_FALSE(error.empty());
}

// 200 bytes whose text tag claims 2 GB: FFmpeg would allocate and clear that much before finding
// the file too short.
TEST_F(Movie, TagsClaimingGigabytesAreNotAllocated)
{
    const auto riffFile = [](const char* form) {
        std::string bytes = "RIFF";
        // Both the RIFF and LIST sizes claim about 2 GB, and the INAM tag claims 0x7FFFFF00 bytes
        // of text.
        Append32(bytes, 0x7FFFFFF0);
        bytes += form;
        bytes += "LIST";
        Append32(bytes, 0x7FFFFFF0);
        bytes += "INFOINAM";
        Append32(bytes, 0x7FFFFF00);
        bytes += "title";
        // Zero padding makes a 200-byte file, far shorter than any claim.
        bytes.resize(200, '\0');
        return bytes;
    };
    const std::string wav = PathOf("tagged.wav");
    const std::string avi = PathOf("tagged.avi");
    std::ofstream(wav, std::ios::binary) << riffFile("WAVE");
    std::ofstream(avi, std::ios::binary) << riffFile("AVI ");

    // The peak resident size only rises, so the difference measures the most either open
    // allocated.
    const long peakBefore = PeakResidentKilobytes();
    CPcmAudio audio;
    std::string error;
    EXPECT_FALSE(ReadWavFile(wav, audio, error));
    CMovieReader reader;
    EXPECT_FALSE(reader.Open(avi));
    // Less than 256 MB more at the peak, 256 * 1024 kilobytes, far below the 2 GB the tags claim.
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024) << "kilobytes more at the peak";
}

TEST_F(Movie, BrokenFilesGiveAnErrorNotAMovie)
{
    const std::string good = PathOf("good.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(good, Settings("FFV1 (lossless)")));
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();

    QByteArray garbage(4000, 'x');
    QByteArray wrongSize = whole;
    // The width in the stream's bitmap header: a frame size the decoder cannot have.
    const int header = whole.indexOf("strf") + 8;
    // Setting bytes 4 and 7 of the header gives a width of the form 0x7F....FF.
    wrongSize[header + 4] = char(0xFF);
    wrongSize[header + 7] = char(0x7F);
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"garbage", garbage},
        {"header only", whole.left(200)},
        {"wrong size", wrongSize},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        const std::string path = PathOf(std::string(name) + ".avi");
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        CMovieReader reader;
        // Each damaged file must fail to open with a message, and a frame read after that must
        // fail too.
        EXPECT_FALSE(reader.Open(path));
        EXPECT_FALSE(reader.LastError().empty());
        CPixels frame;
        EXPECT_FALSE(reader.ReadFrame(0, frame));
    }

    CMovieReader missing;
    EXPECT_FALSE(missing.Open(PathOf("missing.avi")));
    EXPECT_FALSE(missing.LastError().empty());
}

TEST_F(Movie, ATruncatedMovieReadsWhatItHoldsAndFailsCleanlyBeyond)
{
    const std::string good = PathOf("good.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(good, Settings("Huffyuv")));
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first half of the file is kept, cutting the frame data and the index that follows
    // them.
    const QByteArray half = file.readAll().left(int(file.size() / 2));
    const std::string path = PathOf("half.avi");
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(half);
    out.close();

    CMovieReader reader;
    // Opening may fail; if it succeeds, frame 0 must be intact and the last frame must fail with a
    // message.
    if (!reader.Open(path))
        return; // refusing it is as good as reading part of it
    CPixels frame;
    ASSERT_TRUE(reader.ReadFrame(0, frame)) << reader.LastError();
    EXPECT_EQ(FirstDifference(frame, MakeFrame(0)), -1);
    EXPECT_FALSE(reader.ReadFrame(kFrames - 1, frame));
    EXPECT_FALSE(reader.LastError().empty());
}

TEST_F(Movie, NamesThatLookLikeUrlsAreLocalFiles)
{
    // "http://host/movie.avi" under the test folder is the folder "http:" holding "host".
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("http:/host"));
    // Under the test folder the double slash is read as one, so the first name is the file
    // "movie.avi" in "http:/host". The others are plain file names with a colon, a question mark
    // and a hash.
    for (const std::string name : {"http://host/movie.avi", "c:movie.avi", "a?b#c.avi"})
    {
        SCOPED_TRACE(name);
        const std::string path = PathOf(name);
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings("PNG (lossless)")));
        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        EXPECT_EQ(reader.FrameCount(), kFrames);
    }
    // Relative names that are URLs elsewhere name files in the working folder here.
    for (const std::string name : {"http://127.0.0.1:9/movie.avi", "tcp://127.0.0.1:9", "data:,AVI"})
    {
        CMovieReader reader;
        // No such file exists in the working folder, so each open must fail.
        EXPECT_FALSE(reader.Open(name)) << name;
    }
}

TEST_F(Movie, AClosedOrFailedWriterTakesNothingMore)
{
    const CPixels frame = MakeFrame(0);
    const CPcmAudio tone = MakeTone({8000, 1, 16}, 0.04);

    CMovieWriter writer;
    // Writing before Open fails.
    EXPECT_FALSE(writer.WriteFrame(frame.data()));
    ASSERT_TRUE(writer.Open(PathOf("closed.avi"), Settings("Motion JPEG")));
    ASSERT_TRUE(writer.AddAudioStream(tone.format));
    ASSERT_TRUE(writer.WriteFrame(frame.data()));
    // Once a frame is written, no stream may be added.
    EXPECT_FALSE(writer.AddAudioStream(tone.format)) << "streams come before the header";
    EXPECT_FALSE(writer.WriteAudio(tone.samples.data(), 3)) << "half a sample";
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteFrame(frame.data()));
    EXPECT_FALSE(writer.WriteAudio(tone.samples.data(), tone.samples.size()));
    // A second Close fails, as the writer is no longer open.
    EXPECT_FALSE(writer.Close());

    // A full disk: a frame fails once the written data reaches it (past the file's buffer), and
    // the movie stays refused.
    CMovieWriter full;
    ASSERT_TRUE(full.Open(PathOf("full.avi"), Settings(std::string(kUncompressedEncoderName))));
    bool failed = false;
    {
        // The limit holds only within this block, so the later checks run without it.
        CFileSizeLimit limit(0);
        ASSERT_TRUE(limit.IsSet());
        // Up to 100 frames of 12 KB each, enough to pass the file's buffer and reach the limit.
        for (int i = 0; i < 100 && !failed; ++i)
            failed = !full.WriteFrame(frame.data());
    }
    ASSERT_TRUE(failed);
    // After a failed frame the writer refuses more frames and a finishing Close.
    EXPECT_FALSE(full.WriteFrame(frame.data()));
    EXPECT_FALSE(full.Close());
}

// A movie is written beside the old one and takes its place only when it is finished: the disk
// running full in the frames or in the last block and index, or a discarded movie, leave the
// old file as it was.
TEST_F(Movie, AMovieThatIsNotFinishedLeavesTheOldFileByteForByte)
{
    const std::string path = PathOf("movie.avi");
    WriteMovie(path, Settings("Ut Video"));
    std::ifstream oldFile(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(oldFile)), {});
    ASSERT_GT(old.size(), 1000u);
    const CPixels frame = MakeFrame(3);

    // Uncompressed frames take 12 KB each; the file's buffer holds 64 KB. Ut Video codes frames
    // on threads of its own, which still hold some when the disk runs full or the movie goes.
    const std::string raw(kUncompressedEncoderName);
    struct CCase
    {
        const char* name;
        std::string encoder;
        int frames;
        rlim_t limit;
        bool discard;
    };
    // "full at a frame": 100 raw frames pass the 100000-byte limit while writing. "full at the
    // close": 2 frames, 24 KB, stay in the 64 KB buffer and hit the 20000-byte limit only when
    // Close writes them. The discarded cases write under a 1 GB limit and call Discard.
    const CCase cases[] = {
        {"full at a frame", raw, 100, 100000, false},
        {"full at the close", raw, 2, 20000, false},
        {"discarded", raw, 2, rlim_t(1) << 30, true},
        {"Ut Video full at a frame", "Ut Video", 100, 100000, false},
        {"Ut Video discarded", "Ut Video", 5, rlim_t(1) << 30, true},
    };
    for (const CCase& c : cases)
    {
        CMovieWriter writer;
        ASSERT_TRUE(writer.Open(path, Settings(c.encoder))) << c.name;
        bool finished = true;
        {
            CFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet());
            for (int i = 0; i < c.frames && finished; ++i)
                finished = writer.WriteFrame(frame.data());
            if (c.discard)
                writer.Discard();
            else
                finished = writer.Close() && finished;
        }
        EXPECT_FALSE(writer.IsOpen()) << c.name;
        if (!c.discard)
        {
            EXPECT_FALSE(finished) << c.name;
            // The system's message for a write past the file size limit must reach LastError.
            EXPECT_NE(writer.LastError().find("File too large"), std::string::npos) << c.name << ": " << writer.LastError();
        }
        std::ifstream kept(path, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == old) << c.name;
        // Hidden files are listed too, so no leftover file beside the movie, hidden or not, goes
        // unnoticed.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"movie.avi"}) << c.name;
    }
}

TEST_F(Movie, UnknownCompressorsAndUnfitSizesAreRefused)
{
    CMovieWriter writer;
    // "Indeo 5" is not in the encoder table.
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), Settings("Indeo 5")));
    CMovieWriterSettings settings = Settings("Microsoft Video 1");
    settings.width = 62;
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), settings));
    EXPECT_NE(writer.LastError().find("multiples of 4"), std::string::npos);
    settings = Settings("PNG (lossless)");
    settings.frameRate = 0;
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), settings));
    // None of the refused opens may leave a file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("x.avi"))));
}

TEST_F(Movie, KeyFramesFallExactlyEveryNthFrame)
{
    for (const char* encoder : {"Microsoft Video 1", "Cinepak", "MPEG-4 Part 2", "H.264"})
    {
        for (int every : {1, 3, 4})
        {
            SCOPED_TRACE(std::string(encoder) + " every " + std::to_string(every));
            CMovieWriterSettings settings = Settings(encoder);
            settings.keyFrameEvery = every;
            const std::string path = PathOf("keys.avi");
            // Quiet frames leave most blocks unchanged, so a predicting encoder that is free to
            // choose would make non-key frames; key frames must still fall exactly where the
            // setting says.
            ASSERT_NO_FATAL_FAILURE(WriteMovie(path, settings, nullptr, MakeQuietFrame));
            std::vector<bool> expected;
            // Every 3 gives keys at 0, 3, 6 and 9; every 1 makes all ten frames key frames.
            for (int frame = 0; frame < kFrames; ++frame)
                expected.push_back(frame % every == 0);
            EXPECT_EQ(KeyFlagsOfVideoPackets(path), expected);
        }
    }
}

// A header may claim any frame size FFmpeg accepts (16000 x 16000 would take gigabytes to
// decode) and any stored depth (65535 bits per pixel overflow every frame size computed from it).
// Raw frames take their size from the header; PNG frames carry their own, so only the depth is
// the header's.
TEST_F(Movie, HeadersClaimingUnusableFramesAreRefusedOnOpening)
{
    struct CCase
    {
        const char* name;
        const char* encoder;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t bitsPerPixel;
        const char* error;
    };
    const CCase cases[] = {
        {"16000 x 16000", "Full Frames (Uncompressed)", 16000, 16000, 24, "too large"},
        {"32769 x 16", "Full Frames (Uncompressed)", 32769, 16, 24, "too large"},
        {"8192 x 8193", "Full Frames (Uncompressed)", 8192, 8193, 24, "too large"},
        {"65535 bits", "PNG (lossless)", 8192, 8192, 65535, "bits per pixel"},
        {"72 bits", "PNG (lossless)", kWidth, kHeight, 72, "bits per pixel"},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        const std::string good = PathOf("good.avi");
        ASSERT_NO_FATAL_FAILURE(WriteMovie(good, Settings(test.encoder)));
        QFile file(QString::fromStdString(good));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Skips the chunk id and size to the header; the width is at 4, the height at 8 and the
        // bits per pixel at 14, after the header size, width, height and plane count.
        const int header = bytes.indexOf("strf") + 8; // the stream's bitmap header
        PutLe(bytes, header + 4, test.width, 4);
        PutLe(bytes, header + 8, test.height, 4);
        PutLe(bytes, header + 14, test.bitsPerPixel, 2);
        const std::string path = PathOf("claims.avi");
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        CMovieReader reader;
        // The open itself must fail, with the case's text in the error.
        EXPECT_FALSE(reader.Open(path));
        EXPECT_NE(reader.LastError().find(test.error), std::string::npos) << reader.LastError();
    }
}

#ifdef SPARVANE_ALLOCATION_FAILURE_THROWS
// A frame of 2048 x 2048 pixels needs 16 MB: more than the limit leaves. The test runs in a
// process of its own and writes the movie in a child process, so that no encoder threads leave
// malloc arenas with room in the process that reads it.
TEST_F(Movie, AllocationFailureIsTheReadersError)
{
    // In a process that runs other tests, this one starts a separate process for itself and takes
    // its result.
    if (ProcessRunsOtherTests())
    {
        EXPECT_TRUE(RunCurrentTestAlone());
        return;
    }
    CMovieWriterSettings settings = Settings("PNG (lossless)");
    settings.width = 2048;
    settings.height = 2048;
    const std::string path = PathOf("large.avi");
    ASSERT_TRUE(RunInChildProcess([&] {
        CMovieWriter writer;
        const bool written = writer.Open(path, settings) &&
                             writer.WriteFrame(CPixels(std::size_t(2048) * 2048 * 4, 90).data()) && writer.Close();
        if (!written)
            std::fprintf(stderr, "%s\n", writer.LastError().c_str());
        return written;
    }));

    CMovieReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastError();
    CPixels first;
    ASSERT_TRUE(reader.ReadFrame(0, first)) << reader.LastError();
    CPixels again;
    bool read = true;
    {
        // The address space limit holds only within this block.
        const CAddressSpaceLimit limit;
        ASSERT_TRUE(limit.IsSet());
        read = reader.ReadFrame(0, again);
    }
    EXPECT_FALSE(read);
    EXPECT_NE(reader.LastError().find("memory"), std::string::npos) << reader.LastError();
    // Once the limit is lifted the same reader must read the frame again, equal to the first read.
    ASSERT_TRUE(reader.ReadFrame(0, again)) << reader.LastError();
    EXPECT_TRUE(again == first);
}
#endif

} // namespace
