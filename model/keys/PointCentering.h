#pragma once

#include <memory>
#include <vector>

#include "model/keys/EPoint.h"
#include "model/keys/KeyTracks.h"

// Moves an owner's origin (x, y) and its position keys onto the centre of its points (their
// first keys where they have keys) and the points by the opposite offset, so that they stay
// where they are on the stage. The points are unrotated offsets from the origin, which is
// turned by `angle` degrees. Nothing happens without points.
void CenterOriginOnPoints(std::vector<std::unique_ptr<CEPoint>>& points, CKeyTrack& positionKeys, float angle,
                          float& x, float& y);
