#pragma once

// Where the stage sits in the view: the visible area in stage units, its centre, the stage
// rectangle, the orthographic projection and the four clip planes around the stage, the zoom
// that fits the stage into the window, and the view's whole-number point rotation.

#include <array>

struct CStageRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CStagePlacement
{
    // The client area in stage units: its size in device pixels divided by the zoom, truncated.
    int visibleWidth = 0;
    int visibleHeight = 0;
    // Half the visible size: the stage is centred there.
    int centerX = 0;
    int centerY = 0;
    int halfStageWidth = 160;
    int halfStageHeight = 120;
    CStageRect stageRect;
};

// The orthographic projection of the view: y grows downwards, one unit is one stage pixel at
// zoom 1, the scroll offset moves the visible area.
struct CStageProjection
{
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
};

// a, b, c, d of a x + b y + c z + d >= 0 for each of the four planes around the stage.
using CClipPlanes = std::array<std::array<double, 4>, 4>;

// The visible size and centre for a client area and zoom, and the stage placed at the centre.
// Sizes beyond the int range (a zoom near 0) are held at its end.
CStagePlacement ComputeStagePlacement(int clientWidth, int clientHeight, float zoom, int stageWidth, int stageHeight);

CStageProjection StageProjection(const CStagePlacement& placement, float scrollX, float scrollY);

// Plane 0 keeps y >= top - 1, plane 1 y <= bottom - 1, plane 2 x >= left, plane 3 x <= right.
CClipPlanes StageClipPlanes(const CStageRect& stage);

// Zoom to Fit: the zoom at which the stage fills the client area placed at zoom 1.05 (which
// leaves a margin), the smaller of the two axes' ratios. When nothing fits (an empty client area
// or stage) the zoom stays `currentZoom`: a zoom is never 0.
float ZoomToFit(int clientWidth, int clientHeight, int stageWidth, int stageHeight, float currentZoom);

// x' = x cos r + y sin r and y' = y cos r - x sin r with r = degrees x 0.017453292 in single
// precision, both from the x and y passed in and truncated towards zero.
void RotatePoint(int& x, int& y, float degrees);
