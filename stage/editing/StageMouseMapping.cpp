/*
 * Converts client points of the stage window to stage and layer coordinates and back, and works
 * out the zoom of a zoom drag. ClientToLayer chains ClientToStage, UnrotateForLayer and
 * SubtractLayerOffset. LayerToClient runs the inverse: offset added, then rotation, then zoom and
 * scroll. Every result goes through TruncateDouble, so NaN becomes 0 and values past the int range
 * stop at its limits.
 */
#include "stage/editing/StageMouseMapping.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "model/geometry/EditGeometry.h"
#include "model/layers/Layer.h"
#include "stage/painting/StagePaintView.h"

namespace
{

// Truncation toward zero, held at the ends of the int range.
int TruncateDouble(double v)
{
    // Examples: -2.7 gives -2, and 3e9 gives INT_MAX.
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

} // namespace

CStagePoint ClientToStage(const CStagePaintView& view, CStagePoint client)
{
    const CStagePlacement& placement = view.placement;
    // Example: zoom 2, visibleWidth 800, scrollX 50 and client x 300 give 150 - 400 + 50 = -200.
    return {TruncateDouble(client.x / view.zoom - placement.visibleWidth * 0.5 + view.scrollX),
            TruncateDouble(client.y / view.zoom - placement.visibleHeight * 0.5 + view.scrollY)};
}

CStagePoint UnrotateForLayer(CStagePoint stage, const CLayer& layer)
{
    RotatePoint(stage.x, stage.y, -layer.m_angle);
    return stage;
}

CStagePoint SubtractLayerOffset(CStagePoint unrotated, const CLayer& layer)
{
    return {TruncateDouble(unrotated.x - layer.m_offsetX), TruncateDouble(unrotated.y - layer.m_offsetY)};
}

CStagePoint ClientToLayer(const CStagePaintView& view, CStagePoint client, const CLayer& layer)
{
    return SubtractLayerOffset(UnrotateForLayer(ClientToStage(view, client), layer), layer);
}

CStagePoint LayerToClient(const CStagePaintView& view, float x, float y, const CLayer& layer)
{
    float stageX = 0.0f;
    float stageY = 0.0f;
    RotatePoint(x + layer.m_offsetX, y + layer.m_offsetY, layer.m_angle, &stageX, &stageY);
    const CStagePlacement& placement = view.placement;
    return {TruncateDouble((placement.visibleWidth * 0.5 + stageX - view.scrollX) * view.zoom),
            TruncateDouble((placement.visibleHeight * 0.5 + stageY - view.scrollY) * view.zoom)};
}

float DraggedZoom(float zoomAtStart, int dx)
{
    // 0.00625 is 1/160, so 160 pixels right multiply the zoom by e: 1.0 becomes about 2.718, which
    // is cut to 2.71. The negated test also catches NaN.
    float zoom = zoomAtStart * std::exp(dx * 0.00625);
    // Held in range before the conversions below, which a far drag would overflow.
    if (!(zoom >= kMinDragZoom))
        zoom = kMinDragZoom;
    if (zoom > kMaxDragZoom)
        zoom = kMaxDragZoom;
    if (zoom < 0.1)
        zoom = static_cast<int>(zoom * 1000) * 0.001;
    else
        zoom = static_cast<int>(zoom * 100) * 0.01;
    // Truncation can only lower the value, so the minimum is checked again after it.
    if (zoom < kMinDragZoom)
        zoom = kMinDragZoom;
    return zoom;
}

std::string FormatZoom(const char* format, float zoom)
{
    char text[32];
    // snprintf cuts the label to 31 characters and always ends it with a terminator.
    std::snprintf(text, sizeof(text), format, zoom);
    return text;
}
