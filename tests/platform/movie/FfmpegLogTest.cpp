/*
 * Checks that FFmpeg's messages from writing and reading movies never reach the console, and that
 * the program's log gets errors line by line, each distinct error once per opened movie. Three
 * helpers each act only while they live: CStderrCapture points file descriptor 2 at a temporary
 * file, CQtLogCapture keeps Qt warnings in a static list that is never cleared, and
 * CFfmpegWarningRecorder swaps FFmpeg's log callback for its own and restores ForwardFfmpegLog
 * when destroyed. Tests nest them in scopes so each capture ends before its result is checked.
 */
#include "platform/movie/FfmpegSupport.h"
#include "platform/movie/MovieEncoders.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <array>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

// libavutil is a C library, so its declarations need C linkage for av_log and its callbacks to
// link.
extern "C"
{
#include <libavutil/log.h>
}

namespace
{

using CPixels = std::vector<std::uint8_t>;

// Everything written to file descriptor 2 (by FFmpeg, Qt's default handler or anyone) while it
// lives.
class CStderrCapture
{
public:
    CStderrCapture()
    {
        // Flushing first keeps output already buffered in stderr going to the real console rather
        // than into the capture.
        std::fflush(stderr);
        // The duplicate of the original descriptor 2 is what Stop restores.
        m_saved = dup(STDERR_FILENO);
        std::FILE* file = std::tmpfile();
        m_file = file != nullptr ? fileno(file) : -1;
        m_stream = file;
        // Redirects only when both descriptors exist; otherwise Started is false and stderr is
        // left alone.
        if (m_saved >= 0 && m_file >= 0)
            dup2(m_file, STDERR_FILENO);
    }
    // Restores stderr even when an ASSERT leaves the test early.
    ~CStderrCapture() { Stop(); }

    bool Started() const { return m_saved >= 0 && m_file >= 0; }

    // Puts stderr back and returns what was written to it.
    std::string Stop()
    {
        // A second call finds the stream closed and returns the text already read.
        if (m_stream == nullptr)
            return m_text;
        std::fflush(stderr);
        if (m_saved >= 0)
        {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
        // The temporary file's descriptor shares its offset with the redirected descriptor 2, so
        // reading must start again from the beginning.
        std::rewind(m_stream);
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, m_stream)) > 0)
            m_text.append(buffer, read);
        std::fclose(m_stream);
        m_stream = nullptr;
        return m_text;
    }

private:
    int m_saved = -1;
    int m_file = -1;
    std::FILE* m_stream = nullptr;
    std::string m_text;
};

// The program's log as Qt's message handler receives it, while it lives.
class CQtLogCapture
{
public:
    CQtLogCapture() { m_previous = qInstallMessageHandler(Record); }
    ~CQtLogCapture() { qInstallMessageHandler(m_previous); }

    static std::vector<std::string> Warnings()
    {
        std::lock_guard lock(s_mutex);
        return s_warnings;
    }

private:
    // The mutex guards s_warnings against messages logged from other threads; every type but
    // QtWarningMsg is dropped.
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        std::lock_guard lock(s_mutex);
        if (type == QtWarningMsg)
            s_warnings.push_back(text.toStdString());
    }

    QtMessageHandler m_previous = nullptr;
    static inline std::mutex s_mutex;
    static inline std::vector<std::string> s_warnings;
};

// FFmpeg's messages down to warnings, recorded in place of the program's routing while it lives.
class CFfmpegWarningRecorder
{
public:
    // RouteFfmpegLog runs first and av_log_set_callback after it, so Record is the callback in
    // force while the recorder lives.
    CFfmpegWarningRecorder()
    {
        s_text.clear();
        RouteFfmpegLog();
        av_log_set_callback(Record);
    }
    ~CFfmpegWarningRecorder() { av_log_set_callback(ForwardFfmpegLog); }

    static std::string Text()
    {
        std::lock_guard lock(s_mutex);
        return s_text;
    }

private:
    static void Record(void* source, int level, const char* format, va_list arguments)
    {
        // The low byte holds the level, with flag bits above it; larger numbers are less severe,
        // so info, verbose and debug messages are dropped.
        if ((level & 0xFF) > AV_LOG_WARNING)
            return;
        std::array<char, 1024> line{};
        // With 1, the formatted line begins with the source's context prefix.
        int printPrefix = 1;
        av_log_format_line2(source, level, format, arguments, line.data(), int(line.size()), &printPrefix);
        std::lock_guard lock(s_mutex);
        s_text += line.data();
    }

    static inline std::mutex s_mutex;
    static inline std::string s_text;
};

class FfmpegLog : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // A movie of two frames (or `frames`) of a grey ramp, from blue, green, red rows.
    static bool WriteRamp(const std::string& path, const std::string& encoder, int width, int height, int frames = 2)
    {
        CMovieWriterSettings settings;
        settings.encoderName = encoder;
        settings.width = width;
        settings.height = height;
        settings.layout = CMoviePixelLayout::Bgr24;
        settings.quality = 10000;
        // Rows may be padded, so pixels are addressed through rowBytes rather than width * 3.
        const int rowBytes = CMovieWriter::RowBytes(settings.layout, width);
        CPixels pixels(std::size_t(rowBytes) * std::size_t(height));
        // All three bytes of a pixel get the same value, giving grey: with width 64, pixel 1 gets
        // 1 * 255 / 63 = 4 and pixel 63 gets 255.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * 3; ++x)
                pixels[std::size_t(y) * rowBytes + x] = std::uint8_t(x / 3 * 255 / (width - 1));
        CMovieWriter writer;
        if (!writer.Open(path, settings))
            return false;
        for (int frame = 0; frame < frames; ++frame)
            if (!writer.WriteFrame(pixels.data()))
                return false;
        return writer.Close();
    }

    QTemporaryDir m_dir;
};

// Writing Huffyuv taller than 288 rows, writing Microsoft Video 1 and reading Motion JPEG back
// each made FFmpeg print to the console.
TEST_F(FfmpegLog, WritingAndReadingMoviesPrintsNothing)
{
    CStderrCapture capture;
    ASSERT_TRUE(capture.Started());
    EXPECT_TRUE(WriteRamp(PathOf("huffyuv.avi"), "Huffyuv", 64, 320));
    EXPECT_TRUE(WriteRamp(PathOf("video1.avi"), "Microsoft Video 1", 64, 48));
    EXPECT_TRUE(WriteRamp(PathOf("mjpeg.avi"), "Motion JPEG", 64, 48));
    CMovieReader reader;
    CPixels frame;
    const bool read = reader.Open(PathOf("mjpeg.avi")) && reader.ReadFrame(0, frame) && reader.ReadFrame(1, frame);
    // Stopping before the checks lets failure messages reach the real console.
    const std::string printed = capture.Stop();
    EXPECT_TRUE(read) << reader.LastError();
    EXPECT_EQ(printed, "");
}

TEST_F(FfmpegLog, FfmpegErrorsReachTheProgramsLogLineByLine)
{
    RouteFfmpegLog();
    CQtLogCapture log;
    // The test expects warnings and info to be dropped, the two error pieces to be joined into one
    // line at the newline, and each line to be prefixed "FFmpeg: " without its newline.
    av_log(nullptr, AV_LOG_WARNING, "a warning\n");
    av_log(nullptr, AV_LOG_INFO, "some news\n");
    av_log(nullptr, AV_LOG_ERROR, "an error ");
    av_log(nullptr, AV_LOG_ERROR, "in two pieces\n");
    av_log(nullptr, AV_LOG_FATAL, "a fatal error\n");
    EXPECT_EQ(CQtLogCapture::Warnings(),
              (std::vector<std::string>{"FFmpeg: an error in two pieces", "FFmpeg: a fatal error"}));
}

TEST_F(FfmpegLog, OpeningADamagedMovieLogsFfmpegsError)
{
    const std::string path = PathOf("damaged.avi");
    ASSERT_TRUE(WriteRamp(path, "FFV1 (lossless)", 64, 48));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The width in the stream's bitmap header: a frame size the decoder refuses.
    const int header = bytes.indexOf("strf") + 8;
    bytes[header + 4] = char(0xFF);
    bytes[header + 7] = char(0x7F);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    // Capture starts only after the file is edited, so just the reader's output is judged.
    CStderrCapture capture;
    ASSERT_TRUE(capture.Started());
    {
        CQtLogCapture log;
        CMovieReader reader;
        EXPECT_FALSE(reader.Open(path));
        const std::vector<std::string> warnings = CQtLogCapture::Warnings();
        ASSERT_FALSE(warnings.empty());
        for (const std::string& warning : warnings)
            EXPECT_EQ(warning.rfind("FFmpeg: ", 0), 0u) << warning;
    }
    EXPECT_EQ(capture.Stop(), "") << "FFmpeg printed past the program's log";
}

// A damaged movie used as a background is read frame after frame; each error of FFmpeg shows
// once in the log for each time the movie is opened.
TEST_F(FfmpegLog, TheSameErrorOfAnOpenedMovieIsLoggedOnce)
{
    const std::string path = PathOf("damaged.avi");
    ASSERT_TRUE(WriteRamp(path, "Motion JPEG", 64, 48, 12));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Every frame's picture data from its second half on: each frame read is an error.
    for (int at = bytes.indexOf("\xFF\xDA"); at >= 0; at = bytes.indexOf("\xFF\xDA", at + 2))
        for (int i = at + 40; i < at + 120 && i < bytes.size(); ++i)
            bytes[i] = char(0xFF);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    // s_warnings is shared and never cleared, so only the warnings added after `before` belong to
    // this call.
    const auto readEveryFrameTwice = [&] {
        CQtLogCapture log;
        const std::size_t before = CQtLogCapture::Warnings().size();
        CMovieReader reader;
        if (reader.Open(path))
        {
            CPixels frame;
            // Two passes read every frame twice, so an error repeated within one opening would
            // show as a duplicate.
            for (int pass = 0; pass < 2; ++pass)
                for (int index = 0; index < reader.FrameCount(); ++index)
                    reader.ReadFrame(index, frame);
        }
        const std::vector<std::string> all = CQtLogCapture::Warnings();
        return std::vector<std::string>(all.begin() + std::ptrdiff_t(before), all.end());
    };
    const std::vector<std::string> first = readEveryFrameTwice();
    ASSERT_FALSE(first.empty()) << "the truncated movie gives FFmpeg no error to log";
    for (std::size_t i = 0; i < first.size(); ++i)
        for (std::size_t j = i + 1; j < first.size(); ++j)
            EXPECT_NE(first[i], first[j]) << "logged again";
    // Opened again, the movie's errors are news again.
    EXPECT_EQ(readEveryFrameTwice().size(), first.size());
}

// The encoder's 15-bit pixels are each channel's top five bits, from every input layout, and
// the conversion asks nothing of the scaler that it lacks. Every 4 x 4 block is one colour,
// which the encoder stores as it is; 7 above a multiple of 8 tells cutting from rounding.
TEST_F(FfmpegLog, MicrosoftVideo1KeepsTheTopFiveBitsAndWarnsOfNothing)
{
    constexpr int width = 64;
    constexpr int height = 48;
    // For column 3, red is 55: cutting to five bits gives 55 >> 3 = 6, while rounding 55 / 8 =
    // 6.875 would give 7. Blue runs 7 to 227 over the 12 block rows.
    const auto channel = [](int x, int y, int c) {
        const int column = x / 4;
        const int row = y / 4;
        return c == 0 ? 16 * column + 7 : c == 1 ? 247 - 16 * column : 20 * row + 7;
    };
    // Each array gives the byte offset of red, green and blue within a pixel of that layout.
    const std::pair<CMoviePixelLayout, std::array<int, 3>> layouts[] = {
        {CMoviePixelLayout::Rgba32, {0, 1, 2}},
        {CMoviePixelLayout::Bgra32, {2, 1, 0}},
        {CMoviePixelLayout::Bgr24, {2, 1, 0}},
    };
    for (const auto& [layout, offsets] : layouts)
    {
        SCOPED_TRACE(int(layout));
        const int bytesPerPixel = layout == CMoviePixelLayout::Bgr24 ? 3 : 4;
        const int rowBytes = CMovieWriter::RowBytes(layout, width);
        // Filled with 255 so alpha bytes, and any row padding, stay opaque.
        CPixels pixels(std::size_t(rowBytes) * height, 255);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[std::size_t(y) * rowBytes + std::size_t(x) * bytesPerPixel + offsets[c]] =
                        std::uint8_t(channel(x, y, c));

        CMovieWriterSettings settings;
        settings.encoderName = "Microsoft Video 1";
        settings.width = width;
        settings.height = height;
        settings.layout = layout;
        const std::string path = PathOf("blocks.avi");
        {
            // The recorder covers only the write, so any warning from the encoder or the scaler
            // lands in Text.
            CFfmpegWarningRecorder recorder;
            CMovieWriter writer;
            ASSERT_TRUE(writer.Open(path, settings)) << writer.LastError();
            ASSERT_TRUE(writer.WriteFrame(pixels.data())) << writer.LastError();
            ASSERT_TRUE(writer.Close()) << writer.LastError();
            EXPECT_EQ(CFfmpegWarningRecorder::Text(), "");
        }

        CMovieReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        CPixels rgba;
        ASSERT_TRUE(reader.ReadFrame(0, rgba)) << reader.LastError();
        // The reader returns RGBA with unpadded rows of width * 4 bytes.
        ASSERT_EQ(rgba.size(), std::size_t(width) * height * 4);
        int wrong = 0;
        // Both come bottom row first.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    if (rgba[(std::size_t(y) * width + x) * 4 + c] >> 3 != channel(x, y, c) >> 3 && wrong++ < 5)
                        ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c;
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
