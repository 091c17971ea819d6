// Save Output from the stage widget on an X server: frames are read from the stage's own two
// images (the widget's framebuffer and the alpha framebuffer) and written as pictures with alpha
// and as a movie with the sound of a layer's movie, which are read back and compared with what
// the stage showed.
#include "stage/view/GlintmoteView.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QProgressDialog>
#include <QScreen>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieWriter.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/output/OutputFormulas.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/SaveOutput.h"
#include "support/AmongEvents.h"
#include "support/WindowWaits.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

constexpr int kCaptureClientWidth = 400;
constexpr int kCaptureClientHeight = 300;
constexpr int kStageWidth = 200;
constexpr int kStageHeight = 150;
// The stage's drawn area in the client: columns 100 to 299, rows 74 to 223 from the top (the
// clip planes keep rows top - 1 to bottom - 2 of the stage at top 75).
constexpr int kStageLeft = 100;
constexpr int kStageTopRow = 74;

class CChosenOptions : public COutputDialogs
{
public:
    bool RunTifOptions(int&) override { return false; }
    bool RunOutputOptions(COutputOptions& options, CAppSettings&) override
    {
        options.startFrame = 5;
        options.endFrame = 7;
        options.saveAlpha = options.alphaAllowed;
        options.useAudio = !options.audioLayers.empty();
        options.audioLayer = options.useAudio ? 0 : -1;
        const COutputSize size = ComputeOutputSize({options.stageWidth, options.stageHeight, options.clientWidth,
                                                    options.clientHeight, options.zoomPercent, options.movie});
        options.outputWidth = size.width;
        options.outputHeight = size.height;
        return true;
    }
    bool EditCompression(CAviCompressOptions& options, const CAviFrameFormat&, const CAviRememberedChoices&) override
    {
        options.m_compressorName = std::string(kUncompressedEncoderName);
        return true;
    }
};

// A block of a framebuffer, rows from the top, 4 bytes a pixel (red first).
struct CBlock
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* At(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

class OutputCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        m_view.SetOutputDialogs(m_dialogs);
        m_view.resize(kCaptureClientWidth, kCaptureClientHeight);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view.context() != nullptr && m_view.context()->isValid()) << "no OpenGL context";
        ASSERT_EQ(m_view.devicePixelRatio(), 1);
        Paint();
        AddFire();
    }

    // One emitter of the default library's first type at the stage's centre.
    void AddFire()
    {
        CLayer& layer = *m_view.Content().m_layers.front();
        layer.m_showObjects = 0;
        AddLibraryEmitter(m_app, *m_app.m_emitterFolders.front(), 0, layer, 0.0f, 0.0f);
        m_view.makeCurrent();
        m_app.BuildProjectTextures();
        m_view.doneCurrent();
        m_view.Content().m_stageWidth = kStageWidth;
        m_view.Content().m_stageHeight = kStageHeight;
        m_view.PlaceStage();
        Paint();
    }

    std::string Path(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    // A paint now, and what it queued for after it (the end of output).
    void Paint()
    {
        m_view.repaint();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The stage's drawn area of one of its images, as the test reads it itself.
    CBlock ReadStage(QOpenGLFramebufferObject* alphaImage)
    {
        m_view.makeCurrent();
        QOpenGLFunctions* gl = m_view.context()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, alphaImage ? alphaImage->handle() : m_view.defaultFramebufferObject());
        std::vector<std::uint8_t> bottomUp(std::size_t(kStageWidth) * kStageHeight * 4);
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        const int bottom = kCaptureClientHeight - 1 - (kStageTopRow + kStageHeight - 1);
        gl->glReadPixels(kStageLeft, bottom, kStageWidth, kStageHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        m_view.doneCurrent();
        CBlock block{kStageWidth, kStageHeight, std::vector<std::uint8_t>(bottomUp.size())};
        const std::size_t row = std::size_t(kStageWidth) * 4;
        for (int y = 0; y < kStageHeight; ++y)
            std::copy_n(bottomUp.data() + row * (kStageHeight - 1 - y), row, block.rgba.data() + row * y);
        return block;
    }

    QTemporaryDir m_folder;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CGlintmoteView m_view{m_app};
    CChosenOptions m_dialogs;
};

} // namespace

class OutputCaptureAlphaTest : public OutputCaptureTest, public ::testing::WithParamInterface<bool>
{
};

// Without motion blur each frame takes a colour paint and an alpha paint; with it one paint draws
// both images.
TEST_P(OutputCaptureAlphaTest, PicturesWithAlphaHoldTheStagesColourAndAlphaImagesOfEachFrame)
{
    const bool motionBlur = GetParam();
    m_view.Content().m_motionBlur = motionBlur ? 1 : 0;
    const int paintsPerFrame = motionBlur ? 1 : 2;
    m_ui.QueueFile(Path("fire.png"));
    m_ui.QueueAnswer(Answer::Ok);
    m_view.SaveOutput(true);
    ASSERT_TRUE(m_view.IsWritingOutput()) << (m_ui.Texts().empty() ? "" : m_ui.Texts().back());
    std::vector<CBlock> colours;
    std::vector<CBlock> alphas;
    for (int paint = 0; paint < 12 && m_view.IsWritingOutput(); ++paint)
    {
        m_view.RequestFullRedraw();
        Paint();
        // After the frame's last paint both of its images are there.
        if (paint % paintsPerFrame == paintsPerFrame - 1)
        {
            colours.push_back(ReadStage(nullptr));
            ASSERT_NE(m_view.AlphaImage(), nullptr);
            alphas.push_back(ReadStage(m_view.AlphaImage()));
        }
    }
    EXPECT_FALSE(m_view.IsWritingOutput());
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_EQ(m_app.m_currentFrame, 8);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(Path("fire0005.png")));
    EXPECT_FALSE(std::filesystem::exists(Path("fire0009.png")));

    int covered = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const std::string name = Path(OutputFrameFileName("fire", "png", int(i) + 6, false));
        const CLoadedImage loaded = LoadImage(name);
        ASSERT_EQ(loaded.info.bitsPerPixel, 32) << name;
        ASSERT_EQ(loaded.image.Width(), kStageWidth);
        ASSERT_EQ(loaded.image.Height(), kStageHeight);
        int differing = 0;
        for (int y = 0; y < kStageHeight; ++y)
        {
            for (int x = 0; x < kStageWidth; ++x)
            {
                const std::uint8_t* colour = colours[i].At(x, y);
                const int alpha = alphas[i].At(x, y)[0];
                covered += alpha > 0 ? 1 : 0;
                CRgba expected{colour[0], colour[1], colour[2], std::uint8_t(alpha)};
                for (int c = 0; c < 3 && alpha > 0; ++c)
                    expected[std::size_t(c)] = std::uint8_t(std::min(255, colour[c] * 255 / alpha));
                differing += loaded.image.Pixel(x, y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << name;
        // The stage's border lies outside the block read: no edge of the picture is a border line.
        const auto borderLine = [&](int x0, int y0, int dx, int dy, int length) {
            for (int k = 0; k < length; ++k)
            {
                const std::uint8_t* colour = colours[i].At(x0 + k * dx, y0 + k * dy);
                if (colour[0] != 64 || colour[1] != 64 || colour[2] != 64)
                    return false;
            }
            return true;
        };
        EXPECT_FALSE(borderLine(0, 0, 1, 0, kStageWidth)) << name << ": top row";
        EXPECT_FALSE(borderLine(0, kStageHeight - 1, 1, 0, kStageWidth)) << name << ": bottom row";
        EXPECT_FALSE(borderLine(0, 0, 0, 1, kStageHeight)) << name << ": left column";
        EXPECT_FALSE(borderLine(kStageWidth - 1, 0, 0, 1, kStageHeight)) << name << ": right column";
    }
    // The fire shows in the alpha image.
    EXPECT_GT(covered, 300);
}

INSTANTIATE_TEST_SUITE_P(MotionBlur, OutputCaptureAlphaTest, ::testing::Bool());

TEST_F(OutputCaptureTest, AMovieHoldsTheStagesFramesAndTheSoundOfTheLayersMovie)
{
    // A 200 x 150 movie of 10 frames in one colour, with 16-bit stereo sound at 22.05 kHz where
    // sample i holds i in both channels; the layer shows it from project frame 6.
    const std::string source = Path("source.avi");
    {
        CMovieWriter writer;
        CMovieWriterSettings settings;
        settings.width = kStageWidth;
        settings.height = kStageHeight;
        ASSERT_TRUE(writer.Open(source, settings)) << writer.LastError();
        ASSERT_TRUE(writer.AddAudioStream({22050, 2, 16}));
        std::vector<std::uint8_t> samples;
        for (int i = 0; i < 22050; ++i)
            samples.insert(samples.end(), {std::uint8_t(i), std::uint8_t(i >> 8), std::uint8_t(i), std::uint8_t(i >> 8)});
        ASSERT_TRUE(writer.WriteAudio(samples.data(), samples.size()));
        std::vector<std::uint8_t> frame;
        for (int p = 0; p < kStageWidth * kStageHeight; ++p)
            frame.insert(frame.end(), {30, 90, 150, 255});
        for (int f = 0; f < 10; ++f)
            ASSERT_TRUE(writer.WriteFrame(frame.data()));
        ASSERT_TRUE(writer.Close());
    }
    CLayer& layer = *m_view.Content().m_layers.front();
    layer.m_aviReader = std::make_unique<CMovieReader>();
    ASSERT_TRUE(layer.m_aviReader->Open(source)) << layer.m_aviReader->LastError();
    layer.m_imageStartFrame = 6;
    layer.m_showBackground = 1;

    m_ui.QueueFile(Path("out.avi"));
    m_view.SaveOutput(true);
    ASSERT_TRUE(m_view.IsWritingOutput()) << (m_ui.Texts().empty() ? "" : m_ui.Texts().back());
    std::vector<CBlock> shown;
    for (int paint = 0; paint < 6 && m_view.IsWritingOutput(); ++paint)
    {
        m_view.RequestFullRedraw();
        Paint();
        shown.push_back(ReadStage(nullptr));
    }
    EXPECT_FALSE(m_view.IsWritingOutput());
    EXPECT_TRUE(m_ui.Texts().empty()) << m_ui.Texts().front();
    ASSERT_EQ(shown.size(), 3u);

    CMovieReader movie;
    ASSERT_TRUE(movie.Open(Path("out.avi"))) << movie.LastError();
    EXPECT_EQ(movie.FrameCount(), 3);
    EXPECT_DOUBLE_EQ(movie.FrameRate(), 30.0);
    CPcmAudio sound;
    ASSERT_TRUE(movie.ReadAudio(sound)) << movie.LastError();
    EXPECT_EQ(sound.format, (CPcmFormat{22050, 2, 16}));
    // Frames 5, 6 and 7 at 30 fps: 735 samples each; frame 5 is silent, frame 6 starts the sound.
    ASSERT_EQ(sound.SampleCount(), 3 * 735);
    const auto sample = [&](int i) { return sound.samples[std::size_t(4 * i)] | (sound.samples[std::size_t(4 * i + 1)] << 8); };
    EXPECT_EQ(sample(734), 0);
    EXPECT_EQ(sample(735 + 1), 1);
    EXPECT_EQ(sample(735 + 1000), 1000);

    for (int f = 0; f < 3; ++f)
    {
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(movie.ReadFrame(f, rgba));
        int differing = 0;
        for (int y = 0; y < kStageHeight; ++y)
            for (int x = 0; x < kStageWidth; ++x)
            {
                const std::uint8_t* read = rgba.data() + (std::size_t(kStageHeight - 1 - y) * kStageWidth + x) * 4;
                differing += !std::equal(read, read + 3, shown[std::size_t(f)].At(x, y)) ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << "frame " << f;
    }
    // From frame 6 on the layer's movie is the background, to the last pixel of each edge: the
    // block read is the stage's drawn area, without the border or the window around it.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 149}, std::pair{199, 149}})
    {
        const std::uint8_t* corner = shown[1].At(x, y);
        EXPECT_EQ((std::vector<int>{corner[0], corner[1], corner[2]}), (std::vector<int>{30, 90, 150})) << x << "," << y;
    }
}

namespace
{

// Three frames of one colour each, told apart in every channel.
constexpr std::array<std::array<std::uint8_t, 3>, 3> kHeldFrameColours{{{200, 30, 40}, {30, 200, 60}, {50, 70, 210}}};

std::vector<std::uint8_t> ColouredRgba(const std::array<std::uint8_t, 3>& colour)
{
    std::vector<std::uint8_t> rgba;
    for (int p = 0; p < kStageWidth * kStageHeight; ++p)
        rgba.insert(rgba.end(), {colour[0], colour[1], colour[2], 255});
    return rgba;
}

// Pixels of a layer's background, or of a picture read back, that are not `colour`.
int PixelsOtherThan(const std::vector<std::uint8_t>& rgba, const std::array<std::uint8_t, 3>& colour)
{
    int other = 0;
    for (std::size_t at = 0; at + 3 < rgba.size(); at += 4)
        other += std::equal(colour.begin(), colour.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at)) ? 0 : 1;
    return other;
}

} // namespace

// A movie or a picture sequence of three frames from project frame 0, held: past its end the
// stage and the output show its last frame, also when an earlier frame was shown before.
TEST_F(OutputCaptureTest, PastItsEndAHeldBackgroundShowsItsLastFrameOnTheStageAndInTheOutput)
{
    for (const bool movie : {true, false})
    {
        SCOPED_TRACE(movie ? "movie" : "picture sequence");
        const std::string prefix = movie ? "movie" : "sequence";
        CLayer& layer = *m_view.Content().m_layers.front();
        layer.m_imageFolder = m_folder.path().toStdString();
        if (movie)
        {
            CMovieWriter writer;
            CMovieWriterSettings settings;
            settings.width = kStageWidth;
            settings.height = kStageHeight;
            ASSERT_TRUE(writer.Open(Path("held.avi"), settings)) << writer.LastError();
            for (const auto& colour : kHeldFrameColours)
                ASSERT_TRUE(writer.WriteFrame(ColouredRgba(colour).data()));
            ASSERT_TRUE(writer.Close());
            layer.m_imageFiles = {"held.avi"};
            layer.m_imageCount = 1;
            layer.m_aviReader = std::make_unique<CMovieReader>();
            ASSERT_TRUE(layer.m_aviReader->Open(Path("held.avi"))) << layer.m_aviReader->LastError();
        }
        else
        {
            layer.m_aviReader.reset();
            layer.m_imageFiles.clear();
            for (std::size_t i = 0; i < kHeldFrameColours.size(); ++i)
            {
                const std::string name = "held000" + std::to_string(i + 1) + ".png";
                SaveImage(CImage(kStageWidth, kStageHeight, ColouredRgba(kHeldFrameColours[i])), Path(name));
                layer.m_imageFiles.push_back(name);
            }
            layer.m_imageCount = 3;
        }
        layer.m_imageIndex = -1;
        layer.FreeBackgroundImage();
        layer.m_showBackground = 1;
        // The stage and the output show the background alone.
        layer.m_showParticles = 0;
        ASSERT_EQ(layer.m_holdLastImage, 1);

        // The frame changes as the frame box makes it: the frame and a stopped paint that
        // picks the background's frames again.
        const auto showFrame = [&](int frame) {
            m_app.m_currentFrame = frame;
            m_view.State().m_paint.refreshBackgrounds = true;
            m_view.RequestFullRedraw();
            Paint();
        };
        showFrame(1);
        ASSERT_EQ(PixelsOtherThan(layer.m_imagePixels, kHeldFrameColours[1]), 0);
        showFrame(129);
        EXPECT_EQ(PixelsOtherThan(layer.m_imagePixels, kHeldFrameColours[2]), 0) << "the layer holds the last frame";
        const QPoint stageCorner = m_view.mapToGlobal(QPoint(kStageLeft, kStageTopRow));
        int notLast = -1;
        const bool shown = QTest::qWaitFor(
            [&] {
                const QImage screen = QGuiApplication::primaryScreen()
                                          ->grabWindow(0, stageCorner.x(), stageCorner.y(), kStageWidth, kStageHeight)
                                          .toImage()
                                          .convertToFormat(QImage::Format_RGBA8888);
                notLast = PixelsOtherThan({screen.constBits(), screen.constBits() + screen.sizeInBytes()},
                                          kHeldFrameColours[2]);
                return notLast == 0;
            },
            kWindowWaitMs);
        EXPECT_TRUE(shown) << notLast << " pixels of the stage on the screen are not the last frame";

        // Output from frame 5 to 7, started with frame 1 in the layer.
        showFrame(1);
        ASSERT_EQ(PixelsOtherThan(layer.m_imagePixels, kHeldFrameColours[1]), 0);
        const std::string output = prefix + "out.avi";
        m_ui.QueueFile(Path(output));
        m_view.SaveOutput(true);
        ASSERT_TRUE(m_view.IsWritingOutput()) << (m_ui.Texts().empty() ? "" : m_ui.Texts().back());
        for (int paint = 0; paint < 6 && m_view.IsWritingOutput(); ++paint)
        {
            m_view.RequestFullRedraw();
            Paint();
        }
        EXPECT_FALSE(m_view.IsWritingOutput());
        CMovieReader written;
        ASSERT_TRUE(written.Open(Path(output))) << written.LastError();
        ASSERT_EQ(written.FrameCount(), 3);
        for (int f = 0; f < 3; ++f)
        {
            std::vector<std::uint8_t> rgba;
            ASSERT_TRUE(written.ReadFrame(f, rgba));
            EXPECT_EQ(PixelsOtherThan(rgba, kHeldFrameColours[2]), 0) << "output frame " << f + 5;
        }
    }
}

namespace
{

// Moves on by 5 ms every time it is read: a few thousand steps of simulation take "seconds".
class CTickingClock final : public CClock
{
public:
    std::uint32_t Milliseconds() const override { return m_milliseconds += 5; }

private:
    mutable std::uint32_t m_milliseconds = 0;
};

} // namespace

// The output's first frame re-simulates from frame 0; a Cancel in its progress dialog cuts that
// short, and a frame so simulated is not written: the output stops with no file.
TEST_F(OutputCaptureTest, ACancelDuringTheFirstFramesCatchUpWritesNoFrame)
{
    // Switched on at frame 2 with a long preload, which the catch-up to frame 5 meets.
    CEmitter& emitter = *m_view.Content().m_layers.front()->m_emitters.back();
    emitter.m_preloadFrames = 20000;
    CDataTrack& active = emitter.m_tracks[PROP_ACTIVE];
    active.clear();
    SetValueKey(active, 0, 0.0f);
    SetValueKey(active, 2, 1.0f);
    CTickingClock clock;
    SetCurrentClock(&clock);
    bool cancelled = false;
    std::optional<CAmongEvents> watch(std::in_place, [&] {
        QProgressDialog* dialog = m_view.CatchUpDialog();
        if (cancelled || dialog == nullptr || !dialog->isVisible())
            return;
        cancelled = true;
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(dialog, cancel->rect().center()));
    });

    // Without an alpha image each frame is written after its one paint.
    m_ui.QueueFile(Path("fire.jpg"));
    m_ui.QueueAnswer(Answer::Ok);
    m_view.SaveOutput(true);
    ASSERT_TRUE(m_view.IsWritingOutput());
    for (int paint = 0; paint < 4 && m_view.IsWritingOutput(); ++paint)
    {
        m_view.RequestFullRedraw();
        Paint();
    }
    watch.reset();
    SetCurrentClock(nullptr);

    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(m_view.IsWritingOutput());
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.path().toStdString()));
}
