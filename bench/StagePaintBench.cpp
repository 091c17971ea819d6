// The stage's frame painting and its catch-up, with the emitters of the default library.
//
// BM_PaintFrame paints played frames of a 1280 x 720 stage with a background picture and a
// steady population of live particles (births off, long lives) through the stage painter and
// its OpenGL drawing, in the headless context (Mesa's llvmpipe; LP_NUM_THREADS=2 for the
// software figure). BM_DrawParticlesOnly clears and draws the same particles; BM_StepOnly
// steps them. The table after the runs gives each paint's share outside particle drawing and
// outside drawing and stepping together. The background is drawn as pixels (tiles 0) or from
// tile textures (tiles 1).
//
// BM_CatchUp re-simulates a layer of 20 default emitters from frame 0 to frame 3000 at the
// accuracy of output (every frame); BM_PlayFrames runs the same evaluations and steps frame by
// frame without the catch-up around them: the simulation's own speed, which the catch-up should
// match.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/clock/Clock.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/painting/CatchUp.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/StagePaintView.h"
#include "stage/painting/StagePainter.h"
#include "stage/painting/gl/GlBackground.h"
#include "stage/painting/gl/GlStageDrawing.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "tests/support/HeadlessGlContext.h"

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 3;
constexpr int kCatchUpTarget = 3000;
constexpr int kCatchUpEmitters = 20;
constexpr int kTypeRun = 8;

CHeadlessGlContext* g_gl = nullptr;

std::vector<CEmitterType*> LibraryTypes(CGlintmoteApp& app)
{
    std::vector<CEmitterType*> types;
    for (auto& folder : app.m_emitterFolders)
        for (auto& type : folder->m_emitterTypes)
            types.push_back(type.get());
    return types;
}

// A stage emitter of a library emitter type with the library emitter's settings and tracks.
std::unique_ptr<CEmitter> StageEmitter(CGlintmoteApp& app, CLayer& layer, std::size_t index, float x, float y)
{
    std::size_t at = index;
    for (auto& folder : app.m_emitterFolders)
    {
        if (at >= folder->m_emitterTypes.size())
        {
            at -= folder->m_emitterTypes.size();
            continue;
        }
        auto emitter = std::make_unique<CEmitter>(x, y);
        emitter->CopySettings(*folder->m_emitters[at]);
        emitter->CopyTracks(*folder->m_emitters[at], TRACKMASK_ALL);
        emitter->m_emitterType = folder->m_emitterTypes[at].get();
        emitter->m_layer = &layer;
        emitter->m_layerRelative = 1;
        emitter->RebuildSingleParticleStates();
        emitter->RebuildAccumulators();
        return emitter;
    }
    return nullptr;
}

class CNoServices : public CStagePaintServices
{
public:
    void LoadBackgroundFrame(const std::string&, CLayer&) override {}
    void LoadAviFrame(CLayer&) override {}
    void RefreshLayersPane() override {}
};

class CDefaultTarget : public CPaintTargets
{
public:
    void Bind(PaintImage) override { g_gl->MakeCurrent(); }
};

// One layer over the whole stage: a background picture and one emitter per default emitter
// type sharing the particles. An emitter's types take turns in runs of kTypeRun slots, as births
// of a few particles a type each step leave them. The particles stand still, so every frame
// draws all of them.
class CPaintedStage
{
public:
    CPaintedStage(CGlintmoteApp& app, int particleCount, bool tiles)
        : m_app(app), m_drawing(m_view, app, m_target)
    {
        m_view.hardwareGL = tiles;
        app.m_hwBgUseTextureRAM = tiles ? 1 : 0;
        m_view.placement = ComputeStagePlacement(kWidth, kHeight, 1.0f, kWidth, kHeight);
        glViewport(0, 0, kWidth, kHeight);
        ApplyStageProjection(m_view.placement, 0.0f, 0.0f);

        auto layer = std::make_unique<CLayer>();
        CLayer& l = *layer;
        l.m_imageWidth = kWidth;
        l.m_imageHeight = kHeight;
        l.m_imagePixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
        for (std::size_t i = 0; i < l.m_imagePixels.size(); ++i)
            l.m_imagePixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : (i * 7) >> 6);
        l.m_imageLoaded = 1;
        l.m_showBackground = 1;
        if (tiles)
            BuildBackgroundTextures(l, {});

        KitRandom& random = app.m_kitRandom;
        const auto uniform = [&](float lo, float hi) {
            return lo + (hi - lo) * static_cast<float>(random.random(10000)) * 0.0001f;
        };
        const std::vector<CEmitterType*> types = LibraryTypes(app);
        for (std::size_t e = 0; e < types.size(); ++e)
        {
            std::unique_ptr<CEmitter> emitter = StageEmitter(app, l, e, 0.0f, 0.0f);
            emitter->m_birthsOff = 1;
            const auto& particleTypes = types[e]->m_particleTypes;
            const int count = particleCount / static_cast<int>(types.size());
            for (int i = 0; i < count && !particleTypes.empty(); ++i)
            {
                CParticle& p = emitter->m_particles.emplace_back();
                p.m_type = particleTypes[static_cast<std::size_t>(i / kTypeRun) % particleTypes.size()].get();
                p.m_lifeAtBirth = p.m_life = 1.0e7f;
                p.m_x = p.m_prevX = uniform(-kWidth / 2.0f, kWidth / 2.0f);
                p.m_y = p.m_prevY = uniform(-kHeight / 2.0f, kHeight / 2.0f);
                p.m_baseSize = p.m_size = p.m_prevSize = uniform(0.5f, 1.5f);
                p.m_angle = p.m_prevAngle = uniform(0.0f, 360.0f);
                p.SetColor(220, 140, 60);
                p.SetAlpha(200);
            }
            l.m_emitters.push_back(std::move(emitter));
        }
        m_content.m_layers.push_back(std::move(layer));
    }

    ~CPaintedStage()
    {
        FreeBackgroundTextures(*m_content.m_layers.front());
    }

    void Paint()
    {
        CPaintState state;
        state.openGLReady = true;
        state.hasContext = true;
        state.playing = true;
        state.needsFullRedraw = true;
        CStagePainter(m_app, m_content, m_view, m_drawing, m_services).PaintFrame(PlanPaint(state));
        glFinish();
    }

    // Cleared as the paint clears: llvmpipe reads back a framebuffer that was not.
    void DrawParticles()
    {
        m_drawing.BeginFrame();
        m_drawing.Clear(PaintImage::Colour, m_app.m_bgColor);
        for (auto& emitter : m_content.m_layers.front()->m_emitters)
            m_drawing.DrawParticles(*emitter, PaintImage::Colour, false);
        glFinish();
    }

    void StepParticles()
    {
        for (auto& emitter : m_content.m_layers.front()->m_emitters)
            emitter->StepParticles(1);
    }

private:
    CGlintmoteApp& m_app;
    CStageContent m_content;
    CStagePaintView m_view;
    CDefaultTarget m_target;
    CGlStageDrawing m_drawing;
    CNoServices m_services;
};

void PaintBenchmark(benchmark::State& state, void (CPaintedStage::*work)())
{
    if (g_gl == nullptr || !g_gl->IsValid())
    {
        state.SkipWithError("no OpenGL context");
        return;
    }
    CPaintedStage stage(GlintmoteApp(), static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < kWarmUpFrames; ++i)
        (stage.*work)();
    for (auto _ : state)
        (stage.*work)();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintFrame(benchmark::State& state)
{
    PaintBenchmark(state, &CPaintedStage::Paint);
}

void BM_DrawParticlesOnly(benchmark::State& state)
{
    PaintBenchmark(state, &CPaintedStage::DrawParticles);
}

void BM_StepOnly(benchmark::State& state)
{
    PaintBenchmark(state, &CPaintedStage::StepParticles);
}

void PaintArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"particles", "tiles"});
    for (int particles : {10000, 50000})
        for (int tiles : {0, 1})
            b->Args({particles, tiles});
}

BENCHMARK(BM_PaintFrame)->Apply(PaintArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawParticlesOnly)->Apply(PaintArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepOnly)->Apply(PaintArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

// A layer of 20 emitters of the default library spread over the stage, with a floor.
class CCatchUpLayer
{
public:
    explicit CCatchUpLayer(CGlintmoteApp& app)
    {
        const std::size_t types = LibraryTypes(app).size();
        for (int e = 0; e < kCatchUpEmitters; ++e)
        {
            const float x = -500.0f + 1000.0f * static_cast<float>(e % 5) / 4.0f;
            const float y = -250.0f + 400.0f * static_cast<float>(e / 5) / 3.0f;
            m_layer.m_emitters.push_back(StageEmitter(app, m_layer, static_cast<std::size_t>(e) % types, x, y));
        }
        auto floor = std::make_unique<CDeflector>(0.0f, 300.0f);
        floor->m_layer = &m_layer;
        floor->m_points.push_back(std::make_unique<CEPoint>(-640.0f, 0.0f));
        floor->m_points.push_back(std::make_unique<CEPoint>(640.0f, 0.0f));
        m_layer.m_deflectors.push_back(std::move(floor));
    }

    CLayer m_layer;
};

int LiveParticles(const CLayer& layer)
{
    int live = 0;
    for (const auto& emitter : layer.m_emitters)
        for (const CParticle& p : emitter->m_particles)
            live += p.m_life > 0.0f ? 1 : 0;
    return live;
}

void BM_CatchUp(benchmark::State& state)
{
    CGlintmoteApp& app = GlintmoteApp();
    CCatchUpLayer layer(app);
    for (auto _ : state)
    {
        app.m_currentFrame = kCatchUpTarget;
        CatchUpLayer(layer.m_layer, app, CatchUpStride(app.m_previewAccuracy, true));
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (kCatchUpTarget + 1), benchmark::Counter::kIsRate);
    state.counters["live"] = LiveParticles(layer.m_layer);
}

void BM_PlayFrames(benchmark::State& state)
{
    CGlintmoteApp& app = GlintmoteApp();
    CCatchUpLayer layer(app);
    auto& emitters = layer.m_layer.m_emitters;
    for (auto _ : state)
    {
        for (auto& emitter : emitters)
        {
            emitter->ResetParticles();
            emitter->EvaluateAtFrame(0, 1, 1.0f);
            emitter->RebuildAccumulators();
            emitter->UpdatePreloadFrame(kCatchUpTarget);
        }
        for (int frame = 0; frame <= kCatchUpTarget; ++frame)
        {
            app.m_currentFrame = frame;
            for (auto& emitter : emitters)
            {
                emitter->EvaluateAtFrame(frame, 1, 1.0f);
                emitter->StepParticles(1);
            }
            layer.m_layer.m_deflectors.front()->EvaluateAtFrame(frame);
        }
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (kCatchUpTarget + 1), benchmark::Counter::kIsRate);
    state.counters["live"] = LiveParticles(layer.m_layer);
}

BENCHMARK(BM_CatchUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// After the usual table: each paint's share outside particle drawing, and outside drawing and
// stepping together; the catch-up against the plain frame loop.
class CShareReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            if ((run.run_type == Run::RT_Iteration || mean) && !run.error_occurred)
                m_seconds[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nShare of a painted frame outside the particles:\n");
        for (const auto& [name, paint] : m_seconds)
        {
            const std::string prefix = "BM_PaintFrame/";
            if (name.rfind(prefix, 0) != 0)
                continue;
            const std::string args = name.substr(prefix.size());
            const auto draw = m_seconds.find("BM_DrawParticlesOnly/" + args);
            const auto step = m_seconds.find("BM_StepOnly/" + args);
            if (draw == m_seconds.end() || step == m_seconds.end())
                continue;
            std::printf("  %-30s %6.1f fps, outside drawing %5.1f %%, outside drawing and stepping %5.1f %%\n",
                        args.c_str(), 1000.0 / paint, 100.0 * (1.0 - draw->second / paint),
                        100.0 * (1.0 - (draw->second + step->second) / paint));
        }
        const auto catchUp = m_seconds.find("BM_CatchUp/real_time");
        const auto play = m_seconds.find("BM_PlayFrames/real_time");
        if (catchUp != m_seconds.end() && play != m_seconds.end())
            std::printf("\nJump to frame %d: %.1f ms, the plain frame loop %.1f ms (%.2f x)\n", kCatchUpTarget,
                        catchUp->second, play->second, catchUp->second / play->second);
    }

private:
    std::map<std::string, double> m_seconds;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication qtApp(argc, argv);
    CManualClock clock;
    SetCurrentClock(&clock);
    CHeadlessGlContext gl(kWidth, kHeight);
    g_gl = &gl;
    if (!gl.IsValid())
        std::fprintf(stderr, "%s\n", gl.FailureReason().c_str());
    {
        CGlintmoteApp app;
        app.m_kitRandom.Seed(1);
        BuildDefaultLibrary(app);
        for (CEmitterType* type : LibraryTypes(app))
            app.AddEmitterTypeShapesToProject(*type);
        if (gl.IsValid())
            app.BuildProjectTextures();
        benchmark::Initialize(&argc, argv);
        CShareReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        if (gl.IsValid())
            app.FreeProjectTextures();
    }
    g_gl = nullptr;
    SetCurrentClock(nullptr);
    return 0;
}
