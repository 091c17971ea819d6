#pragma once

// The particle drawing behind CEmitter's four drawing operations, open to a quad sink of the
// caller's choice. The operations themselves send the quads through a CParticleQuadBatch.

class CEmitter;
class CParticleQuadSink;

enum class ParticleImage
{
    Colour,  // the colour image, with the dark pass of Preserve Color types
    Alpha,   // the grey coverage image that becomes the alpha channel of output frames
};

struct CParticleDrawRequest
{
    ParticleImage image = ParticleImage::Colour;
    bool motionBlur = false;
    // The stage centre in view units.
    int cx = 0;
    int cy = 0;
    // Culling half-extents; culling is off unless both are 0 or more.
    int halfW = -1;
    int halfH = -1;
    // Multiplies the particle sizes in the alpha image.
    float sizeFactor = 1.0f;
};

// Draws the emitter's live particles as the request says, in the current OpenGL context.
// A particle whose shape frame is out of range is set back to frame 0.
void DrawEmitterParticles(CEmitter& emitter, const CParticleDrawRequest& request, CParticleQuadSink& sink);

// How many times motion blur draws each particle for a blur step of 1 / frames: the frames.
// The step is the reciprocal of a whole number of frames, so the quotient is rounded rather
// than truncated: 1 / (1.0f / 7) comes out just below 7. A step of 0 or less gives 1.
int MotionBlurSampleCount(float motionBlurStep);
