// Save Output without a window: a stage whose images are made up from their pixel positions is
// played through the real paint plan, and the written pictures and movies are read back.
#include "stage/output/SaveOutput.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/project/GlintmoteApp.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieWriter.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/output/OutputFormulas.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/OutputStage.h"
#include "stage/view/StageViewHost.h"
#include "stage/view/StageViewState.h"
#include "support/FileSizeLimit.h"

namespace
{

using Strings = std::vector<std::string>;

// The colour image: red from the column, green from the frame drawn, blue from the row (each
// below 128, so that un-premultiplying by 128 never reaches 255). The alpha image: 255 on odd
// rows, 128 on even ones, 0 in column 0 of the stage.
struct CMadeUpImages
{
    // Red, green and blue are masked to 0..127. For example, column 100 gives 300 & 127 = 44, and
    // frame 2 gives green 45 & 127 = 45.
    static int Red(int x) { return (x * 3) & 127; }
    static int Green(int frame) { return (frame * 20 + 5) & 127; }
    static int Blue(int y) { return y & 127; }
    // Client column 100 is stage column 0, because the 200-wide stage sits at left 100 in the
    // 400-wide client.
    static int Alpha(int x, int y) { return x == 100 ? 0 : (y % 2 != 0 ? 255 : 128); }
};

class CRecordingHost : public CStageViewHost
{
public:
    std::string WindowTitle() const override { return "fire.spf"; }
    void SetWindowTitle(const std::string& title) override { titles.push_back(title); }
    void SuspendPlayback() override { calls.push_back("suspend"); }
    void ResumePlayback() override { calls.push_back("resume"); }
    void SuspendPreview() override { calls.push_back("suspend preview"); }
    void OutputRunningChanged(bool running) override { calls.push_back(running ? "output on" : "output off"); }
    void ShowOutputProgress(int frame, int start, int end) override
    {
        calls.push_back("progress " + std::to_string(frame) + " of " + std::to_string(start) + "-" + std::to_string(end));
    }
    void MarkProjectModified() override { calls.push_back("modified"); }

    Strings calls;
    Strings titles;
};

class CMadeUpStage : public COutputStage
{
public:
    // The state is built from the same app whose frame counter ReadImage reads.
    CMadeUpStage(CGlintmoteApp& app) : m_app(app), m_state(app) {}

    CStageViewState& State() override { return m_state; }
    CStageViewHost& Host() override { return m_host; }
    void TogglePlayback() override { m_state.TogglePlayback(m_host); }
    // Work is only queued here; FinishPaint runs it after the paint, as the stage widget would.
    void RunAfterPaint(std::function<void()> work) override { afterPaint.push_back(std::move(work)); }
    void FinishPaint()
    {
        // The queue is swapped out before running, so work queued while it runs lands in the fresh
        // vector instead of the one being iterated.
        std::vector<std::function<void()>> work;
        work.swap(afterPaint);
        for (auto& w : work)
            w();
    }
    // Records each read, then fills the block with the made-up pixels. Rows are packed back to
    // back with no padding, and the position counts rows from the client's bottom.
    void ReadImage(PaintImage image, int x, int y, int width, int height, int bytesPerPixel,
                   std::uint8_t* pixels) override
    {
        reads.push_back({image, x, y, width, height, bytesPerPixel});
        // The frame drawn is one below m_currentFrame, because by the time the capture reads, the
        // app has already advanced to the next frame. The tests' green values rely on this.
        const int frame = m_app.m_currentFrame - 1;
        for (int row = 0; row < height; ++row)
        {
            for (int column = 0; column < width; ++column, pixels += bytesPerPixel)
            {
                const int cx = x + column;
                const int cy = y + row;
                if (image == PaintImage::Alpha)
                {
                    // The alpha pass fills one byte per pixel.
                    pixels[0] = std::uint8_t(CMadeUpImages::Alpha(cx, cy));
                    continue;
                }
                pixels[0] = std::uint8_t(CMadeUpImages::Red(cx));
                pixels[1] = std::uint8_t(CMadeUpImages::Green(frame));
                pixels[2] = std::uint8_t(CMadeUpImages::Blue(cy));
                // A 4-byte colour pass gets a fully opaque fourth byte, so the coverage comes only
                // from the alpha pass.
                if (bytesPerPixel == 4)
                    pixels[3] = 255;
            }
        }
    }

    struct CRead
    {
        PaintImage image;
        int x, y, width, height, bytesPerPixel;
    };
    std::vector<CRead> reads;
    std::vector<std::function<void()>> afterPaint;
    CRecordingHost m_host;

private:
    CGlintmoteApp& m_app;
    CStageViewState m_state;
};

// The dialogs answer as a user would: the options are changed by `choose`, OK computes the size.
class CScriptedDialogs : public COutputDialogs
{
public:
    bool RunTifOptions(int& tifFormat) override
    {
        calls.push_back("tif");
        // 88 is the value TifFormatCode(true, true) gives.
        tifFormat = 88;
        return true;
    }
    bool RunOutputOptions(COutputOptions& options, CAppSettings&) override
    {
        calls.push_back("options");
        if (choose)
            choose(options);
        // Computes the output size from the possibly changed options, as the real dialog's OK
        // does.
        const COutputSize size = ComputeOutputSize({options.stageWidth, options.stageHeight, options.clientWidth,
                                                    options.clientHeight, options.zoomPercent, options.movie});
        options.outputWidth = size.width;
        options.outputHeight = size.height;
        return okOptions;
    }
    bool EditCompression(CAviCompressOptions& options, const CAviFrameFormat&, const CAviRememberedChoices&) override
    {
        calls.push_back("compression");
        // Always picks the uncompressed encoder, so the movie tests can read the written frames
        // back exactly.
        options.m_compressorName = std::string(kUncompressedEncoderName);
        return true;
    }

    // When empty, the options stay exactly as SaveOutput filled them in.
    std::function<void(COutputOptions&)> choose;
    bool okOptions = true;
    Strings calls;
};

class SaveOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A later SetUp step or test would otherwise write into an invalid folder.
        ASSERT_TRUE(m_folder.isValid());
        m_app.m_frameRate = 30;
        // With the GL and start-up flags set this way, the first BeginPaint already draws a frame.
        m_app.m_openGLReady = 1;
        CStageViewState& state = m_stage.State();
        state.m_firstPaint = false;
        state.m_startupPending = false;
        state.m_contextCreated = true;
        auto layer = std::make_unique<CLayer>();
        layer->m_name = "Layer 0";
        state.m_content.m_layers.push_back(std::move(layer));
        state.m_content.m_stageWidth = 200;
        state.m_content.m_stageHeight = 150;
        // A 200 x 150 stage in a 400 x 300 client at zoom 1 is drawn at left 100, top 75; reads
        // therefore start at (100, 76).
        state.Resize(400, 300);
    }

    std::string Path(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    // Frames start to end (0-based) of the file `name`, as the options dialog's OK gives them.
    void StartOutput(const std::string& name, int start, int end, bool saveAlpha = false)
    {
        // Captures by value, since the lambda runs inside SaveOutput and must also be usable by
        // any later call.
        m_dialogs.choose = [=](COutputOptions& options) {
            options.startFrame = start;
            options.endFrame = end;
            options.saveAlpha = saveAlpha;
        };
        // The queued path answers the save dialog that SaveOutput opens first.
        m_ui.QueueFile(Path(name));
        m_output.SaveOutput(true);
    }

    // One paint of the stage widget while it plays, with the capture after it.
    void Paint()
    {
        CStageViewState& state = m_stage.State();
        // Forces a full redraw on every call, so each paint draws and yields a capture.
        state.m_needsFullRedraw = true;
        const CPaintPlan plan = state.BeginPaint(m_stage.m_host);
        state.FinishPaint(plan, 0, m_stage.m_host);
        // The capture uses the plan of the paint that just finished, then the queued after-paint
        // work runs.
        m_output.CaptureFrame(plan);
        // Output ends after the paint, not inside it (stopping playback repaints the stage).
        if (!m_stage.afterPaint.empty())
        {
            EXPECT_TRUE(m_output.IsRunning());
            EXPECT_EQ(m_app.m_playing, 1);
        }
        m_stage.FinishPaint();
    }

    void PaintUntilStopped(int limit = 20)
    {
        // The limit keeps a test that never stops from looping forever.
        for (int i = 0; i < limit && m_output.IsRunning(); ++i)
            Paint();
    }

    QTemporaryDir m_folder;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CMadeUpStage m_stage{m_app};
    CScriptedDialogs m_dialogs;
    // Members are built in declaration order, so the app, the stage and the dialogs all exist
    // before m_output is given references to them. Declared last, m_output is also destroyed
    // first.
    CSaveOutput m_output{m_app, m_stage, m_dialogs};
};

} // namespace

TEST_F(SaveOutputTest, PicturesWithAlphaTakeAColourAndAnAlphaPassAndOneFilePerFrame)
{
    // Answers the note about the file names; without Ok, nothing would run.
    m_ui.QueueAnswer(Answer::Ok);
    StartOutput("out.png", 4, 6, true);
    ASSERT_TRUE(m_output.IsRunning());
    EXPECT_EQ(m_ui.Texts(), (Strings{"Filenames will be in the\nformat:  outxxxx.png"}));
    // Starting output jumps to the start frame and turns playback on.
    EXPECT_EQ(m_app.m_currentFrame, 4);
    EXPECT_EQ(m_app.m_playing, 1);
    PaintUntilStopped();

    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    // Six paints: each frame a colour pass (4 bytes) and an alpha pass (1 byte), at the stage's
    // drawn corner (100, 76).
    ASSERT_EQ(m_stage.reads.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_stage.reads[i].image, i % 2 == 0 ? PaintImage::Colour : PaintImage::Alpha) << i;
        EXPECT_EQ(m_stage.reads[i].bytesPerPixel, i % 2 == 0 ? 4 : 1) << i;
        EXPECT_EQ(m_stage.reads[i].x, 100);
        EXPECT_EQ(m_stage.reads[i].y, 76);
        EXPECT_EQ(m_stage.reads[i].width, 200);
        EXPECT_EQ(m_stage.reads[i].height, 150);
    }
    // After frames 4, 5 and 6, the counter has moved on to 7.
    EXPECT_EQ(m_app.m_currentFrame, 7);
    EXPECT_EQ(m_stage.m_host.calls,
              (Strings{"modified", "output on", "suspend preview", "resume", "progress 4 of 4-6", "progress 5 of 4-6",
                       "progress 6 of 4-6", "suspend", "suspend", "output off"}));
    // The percentages are OutputProgressPercent of frames 5, 6 and 7 within 4..6, followed by the
    // title restored without a percentage.
    EXPECT_EQ(m_stage.m_host.titles, (Strings{"33%  fire.spf", "66%  fire.spf", "100%  fire.spf", "fire.spf"}));

    // The first file is numbered start + 1.
    EXPECT_FALSE(std::filesystem::exists(Path("out0004.png")));
    // Frames 4 to 6 give files 0005 to 0007, so neither the start number nor one past the end may
    // exist.
    EXPECT_FALSE(std::filesystem::exists(Path("out0008.png")));
    for (int frame = 4; frame <= 6; ++frame)
    {
        const std::string name = Path(OutputFrameFileName("out", "png", frame + 1, false));
        const CLoadedImage loaded = LoadImage(name);
        ASSERT_EQ(loaded.info.bitsPerPixel, 32) << name;
        ASSERT_EQ(loaded.image.Width(), 200);
        ASSERT_EQ(loaded.image.Height(), 150);
        // Row 0 reads client row 225, which is odd and fully opaque. The even row 1 has 128
        // coverage, and column 0 is client column 100 with 0 coverage.
        for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{7, 1}, std::pair{199, 149}})
        {
            // The picture's top row is the block's last: client row 76 + 149 - row.
            const int cx = 100 + column;
            const int cy = 76 + 149 - row;
            const int alpha = CMadeUpImages::Alpha(cx, cy);
            // Mirrors Unpremultiply with integer division. For example, blue 100 at 128 coverage
            // gives 100 x 255 / 128 = 199.
            auto straight = [alpha](int value) { return alpha == 0 ? value : std::min(255, value * 255 / alpha); };
            const CRgba expected{std::uint8_t(straight(CMadeUpImages::Red(cx))),
                                 std::uint8_t(straight(CMadeUpImages::Green(frame))),
                                 std::uint8_t(straight(CMadeUpImages::Blue(cy))), std::uint8_t(alpha)};
            EXPECT_EQ(loaded.image.Pixel(column, row), expected) << name << " " << column << "," << row;
        }
    }
}

TEST_F(SaveOutputTest, AnOddWidthIsReadPaddedAndWrittenTrimmed)
{
    m_stage.State().m_content.m_stageWidth = 321;
    m_ui.QueueAnswer(Answer::Ok);
    // BMP with no alpha, so the colour pass is read at 3 bytes a pixel.
    StartOutput("odd.bmp", 0, 0);
    // OutputWidth is the read width rounded up to a multiple of 4; the picture keeps the unpadded
    // width.
    EXPECT_EQ(m_output.OutputWidth(), 324);
    EXPECT_EQ(m_output.OutputWidthUnpadded(), 321);
    PaintUntilStopped();
    ASSERT_EQ(m_stage.reads.size(), 1u);
    EXPECT_EQ(m_stage.reads[0].width, 324);
    EXPECT_EQ(m_stage.reads[0].bytesPerPixel, 3);
    const CLoadedImage loaded = LoadImage(Path("odd0001.bmp"));
    EXPECT_EQ(loaded.image.Width(), 321);
    EXPECT_EQ(loaded.image.Height(), 150);
    EXPECT_EQ(loaded.info.bitsPerPixel, 24);
    // Stage left = 200 - 160 = 40; the last column written is client column 360.
    EXPECT_EQ(loaded.image.Pixel(320, 0)[0], CMadeUpImages::Red(360));
}

TEST_F(SaveOutputTest, ASingleFrameIsNamedWithoutANumberAndStopsAfterOnePaint)
{
    // The current frame becomes the options' currentFrame, which the choice below uses as both
    // start and end.
    m_app.m_currentFrame = 9;
    m_dialogs.choose = [](COutputOptions& options) {
        options.singleImage = true;
        options.startFrame = options.currentFrame;
        options.endFrame = options.currentFrame;
    };
    m_ui.QueueFile(Path("still.tga"));
    m_output.SaveOutput(true);
    ASSERT_TRUE(m_output.IsRunning());
    Paint();
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_TRUE(std::filesystem::exists(Path("still.tga")));
    // Only the unnumbered still exists, so the stop left no numbered file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path().toStdString()), {}), 1);
    // A single picture shows no note about the file names, which is why no answer is queued.
    EXPECT_TRUE(m_ui.Texts().empty());
}

TEST_F(SaveOutputTest, UnknownAndUnwritableTypesAreRefusedOnceBeforeAnythingRuns)
{
    // An extension the output types do not know is refused before any dialog opens.
    m_ui.QueueFile(Path("out.xyz"));
    m_output.SaveOutput(true);
    // The "." belongs to the folder, so the name has no extension and counts as unknown too.
    m_ui.QueueFile(Path("v1.2/out"));
    m_output.SaveOutput(true);
    // CMP is accepted by OutputImageOptions but not by the picture writer, which gives its own
    // message.
    m_ui.QueueFile(Path("out.cmp"));
    m_output.SaveOutput(true);
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(m_ui.Texts(), (Strings{"unknown file type.", "unknown file type.", "Unsupported image format: CMP"}));
}

// Pictures are written on worker threads while the next frames are read.
TEST_F(SaveOutputTest, EachPictureOfASequenceHoldsTheImageReadForItsFrame)
{
    m_ui.QueueAnswer(Answer::Ok);
    // Twelve frames, written while later ones are still being read; each file is then checked for
    // its own frame's green.
    StartOutput("out.png", 2, 13);
    PaintUntilStopped();
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_ui.Texts(), (Strings{"Filenames will be in the\nformat:  outxxxx.png"}));
    for (int frame = 2; frame <= 13; ++frame)
    {
        const CLoadedImage loaded = LoadImage(Path(OutputFrameFileName("out", "png", frame + 1, false)));
        ASSERT_EQ(loaded.info.bitsPerPixel, 24);
        // The top left pixel: client column 100, row 76 + 149 from the bottom.
        EXPECT_EQ(loaded.image.Pixel(0, 0), (CRgba{std::uint8_t(CMadeUpImages::Red(100)),
                                                   std::uint8_t(CMadeUpImages::Green(frame)),
                                                   std::uint8_t(CMadeUpImages::Blue(225)), 255}))
            << "frame " << frame;
    }
    // Frame 13 ends at file 0014; nothing is written past the range.
    EXPECT_FALSE(std::filesystem::exists(Path("out0015.png")));
}

TEST_F(SaveOutputTest, APictureThatCannotBeWrittenStopsOutputAndOnlyTheFilesBeforeItStay)
{
    // The names of the third and the fifth frame are taken by folders: the third is reported,
    // whichever worker fails first.
    std::filesystem::create_directory(Path("out0003.png"));
    // out0003.png belongs to frame 2 and out0005.png to frame 4.
    std::filesystem::create_directory(Path("out0005.png"));
    m_ui.QueueAnswer(Answer::Ok);
    StartOutput("out.png", 0, 19);
    PaintUntilStopped(30);
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    // Frames 0 to 2 are read before the failure of frame 2's file can stop output; the stop comes
    // before all 20 frames are read.
    EXPECT_GE(m_stage.reads.size(), 3u);
    EXPECT_LT(m_stage.reads.size(), 20u);
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(LoadImage(Path(OutputFrameFileName("out", "png", frame + 1, false))).image.Pixel(0, 0)[1],
                  CMadeUpImages::Green(frame));
    // Files 0003 and 0005 are folders and the rest were never kept, so none of 4 to 20 may be a
    // regular file.
    for (int file = 4; file <= 20; ++file)
        EXPECT_FALSE(std::filesystem::is_regular_file(Path(OutputFrameFileName("out", "png", file, false)))) << file;
    // The first message shown is the note about the file names; the second is the failure.
    ASSERT_EQ(m_ui.Shown().size(), 2u);
    const std::string& shown = m_ui.Shown()[1].text;
    // rfind at position 0 returns 0 only when the text starts with the expected prefix.
    EXPECT_EQ(shown.rfind("The picture " + Path("out0003.png") + " could not be written:\n", 0), 0u) << shown;
    EXPECT_TRUE(shown.ends_with("\nOutput has stopped.")) << shown;
    EXPECT_EQ(m_ui.Shown()[1].icon, MessageIcon::Stop);
    EXPECT_EQ(m_stage.m_host.calls.back(), "output off");
}

TEST_F(SaveOutputTest, StoppingOnRequestWaitsForThePicturesInHand)
{
    m_ui.QueueAnswer(Answer::Ok);
    StartOutput("out.png", 0, 99);
    for (int i = 0; i < 6; ++i)
        Paint();
    // SaveOutput while running asks whether to stop; Yes stops it.
    m_ui.QueueAnswer(Answer::Yes);
    m_output.SaveOutput(true);
    EXPECT_FALSE(m_output.IsRunning());
    // All six frames painted before the stop are on disk, since stopping waits for the pictures
    // still being written.
    for (int frame = 0; frame < 6; ++frame)
    {
        const std::string name = Path(OutputFrameFileName("out", "png", frame + 1, false));
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
        EXPECT_EQ(LoadImage(name).image.Pixel(0, 0)[1], CMadeUpImages::Green(frame)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Path("out0007.png")));
    EXPECT_EQ(m_ui.Texts(), (Strings{"Filenames will be in the\nformat:  outxxxx.png", "Stop the output?"}));
}

// The output range and the shrink factor are saved with the project; the options dialog's OK
// marks it modified when it changed them.
TEST_F(SaveOutputTest, ChangingWhatTheProjectSavesMarksItModified)
{
    struct CCase
    {
        const char* what;
        int start;
        int end;
        bool saveAlpha;
        float shrink;
        bool ok;
        bool modified;
    };
    const CCase cases[] = {
        {"the same range", 4, 6, false, 0.9f, true, false},
        {"a new start", 5, 6, false, 0.9f, true, true},
        {"a new end", 4, 29, false, 0.9f, true, true},
        {"the same range and shrink with alpha", 4, 6, true, 0.9f, true, false},
        {"a new shrink with alpha", 4, 6, true, 0.8f, true, true},
        {"a new shrink without alpha (not kept)", 4, 6, false, 0.8f, true, false},
        {"a new range, cancelled", 7, 8, false, 0.9f, false, false},
    };
    for (const CCase& c : cases)
    {
        // The project's saved values are reset before each case, so every case compares against 4,
        // 6 and 0.9.
        m_app.m_outputStartFrame = 4;
        m_app.m_outputEndFrame = 6;
        m_app.m_alphaShrink = 0.9f;
        m_stage.m_host.calls.clear();
        m_dialogs.okOptions = c.ok;
        m_dialogs.choose = [&c](COutputOptions& options) {
            options.startFrame = c.start;
            options.endFrame = c.end;
            options.saveAlpha = c.saveAlpha;
            options.alphaShrink = c.shrink;
        };
        // The note on the file names is cancelled: nothing runs.
        m_ui.QueueFile(Path("out.png"));
        // The range is stored when OK is pressed in the options dialog, before the file-name note
        // is cancelled, so the end frame is checked even though nothing runs.
        m_ui.QueueAnswer(Answer::Cancel);
        m_output.SaveOutput(true);
        ASSERT_FALSE(m_output.IsRunning()) << c.what;
        // The host must have seen exactly one "modified" call when the project changed, and no
        // calls otherwise.
        EXPECT_EQ(m_stage.m_host.calls == Strings{"modified"}, c.modified) << c.what;
        EXPECT_EQ(m_app.m_outputEndFrame, c.ok ? c.end : 6) << c.what;
    }
}

TEST_F(SaveOutputTest, TifOutputAsksForItsFormatAndWritesIt)
{
    m_ui.QueueAnswer(Answer::Ok);
    StartOutput("out.tif", 0, 0);
    PaintUntilStopped();
    // The TIF format dialog comes before the options dialog.
    EXPECT_EQ(m_dialogs.calls, (Strings{"tif", "options"}));
    const CLoadedImage loaded = LoadImage(Path("out0001.tif"));
    EXPECT_EQ(loaded.image.Width(), 200);
    // CMYK holds the colours only approximately.
    EXPECT_NEAR(loaded.image.Pixel(10, 0)[0], CMadeUpImages::Red(110), 3);
}

TEST_F(SaveOutputTest, CancellingTheOptionsKeepsTheZoomAndStartsNothing)
{
    // The options dialog's OK reports cancel, so SaveOutput goes no further.
    m_dialogs.okOptions = false;
    m_stage.State().m_paint.zoom = 1.5f;
    m_ui.QueueFile(Path("out.png"));
    m_output.SaveOutput(true);
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    // The zoom set before the call is what m_zoomAtDragStart holds afterwards.
    EXPECT_FLOAT_EQ(m_stage.State().m_zoomAtDragStart, 1.5f);
    // Nothing reached the host: no modified flag and no output on.
    EXPECT_TRUE(m_stage.m_host.calls.empty());
}

class SaveOutputMovieTest : public SaveOutputTest
{
protected:
    // A layer whose 8 x 8 movie has 1 s of 16-bit mono sound at 44.1 kHz, sample i holding i,
    // and starts at project frame `start`.
    void AddSoundLayer(int start)
    {
        // The file has one 8 x 8 frame; its sound lasts 1 s.
        const std::string path = Path("sound.avi");
        CMovieWriter writer;
        CMovieWriterSettings settings;
        settings.width = 8;
        settings.height = 8;
        ASSERT_TRUE(writer.Open(path, settings)) << writer.LastError();
        ASSERT_TRUE(writer.AddAudioStream({44100, 1, 16}));
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < 44100; ++i)
            samples.insert(samples.end(), {std::uint8_t(i & 0xFF), std::uint8_t((i >> 8) & 0x7F)});
        ASSERT_TRUE(writer.WriteAudio(samples.data(), samples.size()));
        const std::vector<std::uint8_t> frame(8 * 8 * 4, 50);
        ASSERT_TRUE(writer.WriteFrame(frame.data()));
        ASSERT_TRUE(writer.Close());

        auto layer = std::make_unique<CLayer>();
        layer->m_name = "Movie";
        layer->m_aviReader = std::make_unique<CMovieReader>();
        ASSERT_TRUE(layer->m_aviReader->Open(path)) << layer->m_aviReader->LastError();
        // The layer's sound starts at this project frame.
        layer->m_imageStartFrame = start;
        m_stage.State().m_content.m_layers.push_back(std::move(layer));
    }

    static int SampleAt(const CPcmAudio& audio, std::int64_t i)
    {
        // Sample i is the 16-bit little-endian value in bytes 2i and 2i + 1.
        return audio.samples[std::size_t(2 * i)] | (audio.samples[std::size_t(2 * i + 1)] << 8);
    }
};

TEST_F(SaveOutputMovieTest, AMovieGetsEveryFrameAndTheLayersSoundFromItsStartFrame)
{
    AddSoundLayer(2);
    m_dialogs.choose = [](COutputOptions& options) {
        // Only the layer with a movie reader is offered as a sound source. The ASSERT returns from
        // this lambda only, not from the test.
        ASSERT_EQ(options.audioLayers, (Strings{"Movie"}));
        options.startFrame = 0;
        options.endFrame = 3;
        options.useAudio = true;
        options.audioLayer = 0;
    };
    m_ui.QueueFile(Path("movie.avi"));
    m_output.SaveOutput(true);
    ASSERT_TRUE(m_output.IsRunning()) << (m_ui.Texts().empty() ? "" : m_ui.Texts().back());
    // The compression dialog follows the options for a movie.
    EXPECT_EQ(m_dialogs.calls, (Strings{"options", "compression"}));
    EXPECT_EQ(m_app.m_aviCompressorName, kUncompressedEncoderName);
    PaintUntilStopped();
    EXPECT_TRUE(m_ui.Texts().empty());
    // Four frames at 30 fps and 44.1 kHz give 1470 samples each.
    EXPECT_EQ(m_output.AudioSamplesWritten(), 4 * 1470);

    CMovieReader movie;
    ASSERT_TRUE(movie.Open(Path("movie.avi"))) << movie.LastError();
    EXPECT_EQ(movie.FrameCount(), 4);
    EXPECT_DOUBLE_EQ(movie.FrameRate(), 30.0);
    EXPECT_EQ(movie.Width(), 200);
    EXPECT_EQ(movie.Height(), 150);
    // Frames 0 and 1 come before the layer's movie starts: silence, then its first samples.
    CPcmAudio sound;
    ASSERT_TRUE(movie.ReadAudio(sound)) << movie.LastError();
    EXPECT_EQ(sound.format, (CPcmFormat{44100, 1, 16}));
    ASSERT_EQ(sound.SampleCount(), 4 * 1470);
    EXPECT_EQ(SampleAt(sound, 0), 0);
    // Frames 0 and 1 are 2 x 1470 = 2940 silent samples, so samples 0 to 2939 are 0. Sample 2940
    // is the sound's sample 0, and 2941 is its sample 1.
    EXPECT_EQ(SampleAt(sound, 2939), 0);
    EXPECT_EQ(SampleAt(sound, 2941), 1);
    // Sample 2940 + 2939 of the movie holds the sound's sample 2939.
    EXPECT_EQ(SampleAt(sound, 2940 + 2939), 2939);

    // The frames as read from the stage: frame 2's pixel at (x, y) from the top.
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(movie.ReadFrame(2, rgba));
    const int x = 30;
    const int yFromTop = 10;
    // Bottom row first, so row 150 - 1 - 10 of the block, client row 76 + 139.
    const std::size_t at = (std::size_t(149 - yFromTop) * 200 + x) * 4;
    EXPECT_EQ(rgba[at], CMadeUpImages::Red(100 + x));
    EXPECT_EQ(rgba[at + 1], CMadeUpImages::Green(2));
    EXPECT_EQ(rgba[at + 2], CMadeUpImages::Blue(76 + 149 - yFromTop));
}

// Each frame is encoded while the next one is read: none may get another frame's pixels. The
// movie plays at the project's frame rate.
TEST_F(SaveOutputMovieTest, EachMovieFrameHoldsTheImageReadForIt)
{
    // This rate must become the movie's frame rate, not the 30 set in SetUp.
    m_app.m_frameRate = 24;
    m_dialogs.choose = [](COutputOptions& options) {
        options.startFrame = 3;
        options.endFrame = 8;
    };
    m_ui.QueueFile(Path("movie.avi"));
    m_output.SaveOutput(true);
    PaintUntilStopped();
    EXPECT_TRUE(m_ui.Texts().empty());

    CMovieReader movie;
    ASSERT_TRUE(movie.Open(Path("movie.avi"))) << movie.LastError();
    ASSERT_EQ(movie.FrameCount(), 6);
    EXPECT_DOUBLE_EQ(movie.FrameRate(), 24.0);
    std::vector<std::uint8_t> rgba;
    for (int f = 0; f < 6; ++f)
    {
        ASSERT_TRUE(movie.ReadFrame(f, rgba));
        // The top left pixel: column 100 of the client, row 76 + 149 from its bottom.
        EXPECT_EQ((std::vector<int>{rgba[149 * 200 * 4], rgba[149 * 200 * 4 + 1], rgba[149 * 200 * 4 + 2]}),
                  (std::vector<int>{CMadeUpImages::Red(100), CMadeUpImages::Green(3 + f), CMadeUpImages::Blue(225)}))
            << "frame " << f;
    }
}

TEST_F(SaveOutputMovieTest, StoppingOnRequestAsksFirstAndFinishesTheMovie)
{
    m_dialogs.choose = [](COutputOptions& options) {
        options.startFrame = 0;
        options.endFrame = 99;
    };
    m_ui.QueueFile(Path("movie.avi"));
    m_output.SaveOutput(true);
    Paint();
    Paint();
    // No keeps output running, and each question shows the same text.
    m_ui.QueueAnswer(Answer::No);
    m_output.SaveOutput(true);
    EXPECT_TRUE(m_output.IsRunning());
    m_ui.QueueAnswer(Answer::Yes);
    m_output.SaveOutput(true);
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_ui.Texts(), (Strings{"Stop the output?", "Stop the output?"}));
    CMovieReader movie;
    ASSERT_TRUE(movie.Open(Path("movie.avi"))) << movie.LastError();
    // The two frames painted before the stop are the movie's only frames.
    EXPECT_EQ(movie.FrameCount(), 2);
}

TEST_F(SaveOutputMovieTest, AFrameTheMovieRefusesStopsOutputWithAMessage)
{
    // The movie replaces an old one on a disk that takes two frames of 90 KB.
    std::ofstream(Path("full.avi"), std::ios::binary) << "old movie";
    m_dialogs.choose = [](COutputOptions& options) {
        options.startFrame = 0;
        options.endFrame = 9;
    };
    m_ui.QueueFile(Path("full.avi"));
    {
        // The limit is scoped, so it ends before the old file is read back below.
        CFileSizeLimit limit(200000);
        ASSERT_TRUE(limit.IsSet());
        m_output.SaveOutput(true);
        ASSERT_TRUE(m_output.IsRunning());
        PaintUntilStopped();
    }
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    // The file is written in blocks: the frame whose block finds the disk full is refused while
    // the next one is read, and that one is not written.
    const std::string expected = "Frame " + std::to_string(m_stage.reads.size() - 1) +
                                 " could not be written to the movie:\nA movie frame cannot be written: File too large";
    // Output stopped before all ten frames were read.
    EXPECT_LT(m_stage.reads.size(), 10u);
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].text.rfind(expected, 0), 0u) << m_ui.Shown()[0].text;
    EXPECT_EQ(m_stage.m_host.calls.back(), "output off");
    std::ifstream kept(Path("full.avi"), std::ios::binary);
    // The failed movie left the old file as it was.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old movie");
    // Only the old file remains; nothing else the output wrote is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path().toStdString()), {}), 1);
}

TEST_F(SaveOutputMovieTest, ASetUpFailureAfterTheMovieWasCreatedRemovesIt)
{
    // Frames too large for the read-back buffer.
    m_stage.State().m_content.m_stageWidth = 9000;
    m_stage.State().m_content.m_stageHeight = 9000;
    // The client is made as large as the stage, so the read size stays 9000 x 9000.
    m_stage.State().Resize(9000, 9000);
    m_ui.QueueFile(Path("movie.avi"));
    m_output.SaveOutput(true);
    EXPECT_FALSE(m_output.IsRunning());
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_EQ(m_ui.Texts(), (Strings{"Error allocating output buffer!"}));
    // The movie file created before the buffer failure is removed again.
    EXPECT_FALSE(std::filesystem::exists(Path("movie.avi")));
}
