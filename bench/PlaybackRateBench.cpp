// Playback in the real main frame with the real stage view. QOpenGLWidget needs a window
// system, so run it on an X server of its own, as the window tests run:
//
//   tests/support/RunUnderXvfb.sh build/bench/playback_rate_bench
//
// The stage draws with Mesa's llvmpipe, as under the tests (LP_NUM_THREADS=2 gives the figures of
// a two-core machine).
//
// BM_PlaybackRate/<project>/<fps> plays a light project through the frame's own pacing at 15, 24,
// 25, 30, 50 and 60 fps: the default library's Fire at the stage's centre, and the empty project
// (one empty layer), the lightest. An iteration lasts from one tick of the status bar's frame-rate
// display to the next (2000 ms) and reads the rate that the display then shows; two periods are
// played first. Meanwhile the window's own event loop runs, as in the program: a wait that sleeps
// between rounds of events (QTest::qWaitFor sleeps 10 ms) would hold the pacing's ticks back.
// Counters: fps, the mean of the rates shown; roof_fps, the project's frame rate, which the pacing
// never exceeds; of_roof, their ratio; tick_fps, the pacing's repaints per second over the same
// periods, timed on the steady clock from the first repaint to the last (the rates shown count
// whole frames in 2000 ms, so each may be 0.5 fps off either way); repaint_ms, the mean time of
// the pacing's repaint of the stage (its composition into the window included); stage_paint_ms,
// the mean of the stage's own paint figure.
//
// BM_PaintFrame/<effect> plays frames of a project of one effect of the default library at 30 fps
// as fast as the window shows them, without the pacing, after 60 frames in which the effect's
// particles build up. Its time is a whole played frame: the stage's repaint and the window's
// events that follow it (the frame number and particle count shown). The empty project is the
// roof (a frame with nothing to simulate or draw). Counters: of_frame, the share of a 30 fps
// frame's time; repaint_ms and stage_paint_ms as above; live, the particles alive at the end.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/StageViewAdapter.h"
#include "model/ArchivedClasses.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "stage/view/OpenGLRenderer.h"
#include "stage/view/StageProjectViews.h"
#include "tests/support/LibraryEmitters.h"

namespace
{
constexpr int kProjectFrameRate = 30;
constexpr int kPlayedFrameRates[] = {15, 24, 25, 30, 50, 60};
constexpr int kWarmUpFrames = 60;
constexpr int kWarmUpRatePeriods = 2;
constexpr int kRatePeriods = 5;
constexpr int kRatePeriodWaitMs = 10000;
const char* const kLightEffect = "Fire";
const char* const kEmptyProject = "Empty";

using Clock = std::chrono::steady_clock;

// The frame's link to the stage, passed through to the real one, with the pacing's repaints
// timed and the frame-rate display's ticks noticed (each tick takes the frames drawn).
class CTimedStageLink final : public CStageViewLink
{
public:
    explicit CTimedStageLink(CStageViewLink& stage) : m_stage(stage) {}

    QWidget* Widget() override { return m_stage.Widget(); }
    void SetNeedsFullRedraw() override { m_stage.SetNeedsFullRedraw(); }
    void SetRefreshBackgrounds() override { m_stage.SetRefreshBackgrounds(); }
    void RepaintNow() override
    {
        const Clock::time_point start = Clock::now();
        m_stage.RepaintNow();
        m_repaintSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        m_stagePaintMs += m_stage.LastPaintMs();
        if (m_repaints++ == 0)
            m_firstRepaintAt = start;
        m_lastRepaintAt = start;
    }
    int LastPaintMs() const override { return m_stage.LastPaintMs(); }
    unsigned TakeFramesDrawn() override
    {
        ++m_rateTicks;
        if (m_onRateTick)
            m_onRateTick();
        return m_stage.TakeFramesDrawn();
    }
    bool IsRecording() const override { return m_stage.IsRecording(); }
    void SampleRecordedPosition() override { m_stage.SampleRecordedPosition(); }
    bool IsWritingOutput() const override { return m_stage.IsWritingOutput(); }
    int PlayStartFrame() const override { return m_stage.PlayStartFrame(); }
    bool IsCatchingUp() const override { return m_stage.IsCatchingUp(); }
    void EvaluateAtFrame(int frame) override { m_stage.EvaluateAtFrame(frame); }
    void CatchUp() override { m_stage.CatchUp(); }
    int CountLiveParticles() const override { return m_stage.CountLiveParticles(); }

    void ResetTimes()
    {
        m_repaintSeconds = 0.0;
        m_stagePaintMs = 0;
        m_repaints = 0;
    }
    // Repaints per second since the last reset, from the first repaint's start to the last's, so
    // that where the period begins and ends between two repaints does not count.
    double RepaintRate() const
    {
        const double seconds = std::chrono::duration<double>(m_lastRepaintAt - m_firstRepaintAt).count();
        return seconds > 0.0 ? static_cast<double>(m_repaints - 1) / seconds : 0.0;
    }
    double MeanRepaintMs() const { return m_repaints ? 1000.0 * m_repaintSeconds / m_repaints : 0.0; }
    double MeanStagePaintMs() const { return m_repaints ? static_cast<double>(m_stagePaintMs) / m_repaints : 0.0; }
    int RateTicks() const { return m_rateTicks; }
    // Called at each tick of the frame-rate display, as it takes the frames drawn.
    void SetOnRateTick(std::function<void()> onRateTick) { m_onRateTick = std::move(onRateTick); }

private:
    CStageViewLink& m_stage;
    double m_repaintSeconds = 0.0;
    long long m_stagePaintMs = 0;
    long long m_repaints = 0;
    Clock::time_point m_firstRepaintAt;
    Clock::time_point m_lastRepaintAt;
    int m_rateTicks = 0;
    std::function<void()> m_onRateTick;
};

// The program's main window with the default library, on the X server.
class CPlaybackWindow
{
public:
    CPlaybackWindow()
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        m_frame = CreateMainFrame(m_app, m_settings);
        m_view = new CGlintmoteView(m_app);
        m_stage = std::make_unique<CStageViewAdapter>(*m_view, *m_frame, nullptr);
        m_views = std::make_unique<CStageProjectViews>(*m_view);
        m_timedStage = std::make_unique<CTimedStageLink>(*m_stage);
        m_frame->SetStageView(m_timedStage.get());
        ShowMainFrame(*m_frame, false);
        m_doc.AttachStage(&m_view->Content(), m_views.get());
        m_doc.DeleteContents();
    }

    // Empty when the stage cannot paint.
    std::string Failure()
    {
        if (!QTest::qWaitForWindowExposed(m_view))
            return "the stage is not shown";
        if (!QTest::qWaitFor([&] { return m_frame->IsStageReady(); }))
            return "the stage did not paint";
        return {};
    }

    // A project of one layer with the effect of the default library at the stage's centre (none
    // for the empty project) at the frame rate, read back from its file as Open reads it; the
    // project stopped at frame 0.
    bool LoadProject(const std::string& effect, int frameRate)
    {
        Stop();
        m_doc.DeleteContents();
        m_app.m_frameRate = frameRate;
        if (effect != kEmptyProject && !AddEffect(effect))
            return false;
        const std::vector<std::uint8_t> file = m_doc.SaveToBytes();
        m_doc.DeleteContents();
        return m_doc.LoadFromBytes(file) == CControlledDocument::LoadResult::Loaded && m_app.m_frameRate == frameRate;
    }

    // Play on the Playback bar.
    void Play()
    {
        if (!m_app.m_playing)
            m_frame->PlayAction()->trigger();
    }

    void Stop()
    {
        if (m_app.m_playing)
            m_frame->PlayAction()->trigger();
    }

    // Plays with the pacing held: the caller paints the frames.
    void PlayUnpaced()
    {
        Play();
        m_frame->StopPlayback();
    }

    // One played frame, as a tick of the pacing paints it, and the events that follow it (the
    // window shows the new frame number and particle count).
    void PaintPlayedFrame()
    {
        m_timedStage->SetNeedsFullRedraw();
        m_timedStage->RepaintNow();
        QCoreApplication::processEvents();
    }

    // Waits for the next tick of the frame-rate display and returns the rate it shows (-1 when
    // none came or it shows none).
    double NextShownRate()
    {
        const int ticks = m_timedStage->RateTicks();
        QEventLoop loop;
        // The tick takes the frame count first and then sets the text: the loop ends after it.
        m_timedStage->SetOnRateTick(
            [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
        QTimer::singleShot(kRatePeriodWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_timedStage->SetOnRateTick({});
        if (m_timedStage->RateTicks() == ticks)
            return -1.0;
        bool ok = false;
        const double rate = m_frame->FrameRatePane()->text().section(' ', 0, 0, QString::SectionSkipEmpty).toDouble(&ok);
        return ok ? rate : -1.0;
    }

    CTimedStageLink& TimedStage() { return *m_timedStage; }
    int LiveParticles() const { return m_stage->CountLiveParticles(); }
    std::vector<std::string> EffectNames() const
    {
        std::vector<std::string> names;
        for (const auto& folder : m_app.m_emitterFolders)
            for (const auto& type : folder->m_emitterTypes)
                names.push_back(type->m_name);
        return names;
    }

private:
    bool AddEffect(const std::string& effect)
    {
        const auto [folder, index] = FindLibraryEmitter(m_app, effect);
        if (!folder)
            return false;
        CEmitter& emitter = AddLibraryEmitter(m_app, *folder, index, *m_view->Content().m_layers.front(), 0.0f, 0.0f);
        // A line emitter gets its line here, as a newly placed one does.
        emitter.ResetShapeGeometry(1.0f);
        return true;
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{m_dir.filePath("settings.ini").toStdString()};
    CGlintmoteApp m_app;
    CGlintmoteDoc m_doc{m_app};
    std::unique_ptr<CMainFrame> m_frame;
    // Owned by the frame's stage pane.
    CGlintmoteView* m_view = nullptr;
    std::unique_ptr<CStageViewAdapter> m_stage;
    std::unique_ptr<CStageProjectViews> m_views;
    std::unique_ptr<CTimedStageLink> m_timedStage;
};

CPlaybackWindow* g_window = nullptr;
std::string g_failure;

bool Ready(benchmark::State& state, const std::string& effect, int frameRate)
{
    if (!g_failure.empty()) {
        state.SkipWithError(g_failure.c_str());
        return false;
    }
    if (!g_window->LoadProject(effect, frameRate)) {
        state.SkipWithError(("cannot load a project of " + effect).c_str());
        return false;
    }
    return true;
}

void BM_PlaybackRate(benchmark::State& state, const std::string& project, int frameRate)
{
    if (!Ready(state, project, frameRate))
        return;
    g_window->Play();
    for (int i = 0; i < kWarmUpRatePeriods; ++i)
        g_window->NextShownRate();
    g_window->TimedStage().ResetTimes();
    double rateSum = 0.0;
    for (auto _ : state) {
        const double rate = g_window->NextShownRate();
        if (rate < 0.0) {
            state.SkipWithError("the status bar shows no frame rate");
            break;
        }
        rateSum += rate;
    }
    const double tickRate = g_window->TimedStage().RepaintRate();
    g_window->Stop();
    const double fps = rateSum / static_cast<double>(state.iterations());
    state.counters["fps"] = fps;
    state.counters["roof_fps"] = frameRate;
    state.counters["of_roof"] = fps / frameRate;
    state.counters["tick_fps"] = tickRate;
    state.counters["repaint_ms"] = g_window->TimedStage().MeanRepaintMs();
    state.counters["stage_paint_ms"] = g_window->TimedStage().MeanStagePaintMs();
}

void BM_PaintFrame(benchmark::State& state, const std::string& effect)
{
    if (!Ready(state, effect, kProjectFrameRate))
        return;
    g_window->PlayUnpaced();
    for (int i = 0; i < kWarmUpFrames; ++i)
        g_window->PaintPlayedFrame();
    g_window->TimedStage().ResetTimes();
    const Clock::time_point start = Clock::now();
    for (auto _ : state)
        g_window->PaintPlayedFrame();
    const double paintSeconds =
        std::chrono::duration<double>(Clock::now() - start).count() / static_cast<double>(state.iterations());
    state.counters["live"] = g_window->LiveParticles();
    state.counters["of_frame"] = paintSeconds * kProjectFrameRate;
    state.counters["repaint_ms"] = g_window->TimedStage().MeanRepaintMs();
    state.counters["stage_paint_ms"] = g_window->TimedStage().MeanStagePaintMs();
    g_window->Stop();
    // Timers that came due while the frames were painted run now, not in the next benchmark.
    QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    PrepareOpenGL(false);
    QApplication qtApp(argc, argv);
    RegisterArchivedClasses();
    {
        CPlaybackWindow window;
        g_window = &window;
        g_failure = window.Failure();
        if (!g_failure.empty())
            std::fprintf(stderr, "%s\n", g_failure.c_str());

        for (const char* project : {kEmptyProject, kLightEffect})
            for (int frameRate : kPlayedFrameRates)
                benchmark::RegisterBenchmark(
                    (std::string("BM_PlaybackRate/") + project + "/" + std::to_string(frameRate)).c_str(),
                    BM_PlaybackRate, std::string(project), frameRate)
                    ->Iterations(kRatePeriods)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
        std::vector<std::string> projects{kEmptyProject};
        for (const std::string& effect : window.EffectNames())
            projects.push_back(effect);
        for (const std::string& project : projects)
            benchmark::RegisterBenchmark(("BM_PaintFrame/" + project).c_str(), BM_PaintFrame, project)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_window = nullptr;
    }
    return 0;
}
