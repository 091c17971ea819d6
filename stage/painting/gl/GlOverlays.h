#pragma once

// The stage's own drawings over and around the layers: the stage border, the current layer's
// offset path with its frame marker and angle gizmo, and the rubber band. Each sets its own
// model-view matrix.

#include "model/project/AppSettings.h"
#include "stage/painting/StageGeometry.h"

class CLayer;

// A closed line one pixel outside the stage, one more to the right and below with the
// "IncStageWidth" and "IncStageHeight" settings.
void DrawStageBorder(const CStageRect& stage, const CRgbColor& colour, bool includeWidth, bool includeHeight);

// First a black shadow 1 / zoom right and down, then in green, turned by the layer's angle about
// the stage centre (cx, cy).
void DrawLayerOffsetPath(const CLayer& layer, int currentFrame, int cx, int cy, float zoom);
// The hub and a line along the layer's angle; shadow first, then in yellow.
void DrawLayerGizmo(const CLayer& layer, int cx, int cy, float zoom, int halfStageWidth, int halfStageHeight);

// `rect` in the layer's coordinates, whose origin is the stage centre moved by the layer's
// offset. Software OpenGL draws black and white outlines, hardware a translucent grey area.
void DrawRubberBand(const CLayer& layer, const CStageRect& rect, int cx, int cy, bool hardwareGL);
