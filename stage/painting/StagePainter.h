#pragma once

// The stage's frame painting without OpenGL: it follows a paint plan, steps and evaluates the
// model's emitters, deflectors and blockers layer by layer and asks a CStageDrawing for every
// drawing.
//
// The stage widget keeps a CStagePaintView, a CGlStageDrawing over it (with itself as the
// CPaintTargets: its own framebuffer for the colour image, the output capture's for the alpha
// image) and a CDeferredMessages. Whenever the client size, zoom, scroll or stage size changes:
//
//     m_paint.placement = ComputeStagePlacement(width, height, m_paint.zoom, stageWidth, stageHeight);
//     makeCurrent(); ApplyStageProjection(m_paint.placement, m_paint.scrollX, m_paint.scrollY); doneCurrent();
//     every layer's m_stencilChanged = 1;
//
// (and m_drawing.ForgetStencilMasks() when a framebuffer is made anew). Its paint runs:
//
//     {
//         CPaintMessageScope messages(m_deferredMessages);   // reports wait for the end of the paint
//         const CPaintPlan plan = PlanPaint(state);
//         if (plan.kind == PaintKind::Nothing) return;
//         if (plan.runFirstPaint) ...; if (plan.runStartup) ...;
//         const std::uint32_t start = CurrentClock().Milliseconds();
//         if (plan.countFrameDrawn) ++m_framesDrawn;
//         CStagePainter(app, content, m_paint, m_drawing, services).PaintFrame(plan);
//         if (plan.rendersFrame)
//         {
//             if (plan.advanceFrame) { show the frame number; ++app.m_currentFrame; redraw the graph's marker; }
//             if (plan.captureOutput) capture the output frame;
//             if (plan.toggleAlphaPass) m_alphaPass = !m_alphaPass;
//             m_needsFullRedraw = false;
//             m_lastPaintMs = AveragePaintMs(m_lastPaintMs, CurrentClock().Milliseconds() - start);
//         }
//         bind the widget's framebuffer; MakeFramebufferOpaque();
//     }
//     then the deferred messages are shown once the paint has returned (PaintMessages.h).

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

    // The fill, or the clears, the border, the layers and, while stopped, the overlays; then the
    // layers pane's refresh when a stopped paint loaded a background frame.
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
    // Loads the movie frame that the project frame `frame` shows, the current frame put back after.
    void LoadMovieFrameAt(CLayer& layer, int frame, bool stopped);
    void AfterFrameLoaded(CLayer& layer, bool stopped);
    void RebuildBlockersOver(const CLayer& layer);
    void StencilStep(CLayer& layer);

    void UpdateLayerPlacement(CLayer& layer);
    void RecordPosition(CLayer& layer, std::size_t index);
    void StepEmitters(CLayer& layer);
    void DrawOutlines(CLayer& layer, std::size_t index);
    void PaintOverlays();
    bool BlurredWhileStopped() const;

    CGlintmoteApp& m_app;
    CStageContent& m_content;
    CStagePaintView& m_view;
    CStageDrawing& m_drawing;
    CStagePaintServices& m_services;
};
