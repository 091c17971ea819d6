#pragma once

// Tangent handles of position keys. Each operation acts on the key at `currentFrame` (the
// application's current frame) and changes nothing when the path has no key there.

#include "model/keys/KeyTracks.h"

// Straight handles: 0.33 of the chord to each neighbour for the key and, where the neighbour is
// linear, the neighbour's facing handle. A lone key gets (-30, 0) and (30, 0).
void UpdateLinearHandles(CKeyTrack& track, int currentFrame);
// The straight handles of UpdateLinearHandles for `key` between its neighbours (null where it
// has none): a key with no neighbour gets the lone handles, one with a single neighbour mirrors
// its handle toward it.
void SetLinearHandles(CKey& key, CKey* previous, CKey* next);
// Smooth handles: length 30 along the chord from the previous to the next key; (-30, 0) and
// (30, 0) for the first, the last or a lone key, and where both neighbours lie at one position.
void UpdateSmoothHandles(CKeyTrack& track, int currentFrame);
// Gives the key just inserted at `frame` its kind by the "Keys Curved" setting: linear with
// straight handles when off, curved with smooth handles when on. The handles are computed for
// the key at `currentFrame`, as the owners' handle operations do.
void ShapeNewPositionKey(CKeyTrack& track, int frame, bool keysCurved, int currentFrame);
// Moves the key at `frame` (its handles stay) and returns 0, or inserts a key shaped by
// ShapeNewPositionKey and returns 1.
int SetShapedPositionKey(CKeyTrack& track, int frame, float x, float y, bool keysCurved, int currentFrame);
// The path has two or more keys and the key at `frame` is curved: its handles are shown.
bool IsCurvedPathKeyAt(const CKeyTrack& track, int frame);
