#pragma once

#include <string>

// From a point of the stage window to stage and layer coordinates, and the zoom of a zoom drag.

struct CStagePaintView;
class CLayer;

struct CStagePoint
{
    int x = 0;
    int y = 0;
};

// Stage coordinates of a client point: the point at the zoom, the visible area centred and the
// scroll added, truncated toward zero.
CStagePoint ClientToStage(const CStagePaintView& view, CStagePoint client);
// The stage point turned by minus the layer's angle (whole-number rotation).
CStagePoint UnrotateForLayer(CStagePoint stage, const CLayer& layer);
// The turned point less the layer's current offset: the layer's own coordinates.
CStagePoint SubtractLayerOffset(CStagePoint unrotated, const CLayer& layer);
// All three steps for one layer.
CStagePoint ClientToLayer(const CStagePaintView& view, CStagePoint client, const CLayer& layer);
// The client point where the stage draws the layer point (x, y): the layer's offset added, the
// sum turned by the layer's angle, then placed at the zoom and scroll, truncated toward zero.
CStagePoint LayerToClient(const CStagePaintView& view, float x, float y, const CLayer& layer);

// The zoom after a horizontal drag of `dx` client pixels from `zoomAtStart`: multiplied by e
// for every 160 pixels to the right, cut to three decimals below 0.1 and two above, never
// below 0.001 and never above kMaxDragZoom.
constexpr float kMinDragZoom = 0.001f;
constexpr float kMaxDragZoom = 1000.0f;
float DraggedZoom(float zoomAtStart, int dx);
// The zoom cursor's label: the zoom in the printf `format`.
std::string FormatZoom(const char* format, float zoom);
