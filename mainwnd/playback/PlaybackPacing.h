#pragma once

// The pause between two played frames: one frame takes about 1000 / frame rate milliseconds in
// all, the last paint's duration included; a paint slower than a frame leaves a 1 ms pause.
// A frame rate below 1 (a damaged project) is taken as 1.
int PlaybackSleepMs(int frameRate, int lastPaintMs);
