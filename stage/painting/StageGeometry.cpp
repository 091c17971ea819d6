/*
 * Lays out the view from the client size and zoom, and derives the projection, clip planes and fit
 * zoom from that layout. ComputeStagePlacement is the base: StageProjection reads its visible
 * size, and ZoomToFit calls it at a fixed zoom to get the area the stage must fit into.
 */
#include "stage/painting/StageGeometry.h"

#include <algorithm>

#include "model/geometry/EditGeometry.h"

namespace
{

constexpr float kFitZoom = 1.05f;

} // namespace

CStagePlacement ComputeStagePlacement(int clientWidth, int clientHeight, float zoom, int stageWidth, int stageHeight)
{
    CStagePlacement placement;
    // For example, a client of 800x600 at zoom 2 gives a visible area of 400x300 and a centre of
    // (200,150); a 320x240 stage then spans 40..360 across and 30..270 down.
    placement.visibleWidth = TruncateToInt(static_cast<float>(clientWidth) / zoom);
    placement.visibleHeight = TruncateToInt(static_cast<float>(clientHeight) / zoom);
    placement.centerX = placement.visibleWidth / 2;
    placement.centerY = placement.visibleHeight / 2;
    placement.halfStageWidth = stageWidth / 2;
    placement.halfStageHeight = stageHeight / 2;
    CStageRect& stage = placement.stageRect;
    stage.left = placement.centerX - placement.halfStageWidth;
    stage.top = placement.centerY - placement.halfStageHeight;
    // Right and bottom are left plus the full size, so an odd size keeps its whole extent: width
    // 321 with centre 200 gives left 40 and right 361.
    stage.right = stage.left + stageWidth;
    stage.bottom = stage.top + stageHeight;
    return placement;
}

CStageProjection StageProjection(const CStagePlacement& placement, float scrollX, float scrollY)
{
    // The fields are in the struct's order: left, right, bottom, top. Bottom is the visible height
    // plus scrollY and top is scrollY, which makes y grow downwards.
    return {scrollX, static_cast<double>(placement.visibleWidth + scrollX),
            static_cast<double>(placement.visibleHeight + scrollY), scrollY};
}

CClipPlanes StageClipPlanes(const CStageRect& stage)
{
    return {{
        {0.0, 1.0, 0.0, 1.0 - stage.top},
        {0.0, -1.0, 0.0, stage.bottom - 1.0},
        {1.0, 0.0, 0.0, -static_cast<double>(stage.left)},
        {-1.0, 0.0, 0.0, static_cast<double>(stage.right)},
    }};
}

float ZoomToFit(int clientWidth, int clientHeight, int stageWidth, int stageHeight, float currentZoom)
{
    if (stageWidth <= 0 || stageHeight <= 0)
        return currentZoom;
    const CStagePlacement margin = ComputeStagePlacement(clientWidth, clientHeight, kFitZoom, stageWidth, stageHeight);
    // For example, a client of 840x630 at 1.05 gives a visible area of 800x600, and a 400x400
    // stage then gets min(2, 1.5) = 1.5.
    const float zoom = std::min(static_cast<float>(margin.visibleWidth) / static_cast<float>(stageWidth),
                                static_cast<float>(margin.visibleHeight) / static_cast<float>(stageHeight));
    return zoom > 0.0f ? zoom : currentZoom;
}

void RotatePoint(int& x, int& y, float degrees)
{
    float rx = 0.0f;
    float ry = 0.0f;
    RotatePoint(static_cast<float>(x), static_cast<float>(y), degrees, &rx, &ry);
    x = TruncateToInt(rx);
    y = TruncateToInt(ry);
}
