#pragma once

// The stage's frame painting without OpenGL: it follows a paint plan, steps and evaluates the
// model's emitters, deflectors and blockers layer by layer and asks a CStageDrawing for every
// drawing. The stage widget's paint runs, with its context current:
//
//     CPaintMessageScope messages(m_deferredMessages);   // reports wait for the end of the paint
//     const CPaintPlan plan = PlanPaint(state);
//     if (plan.kind == PaintKind::Nothing) return;
//     if (plan.runFirstPaint) ...; if (plan.runStartup) ...;
//     const std::uint32_t start = CurrentClock().Milliseconds();
//     if (plan.countFrameDrawn) ++m_framesDrawn;
//     CStagePainter(app, content, view, drawing, services).PaintFrame(plan);
//     if (!plan.rendersFrame) return;
//     if (plan.advanceFrame) { show the frame number; ++app.m_currentFrame; redraw the graph's marker; }
//     if (plan.captureOutput) capture the output frame;
//     if (plan.toggleAlphaPass) m_alphaPass = !m_alphaPass;
//     needsFullRedraw = false;
//     m_lastPaintMs = AveragePaintMs(m_lastPaintMs, CurrentClock().Milliseconds() - start);
//
// and shows the deferred messages once the paint has returned.

#include <cstddef>

class CBlocker;
class CGlintmoteApp;
class CLayer;
class CStageDrawing;
class CStagePaintServices;
struct CPaintPlan;
struct CStageContent;
struct CStagePaintView;

class CStagePainter
{
public:
    CStagePainter(CGlintmoteApp& app, CStageContent& content, CStagePaintView& view, CStageDrawing& drawing,
                  CStagePaintServices& services);

    // The fill, or the clears, the border, the layers and, while stopped, the overlays.
    void PaintFrame(const CPaintPlan& plan);

private:
    void PaintLayerStopped(CLayer& layer, std::size_t index);
    void PaintLayerPlaying(CLayer& layer, std::size_t index, bool alphaPass);
    void PaintLayerMotionBlur(CLayer& layer, std::size_t index, bool alphaImage);

    // The background step (StagePainterBackground.cpp): loading the frame of a sequence or movie
    // that the current frame shows, then drawing it unless this is the alpha pass.
    void BackgroundStep(CLayer& layer, bool repickSequenceFrames, bool stopped, bool alphaPass);
    void LoadSequenceFrame(CLayer& layer, bool repickSequenceFrames, bool stopped);
    void LoadMovieFrame(CLayer& layer, bool stopped);
    void AfterFrameLoaded(CLayer& layer, bool stopped);
    void RebuildBlockersOver(const CLayer& layer);
    void StencilStep(CLayer& layer);

    void UpdateLayerPlacement(CLayer& layer);
    void RecordPosition(CLayer& layer, std::size_t index);
    void StepEmitters(CLayer& layer);
    void DrawOutlines(CLayer& layer, std::size_t index);
    void PaintOverlays();
    int CatchUpStrideNow() const;
    bool BlurredWhileStopped() const;

    CGlintmoteApp& m_app;
    CStageContent& m_content;
    CStagePaintView& m_view;
    CStageDrawing& m_drawing;
    CStagePaintServices& m_services;
};
