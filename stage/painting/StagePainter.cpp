// The frame and the three per-layer procedures: stopped, playing, playing with motion blur.
#include "stage/painting/StagePainter.h"

#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StageDrawing.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/StagePaintView.h"

namespace
{

constexpr CRgbColor kBlack{0, 0, 0};

} // namespace

CStagePainter::CStagePainter(CGlintmoteApp& app, CStageContent& content, CStagePaintView& view,
                             CStageDrawing& drawing, CStagePaintServices& services)
    : m_app(app), m_content(content), m_view(view), m_drawing(drawing), m_services(services)
{
}

// Follows the plan in a fixed order: the frame state and the colour clear first. Rendered kinds
// then get the alpha clear, border and blur weight, then each layer in list order by kind, then
// the end-of-paint marks. A FillOnly paint returns after the colour clear, so it touches no layer
// and leaves refreshLayersPane for a later paint.
void CStagePainter::PaintFrame(const CPaintPlan& plan)
{
    if (plan.kind == PaintKind::Nothing)
        return;
    m_drawing.BeginFrame();
    // ClearColour::Black maps to black and ClearColour::Background to the project's background
    // colour; the alpha clear below uses the same mapping.
    if (plan.colourClear != ClearColour::None)
        m_drawing.Clear(PaintImage::Colour, plan.colourClear == ClearColour::Black ? kBlack : m_app.m_bgColor);
    if (plan.kind == PaintKind::FillOnly)
        return;
    if (plan.alphaClear != ClearColour::None)
        m_drawing.Clear(PaintImage::Alpha, plan.alphaClear == ClearColour::Black ? kBlack : m_app.m_bgColor);
    if (plan.drawBorder)
        m_drawing.DrawStageBorder(plan.borderColour);
    if (plan.setsMotionBlurWeight)
        m_app.m_motionBlurStep = plan.motionBlurWeight;

    auto& layers = m_content.m_layers;
    // This is an index loop because the per-layer procedures compare the index with
    // m_currentLayer.
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        CLayer& layer = *layers[i];
        switch (plan.kind)
        {
        case PaintKind::Stopped:
            PaintLayerStopped(layer, i);
            break;
        case PaintKind::Playing:
            PaintLayerPlaying(layer, i, plan.alphaPass);
            break;
        case PaintKind::PlayingMotionBlur:
            PaintLayerMotionBlur(layer, i, plan.drawsAlpha);
            break;
        case PaintKind::Nothing:
        case PaintKind::FillOnly:
            break;
        }
    }
    // Only playing paints clear frameCaughtUp, so after a catch-up it survives stopped paints
    // until the first playing paint has skipped its particle step.
    if (plan.kind != PaintKind::Stopped)
        m_view.frameCaughtUp = false;
    // Only stopped paints pass refreshBackgrounds to BackgroundStep, because playing paints always
    // pass true, so only stopped paints clear it.
    if (plan.drawOverlays)
    {
        PaintOverlays();
        m_view.refreshBackgrounds = false;
    }
    // This is checked after the layers, because a stopped layer's background load raises it. It is
    // cleared before the call, so if the call raises the flag again, the flag stays up for the
    // next paint.
    if (m_view.refreshLayersPane)
    {
        m_view.refreshLayersPane = false;
        m_services.RefreshLayersPane();
    }
}

// The layer's drawing is clipped to the stage, and its particles go inside the background's
// stencil. Deflectors and blockers are evaluated at the current frame whether or not particles
// show. Outlines come last and are not clipped.
void CStagePainter::PaintLayerStopped(CLayer& layer, std::size_t index)
{
    m_drawing.SetClipPlanes(true);
    BackgroundStep(layer, m_view.refreshBackgrounds, true, false);
    StencilStep(layer);
    // The particles as the last catch-up left them: a stopped paint simulates nothing.
    const bool particlesShown = m_view.showParticles && layer.m_showParticles;
    if (particlesShown)
    {
        const bool blur = BlurredWhileStopped();
        // Every emitter loop in this painter starts at FirstStageEmitter; earlier emitters are
        // never drawn, stepped or outlined here.
        for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
            m_drawing.DrawParticles(*layer.m_emitters[i], PaintImage::Colour, blur);
    }
    m_drawing.EndStencil();

    const int frame = m_app.m_currentFrame;
    for (auto& deflector : layer.m_deflectors)
        deflector->EvaluateAtFrame(frame);
    for (auto& blocker : layer.m_blockers)
    {
        // A blocker image is rebuilt when EvaluateAtFrame returns true or m_needsRebuild is set.
        // The mark is cleared either way, so the next stopped paint rebuilds only if something
        // sets it again.
        if (blocker->EvaluateAtFrame(frame) || blocker->m_needsRebuild)
            blocker->RebuildImage();
        blocker->m_needsRebuild = 0;
        if (particlesShown && blocker->m_active != 0.0f)
            m_drawing.DrawBlockerImage(*blocker, PaintImage::Colour);
    }
    m_drawing.SetClipPlanes(false);

    // Outlines are drawn here per layer only when neither All Objects on top nor a layer mode is
    // on. With All Objects on top, PaintOverlays draws them after every layer instead; in a layer
    // mode no outlines are drawn at all.
    if (layer.m_showObjects && !m_view.allObjectsOnTop && !m_view.layerOffsetMode && !m_view.layerAngleMode)
        DrawOutlines(layer, index);
}

// An alpha pass leaves the layer as the colour paint of the same frame set it: placement, particle
// steps and blocker rebuilds run only on the colour paint, and deflector lines are skipped. Only
// particles and blockers are drawn, into the alpha image.
void CStagePainter::PaintLayerPlaying(CLayer& layer, std::size_t index, bool alphaPass)
{
    BackgroundStep(layer, true, false, alphaPass);
    if (!alphaPass)
        UpdateLayerPlacement(layer);
    // Recording comes before the particle step, so the key set at this frame already exists when
    // the emitters evaluate it.
    RecordPosition(layer, index);
    StencilStep(layer);

    const PaintImage image = alphaPass ? PaintImage::Alpha : PaintImage::Colour;
    const int frame = m_app.m_currentFrame;
    for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
    {
        CEmitter& emitter = *layer.m_emitters[i];
        // This step is skipped right after a catch-up, because the particles already stand at this
        // frame and stepping here would move them again.
        if (!alphaPass && !m_view.frameCaughtUp)
        {
            emitter.UpdatePreloadFrame(frame);
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(1);
        }
        if (layer.m_showParticles)
            m_drawing.DrawParticles(emitter, image, false);
    }
    m_drawing.EndStencil();

    for (auto& deflector : layer.m_deflectors)
    {
        deflector->EvaluateAtFrame(frame);
        if (!alphaPass && deflector->m_visible && deflector->m_active != 0.0f)
            m_drawing.DrawDeflectorLines(*deflector);
    }
    for (auto& blocker : layer.m_blockers)
    {
        if (!alphaPass && blocker->EvaluateAtFrame(frame))
            blocker->RebuildImage();
        if (layer.m_showParticles && blocker->m_active != 0.0f)
            m_drawing.DrawBlockerImage(*blocker, image);
    }
}

// Unlike the plain playing procedure there is no alpha pass. One paint steps the particles and
// draws each emitter and active blocker into the colour image, and also into the alpha image when
// output saves alpha.
void CStagePainter::PaintLayerMotionBlur(CLayer& layer, std::size_t index, bool alphaImage)
{
    BackgroundStep(layer, true, false, false);
    UpdateLayerPlacement(layer);
    RecordPosition(layer, index);
    StencilStep(layer);
    m_view.motionBlurPass = 1;

    const int frame = m_app.m_currentFrame;
    for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
    {
        CEmitter& emitter = *layer.m_emitters[i];
        if (!m_view.frameCaughtUp)
        {
            emitter.UpdatePreloadFrame(frame);
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(1);
        }
        if (!layer.m_showParticles)
            continue;
        m_drawing.DrawParticles(emitter, PaintImage::Colour, true);
        if (alphaImage)
            m_drawing.DrawParticles(emitter, PaintImage::Alpha, true);
    }
    m_drawing.EndStencil();

    for (auto& deflector : layer.m_deflectors)
    {
        deflector->EvaluateAtFrame(frame);
        if (deflector->m_visible && deflector->m_active != 0.0f)
            m_drawing.DrawDeflectorLines(*deflector);
    }
    for (auto& blocker : layer.m_blockers)
    {
        if (blocker->EvaluateAtFrame(frame))
            blocker->RebuildImage();
        if (!layer.m_showParticles || blocker->m_active == 0.0f)
            continue;
        m_drawing.DrawBlockerImage(*blocker, PaintImage::Colour);
        if (alphaImage)
            m_drawing.DrawBlockerImage(*blocker, PaintImage::Alpha);
    }
}

void CStagePainter::UpdateLayerPlacement(CLayer& layer)
{
    layer.UpdateOffset(m_app.m_currentFrame);
    layer.UpdateAngle(m_app.m_currentFrame);
}

// Only the current layer records. Each emitter from FirstStageEmitter onwards whose address equals
// recordEmitter gets a position key at the current frame, with the recorded point as floats.
void CStagePainter::RecordPosition(CLayer& layer, std::size_t index)
{
    if (!m_view.recording || static_cast<int>(index) != m_content.m_currentLayer)
        return;
    for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
    {
        CEmitter& emitter = *layer.m_emitters[i];
        if (&emitter == m_view.recordEmitter)
            emitter.SetPositionKey(m_app.m_currentFrame, static_cast<float>(m_view.recordX),
                                   static_cast<float>(m_view.recordY));
    }
}

// The current-layer flag lets the drawing highlight that layer's objects.
void CStagePainter::DrawOutlines(CLayer& layer, std::size_t index)
{
    const bool current = static_cast<int>(index) == m_content.m_currentLayer;
    for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
        m_drawing.DrawOutline(*layer.m_emitters[i], current);
    for (const auto& deflector : layer.m_deflectors)
        m_drawing.DrawOutline(*deflector, current);
    for (const auto& blocker : layer.m_blockers)
        m_drawing.DrawOutline(*blocker, current);
}

// Runs after every layer, so outlines and overlays lie on top. A current-layer index outside the
// list, such as -1, skips the layer-mode overlays and the rubber band, but not the All Objects on
// top outlines.
void CStagePainter::PaintOverlays()
{
    auto& layers = m_content.m_layers;
    const bool layerMode = m_view.layerOffsetMode || m_view.layerAngleMode;
    if (m_view.allObjectsOnTop && !layerMode)
    {
        for (std::size_t i = 0; i < layers.size(); ++i)
        {
            if (layers[i]->m_showObjects)
                DrawOutlines(*layers[i], i);
        }
    }
    const int current = m_content.m_currentLayer;
    if (current < 0 || current >= static_cast<int>(layers.size()))
        return;
    const CLayer& layer = *layers[static_cast<std::size_t>(current)];
    if (m_view.layerOffsetMode)
        m_drawing.DrawLayerOffsetPath(layer);
    if (m_view.layerAngleMode)
    {
        // Only the gizmo is clipped to the stage; the offset path and the rubber band are drawn
        // unclipped.
        m_drawing.SetClipPlanes(true);
        m_drawing.DrawLayerGizmo(layer);
        m_drawing.SetClipPlanes(false);
    }
    if (m_view.rubberBand)
        m_drawing.DrawRubberBand(layer, m_view.rubberBandRect);
}

// Stopped particles are drawn blurred only when both the project's motion blur and its preview are
// on.
bool CStagePainter::BlurredWhileStopped() const
{
    return m_content.m_motionBlurPreview && m_content.m_motionBlur;
}
