// Save Output writing the frames of the real stage view. QOpenGLWidget needs a window system, so
// run it on an X server of its own, as the window tests run:
//
//   tests/support/RunUnderXvfb.sh build/bench/output_write_bench
//
// The stage draws with Mesa's llvmpipe, as under the tests (LP_NUM_THREADS=2 gives the figures of
// a two-core machine).
//
// The project: the default library's Fire at the centre of a 320 x 240 and of a 1280 x 720 stage,
// at 30 fps, written at 100 % zoom from frame 60 on (its particles have built up by then).
//
// BM_PlayFrames/<size> is the roof: the same played frames painted without output, the part of
// writing that cannot be avoided. BM_WriteOutput/<size>/<target> runs Save Output into a
// temporary folder, as a PNG sequence and as an AVI movie with each lossless compressor the
// writer offers, answering its dialogs as a user would. Each iteration is one output of
// kWarmUpFrames + kTimedFrames frames; the first kWarmUpFrames (the catch-up to the start frame
// among them) are not timed, the stop that finishes the movie is. Its time is that of the
// kTimedFrames frames.
//
// Counters: fps, frames painted (and written) per second; roof_fps, the project's frame rate;
// of_roof, their ratio; frame_ms, the time of one frame. The roof rows add readback_ms: one read of
// the output block from the painted stage, as the capture reads it. The output rows add paint_ms,
// the roof's frame_ms of that size; played_roof_fps, the roof's fps, and of_played_roof, the row's
// fps as a share of it; write_ms, frame_ms - paint_ms, what output adds to a frame; encode_ms, the
// time the written frames take to be encoded and written again outside the paint, by the same steps
// output takes after the read-back; capture_ms, write_ms - encode_ms, the rest (the read-back and
// what the paint loses to it); encode_share, encode_ms / write_ms. Movie frames are encoded on a
// worker while the next frame is painted (the lossless encoders on threads of their own besides, so
// encode_ms is the time a frame adds to their throughput), and pictures on `workers` workers at
// once (one a core, up to four; encode_ms is the time of one on one thread), so write_ms shows only
// the encoding the paint does not hide: encode_share above 1 (and a capture_ms below 0) means that
// part of it is hidden. The PNG sequence's fps beside the roof's (and beside roof_fps, the
// project's) says whether pictures are written as fast as the frames are played. The differences
// are of two rows run at different moments; on a machine shared with other work they carry its
// noise.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/ArchivedClasses.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieEncoders.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/media/AviWriter.h"
#include "stage/output/OutputFormulas.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/OutputPixels.h"
#include "stage/output/OutputStage.h"
#include "stage/output/PictureWritePool.h"
#include "stage/view/GlintmoteView.h"
#include "stage/view/OpenGLRenderer.h"
#include "tests/support/LibraryEmitters.h"

namespace
{
constexpr int kProjectFrameRate = 30;
constexpr int kStartFrame = 60;
constexpr int kWarmUpFrames = 5;
constexpr int kTimedFrames = 100;
constexpr int kOutputsPerRow = 3;
// Room around the stage in the client area.
constexpr int kClientMargin = 32;
const char* const kEffect = "Fire";
const char* const kPictureTarget = "png";

using Clock = std::chrono::steady_clock;

struct CStageSize
{
    int width = 0;
    int height = 0;

    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The answers of a user who writes the range with the chosen compressor, at the size the dialog
// proposes, without alpha or sound.
class CBenchOutputDialogs final : public COutputDialogs
{
public:
    void SetCompressor(const std::string& name) { m_compressor = name; }

    bool RunTifOptions(int&) override { return false; }
    bool RunOutputOptions(COutputOptions& options, CAppSettings&) override
    {
        options.startFrame = kStartFrame;
        options.endFrame = kStartFrame + kWarmUpFrames + kTimedFrames - 1;
        options.saveAlpha = false;
        options.singleImage = false;
        options.useAudio = false;
        const COutputSize size = ComputeOutputSize({options.stageWidth, options.stageHeight, options.clientWidth,
                                                    options.clientHeight, options.zoomPercent, options.movie});
        options.outputWidth = size.width;
        options.outputHeight = size.height;
        return true;
    }
    bool EditCompression(CAviCompressOptions& options, const CAviFrameFormat&, const CAviRememberedChoices&) override
    {
        options.m_compressorName = m_compressor;
        return true;
    }

private:
    std::string m_compressor;
};

// The stage view alone on the X server, with the Fire at its centre.
class COutputBench
{
public:
    COutputBench()
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        m_app.m_frameRate = kProjectFrameRate;
        m_view.SetOutputDialogs(m_dialogs);
    }

    // Empty when the stage cannot paint.
    std::string Failure()
    {
        if (!m_folder.isValid())
            return "no temporary folder";
        m_view.resize(320 + 2 * kClientMargin, 240 + 2 * kClientMargin);
        m_view.show();
        if (!QTest::qWaitForWindowExposed(&m_view))
            return "the stage is not shown";
        if (m_view.context() == nullptr || !m_view.context()->isValid())
            return "no OpenGL context";
        if (m_view.devicePixelRatio() != 1)
            return "the stage has more than one device pixel a pixel";
        Paint();
        if (!AddEffect())
            return std::string("the default library has no ") + kEffect;
        return {};
    }

    // The stage at that size in a client area around it, stopped at frame 0.
    bool UseSize(const CStageSize& size)
    {
        if (m_app.m_playing)
            m_view.TogglePlayback();
        m_app.m_currentFrame = 0;
        m_view.resize(size.width + 2 * kClientMargin, size.height + 2 * kClientMargin);
        m_view.Content().m_stageWidth = size.width;
        m_view.Content().m_stageHeight = size.height;
        m_view.PlaceStage();
        Paint();
        return m_view.width() == size.width + 2 * kClientMargin && m_view.height() == size.height + 2 * kClientMargin;
    }

    // One frame: a full paint, and what it queued for after it (the end of output, which one
    // round of events does not always reach).
    void Paint()
    {
        m_view.RequestFullRedraw();
        m_view.repaint();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void PlayFromStartFrame()
    {
        m_app.m_currentFrame = kStartFrame;
        if (!m_app.m_playing)
            m_view.TogglePlayback();
    }

    void StopPlaying()
    {
        if (m_app.m_playing)
            m_view.TogglePlayback();
    }

    // Starts Save Output into `path` with the compressor, or a picture sequence when none is
    // named; the message shown when it does not start.
    std::optional<std::string> StartOutput(const std::string& path, const std::string& compressor)
    {
        m_dialogs.SetCompressor(compressor);
        m_ui.QueueFile(path);
        // The note on the names of the pictures.
        if (compressor.empty())
            m_ui.QueueAnswer(Answer::Ok);
        m_shownBeforeOutput = m_ui.Shown().size();
        m_view.SaveOutput(true);
        if (m_view.IsWritingOutput())
            return std::nullopt;
        const std::optional<std::string> message = LastMessage();
        return message ? *message : std::string("output did not start");
    }

    bool IsWritingOutput() const { return m_view.IsWritingOutput(); }
    // The last message shown since output started (a failure to write).
    std::optional<std::string> LastMessage() const
    {
        const std::vector<CScriptedUserInterface::CShown>& shown = m_ui.Shown();
        for (std::size_t i = shown.size(); i > m_shownBeforeOutput; --i)
            if (shown[i - 1].kind == CScriptedUserInterface::Kind::Message)
                return shown[i - 1].text;
        return std::nullopt;
    }

    // Reads a block of the stage's painted image as the capture reads it.
    void ReadBack(int width, int height, std::vector<std::uint8_t>& pixels)
    {
        pixels.resize(std::size_t(width) * std::size_t(height) * 3);
        m_view.makeCurrent();
        QOpenGLFunctions* gl = m_view.context()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, m_view.defaultFramebufferObject());
        gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gl->glReadPixels(kClientMargin, kClientMargin, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        m_view.doneCurrent();
    }

    std::string FolderPath(const std::string& name) const
    {
        return m_folder.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    bool AddEffect()
    {
        const auto [folder, index] = FindLibraryEmitter(m_app, kEffect);
        if (!folder)
            return false;
        CLayer& layer = *m_view.Content().m_layers.front();
        layer.m_showObjects = 0;
        AddLibraryEmitter(m_app, *folder, index, layer, 0.0f, 0.0f);
        m_view.makeCurrent();
        m_app.BuildProjectTextures();
        m_view.doneCurrent();
        return true;
    }

    QTemporaryDir m_folder;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CBenchOutputDialogs m_dialogs;
    CGlintmoteView m_view{m_app};
    std::size_t m_shownBeforeOutput = 0;
};

COutputBench* g_bench = nullptr;
std::string g_failure;
// The roof's frame_ms by stage size.
std::map<std::string, double> g_paintMs;

bool Ready(benchmark::State& state, const CStageSize& size)
{
    if (!g_failure.empty()) {
        state.SkipWithError(g_failure.c_str());
        return false;
    }
    if (!g_bench->UseSize(size)) {
        state.SkipWithError(("the stage window cannot take " + size.Name()).c_str());
        return false;
    }
    return true;
}

void SetRateCounters(benchmark::State& state, double frameSeconds)
{
    state.counters["fps"] = 1.0 / frameSeconds;
    state.counters["roof_fps"] = kProjectFrameRate;
    state.counters["of_roof"] = 1.0 / (frameSeconds * kProjectFrameRate);
    state.counters["frame_ms"] = 1000.0 * frameSeconds;
}

void BM_PlayFrames(benchmark::State& state, CStageSize size)
{
    if (!Ready(state, size))
        return;
    double timedSeconds = 0.0;
    for (auto _ : state) {
        g_bench->PlayFromStartFrame();
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            g_bench->Paint();
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kTimedFrames; ++frame)
            g_bench->Paint();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        timedSeconds += seconds;
        g_bench->StopPlaying();
    }
    const double frameSeconds = timedSeconds / double(state.iterations() * kTimedFrames);
    SetRateCounters(state, frameSeconds);
    g_paintMs[size.Name()] = 1000.0 * frameSeconds;

    // The read-back alone, of frames already painted.
    g_bench->PlayFromStartFrame();
    std::vector<std::uint8_t> pixels;
    double readSeconds = 0.0;
    for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
        g_bench->Paint();
        const Clock::time_point start = Clock::now();
        g_bench->ReadBack(size.width, size.height, pixels);
        if (frame >= kWarmUpFrames)
            readSeconds += Seconds(start);
    }
    g_bench->StopPlaying();
    state.counters["readback_ms"] = 1000.0 * readSeconds / kTimedFrames;
}

// The drawn frames (0-based) whose files or movie frames are timed.
int FirstTimedFrame() { return kStartFrame + kWarmUpFrames; }

// The timed pictures of a sequence written again as output writes them after the read-back;
// the seconds of one, or nothing when one is not the size expected.
std::optional<double> EncodePictures(const std::string& name, const std::string& againName, const CStageSize& size)
{
    const CImageSaveOptions options = *OutputImageOptions(kPictureTarget, 24, 32, kTifRgbPackBits);
    const int paddedWidth = PaddedOutputWidth(size.width);
    std::vector<std::uint8_t> block(std::size_t(paddedWidth) * std::size_t(size.height) * 3);
    double seconds = 0.0;
    for (int frame = FirstTimedFrame(); frame < FirstTimedFrame() + kTimedFrames; ++frame) {
        const CLoadedImage loaded = LoadImage(OutputFrameFileName(name, kPictureTarget, frame + 1, false));
        if (loaded.image.Width() != size.width || loaded.image.Height() != size.height)
            return std::nullopt;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const CRgba pixel = loaded.image.Pixel(x, size.height - 1 - y);
                std::uint8_t* read = block.data() + (std::size_t(y) * paddedWidth + x) * 3;
                read[0] = pixel[0];
                read[1] = pixel[1];
                read[2] = pixel[2];
            }
        const Clock::time_point start = Clock::now();
        const CImage picture = PictureFromReadBack(block, paddedWidth, size.width, size.height, 3);
        SaveImage(picture, OutputFrameFileName(againName, kPictureTarget, frame + 1, false), options);
        seconds += Seconds(start);
    }
    return seconds / kTimedFrames;
}

// The timed frames of a movie written again to a movie of the same compressor as output writes
// them after the read-back, its finishing included; the seconds of one, or nothing when the movie
// does not hold the frames expected.
std::optional<double> EncodeMovie(const std::string& path, const std::string& againPath, const std::string& compressor,
                                  const CStageSize& size)
{
    CMovieReader movie;
    if (!movie.Open(path) || movie.Width() != size.width || movie.Height() != size.height ||
        movie.FrameCount() != kWarmUpFrames + kTimedFrames)
        return std::nullopt;
    CAviFrameFormat format;
    format.width = size.width;
    format.height = size.height;
    format.bitsPerPixel = 24;
    format.imageSize = format.ComputedImageSize();
    const CAviCompressOptions compression;
    CAviWriter writer;
    if (!writer.SetFormat(format, compressor, compression.m_quality, compression.m_keyFramesOn != 0,
                          compression.m_keyFrameEvery, compression.m_dataRateOn != 0, compression.m_dataRate,
                          kProjectFrameRate) ||
        !writer.Create(againPath))
        return std::nullopt;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> block(std::size_t(size.width) * std::size_t(size.height) * 3);
    double seconds = 0.0;
    for (int frame = kWarmUpFrames; frame < kWarmUpFrames + kTimedFrames; ++frame) {
        if (!movie.ReadFrame(frame, rgba))
            return std::nullopt;
        for (std::size_t pixel = 0; pixel < block.size() / 3; ++pixel)
            std::copy_n(rgba.data() + pixel * 4, 3, block.data() + pixel * 3);
        const Clock::time_point start = Clock::now();
        SwapRedAndBlue(block.data(), block.size() / 3, 3);
        if (!writer.WriteFrame(block.data()))
            return std::nullopt;
        seconds += Seconds(start);
    }
    const Clock::time_point start = Clock::now();
    if (!writer.Close(true))
        return std::nullopt;
    seconds += Seconds(start);
    return seconds / kTimedFrames;
}

// `compressor` is empty for the PNG sequence.
void BM_WriteOutput(benchmark::State& state, CStageSize size, std::string compressor)
{
    if (!Ready(state, size))
        return;
    const bool movie = !compressor.empty();
    const std::string extension = movie ? "avi" : kPictureTarget;
    std::string name;
    double timedSeconds = 0.0;
    int run = 0;
    for (auto _ : state) {
        // Each output in a folder of its own, the last one kept for the encoding below.
        const std::string folder = g_bench->FolderPath("run" + std::to_string(run++));
        std::filesystem::remove_all(g_bench->FolderPath("run" + std::to_string(run - 2)));
        std::filesystem::create_directory(folder);
        name = folder + "/out";
        if (const std::optional<std::string> refusal = g_bench->StartOutput(name + "." + extension, compressor)) {
            state.SkipWithError(refusal->c_str());
            return;
        }
        Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kWarmUpFrames + kTimedFrames && g_bench->IsWritingOutput(); ++frame) {
            if (frame == kWarmUpFrames)
                start = Clock::now();
            g_bench->Paint();
        }
        const double seconds = Seconds(start);
        if (const std::optional<std::string> message = g_bench->LastMessage()) {
            state.SkipWithError(message->c_str());
            return;
        }
        if (g_bench->IsWritingOutput()) {
            state.SkipWithError("output ran past its range");
            return;
        }
        state.SetIterationTime(seconds);
        timedSeconds += seconds;
    }
    const double frameSeconds = timedSeconds / double(state.iterations() * kTimedFrames);
    SetRateCounters(state, frameSeconds);

    const std::string again = g_bench->FolderPath("again");
    std::filesystem::remove_all(again);
    std::filesystem::create_directory(again);
    const std::optional<double> encodeSeconds =
        movie ? EncodeMovie(name + ".avi", again + "/out.avi", compressor, size)
              : EncodePictures(name, again + "/out", size);
    std::filesystem::remove_all(again);
    for (int i = 0; i < run; ++i)
        std::filesystem::remove_all(g_bench->FolderPath("run" + std::to_string(i)));
    if (!encodeSeconds) {
        state.SkipWithError("the output does not hold the frames expected");
        return;
    }
    const double paintMs = g_paintMs.count(size.Name()) ? g_paintMs[size.Name()] : 0.0;
    const double writeMs = 1000.0 * frameSeconds - paintMs;
    const double encodeMs = 1000.0 * *encodeSeconds;
    state.counters["paint_ms"] = paintMs;
    if (paintMs > 0.0)
    {
        state.counters["played_roof_fps"] = 1000.0 / paintMs;
        state.counters["of_played_roof"] = paintMs / (1000.0 * frameSeconds);
    }
    state.counters["write_ms"] = writeMs;
    state.counters["encode_ms"] = encodeMs;
    state.counters["capture_ms"] = writeMs - encodeMs;
    state.counters["encode_share"] = writeMs > 0.0 ? encodeMs / writeMs : 0.0;
    if (!movie)
        state.counters["workers"] = CPictureWritePool::WorkerCountForMachine();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    PrepareOpenGL(false);
    QApplication qtApp(argc, argv);
    RegisterArchivedClasses();
    {
        COutputBench bench;
        g_bench = &bench;
        g_failure = bench.Failure();
        if (!g_failure.empty())
            std::fprintf(stderr, "%s\n", g_failure.c_str());

        std::vector<std::pair<std::string, std::string>> targets{{kPictureTarget, ""}};
        for (const CMovieEncoder& encoder : AvailableMovieEncoders())
            if (encoder.lossless)
                targets.emplace_back("avi:" + encoder.codecName, encoder.name);
        for (const CStageSize size : {CStageSize{320, 240}, CStageSize{1280, 720}}) {
            benchmark::RegisterBenchmark(("BM_PlayFrames/" + size.Name()).c_str(), BM_PlayFrames, size)
                ->Iterations(kOutputsPerRow)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
            for (const auto& [target, compressor] : targets)
                benchmark::RegisterBenchmark(("BM_WriteOutput/" + size.Name() + "/" + target).c_str(), BM_WriteOutput,
                                             size, compressor)
                    ->Iterations(kOutputsPerRow)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime();
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_bench = nullptr;
    }
    return 0;
}
