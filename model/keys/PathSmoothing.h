#pragma once

// Moving-average smoothing of a recorded position path. The smoothing always starts from copies
// of the keys as they were recorded, so that a smaller window, down to 1, brings them back.

#include <vector>

#include "model/keys/Key.h"
#include "model/keys/KeyTracks.h"

// With `window` w and n copies, key i for i = 0 .. n - w takes the mean x and y of copies
// i .. i + w - 1 when its copy lies at or after `startFrame`; w of 1 (or less) gives keys
// 0 .. n - w their copies' x and y back. Other keys, and everything but x and y, keep what they
// have now. Keys beyond the copies are never touched.
void SmoothPositionKeys(CKeyTrack& keys, const std::vector<CKey>& copies, int window, int startFrame);
