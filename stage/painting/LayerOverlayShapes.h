#pragma once

// What the layer-mode overlays draw, worked out without OpenGL: the points of the offset path
// up to the current frame with the frame marker, the angle gizmo's hub, and their point tables.

#include <array>
#include <utility>
#include <vector>

#include "model/keys/KeyTracks.h"

// The frame marker: a square ring with four arrows pointing outwards.
extern const std::array<std::pair<int, int>, 44> kFrameMarkerPoints;
// The gizmo's hub: a small ring with two curved arrows.
extern const std::array<std::pair<int, int>, 32> kGizmoHubPoints;

struct COverlayPoint
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const COverlayPoint&) const = default;
};

// The offset path in the keys' own coordinates; it is drawn translated by minus `origin`.
struct COffsetPathShape
{
    // The first key's position.
    COverlayPoint origin;
    // One point for every frame strictly between two drawn keys.
    std::vector<COverlayPoint> framePoints;
    // The drawn keys: from the first key to the first key after the current frame (the last key
    // when none follows).
    std::vector<COverlayPoint> keyPoints;
    // Where the frame marker is centred: the path point of the current frame or the position of a
    // key at that frame; when the frame lies on no drawn segment, the last point between keys
    // (the last drawn key when there is none).
    COverlayPoint marker;
};

// Nothing for an empty track.
bool LayerOffsetPathShape(const CKeyTrack& keys, int currentFrame, COffsetPathShape& shape);

// The gizmo's line: from the hub along the layer angle (angle x -6.28 / 360 radians) for 1.7 x
// the larger of the half stage sizes.
COverlayPoint LayerGizmoLineEnd(float layerAngle, int halfStageWidth, int halfStageHeight);
