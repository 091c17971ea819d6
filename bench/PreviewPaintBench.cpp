// The library preview's paint with each emitter of the default library. QOpenGLWidget needs a
// window system, so run it on an X server of its own, as the window tests run:
//
//   LP_NUM_THREADS=2 tests/support/RunUnderXvfb.sh build/bench/preview_paint_bench
//
// The preview draws with Mesa's llvmpipe (software OpenGL, as under the tests; LP_NUM_THREADS=2
// gives the figures of a two-core machine, and is the default here).
//
// BM_PreviewPaint/<effect> repaints a 256 x 256 preview playing the effect, after 60 frames in
// which its particles build up (the preview restarts the effect as it does on screen). Its time
// is one whole repaint: stepping, drawing and the window's composition. Counters: of_frame, the
// share of the frame time measured below; paint_ms, the preview's own running average of its
// paint; live, the particles alive at the end.
//
// BM_FrameTime/30 is the roof: the preview's redraw timer paces an empty preview at 30 fps, and an
// iteration lasts from one repaint to the next, the frame time the pane actually has (33.3 ms
// less nothing to draw). The table after the runs gives each effect's paint against it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QOpenGLContext>
#include <QTest>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/LibraryEmitterLoading.h"
#include "editors/previews/PreviewRedrawTimer.h"
#include "model/ArchivedClasses.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/OpenGLRenderer.h"

namespace
{
constexpr int kPreviewSize = 256;
constexpr int kProjectFrameRate = 30;
constexpr int kWarmUpFrames = 60;
constexpr int kWindowWaitMs = 30000;
const char* const kFrameTimeName = "BM_FrameTime/30";

struct CLibraryEmitter
{
    std::string name;
    int folder = 0;
    int index = 0;
};

// The application with the default library and one shown preview window.
class CPreviewBench
{
public:
    CPreviewBench() : m_preview(m_app, [] { return 1; })
    {
        BuildDefaultLibrary(m_app);
        m_app.m_frameRate = kProjectFrameRate;
        m_preview.resize(kPreviewSize, kPreviewSize);
        m_preview.m_ready = 1;
        m_preview.show();
        if (!QTest::qWaitForWindowExposed(&m_preview, kWindowWaitMs))
            m_failure = "the preview window was not shown";
        else if (m_preview.context() == nullptr || !m_preview.context()->isValid())
            m_failure = "no OpenGL context";
    }

    std::vector<CLibraryEmitter> Emitters() const
    {
        std::vector<CLibraryEmitter> emitters;
        for (std::size_t f = 0; f < m_app.m_emitterFolders.size(); ++f)
        {
            const auto& types = m_app.m_emitterFolders[f]->m_emitterTypes;
            for (std::size_t i = 0; i < types.size(); ++i)
                emitters.push_back({types[i]->m_name, static_cast<int>(f), static_cast<int>(i)});
        }
        return emitters;
    }

    // Plays the library emitter (null: nothing) from its start at the centre.
    void Play(const CLibraryEmitter* emitter)
    {
        m_emitter = std::make_unique<CEmitter>();
        if (emitter != nullptr)
            LoadLibraryEmitterInto(m_app, *m_emitter, emitter->folder, emitter->index);
        m_preview.m_emitter = emitter != nullptr ? m_emitter.get() : nullptr;
        m_preview.m_frame = CEmitterPreviewWnd::StartFrameOf(m_preview.m_emitter);
        m_preview.m_lastPaintMs = 0;
        m_preview.m_paused = 0;
        m_preview.SetupProjection();
    }

    int LiveParticles() const
    {
        int live = 0;
        for (const CParticle& p : m_emitter->m_particles)
            live += p.m_life > 0.0f ? 1 : 0;
        return live;
    }

    CGlintmoteApp m_app;
    CEmitterPreviewWnd m_preview;
    std::unique_ptr<CEmitter> m_emitter;
    std::string m_failure;
};

CPreviewBench* g_bench = nullptr;

// One repaint that draws a frame, with the window's events that follow it. The window system
// may hold a repaint back until it has taken the last frame.
void PaintOnce(CEmitterPreviewWnd& preview)
{
    const int drawn = preview.m_framesDrawn;
    while (preview.m_framesDrawn == drawn)
    {
        preview.repaint();
        QCoreApplication::processEvents();
    }
}

void BM_PreviewPaint(benchmark::State& state, const CLibraryEmitter& emitter)
{
    if (!g_bench->m_failure.empty())
    {
        state.SkipWithError(g_bench->m_failure.c_str());
        return;
    }
    CEmitterPreviewWnd& preview = g_bench->m_preview;
    g_bench->Play(&emitter);
    for (int i = 0; i < kWarmUpFrames; ++i)
        PaintOnce(preview);
    for (auto _ : state)
        PaintOnce(preview);
    state.counters["paint_ms"] = preview.m_lastPaintMs;
    state.counters["live"] = g_bench->LiveParticles();
}

void BM_FrameTime(benchmark::State& state)
{
    if (!g_bench->m_failure.empty())
    {
        state.SkipWithError(g_bench->m_failure.c_str());
        return;
    }
    CEmitterPreviewWnd& preview = g_bench->m_preview;
    g_bench->Play(nullptr);
    CPreviewRedrawTimer timer(g_bench->m_app, preview);
    timer.Start();
    const auto waitForRepaint = [&] {
        const int drawn = preview.m_framesDrawn;
        while (preview.m_framesDrawn == drawn)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    for (int i = 0; i < 5; ++i)
        waitForRepaint();
    for (auto _ : state)
        waitForRepaint();
    timer.Stop();
}

// After the usual table: each effect's repaint as a share of the measured frame time.
class CFrameShareReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_ms[run.run_name.str()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto roof = m_ms.lower_bound(kFrameTimeName);
        if (roof == m_ms.end() || roof->first.rfind(kFrameTimeName, 0) != 0)
            return;
        std::printf("\nRepaint of a %d x %d preview against the %d fps frame time measured (%.1f ms):\n",
                    kPreviewSize, kPreviewSize, kProjectFrameRate, roof->second);
        for (const auto& [name, ms] : m_ms)
            if (name.rfind("BM_PreviewPaint/", 0) == 0)
                std::printf("  %-40s %6.2f ms  %5.1f %%\n", name.c_str(), ms, 100.0 * ms / roof->second);
    }

private:
    std::map<std::string, double> m_ms;
};
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("LP_NUM_THREADS"))
        qputenv("LP_NUM_THREADS", "2");
    PrepareOpenGL(false);
    QApplication qtApp(argc, argv);
    RegisterArchivedClasses();
    {
        CPreviewBench bench;
        g_bench = &bench;
        if (!bench.m_failure.empty())
            std::fprintf(stderr, "%s\n", bench.m_failure.c_str());
        benchmark::RegisterBenchmark(kFrameTimeName, BM_FrameTime)
            ->Iterations(30)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const CLibraryEmitter& emitter : bench.Emitters())
            benchmark::RegisterBenchmark(("BM_PreviewPaint/" + emitter.name).c_str(), BM_PreviewPaint, emitter)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::Initialize(&argc, argv);
        CFrameShareReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        g_bench = nullptr;
    }
    return 0;
}
