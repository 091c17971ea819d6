#pragma once

// The drawing that a stage paint asks for, in the order it asks. The stage widget draws with
// CGlStageDrawing; tests put a recording fake in its place to check the order of operations
// without OpenGL. Every drawing names the image it goes into; the colour image is the one shown.

#include "model/project/AppSettings.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StageGeometry.h"

class CBlocker;
class CDeflector;
class CEmitter;
class CLayer;

class CStageDrawing
{
public:
    virtual ~CStageDrawing() = default;

    // The state every rendered frame starts from: no depth test, texturing, point smoothing or
    // dithering, identity model-view, clip planes off, source-alpha blending function.
    virtual void BeginFrame() = 0;
    virtual void Clear(PaintImage image, const CRgbColor& colour) = 0;
    virtual void DrawStageBorder(const CRgbColor& colour) = 0;
    // The four planes around the stage.
    virtual void SetClipPlanes(bool enabled) = 0;

    // The layer's background picture into the colour image, centred on the stage.
    virtual void DrawBackground(CLayer& layer) = 0;
    // From here until EndStencil, drawing shows only where the layer's background picture is
    // fully transparent (the picture's own place: nowhere outside it).
    virtual void BeginStencil(CLayer& layer) = 0;
    virtual void EndStencil() = 0;

    virtual void DrawParticles(CEmitter& emitter, PaintImage image, bool motionBlur) = 0;
    virtual void DrawDeflectorLines(const CDeflector& deflector) = 0;
    // Black coverage only in the alpha image.
    virtual void DrawBlockerImage(CBlocker& blocker, PaintImage image) = 0;

    // The editing outlines, highlighted on the current layer.
    virtual void DrawOutline(const CEmitter& emitter, bool currentLayer) = 0;
    virtual void DrawOutline(const CDeflector& deflector, bool currentLayer) = 0;
    virtual void DrawOutline(const CBlocker& blocker, bool currentLayer) = 0;

    // The layer-mode overlays of the current layer while stopped.
    virtual void DrawLayerOffsetPath(const CLayer& layer) = 0;
    virtual void DrawLayerGizmo(const CLayer& layer) = 0;
    virtual void DrawRubberBand(const CLayer& layer, const CStageRect& rect) = 0;
};
