#pragma once

// Re-simulation of a layer from frame 0 to the current frame, after a jump or at play start, and
// while stopped with Show Particles on. The frames are sampled with a stride: each sample
// evaluates the objects at its frame and steps the particles by the stride, so a coarse stride
// trades accuracy for speed.

#include <functional>

class CGlintmoteApp;
class CLayer;

// 17 - accuracy for the "PreviewAccuracy" setting (read as 0 to 16 whatever is stored), so
// 1 (every frame) at 16; 1 while output runs, whose frames must be exact.
int CatchUpStride(int previewAccuracy, bool outputRunning);

// Calls sample(frame, steps) for the frames 0, stride, 2 stride, ... up to the target, and the
// target itself when the stride does not land on it; `steps` is the stride, except at a target
// reached that way, where it is the rest from the sample before it. A target of 0 gives one
// sample (steps: the stride); a negative target none. A sample that returns false ends it.
void ForEachCatchUpSample(int target, int stride, const std::function<bool(int frame, int steps)>& sample);

// Re-simulates the layer's stage emitters and its deflectors from frame 0 to the application's
// current frame, which it leaves as it found it. The emitters are seeded one after the other
// before any step, so the same emitters in the same order always give the same particles. The
// application's simulation watcher may stop it between samples (SimulationWork.h): false then.
bool CatchUpLayer(CLayer& layer, CGlintmoteApp& app, int stride);
