/*
 * Builds overlay geometry for a layer: two fixed tables of pixel offsets, the path of the layer's
 * offset keys with a marker at the current frame, and the end of its gizmo line. The path is
 * walked in the keys' stored order. It holds each key's point plus a linearly interpolated point
 * for every frame between two keys.
 */
#include "stage/painting/LayerOverlayShapes.h"

#include <algorithm>
#include <cmath>

#include "model/keys/Key.h"

const std::array<std::pair<int, int>, 44> kFrameMarkerPoints{{
    {-3, -2}, {-3, -1}, {-3, 0},  {-3, 1},  {-3, 2},  {3, -2},  {3, -1},  {3, 0},   {3, 1},   {3, 2},   {-2, -3},
    {-1, -3}, {0, -3},  {1, -3},  {2, -3},  {-2, 3},  {-1, 3},  {0, 3},   {1, 3},   {2, 3},   {-4, 0},  {-5, 0},
    {-6, 0},  {-7, 0},  {-6, 1},  {-6, -1}, {4, 0},   {5, 0},   {6, 0},   {7, 0},   {6, 1},   {6, -1},  {0, 4},
    {0, 5},   {0, 6},   {0, 7},   {1, 6},   {-1, 6},  {0, -4},  {0, -5},  {0, -6},  {0, -7},  {1, -6},  {-1, -6},
}};

const std::array<std::pair<int, int>, 32> kGizmoHubPoints{{
    {-2, -1}, {-2, 0}, {-2, 1}, {-1, 2}, {0, 2},  {1, 2},   {2, 1},   {2, 0},   {2, -1},  {1, -2},  {0, -2},
    {-1, -2}, {-4, 1}, {-4, 2}, {-4, 3}, {-3, 4}, {-2, 5},  {-1, 5},  {0, 5},   {1, 5},   {0, 4},   {0, 6},
    {4, -1},  {4, -2}, {4, -3}, {3, -4}, {2, -5}, {1, -5},  {0, -5},  {-1, -5}, {0, -4},  {0, -6},
}};

bool LayerOffsetPathShape(const CKeyTrack& keys, int currentFrame, COffsetPathShape& shape)
{
    shape = {};
    if (keys.empty())
        return false;
    // last ends at the key following the current frame, so the path reaches the next key. With
    // keys at 0, 10 and 20 and frame 5, last becomes 1. At frame 25 it stays 2. If the first key
    // lies after the current frame, only the origin is kept.
    std::size_t last = 0;
    while (last + 1 < keys.size() && keys[last + 1]->m_frame <= currentFrame)
        ++last;
    if (last + 1 < keys.size() && keys[last]->m_frame <= currentFrame)
        ++last;

    const CKey& first = *keys.front();
    shape.origin = {first.m_x, first.m_y};
    shape.keyPoints.push_back(shape.origin);
    bool markerPlaced = first.m_frame == currentFrame;
    shape.marker = shape.origin;
    for (std::size_t i = 1; i <= last; ++i)
    {
        const CKey& previous = *keys[i - 1];
        const CKey& key = *keys[i];
        const auto span = static_cast<float>(key.m_frame - previous.m_frame);
        // Keys sharing a frame add no in-between points and leave span unused.
        for (int frame = previous.m_frame + 1; frame < key.m_frame; ++frame)
        {
            const auto elapsed = static_cast<float>(frame - previous.m_frame);
            // Previous key frame 0 at x 0 and key frame 10 at x 100 give x 50 at frame 5.
            const COverlayPoint point{previous.m_x + (key.m_x - previous.m_x) * elapsed / span,
                                      previous.m_y + (key.m_y - previous.m_y) * elapsed / span};
            shape.framePoints.push_back(point);
            if (frame == currentFrame)
            {
                shape.marker = point;
                markerPlaced = true;
            }
        }
        shape.keyPoints.push_back({key.m_x, key.m_y});
        if (key.m_frame == currentFrame)
        {
            shape.marker = shape.keyPoints.back();
            markerPlaced = true;
        }
    }
    // When no point matches the current frame, the marker falls back to the last in-between point,
    // or else to the last key point.
    if (!markerPlaced)
        shape.marker = shape.framePoints.empty() ? shape.keyPoints.back() : shape.framePoints.back();
    return true;
}

COverlayPoint LayerGizmoLineEnd(float layerAngle, int halfStageWidth, int halfStageHeight)
{
    // 6.28/360 is close to 2π/360, so degrees become radians, negated. An angle of 90 points to
    // about (0, -length).
    const auto a = static_cast<float>(layerAngle * -6.28 / 360.0);
    // Half sizes 400 and 300 give a length of 1.7 × 400 = 680.
    const auto length = static_cast<float>(1.7 * std::max(halfStageWidth, halfStageHeight));
    return {length * std::cos(a), length * std::sin(a)};
}
