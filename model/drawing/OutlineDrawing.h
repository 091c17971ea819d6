#pragma once

// Pieces of the editing displays that emitters and deflectors draw on the stage with OpenGL
// immediate mode, in the current context and the caller's transform.

#include <span>

#include "model/keys/KeyTracks.h"

struct CPixelOffset
{
    int x;
    int y;
};

// Point rings drawn around positions, offsets in whole pixels.
extern const std::span<const CPixelOffset> kMarkerRing;       // 12 points, radius about 3
extern const std::span<const CPixelOffset> kWideMarkerRing;   // 32 points, radius about 6
extern const std::span<const CPixelOffset> kVertexRing;       // 24 points, radius about 5
extern const std::span<const CPixelOffset> kInnerVertexRing;  // 8 points, radius about 2

// One GL point at each offset from (x, y), at the current point size and colour.
void DrawRing(std::span<const CPixelOffset> ring, float x, float y);

// The position path shifted by (baseX, baseY): a dot at each frame along each segment, a dot
// of size 4 at each key and, for a curved key at `currentFrame`, dotted lines to its handles
// (not the in-handle of the first key, not the out-handle of the last) ending in dots.
void DrawPositionPath(const CKeyTrack& keys, int currentFrame, float baseX, float baseY);
