/*
 * Google Test suite that writes short synthetic movies with CMovieWriter and reads them back with
 * CMovieReader, checking frame contents, order, size, rate, count, sound and the refusal of bad
 * input. The helpers build deterministic RGBA frames and PCM tones, write a WAV file by hand and
 * compare pixel buffers byte by byte or on average. The Movie fixture gives each test its own
 * temporary folder and a WriteMovie helper, and MovieRoundTrip runs once for every encoder that
 * AvailableMovieEncoders reports. The writer needs its calls in order: Open, then AddAudioStream
 * before the first WriteFrame, then frames and sound, then Close or Discard.
 */
#include "platform/MovieEncoders.h"
#include "platform/MovieReader.h"
#include "platform/MovieWriter.h"
#include "platform/PcmAudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

namespace
{

// Geometry, length and rate shared by the writer settings and every read-back check; Microsoft
// Video 1 refuses a width of 62 later in this suite, and 64 by 48 passes it.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 10;
// With 25 frames a second, one frame carries 22050 / 25 = 882 sample frames of sound at 22050 Hz,
// 441 at 11025 Hz and 320 at 8000 Hz.
constexpr int kRate = 25;

using CPixels = std::vector<std::uint8_t>;

// RGBA, bottom row first: a gradient that shifts with the frame, a square that moves with it
// and an alpha that varies across the picture, so that every frame and every row differs.
CPixels MakeFrame(int frame)
{
    // Four bytes a pixel: 64 * 48 * 4 = 12288 bytes a frame.
    CPixels pixels(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            std::uint8_t* p = &pixels[(std::size_t(y) * kWidth + x) * 4];
            // The 16 by 16 square starts at x = 4 * frame, so it moves 4 pixels a frame; on frame
            // 9 it spans x 36 to 51 and stays inside the 64-pixel width.
            const bool inSquare = x >= frame * 4 && x < frame * 4 + 16 && y >= 8 && y < 24;
            p[0] = std::uint8_t(inSquare ? 250 : x * 3 + frame * 7);
            p[1] = std::uint8_t(inSquare ? 20 : y * 5);
            p[2] = std::uint8_t(inSquare ? 60 : 200 - frame * 9);
            // x * 4 + y reaches 252 + 47 = 299 in the top right corner and wraps to 43 through the
            // byte cast, so alpha is not monotonic.
            p[3] = std::uint8_t(x * 4 + y);
        }
    }
    return pixels;
}

// Takes its argument by value and returns a copy with every fourth byte set to 255, the opaque
// alpha that a decoder keeping no alpha is expected to give back.
CPixels WithoutAlpha(CPixels pixels)
{
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

// The index of the first byte that differs (or of the shorter one's end); -1 when equal.
long FirstDifference(const CPixels& a, const CPixels& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return long(i);
    // Equal-length buffers with no differing byte give -1; a shorter buffer that is a prefix of
    // the longer gives the shorter length.
    return a.size() == b.size() ? -1 : long(common);
}

// Averages the absolute difference of the colour bytes only, skipping every alpha byte; b must be
// at least as long as a. For a 12288-byte frame the divisor is 12288 / 4 * 3 = 9216.
double MeanDifference(const CPixels& a, const CPixels& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3)
            sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size() / 4 * 3);
}

CPcmAudio MakeTone(CPcmFormat format, double seconds)
{
    CPcmAudio audio;
    audio.format = format;
    // Truncates to whole sample frames: 22050 * 0.45 = 9922.5 gives 9922, and 8000 * 0.45 gives
    // 3600.
    const int count = int(format.sampleRate * seconds);
    const int bytes = format.bitsPerSample / 8;
    for (int i = 0; i < count; ++i)
    {
        for (int channel = 0; channel < format.channels; ++channel)
        {
            // The second channel runs at twice the frequency of the first, so swapped or dropped
            // channels change the bytes.
            const double wave = std::sin(i * 0.05 * (channel + 1));
            // 8-bit samples are unsigned around 128 and stay within 28 to 228; wider samples are
            // signed, and plus or minus 20000 fits both 16 and 24 bits.
            const std::int32_t value =
                bytes == 1 ? std::int32_t(128 + 100 * wave) : std::int32_t(20000 * wave);
            // Stores the lowest bytes first, little-endian; for 24-bit samples the third byte
            // holds the sign carried down by the shift of a negative value.
            for (int b = 0; b < bytes; ++b)
                audio.samples.push_back(std::uint8_t(value >> (8 * b)));
        }
    }
    return audio;
}

// Appends the low 16 bits of value, low byte first.
void Append16(std::string& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// Splits value into two 16-bit halves and appends the low half first, giving a little-endian
// 32-bit field.
void Append32(std::string& out, std::uint32_t value)
{
    Append16(out, int(value & 0xFFFF));
    Append16(out, int(value >> 16));
}

// A WAV file with an extra chunk before the format, as editors often write them.
void WriteWav(const std::string& path, const CPcmAudio& audio)
{
    // The body is everything after the RIFF size field, so its length is the size written at the
    // top.
    std::string body = "WAVE";
    body += "LIST";
    // The LIST chunk says 5 bytes but holds "INFOx" plus a pad byte, so a reader that does not
    // round odd chunk sizes up to even lands one byte off and misses the fmt chunk.
    Append32(body, 5);
    body += std::string("INFOx") + '\0'; // odd size, padded
    body += "fmt ";
    // A 16-byte fmt chunk with format tag 1, plain PCM; DamagedWavFilesAreRefused patches this tag
    // at byte 34.
    Append32(body, 16);
    Append16(body, 1);
    Append16(body, audio.format.channels);
    Append32(body, std::uint32_t(audio.format.sampleRate));
    // Byte rate is sample rate times BlockAlign, the same per-sample-frame size WriteMovie uses to
    // split the sound.
    Append32(body, std::uint32_t(audio.format.sampleRate * audio.format.BlockAlign()));
    Append16(body, audio.format.BlockAlign());
    Append16(body, audio.format.bitsPerSample);
    body += "data";
    Append32(body, std::uint32_t(audio.samples.size()));
    body.append(audio.samples.begin(), audio.samples.end());
    std::ofstream file(path, std::ios::binary);
    // The RIFF header is written last because its size field needs the finished body.
    file << "RIFF";
    std::string size;
    Append32(size, std::uint32_t(body.size()));
    file << size << body;
}

class Movie : public ::testing::Test
{
protected:
    // Joins name under the test's temporary folder; names holding slashes become nested paths
    // inside it.
    std::string PathOf(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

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
                           const CPcmAudio* audio = nullptr)
    {
        CMovieWriter writer;
        // A failed ASSERT only returns from this void helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(writer.Open(path, settings)) << writer.LastError();
        if (audio != nullptr)
        {
            // The sound stream must be added before the first frame;
            // AClosedOrFailedWriterTakesNothingMore shows a later call is refused.
            ASSERT_TRUE(writer.AddAudioStream(audio->format)) << writer.LastError();
        }
        std::size_t audioDone = 0;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            ASSERT_TRUE(writer.WriteFrame(MakeFrame(frame).data())) << writer.LastError();
            if (audio == nullptr)
                continue;
            // Each frame but the last gets sampleRate / kRate sample frames; the last takes
            // whatever remains. For 9922 sample frames at 22050 Hz, nine shares of 882 make 7938
            // and the last frame takes 1984.
            const std::size_t share = frame + 1 == kFrames ? audio->samples.size() - audioDone
                                                           : std::size_t(audio->format.sampleRate / kRate) *
                                                                 std::size_t(audio->format.BlockAlign());
            ASSERT_TRUE(writer.WriteAudio(audio->samples.data() + audioDone, share)) << writer.LastError();
            audioDone += share;
        }
        // Counts video frames only; the interleaved sound does not add to it.
        EXPECT_EQ(writer.FramesWritten(), kFrames);
        ASSERT_TRUE(writer.Close()) << writer.LastError();
    }

    // A fresh folder for each test, removed with the fixture, so tests can reuse file names
    // without seeing each other's files.
    QTemporaryDir m_dir;
};

TEST_F(Movie, EveryTableEncoderIsAvailableInTheSupportedFfmpegBuild)
{
    std::vector<std::string> names;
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
                                               "PNG (lossless, alpha)"};
    EXPECT_EQ(names, expected);
    EXPECT_NE(FindMovieEncoder("Cinepak"), nullptr);
    EXPECT_EQ(FindMovieEncoder("cinepak"), nullptr);
    EXPECT_TRUE(LoadVideoForWindows());
}

// The parameter is an encoder's display name as listed by AvailableMovieEncoders.
class MovieRoundTrip : public Movie, public ::testing::WithParamInterface<std::string>
{
};

TEST_P(MovieRoundTrip, FramesComeBackInOrderWithSizeRateAndCount)
{
    // Dereferences without a check because every parameter comes from the same table
    // FindMovieEncoder searches.
    const CMovieEncoder& encoder = *FindMovieEncoder(GetParam());
    const std::string path = PathOf("round trip.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings(encoder.name)));

    CMovieReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastError();
    EXPECT_EQ(reader.FrameCount(), kFrames);
    EXPECT_DOUBLE_EQ(reader.FrameRate(), kRate);
    EXPECT_EQ(reader.Width(), kWidth);
    EXPECT_EQ(reader.Height(), kHeight);
    // WriteMovie gets no sound here, so the file must carry no sound stream.
    EXPECT_FALSE(reader.HasAudio());

    for (int frame = 0; frame < kFrames; ++frame)
    {
        CPixels read;
        ASSERT_TRUE(reader.ReadFrame(frame, read)) << frame << ": " << reader.LastError();
        const CPixels written = MakeFrame(frame);
        ASSERT_EQ(read.size(), written.size());
        // Lossless encoders must return every byte; those that do not keep alpha are compared
        // against the frame with alpha forced to 255.
        if (encoder.lossless)
        {
            EXPECT_EQ(FirstDifference(read, encoder.KeepsAlpha() ? written : WithoutAlpha(written)), -1)
                << frame;
            continue;
        }
        // A lossy frame must be within 12 of 255 on average and closer to its own frame than to
        // the next, which catches frames returned out of order.
        EXPECT_LT(MeanDifference(read, written), 12.0) << frame;
        if (frame + 1 < kFrames)
        {
            EXPECT_LT(MeanDifference(read, written), MeanDifference(read, MakeFrame(frame + 1)));
        }
        EXPECT_EQ(FirstDifference(read, WithoutAlpha(read)), -1) << "a lossy movie has no alpha";
    }
    CPixels beyond;
    // Indices just past the end and below zero must both be refused.
    EXPECT_FALSE(reader.ReadFrame(kFrames, beyond));
    EXPECT_FALSE(reader.ReadFrame(-1, beyond));
}

// Called when the parameterized suite is instantiated, so the cases follow the encoders present in
// the build.
std::vector<std::string> AvailableEncoderNames()
{
    std::vector<std::string> names;
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
        names.push_back(encoder.name);
    return names;
}

// Test names keep only letters and digits, so "FFV1 (lossless)" becomes "FFV1lossless"; the
// unsigned char cast keeps isalnum defined for bytes above 127.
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
    const int rowBytes = CMovieWriter::RowBytes(settings.layout, width);
    // 62 pixels times 3 bytes is 186, rounded up to the next multiple of 4 gives 188.
    ASSERT_EQ(rowBytes, 188);
    // The loop fills only width * 3 bytes of each row, so the two padding bytes per row stay zero.
    CPixels bgr(std::size_t(rowBytes) * kHeight);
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
    // The uncompressed movie keeps 24 bits a pixel rather than widening to 32.
    EXPECT_EQ(reader.StoredBitsPerPixel(), 24);
    CPixels rgba;
    ASSERT_TRUE(reader.ReadFrame(0, rgba)) << reader.LastError();
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* in = &bgr[std::size_t(y) * rowBytes + x * 3];
            const std::uint8_t* out = &rgba[(std::size_t(y) * width + x) * 4];
            // Read-back swaps blue and red into RGBA order and adds an opaque alpha of 255.
            ASSERT_EQ((std::array{out[0], out[1], out[2], out[3]}),
                      (std::array<std::uint8_t, 4>{in[2], in[1], in[0], 255}))
                << x << "," << y;
        }
    }
}

TEST_F(Movie, TopDownFramesAreTurnedTheRightWayUp)
{
    // PNG keeps alpha, so the top-down frame must come back byte for byte.
    CMovieWriterSettings settings = Settings("PNG (lossless, alpha)");
    settings.bottomUp = false;
    const std::string path = PathOf("topdown.avi");
    CPixels topDown;
    const CPixels bottomUp = MakeFrame(3);
    const std::size_t rowBytes = kWidth * 4;
    // Copies rows from the last (top) row down to row 0, giving the same picture with the top row
    // first.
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
    // The reader returns bottom-up rows whichever way the frames were written.
    EXPECT_EQ(FirstDifference(read, bottomUp), -1);
}

// Key frames every third frame make frames 2, 7 and 8 depend on earlier ones.
TEST_F(Movie, FramesReadOutOfOrderEqualTheSequentialOnes)
{
    // The same file name is rewritten for each encoder, so every pass reads only its own movie.
    for (const char* encoder : {"MPEG-4 Part 2", "Microsoft Video 1", "Cinepak"})
    {
        SCOPED_TRACE(encoder);
        CMovieWriterSettings settings = Settings(encoder);
        settings.keyFrameEvery = 3;
        const std::string path = PathOf("seek.avi");
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, settings));

        // A first reader decodes every frame in order to give the reference each seek is compared
        // with.
        std::vector<CPixels> sequential(kFrames);
        CMovieReader inOrder;
        ASSERT_TRUE(inOrder.Open(path));
        for (int frame = 0; frame < kFrames; ++frame)
            ASSERT_TRUE(inOrder.ReadFrame(frame, sequential[frame])) << inOrder.LastError();

        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path));
        // The order mixes a backward jump, a repeated frame, a forward skip and a return to frame
        // 0.
        for (int frame : {7, 2, 8, 8, 5, 9, 0})
        {
            CPixels read;
            ASSERT_TRUE(reader.ReadFrame(frame, read)) << frame << ": " << reader.LastError();
            EXPECT_EQ(FirstDifference(read, sequential[frame]), -1) << frame;
        }
    }
}

// Only checks that the writer accepts these settings and still writes every frame; the resulting
// data rate is not measured.
TEST_F(Movie, DataRateAndKeyFrameSettingsAreAccepted)
{
    CMovieWriterSettings settings = Settings("Motion JPEG");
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
    const CPcmFormat formats[] = {{22050, 2, 16}, {11025, 1, 8}, {8000, 2, 24}};
    for (const CPcmFormat& format : formats)
    {
        SCOPED_TRACE(format.bitsPerSample);
        // 0.45 s leaves a remainder that is not a whole frame's share, so the last frame's larger
        // share gets exercised.
        const CPcmAudio tone = MakeTone(format, 0.45);
        const std::string wavPath = PathOf("tone.wav");
        WriteWav(wavPath, tone);
        CPcmAudio wav;
        std::string error;
        ASSERT_TRUE(ReadWavFile(wavPath, wav, error)) << error;
        // Reading the hand-written file back unchanged requires stepping over the padded LIST
        // chunk.
        ASSERT_EQ(wav.format, format);
        ASSERT_TRUE(wav.samples == tone.samples);

        const std::string path = PathOf("sound.avi");
        // Huffyuv is lossless, so frame 4 can be compared exactly after the sound.
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings("Huffyuv"), &wav));
        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        EXPECT_EQ(reader.FrameCount(), kFrames);
        ASSERT_TRUE(reader.HasAudio());
        CPcmAudio read;
        // ReadAudio gives back the whole track in one buffer with its format.
        ASSERT_TRUE(reader.ReadAudio(read)) << reader.LastError();
        EXPECT_EQ(read.format, format);
        EXPECT_EQ(read.samples.size(), tone.samples.size());
        EXPECT_TRUE(read.samples == tone.samples);
        // Frames are still found after the sound was read.
        CPixels frame;
        ASSERT_TRUE(reader.ReadFrame(4, frame)) << reader.LastError();
        EXPECT_EQ(FirstDifference(frame, MakeFrame(4)), -1);
    }
}

TEST_F(Movie, DamagedWavFilesAreRefused)
{
    // 22050 * 0.1 = 2205 mono 16-bit samples, 4410 bytes of data.
    const CPcmAudio tone = MakeTone({22050, 1, 16}, 0.1);
    const std::string path = PathOf("tone.wav");
    WriteWav(path, tone);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();

    QByteArray compressed = whole;
    // Byte 34 is the fmt chunk's format tag: 12 bytes of RIFF header, 8 of LIST header, 6 of LIST
    // payload and 8 of fmt header.
    compressed[12 + 8 + 6 + 8] = 2; // format tag 2: ADPCM
    QByteArray hugeChunk = whole;
    // Bytes 16 and 19 are the low and high bytes of the LIST chunk's size, turning 5 into
    // 0x7F0000FF, far past the file's end.
    hugeChunk[12 + 4] = char(0xFF);
    hugeChunk[12 + 7] = char(0x7F);
    // Also a file cut inside the fmt header (30 bytes, before the tag at 34), a bare RIFF tag and
    // an empty file.
    for (const QByteArray& bytes : {whole.left(30), compressed, hugeChunk, QByteArray("RIFF"), QByteArray()})
    {
        QFile out(QString::fromStdString(path));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        CPcmAudio audio;
        std::string error;
        EXPECT_FALSE(ReadWavFile(path, audio, error)) << bytes.size();
        // Every refusal must come with a message.
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Movie, BrokenFilesGiveAnErrorNotAMovie)
{
    const std::string good = PathOf("good.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(good, Settings("FFV1 (lossless)")));
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();

    // 4000 bytes with no RIFF header at all.
    QByteArray garbage(4000, 'x');
    QByteArray wrongSize = whole;
    // The width in the stream's bitmap header: a frame size the decoder cannot have.
    const int header = whole.indexOf("strf") + 8;
    wrongSize[header + 4] = char(0xFF);
    // Bytes 4 to 7 after the strf header are the bitmap width; a width of 64 becomes 0x7F0000FF.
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
        EXPECT_FALSE(reader.Open(path));
        EXPECT_FALSE(reader.LastError().empty());
        CPixels frame;
        // A reader whose Open failed must also refuse frames.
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
    // Keeps the first half of the bytes, which should hold frame 0 but not frame 9.
    const QByteArray half = file.readAll().left(int(file.size() / 2));
    const std::string path = PathOf("half.avi");
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(half);
    out.close();

    CMovieReader reader;
    if (!reader.Open(path))
        return; // refusing it is as good as reading part of it
    CPixels frame;
    ASSERT_TRUE(reader.ReadFrame(0, frame)) << reader.LastError();
    EXPECT_EQ(FirstDifference(frame, MakeFrame(0)), -1);
    // The last frame lies past the cut, so it must fail with a message rather than return stale
    // pixels.
    EXPECT_FALSE(reader.ReadFrame(kFrames - 1, frame));
    EXPECT_FALSE(reader.LastError().empty());
}

TEST_F(Movie, NamesThatLookLikeUrlsAreLocalFiles)
{
    // "http://host/movie.avi" under the test folder is the folder "http:" holding "host".
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("http:/host"));
    // Colons, question marks and hash signs must be kept as parts of a file name on both writing
    // and reading.
    for (const std::string name : {"http://host/movie.avi", "c:movie.avi", "a?b#c.avi"})
    {
        SCOPED_TRACE(name);
        const std::string path = PathOf(name);
        ASSERT_NO_FATAL_FAILURE(WriteMovie(path, Settings("PNG (lossless, alpha)")));
        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        EXPECT_EQ(reader.FrameCount(), kFrames);
    }
    // Relative names that are URLs elsewhere name files in the working folder here.
    for (const std::string name : {"http://127.0.0.1:9/movie.avi", "tcp://127.0.0.1:9", "data:,AVI"})
    {
        // No such files exist in the working folder, so each Open must fail.
        CMovieReader reader;
        EXPECT_FALSE(reader.Open(name)) << name;
    }
}

TEST_F(Movie, AClosedOrFailedWriterTakesNothingMore)
{
    const CPixels frame = MakeFrame(0);
    // 8000 * 0.04 = 320 mono 16-bit samples, 640 bytes.
    const CPcmAudio tone = MakeTone({8000, 1, 16}, 0.04);

    CMovieWriter writer;
    // A writer that was never opened takes no frames.
    EXPECT_FALSE(writer.WriteFrame(frame.data()));
    ASSERT_TRUE(writer.Open(PathOf("closed.avi"), Settings("Motion JPEG")));
    ASSERT_TRUE(writer.AddAudioStream(tone.format));
    ASSERT_TRUE(writer.WriteFrame(frame.data()));
    EXPECT_FALSE(writer.AddAudioStream(tone.format)) << "streams come before the header";
    // With 2-byte samples, 3 bytes is not a whole number of samples.
    EXPECT_FALSE(writer.WriteAudio(tone.samples.data(), 3)) << "half a sample";
    ASSERT_TRUE(writer.Close());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.WriteFrame(frame.data()));
    EXPECT_FALSE(writer.WriteAudio(tone.samples.data(), tone.samples.size()));
    // A second Close on a closed writer reports failure.
    EXPECT_FALSE(writer.Close());

    // A full disk: a frame fails once the written data reaches it (past the file's buffer), and
    // the movie stays refused.
    CMovieWriter full;
    // Writes to /dev/full fail once data leaves the buffer; uncompressed frames of at least 12288
    // bytes each reach that point quickly within the 100 tries.
    ASSERT_TRUE(full.Open("/dev/full", Settings(std::string(kUncompressedEncoderName))));
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !full.WriteFrame(frame.data());
    ASSERT_TRUE(failed);
    EXPECT_FALSE(full.WriteFrame(frame.data()));
    // After a failed write even Close reports failure.
    EXPECT_FALSE(full.Close());
}

TEST_F(Movie, DiscardDeletesThePartlyWrittenFile)
{
    const std::string path = PathOf("discarded.avi");
    CMovieWriter writer;
    ASSERT_TRUE(writer.Open(path, Settings("Ut Video")));
    ASSERT_TRUE(writer.WriteFrame(MakeFrame(0).data()));
    // The file exists on disk as soon as frames are being written.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
    writer.Discard();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(writer.IsOpen());
}

TEST_F(Movie, UnknownCompressorsAndUnfitSizesAreRefused)
{
    CMovieWriter writer;
    // A name missing from the encoder table is refused.
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), Settings("Indeo 5")));
    CMovieWriterSettings settings = Settings("Microsoft Video 1");
    settings.width = 62;
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), settings));
    // The refusal names the rule broken, which the user sees.
    EXPECT_NE(writer.LastError().find("multiples of 4"), std::string::npos);
    settings = Settings("PNG (lossless, alpha)");
    settings.frameRate = 0;
    EXPECT_FALSE(writer.Open(PathOf("x.avi"), settings));
    // None of the three refused Opens leaves a file behind, so settings are checked before the
    // file is created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("x.avi"))));
}

} // namespace
