#pragma once

// Loading a library emitter into a preview's emitter.

class CEmitter;
class CGlintmoteApp;

// Makes `target` play library emitter `emitter` of folder `folder`: its particles are killed,
// every particle type of the library emitter type is enabled, `target` takes that type, the
// library emitter's settings and all tracks, the shape geometry at scale 1, fresh single-particle
// states and birth accumulators and the preload frame of frame 0. False, with `target` as it
// was, when the indices name no library emitter.
bool LoadLibraryEmitterInto(CGlintmoteApp& app, CEmitter& target, int folder, int emitter);
