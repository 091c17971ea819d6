#pragma once

// The stage's drawing in OpenGL, in the context current during the paint. The colour image and
// the alpha image are framebuffers that the owner binds on request: the widget's own framebuffer
// for the colour image, the output capture's for the alpha image.

#include <array>
#include <optional>

#include "stage/painting/StageDrawing.h"
#include "stage/painting/gl/GlStencilMasks.h"

class CGlintmoteApp;
struct CStagePaintView;

class CPaintTargets
{
public:
    virtual ~CPaintTargets() = default;
    // Makes the image's framebuffer the one drawn into.
    virtual void Bind(PaintImage image) = 0;
};

class CGlStageDrawing final : public CStageDrawing
{
public:
    CGlStageDrawing(const CStagePaintView& view, const CGlintmoteApp& app, CPaintTargets& targets);

    // The stencil buffers lost their content (framebuffers made anew): every mask is drawn again.
    void ForgetStencilMasks();
    // After the context was borrowed in the middle of a paint: binds the image that was bound.
    void BindAgain();

    void BeginFrame() override;
    void Clear(PaintImage image, const CRgbColor& colour) override;
    void DrawStageBorder(const CRgbColor& colour) override;
    void SetClipPlanes(bool enabled) override;
    void DrawBackground(CLayer& layer) override;
    void BeginStencil(CLayer& layer) override;
    void EndStencil() override;
    void DrawParticles(CEmitter& emitter, PaintImage image, bool motionBlur) override;
    void DrawDeflectorLines(const CDeflector& deflector) override;
    void DrawBlockerImage(CBlocker& blocker, PaintImage image) override;
    void DrawOutline(const CEmitter& emitter, bool currentLayer) override;
    void DrawOutline(const CDeflector& deflector, bool currentLayer) override;
    void DrawOutline(const CBlocker& blocker, bool currentLayer) override;
    void DrawLayerOffsetPath(const CLayer& layer) override;
    void DrawLayerGizmo(const CLayer& layer) override;
    void DrawRubberBand(const CLayer& layer, const CStageRect& rect) override;

private:
    // Binds the image's framebuffer when another one is bound, with the stencil layer's mask.
    void Use(PaintImage image);
    CGlStencilMasks& MasksOf(PaintImage image);

    const CStagePaintView& m_view;
    const CGlintmoteApp& m_app;
    CPaintTargets& m_targets;
    std::optional<PaintImage> m_bound;
    const CLayer* m_stencilLayer = nullptr;
    // Each image's framebuffer has a stencil buffer of its own.
    std::array<CGlStencilMasks, 2> m_masks;
};
