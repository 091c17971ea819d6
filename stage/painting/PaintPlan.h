#pragma once

// What one paint of the stage does, decided from the view's state alone: nothing, a plain fill,
// or a rendered frame (stopped, playing, playing with motion blur), which images it clears and
// draws, and what it changes once drawn. The stage widget asks for a plan at the start of every
// paint and follows it; nothing here touches OpenGL.
//
// Output with an alpha channel keeps two images: the colour image and the alpha image, each its
// own framebuffer. Without output only the colour image exists: it is what the stage shows.

#include <cstdint>

#include "model/project/AppSettings.h"

enum class PaintImage
{
    Colour,
    Alpha,
};

enum class PaintKind
{
    Nothing,            // OpenGL is not ready: the paint leaves the window alone
    FillOnly,           // the colour image is filled with the background colour, nothing advances
    Stopped,
    Playing,
    PlayingMotionBlur,
};

enum class ClearColour
{
    None,
    Background,         // the project's background colour
    Black,
};

// The view's state that the decision reads.
struct CPaintState
{
    bool openGLReady = false;
    bool firstPaint = false;
    bool startupPending = false;
    bool hasContext = false;
    bool playing = false;
    bool needsFullRedraw = false;
    bool openingStartupFile = false;
    bool motionBlur = false;
    bool saveAlpha = false;
    bool outputRunning = false;
    bool alphaPass = false;
    float zoom = 1.0f;
    int motionBlurFrames = 4;
};

struct CPaintPlan
{
    PaintKind kind = PaintKind::Nothing;
    // Entry actions, run before the frame: the first paint sets up the stage (and adds "Layer 0"
    // to a project without layers); start-up stops playback and opens the start-up project.
    bool runFirstPaint = false;
    bool runStartup = false;

    ClearColour colourClear = ClearColour::None;
    ClearColour alphaClear = ClearColour::None;
    // The images that the layers draw into.
    bool drawsColour = false;
    bool drawsAlpha = false;
    // The paint renders only the alpha image of an output frame (output with Save Alpha and
    // without motion blur takes two paints a frame: colour, then alpha).
    bool alphaPass = false;

    bool drawBorder = false;
    CRgbColor borderColour;
    // The view counts the frames painted while playing (for the rate display).
    bool countFrameDrawn = false;

    // Before the first layer the application's motion-blur weight becomes this value.
    bool setsMotionBlurWeight = false;
    float motionBlurWeight = 0.0f;

    // After the layers: the frame number is shown and the current frame advances by one.
    bool advanceFrame = false;
    // The output capture takes the finished images.
    bool captureOutput = false;
    // Stopped paints draw the layer-mode overlays and then clear the view's refresh mark for
    // image sequences.
    bool drawOverlays = false;
    // The view inverts its alpha-pass flag at the end of the paint.
    bool toggleAlphaPass = false;
    // A rendered frame clears the view's full-redraw mark and updates the paint-time average.
    bool rendersFrame = false;
};

// The plan of one paint. The frame decision is the one taken after the entry actions: the first
// paint leaves a context, start-up leaves playback stopped and the start-up file opened.
CPaintPlan PlanPaint(const CPaintState& state);

// The application's motion-blur weight for a number of blur frames: 1 / frames, and 1 (one pass,
// as without blur) for a count below 1.
float MotionBlurWeight(int motionBlurFrames);

// The running average of the paint time that the playback pacing subtracts from its wait: the
// last paint's milliseconds and the previous average, halved (unsigned arithmetic).
int AveragePaintMs(int previousAverageMs, std::uint32_t elapsedMs);
