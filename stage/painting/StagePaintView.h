#pragma once

// The stage view's values that painting reads, and the few that it changes. The stage widget
// keeps them here rather than in members of its own, so that the painter and the drawing see
// the same values.

#include "stage/painting/StageGeometry.h"

class CEmitter;

struct CStagePaintView
{
    CStagePlacement placement;
    float zoom = 1.0f;
    float scrollX = 0.0f;
    float scrollY = 0.0f;
    // Hardware OpenGL: backgrounds may be drawn from tile textures, zoomed-out pixels are sent
    // whole and zoomed by OpenGL, the rubber band is a translucent rectangle.
    bool hardwareGL = true;

    // Show Particles: particles are simulated and drawn while stopped.
    bool showParticles = false;
    bool outputRunning = false;
    bool saveAlpha = false;
    bool layerOffsetMode = false;
    bool layerAngleMode = false;
    // The layers pane's All Objects on top option.
    bool allObjectsOnTop = false;
    // Mouse recording is armed: recordEmitter, while it is an emitter of the current layer,
    // takes a position key at (recordX, recordY) every played frame. It is only compared with
    // the layer's emitters, never reached through itself, so one that was deleted is never touched.
    bool recording = false;
    const CEmitter* recordEmitter = nullptr;
    int recordX = 0;
    int recordY = 0;
    bool rubberBand = false;
    // In the current layer's coordinates.
    CStageRect rubberBandRect;

    // Changed by painting.
    // The layers were just re-simulated to the current frame (play start, a resize while
    // playing): the next playing paint draws them as they are, without a step; cleared after it.
    bool frameCaughtUp = false;
    // The next stopped paint re-picks image-sequence frames; cleared after it.
    bool refreshBackgrounds = true;
    // A stopped paint loaded a background frame: the layers pane shows its thumbnail once the
    // layers are drawn; cleared then.
    bool refreshLayersPane = false;
    // Raised once per layer by motion-blurred paints.
    int motionBlurPass = 0;
};
