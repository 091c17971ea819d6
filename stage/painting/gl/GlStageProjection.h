#pragma once

// The view's projection and the clip planes around the stage, in the stage's context.

#include "stage/painting/StageGeometry.h"

// The orthographic projection of the placement and scroll, an identity model-view matrix and
// the four clip planes around the stage (set, not enabled). The viewport is the caller's: the
// client area in device pixels.
void ApplyStageProjection(const CStagePlacement& placement, float scrollX, float scrollY);

void EnableStageClipPlanes(bool enabled);

// The widget's framebuffer is composited as premultiplied: its alpha becomes 1 at the end of a
// paint, colours untouched.
void MakeFramebufferOpaque();
