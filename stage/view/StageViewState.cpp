/*
 * Keeps the stage's view state between paints. It recomputes the placement whenever the size,
 * zoom, scroll or project changes, resets the stage emitters when playback toggles, and tracks
 * which layers a re-simulation left behind. Each paint is framed by BeginPaint, which plans from a
 * snapshot of the state, and FinishPaint, which takes the paint's start time; RunStartupActions
 * follows the first paint. The playing flag and current frame live in the shared application
 * object.
 */
#include "stage/view/StageViewState.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/layers/Blocker.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "stage/painting/CatchUp.h"
#include "stage/painting/StageGeometry.h"
#include "stage/view/StageViewHost.h"

namespace
{

// Only emitters from each layer's FirstStageEmitter() index onward are visited. If that index is 2
// in a layer of 5 emitters, indices 2, 3 and 4 are visited.
template <typename Action>
void ForEachStageEmitter(CStageContent& content, Action action)
{
    for (auto& layer : content.m_layers)
    {
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
            action(*layer->m_emitters[i]);
    }
}

} // namespace

bool CObjectEditModes::Any() const
{
    return addingPoints || movingPoint || insertingPoint || sizingRadiusX || sizingRadiusY || moveMode;
}

CStageViewState::CStageViewState(CGlintmoteApp& app) : m_app(app)
{
    m_content.m_stageWidth = app.m_defaultStageWidth;
    m_content.m_stageHeight = app.m_defaultStageHeight;
    PlaceStage();
}

void CStageViewState::Resize(int clientWidth, int clientHeight)
{
    // A zero side, as from a minimised window, keeps the old size and placement, but the next
    // paint still redraws fully.
    if (clientWidth != 0 && clientHeight != 0)
    {
        m_clientWidth = clientWidth;
        m_clientHeight = clientHeight;
        PlaceStage();
    }
    m_needsFullRedraw = true;
    if (m_app.m_playing)
        m_catchUpNeeded = true;
}

void CStageViewState::PlaceStage()
{
    m_paint.placement = ComputeStagePlacement(m_clientWidth, m_clientHeight, m_paint.zoom, m_content.m_stageWidth,
                                              m_content.m_stageHeight);
    // Every layer's stencil is marked changed, so its mask is drawn again for the new placement.
    for (auto& layer : m_content.m_layers)
        layer->m_stencilChanged = 1;
}

void CStageViewState::ArmZoomDrag()
{
    m_zoomDrag = true;
    // The drag works from the zoom it started at.
    m_zoomAtDragStart = m_paint.zoom;
}

void CStageViewState::ArmScrollDrag()
{
    m_scrollDrag = true;
    m_scrollXAtDragStart = m_paint.scrollX;
    m_scrollYAtDragStart = m_paint.scrollY;
}

void CStageViewState::ZoomTo100()
{
    m_paint.zoom = 1.0f;
    PlaceStage();
    m_needsFullRedraw = true;
}

void CStageViewState::Recenter()
{
    m_paint.scrollX = 0.0f;
    m_paint.scrollY = 0.0f;
    PlaceStage();
    m_needsFullRedraw = true;
}

void CStageViewState::ZoomToFit()
{
    m_paint.scrollX = 0.0f;
    m_paint.scrollY = 0.0f;
    // The :: qualifier calls the free function; the unqualified name would be this member.
    m_paint.zoom = ::ZoomToFit(m_clientWidth, m_clientHeight, m_content.m_stageWidth, m_content.m_stageHeight,
                               m_paint.zoom);
    PlaceStage();
    m_needsFullRedraw = true;
}

int CStageViewState::ChooseCursor() const
{
    CCursorModes modes;
    modes.pickingPoint = m_pickingPoint;
    modes.zoomDrag = m_zoomDrag;
    modes.scrollDrag = m_scrollDrag;
    modes.mouseDown = m_mouseDown;
    modes.objectEditing = m_editModes.Any();
    modes.layerOffsetMode = m_paint.layerOffsetMode;
    modes.layerAngleMode = m_paint.layerAngleMode;
    modes.selectMode = m_selectMode;
    modes.recording = m_paint.recording;
    return ChooseStageCursor(modes);
}

void CStageViewState::TogglePlayback(CStageViewHost& host)
{
    // m_playing is an int and flips between 0 and 1.
    m_app.m_playing = m_app.m_playing ? 0 : 1;
    ForEachStageEmitter(m_content, [](CEmitter& emitter) {
        // Dead particles are freed only when the emitter has a type with at least one particle
        // type.
        if (emitter.m_emitterType && !emitter.m_emitterType->m_particleTypes.empty())
            emitter.FreeDeadParticles();
        emitter.ResetParticles();
        emitter.RebuildSingleParticleStates();
        emitter.RebuildAccumulators();
    });
    // Clearing this flag means the next rendered frame is not an alpha image.
    m_alphaPass = false;

    if (!m_app.m_playing)
    {
        host.SuspendPlayback();
        m_paint.showParticles = m_savedShowParticles;
        // The title is put back only if an earlier start saved one.
        if (m_statusText)
            host.SetWindowTitle(*m_statusText);
        // The motion blur step is kept only when both motion blur and its preview are on.
        if (!(m_content.m_motionBlurPreview && m_content.m_motionBlur))
            m_app.m_motionBlurStep = 0.0f;
    }
    else
    {
        m_statusText = host.WindowTitle();
        RebuildActiveBlockerImages();
        m_savedShowParticles = m_paint.showParticles;
        m_playStartFrame = m_app.m_currentFrame;
        // Show Particles is off while playing; the saved value is restored at the stop.
        m_paint.showParticles = false;
        m_catchUpNeeded = true;
        m_paint.motionBlurPass = 0;
        m_framesDrawn = 0;
        host.ResumePlayback();
    }
    host.ShowFrameNumber(m_app.m_currentFrame);
    // The frame number is shown for both directions of the toggle, but only a stop reports
    // PlaybackStopped.
    if (!m_app.m_playing)
        host.PlaybackStopped();
}

void CStageViewState::ToggleShowParticles()
{
    m_paint.showParticles = !m_paint.showParticles;
    // Only switching Show Particles on re-simulates; switching it off only redraws.
    if (m_paint.showParticles)
    {
        ForEachStageEmitter(m_content, [](CEmitter& emitter) {
            emitter.ResetParticles();
            emitter.RebuildSingleParticleStates();
        });
        RebuildActiveBlockerImages();
        m_catchUpNeeded = true;
    }
    m_needsFullRedraw = true;
}

void CStageViewState::CatchUp()
{
    // The request is cleared even when the method returns early, so a request made while stopped
    // with Show Particles off is dropped.
    const bool asked = std::exchange(m_catchUpNeeded, false);
    const bool playing = m_app.m_playing != 0;
    if (!playing && !m_paint.showParticles)
        return;
    // Without a request, work runs only while stopped and only for layers left over from before.
    if (!asked && (playing || m_unsimulatedLayers.empty()))
        return;
    // A request rebuilds the list of leftover layers from scratch.
    if (asked)
        m_unsimulatedLayers.clear();
    const std::uint32_t start = CurrentClock().Milliseconds();
    bool simulated = false;
    {
        CSimulationWork work(m_app);
        const int stride = CatchUpStride(m_app.m_previewAccuracy, m_paint.outputRunning);
        for (auto& layer : m_content.m_layers)
        {
            const auto left = std::find(m_unsimulatedLayers.begin(), m_unsimulatedLayers.end(), layer.get());
            // On a request every layer is due; otherwise only the listed ones are.
            const bool due = asked || left != m_unsimulatedLayers.end();
            if (!due)
                continue;
            if (!layer->m_showParticles)
            {
                // A hidden layer is recorded on a request, so ParticlesStale reports it once it is
                // shown again.
                if (asked)
                    m_unsimulatedLayers.push_back(layer.get());
                continue;
            }
            simulated = true;
            const bool complete = CatchUpLayer(*layer, m_app, stride);
            // Worked example: after a request, layer A completes and stays off the list, while
            // layer B stops short and is added. On the next call without a request only B is due,
            // and B is removed from the list once it completes.
            if (complete && left != m_unsimulatedLayers.end())
                m_unsimulatedLayers.erase(left);
            else if (!complete && left == m_unsimulatedLayers.end())
                m_unsimulatedLayers.push_back(layer.get());
        }
    }
    m_paint.frameCaughtUp = playing;
    if (simulated)
        m_lastCatchUpMs = static_cast<int>(CurrentClock().Milliseconds() - start);
}

void CStageViewState::PlaceEmittersAtCurrentFrame()
{
    const int frame = m_app.m_currentFrame;
    ForEachStageEmitter(m_content, [frame](CEmitter& emitter) { emitter.EvaluateAtFrame(frame, 1, 1.0f); });
}

bool CStageViewState::ParticlesStale() const
{
    // Particles are never stale while playing or with Show Particles off.
    if (m_app.m_playing || !m_paint.showParticles)
        return false;
    if (m_catchUpNeeded)
        return true;
    // Otherwise the particles are stale when any shown layer is still on the list.
    return std::any_of(m_content.m_layers.begin(), m_content.m_layers.end(), [this](const auto& layer) {
        return layer->m_showParticles != 0 &&
               std::find(m_unsimulatedLayers.begin(), m_unsimulatedLayers.end(), layer.get()) !=
                   m_unsimulatedLayers.end();
    });
}

CPaintPlan CStageViewState::BeginPaint(CStageViewHost& host)
{
    // The plan comes from a snapshot taken before the entry actions below, so those actions do not
    // change it.
    const CPaintPlan plan = PlanPaint(PaintState());
    if (plan.runFirstPaint)
    {
        m_firstPaint = false;
        if (m_content.m_layers.empty())
        {
            auto layer = std::make_unique<CLayer>();
            layer->m_name = "Layer 0";
            m_content.m_layers.push_back(std::move(layer));
        }
    }
    if (plan.runStartup)
    {
        m_startupPending = false;
        // Setting the flag to 1 makes TogglePlayback flip it to 0 and run the stop path: pacing
        // suspended, frame shown, PlaybackStopped reported.
        m_app.m_playing = 1;
        TogglePlayback(host);
    }
    if (plan.countFrameDrawn)
        ++m_framesDrawn;
    return plan;
}

void CStageViewState::FinishPaint(const CPaintPlan& plan, std::uint32_t startMs, CStageViewHost& host)
{
    // A plan that renders no frame changes nothing, so the full-redraw mark also stays set.
    if (!plan.rendersFrame)
        return;
    if (plan.advanceFrame)
    {
        // The frame is shown before the increment. For example, after frame 9 is drawn the bar is
        // told 9, and the current frame becomes 10.
        host.ShowFrameNumber(m_app.m_currentFrame);
        ++m_app.m_currentFrame;
        host.RedrawGraphFrameMarker();
    }
    if (plan.toggleAlphaPass)
        m_alphaPass = !m_alphaPass;
    m_needsFullRedraw = false;
    // The subtraction is done in unsigned 32-bit arithmetic, so the elapsed time comes out right
    // even if the clock wraps once during the paint.
    m_lastPaintMs = AveragePaintMs(m_lastPaintMs, CurrentClock().Milliseconds() - startMs);
}

void CStageViewState::RunStartupActions(CStageViewHost& host)
{
    host.StageStarted();
    if (m_app.m_startupFile != "-")
    {
        // This flag is true only while OpenStartupFile runs, so any paint during that call sees it
        // in PaintState.
        m_openingStartupFile = true;
        host.OpenStartupFile(m_app.m_startupFile);
        m_openingStartupFile = false;
    }
    m_needsFullRedraw = true;
}

void CStageViewState::RebuildActiveBlockerImages()
{
    for (auto& layer : m_content.m_layers)
    {
        for (auto& blocker : layer->m_blockers)
        {
            // Only blockers whose m_active is non-zero rebuild their images.
            if (blocker->m_active != 0.0f)
                blocker->RebuildImage();
        }
    }
}

CPaintState CStageViewState::PaintState() const
{
    // Copies the fields into plain values, turning the int flags into bools by comparing them with
    // 0.
    CPaintState state;
    state.openGLReady = m_app.m_openGLReady != 0;
    state.firstPaint = m_firstPaint;
    state.startupPending = m_startupPending;
    state.hasContext = m_contextCreated;
    state.playing = m_app.m_playing != 0;
    state.needsFullRedraw = m_needsFullRedraw;
    state.openingStartupFile = m_openingStartupFile;
    state.motionBlur = m_content.m_motionBlur != 0;
    state.saveAlpha = m_paint.saveAlpha;
    state.outputRunning = m_paint.outputRunning;
    state.alphaPass = m_alphaPass;
    state.zoom = m_paint.zoom;
    state.motionBlurFrames = m_content.m_motionBlurFrames;
    return state;
}
