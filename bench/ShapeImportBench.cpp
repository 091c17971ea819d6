// Shape import: the frames of a 300-frame 640 x 480 movie (Motion JPEG) and of a 300-file PNG
// sequence of the same pictures made into 128 x 128 colour frames, with plain and with High
// Quality resizing, as the shape page's import converts them after its dialogs.
//
//   build/bench/shape_import_bench
//
// BM_ReadFrames/<source> is the roof: the frames read and decoded, nothing made of them, the
// part of an import that the conversion cannot avoid. BM_ImportFrames/<source>/<quality> reads
// and converts every frame. Each iteration is one import of all 300 frames, after a warm-up of
// kWarmUpFrames frames read and converted outside the timing.
//
// Counters: fps, frames imported (or, for the roof, read) per second; frame_ms, the time of one
// frame. The aim is above 30 frames a second with plain resizing.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include "editors/shapes/ShapeImportSource.h"
#include "model/drawing/ShapeFrameConversion.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieWriter.h"

namespace
{
constexpr int kFrameCount = 300;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kShapeSide = 128;
constexpr int kWarmUpFrames = 10;

// A moving gradient with a disc, so that neither codec sees flat frames.
CImage MakeFrame(int index)
{
    CImage picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const int dx = x - (index * 2) % kWidth;
            const int dy = y - kHeight / 2;
            const bool disc = dx * dx + dy * dy < 80 * 80;
            std::uint8_t* pixel = picture.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>((x + index) & 0xFF);
            pixel[1] = static_cast<std::uint8_t>((y * 2 + index) & 0xFF);
            pixel[2] = disc ? 255 : static_cast<std::uint8_t>((x ^ y) & 0xFF);
            pixel[3] = 255;
        }
    }
    return picture;
}

struct CImportInputs
{
    QTemporaryDir folder;
    std::string movie;
    std::vector<std::string> pictures;
};

const CImportInputs& Inputs()
{
    static CImportInputs* inputs = [] {
        auto* made = new CImportInputs;
        made->movie = made->folder.filePath(QStringLiteral("clip.avi")).toStdString();
        CMovieWriterSettings settings;
        settings.encoderName = "Motion JPEG";
        settings.width = kWidth;
        settings.height = kHeight;
        settings.bottomUp = false;
        CMovieWriter writer;
        if (!writer.Open(made->movie, settings))
            throw std::runtime_error("cannot write the movie");
        for (int i = 0; i < kFrameCount; ++i)
        {
            const CImage frame = MakeFrame(i);
            char name[32];
            std::snprintf(name, sizeof name, "spark%03d.png", i);
            made->pictures.push_back(made->folder.filePath(QString::fromLatin1(name)).toStdString());
            SaveImage(frame, made->pictures.back());
            if (!writer.WriteFrame(frame.Data()))
                throw std::runtime_error("cannot write a movie frame");
        }
        if (!writer.Close())
            throw std::runtime_error("cannot finish the movie");
        return made;
    }();
    return *inputs;
}

CShapeImportSource OpenSource(bool movie)
{
    CShapeImportSource source;
    const CImportInputs& inputs = Inputs();
    if (!(movie ? source.Open({inputs.movie}, true) : source.Open(inputs.pictures, false)))
        throw std::runtime_error(source.Error());
    return source;
}

CShapeImportChoices Choices(bool highQuality)
{
    CShapeImportChoices choices;
    choices.width = kShapeSide;
    choices.height = kShapeSide;
    choices.highQuality = highQuality;
    choices.rules.fullColor = true;
    return choices;
}

void SetRateCounters(benchmark::State& state)
{
    const double frames = static_cast<double>(state.iterations()) * kFrameCount;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = benchmark::Counter(frames / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadFrames(benchmark::State& state)
{
    CShapeImportSource source = OpenSource(state.range(0) != 0);
    CImage picture;
    for (int i = 0; i < kWarmUpFrames; ++i)
        source.ReadFrame(i, picture);
    for (auto _ : state)
    {
        for (int i = 0; i < kFrameCount; ++i)
        {
            if (!source.ReadFrame(i, picture))
                state.SkipWithError(source.Error().c_str());
            benchmark::DoNotOptimize(picture.Data());
        }
    }
    SetRateCounters(state);
}

void BM_ImportFrames(benchmark::State& state)
{
    CShapeImportSource source = OpenSource(state.range(0) != 0);
    const CShapeImportChoices choices = Choices(state.range(1) != 0);
    CImage picture;
    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        source.ReadFrame(i, picture);
        benchmark::DoNotOptimize(ConvertPictureToFrame(picture, choices));
    }
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<CTexture>> frames;
        for (int i = 0; i < kFrameCount; ++i)
        {
            if (!source.ReadFrame(i, picture))
                state.SkipWithError(source.Error().c_str());
            frames.push_back(ConvertPictureToFrame(picture, choices));
        }
        benchmark::DoNotOptimize(frames.data());
    }
    SetRateCounters(state);
}
} // namespace

// Arguments: source (1 movie, 0 PNG sequence), then High Quality (0 plain, 1 resampled).
BENCHMARK(BM_ReadFrames)->ArgName("movie")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportFrames)
    ->ArgNames({"movie", "hq"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
