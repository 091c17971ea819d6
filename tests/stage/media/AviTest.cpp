/*
 * Tests a movie writer and reader that pass bottom-first BGR frames through named compressors, and
 * the dialog that chooses a compressor and its options. Each movie test writes kFrames generated
 * frames into a temporary directory, then reads them back. These tests check that frame numbers
 * count from 1, that the decoder converts to 32 bits and to top-down rows, and that each refusal
 * leaves an error code in LastError. The dialog tests run under a scripted user interface that
 * records messages. They check that the chosen compressor is kept by name, that remembered choices
 * come back, and that OK copies the options only once validation passes.
 */
#include "stage/media/AviCompressDialog.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/media/AviErrors.h"
#include "stage/media/AviReader.h"
#include "stage/media/AviWriter.h"

#include "platform/ui/ScriptedUserInterface.h"
#include "support/ChildProcess.h"
#include "support/ProcessMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstdio>

#include <gtest/gtest.h>

namespace
{

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 5;

// Blue, green, red rows bottom first, as the output's read-back hands them to the writer.
std::vector<std::uint8_t> MakeBgrFrame(int frame)
{
    std::vector<std::uint8_t> bits(std::size_t(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = std::uint8_t(i * 7 + frame * 31 + i / (kWidth * 3));
    return bits;
}

class Avi : public ::testing::Test
{
protected:
    std::string PathOf(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // Passing -kHeight as the height is how the read test asks for top-down rows.
    static CAviFrameFormat Format(int bits = 24, int height = kHeight)
    {
        CAviFrameFormat format;
        format.width = kWidth;
        format.height = height;
        format.bitsPerPixel = bits;
        return format;
    }

    void WriteMovie(const std::string& path, const std::string& compressor)
    {
        CAviWriter writer;
        // The reader test expects a frame rate of 15 back from the movie this writes.
        ASSERT_TRUE(writer.SetFormat(Format(), compressor, 10000, true, 2, false, 0, 15));
        ASSERT_TRUE(writer.Create(path)) << writer.LastErrorText();
        // A failed ASSERT here returns only from this helper, which is why callers wrap WriteMovie
        // in ASSERT_NO_FATAL_FAILURE.
        for (int frame = 0; frame < kFrames; ++frame)
            ASSERT_TRUE(writer.WriteFrame(MakeBgrFrame(frame).data())) << writer.LastErrorText();
        EXPECT_EQ(writer.FrameCount(), kFrames);
        // Close(true) keeps the file; the writer test shows that Close(false) deletes it.
        ASSERT_TRUE(writer.Close(true)) << writer.LastErrorText();
    }

    QTemporaryDir m_dir;
};

TEST_F(Avi, WrittenFramesReadBackInEveryWantedFormat)
{
    const std::string path = PathOf("out.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(path, "Full Frames (Uncompressed)"));

    CAviReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastErrorText();
    EXPECT_EQ(reader.GetFrameCount(), kFrames);
    EXPECT_DOUBLE_EQ(reader.GetFrameRate(), 15);
    ASSERT_TRUE(reader.ReadFormat(1));
    EXPECT_EQ(reader.Format().width, kWidth);
    EXPECT_EQ(reader.Format().height, kHeight);
    EXPECT_EQ(reader.Format().bitsPerPixel, 24);

    // The default decoder gives the frames as they were written.
    ASSERT_TRUE(reader.GetFrame(4)) << reader.LastErrorText();
    EXPECT_TRUE(reader.FrameBits() == MakeBgrFrame(3));

    const CAviFrameFormat wanted32 = Format(32);
    // The 32-bit decoder adds a fourth byte per pixel. Blue and red keep their values, the added
    // byte is 255, and green is not compared.
    ASSERT_TRUE(reader.OpenFrameDecoder(&wanted32));
    ASSERT_TRUE(reader.GetFrame(2));
    const std::vector<std::uint8_t> bgr = MakeBgrFrame(1);
    const std::vector<std::uint8_t>& bgra = reader.FrameBits();
    ASSERT_EQ(bgra.size(), bgr.size() / 3 * 4);
    for (std::size_t pixel = 0; pixel < bgr.size() / 3; ++pixel)
    {
        ASSERT_EQ(bgra[pixel * 4], bgr[pixel * 3]);
        ASSERT_EQ(bgra[pixel * 4 + 2], bgr[pixel * 3 + 2]);
        ASSERT_EQ(bgra[pixel * 4 + 3], 255);
    }

    const CAviFrameFormat topDown = Format(24, -kHeight);
    ASSERT_TRUE(reader.OpenFrameDecoder(&topDown));
    ASSERT_TRUE(reader.GetFrame(1));
    // With top-down rows, the first row read is the last row written. So the first kWidth * 3 =
    // 192 bytes read equal the final 192 bytes of frame 0.
    const std::size_t row = kWidth * 3;
    EXPECT_TRUE(std::equal(reader.FrameBits().begin(), reader.FrameBits().begin() + row,
                           MakeBgrFrame(0).end() - row));
}

TEST_F(Avi, ReaderRefusalsKeepTheirErrorCodes)
{
    const std::string path = PathOf("out.avi");
    ASSERT_NO_FATAL_FAILURE(WriteMovie(path, "Motion JPEG"));

    CAviReader reader;
    // Before Open, reading fails with the generic error code.
    EXPECT_FALSE(reader.GetFrame(1));
    EXPECT_EQ(reader.LastError(), AviError::Error);
    ASSERT_TRUE(reader.Open(path));
    // A second Open on a reader that is already open is refused.
    EXPECT_FALSE(reader.Open(path)) << "open already";
    EXPECT_FALSE(reader.ReadFormat(0));
    EXPECT_EQ(reader.LastError(), AviError::Error);
    // Half the height is a size the decoder cannot give, reported as NoCompressor; 8 bits per
    // pixel is refused as well.
    const CAviFrameFormat otherSize = Format(32, kHeight / 2);
    const CAviFrameFormat eightBits = Format(8);
    EXPECT_FALSE(reader.OpenFrameDecoder(&otherSize));
    EXPECT_EQ(reader.LastError(), AviError::NoCompressor);
    EXPECT_FALSE(reader.OpenFrameDecoder(&eightBits));
    // Frame kFrames + 1 = 6 is past the end, while frame kFrames = 5 is the last one.
    EXPECT_FALSE(reader.GetFrame(kFrames + 1));
    EXPECT_EQ(reader.LastError(), AviError::Error);
    EXPECT_TRUE(reader.GetFrame(kFrames));

    // Close(true) keeps the stream, so the frame count stays 5; Close(false) drops it and the
    // count becomes 0.
    reader.Close(true);
    EXPECT_EQ(reader.GetFrameCount(), kFrames) << "the stream is kept";
    reader.Close(false);
    EXPECT_EQ(reader.GetFrameCount(), 0);

    CAviReader broken;
    EXPECT_FALSE(broken.Open(PathOf("missing.avi")));
    EXPECT_EQ(broken.LastError(), AviError::FileOpen);
}

TEST_F(Avi, WriterRefusesWhatItCannotWriteAndDeletesDiscardedMovies)
{
    const std::vector<std::uint8_t> frame = MakeBgrFrame(0);
    CAviWriter writer;
    // Writing before a format and a file exist fails with the generic error.
    EXPECT_FALSE(writer.WriteFrame(frame.data()));
    EXPECT_EQ(writer.LastError(), AviError::Error);
    // 16 bits per pixel is refused as a bad format before any file is made.
    EXPECT_FALSE(writer.SetFormat(Format(16), "Cinepak", 0, false, 0, false, 0, 30));
    EXPECT_EQ(writer.LastError(), AviError::BadFormat);

    // SetFormat accepts the name. The compressor is found missing only at Create, which then
    // leaves no file behind.
    ASSERT_TRUE(writer.SetFormat(Format(), "Indeo 5", 0, false, 0, false, 0, 30));
    EXPECT_FALSE(writer.Create(PathOf("none.avi")));
    EXPECT_EQ(writer.LastError(), AviError::NoCompressor);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("none.avi"))));

    const std::string path = PathOf("discarded.avi");
    ASSERT_TRUE(writer.SetFormat(Format(), "Cinepak", 0, true, 5, false, 0, 30));
    ASSERT_TRUE(writer.Create(path));
    // An audio stream can be added after Create, but only before the first frame.
    ASSERT_TRUE(writer.CreateAudioStream({22050, 1, 16}));
    ASSERT_TRUE(writer.WriteFrame(frame.data()));
    EXPECT_FALSE(writer.CreateAudioStream({22050, 1, 16})) << "after the first frame";
    // Close(false) deletes the partly written movie, and the closed writer then refuses further
    // frames.
    writer.Close(false);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_FALSE(writer.WriteFrame(frame.data())) << "closed";
    EXPECT_EQ(writer.LastError(), AviError::Error);
}

#ifdef SPARVANE_ALLOCATION_FAILURE_THROWS
// Frames of 2048 x 2048 pixels take 12 MB at 24 bits per pixel and 16 MB at 32: more than the
// limit leaves. The test runs in a process of its own and writes the movie in a child process,
// so that no encoder threads leave malloc arenas with room in the process that reads it.
TEST_F(Avi, AllocationFailureIsTheReadersError)
{
    // When other tests share the process, this run launches the test alone and takes its result;
    // the lone run does the actual work.
    if (ProcessRunsOtherTests())
    {
        EXPECT_TRUE(RunCurrentTestAlone());
        return;
    }
    CAviFrameFormat format;
    format.width = 2048;
    format.height = 2048;
    const std::string path = PathOf("large.avi");
    // The child process writes one 2048 x 2048 frame whose bytes are all 77, and prints the
    // writer's error if a step fails. The && chain stops at the first step that fails.
    ASSERT_TRUE(RunInChildProcess([&] {
        CAviWriter writer;
        const bool written = writer.SetFormat(format, "PNG (lossless)", 10000, false, 0, false, 0, 15) &&
                             writer.Create(path) &&
                             writer.WriteFrame(std::vector<std::uint8_t>(std::size_t(2048) * 2048 * 3, 77).data()) &&
                             writer.Close(true);
        if (!written)
            std::fprintf(stderr, "%s\n", writer.LastErrorText().c_str());
        return written;
    }));

    CAviReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.LastErrorText();
    ASSERT_TRUE(reader.GetFrame(1)) << reader.LastErrorText();
    CAviFrameFormat wanted32 = format;
    wanted32.bitsPerPixel = 32;
    ASSERT_TRUE(reader.OpenFrameDecoder(&wanted32));
    bool read = true;
    {
        // The limit holds only within this block, so the read after it runs without the limit.
        // That read must succeed, showing the reader recovers after the Memory error.
        const CAddressSpaceLimit limit;
        ASSERT_TRUE(limit.IsSet());
        read = reader.GetFrame(1);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(reader.LastError(), AviError::Memory);
    ASSERT_TRUE(reader.GetFrame(1)) << reader.LastErrorText();
    EXPECT_EQ(reader.FrameBits().size(), std::size_t(2048) * 2048 * 4);
    // Byte 4 * 2047 + 1 is the green byte of pixel 2047 in the first row; the child wrote 77 into
    // every byte.
    EXPECT_EQ(reader.FrameBits()[4 * 2047 + 1], 77);
}
#endif

QComboBox* CompressorList(CAviOptionsDlg& dialog)
{
    // Finds the compressor list by its object name; findChild gives null when no such child
    // exists.
    return dialog.findChild<QComboBox*>("compressorList");
}

QStringList Items(QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

TEST(AviOptionsDialog, TheChosenCompressorIsKeptByNameWhateverTheList)
{
    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    CAviCompressOptions options;
    CAviRememberedChoices remembered;
    {
        CAviOptionsDlg dialog(options, {64, 48, 24, 0}, remembered);
        QComboBox* list = CompressorList(dialog);
        // With no remembered name, the list starts on its default entry and ends with the
        // uncompressed one.
        EXPECT_EQ(list->currentText(), "Microsoft Video 1");
        EXPECT_EQ(list->itemText(list->count() - 1), "Full Frames (Uncompressed)");
        list->setCurrentText("PNG (lossless)");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(options.m_compressorName, "PNG (lossless)");
    // The chosen compressor offers no quality control or key frames, so accepting it leaves
    // quality 0 and key frames off.
    EXPECT_EQ(options.m_quality, 0) << "no quality control";
    EXPECT_EQ(options.m_keyFramesOn, 0);

    // A width of 62 leaves out the compressors that need multiples of 4, which moves PNG up the
    // list; the remembered name still finds it.
    remembered.compressorName = options.m_compressorName;
    CAviCompressOptions fresh;
    CAviOptionsDlg narrow(fresh, {62, 48, 24, 0}, remembered);
    QComboBox* list = CompressorList(narrow);
    EXPECT_FALSE(Items(list).contains("Microsoft Video 1"));
    EXPECT_FALSE(Items(list).contains("Cinepak"));
    EXPECT_EQ(list->currentText(), "PNG (lossless)");
}

TEST(AviOptionsDialog, SelectionBringsTheCompressorsDefaultsAndOkValidates)
{
    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    CAviCompressOptions options;
    CAviRememberedChoices remembered;
    remembered.compressorName = "MPEG-4 Part 2";
    remembered.sliderPosition = 4200;
    // The count of 0 is restored as it is, so the first OK fails validation.
    remembered.keyFrameEvery = 0; // remembered, but not a valid count
    remembered.keyFramesOn = 1;
    remembered.dataRateOn = 0;
    remembered.dataRate = 500;
    CAviOptionsDlg dialog(options, {64, 48, 24, 0}, remembered);
    EXPECT_EQ(CompressorList(dialog)->currentText(), "MPEG-4 Part 2");
    EXPECT_EQ(dialog.findChild<QSlider*>("qualitySlider")->value(), 4200);
    EXPECT_TRUE(dialog.findChild<QSpinBox*>("dataRateEdit")->isEnabled());

    // The failed OK shows exactly one message through the scripted interface, leaves the dialog
    // unaccepted and leaves the options untouched.
    dialog.accept();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Please enter a number greater than zero"});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.m_compressorName, "Microsoft Video 1") << "unchanged until OK succeeds";

    // A valid count of 12 lets the second OK pass and copy every field; the quality matches the
    // slider position of 4200.
    dialog.findChild<QSpinBox*>("keyFramesEdit")->setValue(12);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(options.m_compressorName, "MPEG-4 Part 2");
    EXPECT_EQ(options.m_quality, 4200);
    EXPECT_EQ(options.m_sliderPosition, 4200);
    EXPECT_EQ(options.m_keyFramesOn, 1);
    EXPECT_EQ(options.m_keyFrameEvery, 12);
    EXPECT_EQ(options.m_dataRateOn, 0);

    // Choosing a compressor without key frames or data rate unchecks and disables both.
    CompressorList(dialog)->setCurrentText("Huffyuv");
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("keyFramesCheck")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("keyFramesCheck")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QSlider*>("qualitySlider")->isEnabled());
}

} // namespace
