#pragma once

// The view's projection and the clip planes around the stage, in the stage's context.

#include <array>

#include "stage/painting/StageGeometry.h"

// The orthographic projection of the placement and scroll, an identity model-view matrix and
// the four clip planes around the stage (set, not enabled). The viewport is the caller's: the
// client area in device pixels.
void ApplyStageProjection(const CStagePlacement& placement, float scrollX, float scrollY);

void EnableStageClipPlanes(bool enabled);

// Turns the four planes off for its lifetime and back on where they were on. Drawing from a raster
// position needs them off: a position on a plane may be rounded outside it, which makes it
// invalid and draws nothing, while the pixels drawn from a valid one are never clipped by them.
class CStageClipPlanesOff
{
public:
    CStageClipPlanesOff();
    ~CStageClipPlanesOff();
    CStageClipPlanesOff(const CStageClipPlanesOff&) = delete;
    CStageClipPlanesOff& operator=(const CStageClipPlanesOff&) = delete;

private:
    std::array<bool, 4> m_wasEnabled{};
};

// The widget's framebuffer is composited as premultiplied: its alpha becomes 1 at the end of a
// paint, colours untouched.
void MakeFramebufferOpaque();
