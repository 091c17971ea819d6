#pragma once

// Where a placed or pasted object starts its activity.

#include "model/keys/KeyTracks.h"

// Moves the first key of an Active track to `frame`, after ShiftKeysLater(frame) has moved the
// later keys: the copy of the first key that the shift left at `frame` goes, so every key keeps
// its distance from the first.
void StartActiveAt(CDataTrack& active, int frame);
