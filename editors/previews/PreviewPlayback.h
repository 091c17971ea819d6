#pragma once

// The emitter previews' playing and dragging on the model alone: the scene a zoomed window
// shows, the frame that follows a drawn frame (with the restart once the keys have played out)
// and the emitter following the mouse with the particles it carries.

class CEmitter;

struct CPreviewScene
{
    int width = 0;
    int height = 0;
};

// The scene of a window of that size at `zoom` screen pixels per scene unit, truncated.
CPreviewScene ZoomedScene(int windowWidth, int windowHeight, float zoom);

// The frame of the emitter's first Active key; 0 without an emitter or keys.
int FirstActiveFrame(const CEmitter* emitter);
// Where a preview starts playing: 30 frames before the first Active key, at least frame 0, so
// that the particles are under way when the emitter becomes active.
int PreviewStartFrame(const CEmitter* emitter);

// Starts the emitter afresh at `frame`: no particles, fresh birth accumulators, the preload of
// that frame and the emitter evaluated there.
void RestartPreviewEmitter(CEmitter& emitter, int frame);

// The frame after a drawn one. An emitter without keys past its first (last key frame -1) stays
// at its first Active frame; otherwise the frame advances, and once it passes the last key by
// more than `repeatSeconds` at `frameRate` the emitter restarts at PreviewStartFrame. Returns
// whether it restarted.
bool AdvancePreviewFrame(CEmitter* emitter, int& frame, int repeatSeconds, int frameRate);

// The mouse is at window pixel (x, y) of a preview at `zoom`, the scene point (x / zoom, y / zoom).

// The button went down: the emitter is placed at the mouse and restarts from PreviewStartFrame,
// which `frame` becomes.
void PressPreviewEmitter(CEmitter& emitter, int x, int y, float zoom, int& frame);
// The emitter is dragged to the mouse. The living particles follow the move: attached ones by
// their type's attach amount, single ones that are not attached wholly (turning along it when
// their type keeps them aligned); others stay.
void DragPreviewEmitter(CEmitter& emitter, int x, int y, float zoom);

class CGlintmoteApp;

// Draws the emitter's particles in the current OpenGL context over the whole scene (no
// culling). With motion blur each particle is drawn `motionBlurFrames` times (at least once) at
// the matching weight; the application's blur weight, which the stage's next frame uses, is
// left as it was.
void DrawPreviewParticles(CGlintmoteApp& app, CEmitter& emitter, bool motionBlur, int motionBlurFrames);
