#pragma once

// One particle slot of an emitter. A slot whose m_life is 0 or below is dead: the step and the
// drawing skip it and a later birth may reuse it. Particles are never archived.

class CEmParticleType;

class CParticle
{
public:
    // Draws m_randomFactor from the kit generator; only the emitter's birth constructs particles,
    // so that the draw falls at its place in the sequence.
    CParticle();

    // The six over-life multipliers at the particle's current life fraction.
    void UpdateOverLife();
    // Moves the colour (opacity) on to the next key of its type's gradient, restarting the
    // gradient for each cycle left; called at birth and whenever m_life reaches m_nextColorLife
    // (m_nextAlphaLife).
    void AdvanceColorKey();
    void AdvanceAlphaKey();
    // A colour picked at random along the colour gradient, with the matching opacity.
    void PickRandomColor();

    // Sets a colour channel's drawn byte and its exact value together.
    void SetColor(int red, int green, int blue);
    void SetAlpha(int alpha);

    // The step works on the fields of each of the groups below together, lane by lane, so each
    // group keeps its order: x before y, and weight, spin, motion randomness, bounce.
    // Current values of the four: base value times over-life multiplier.
    float m_weight = 0.0f;
    float m_spin = 0.0f;
    float m_motionRand = 0.0f;
    float m_bounce = 0.0f;
    float m_baseWeight = 0.0f;
    float m_baseSpin = 0.0f;
    float m_baseMotionRand = 0.0f;
    float m_baseBounce = 0.0f;
    float m_weightOverLife = 1.0f;
    float m_spinOverLife = 1.0f;
    float m_motionRandOverLife = 1.0f;
    float m_bounceOverLife = 1.0f;
    float m_sizeOverLife = 1.0f;
    float m_velocityOverLife = 1.0f;
    // Layer coordinates.
    float m_x = 0.0f;
    float m_y = 0.0f;
    // Pixels per second.
    float m_vx = 0.0f;
    float m_vy = 0.0f;
    // Velocity before its over-life multiplier; weight, motion randomness and bounces change it.
    float m_baseVx = 0.0f;
    float m_baseVy = 0.0f;
    // Before the last step, for motion blur.
    float m_prevX = 0.0f;
    float m_prevY = 0.0f;
    float m_prevAngle = 0.0f;
    float m_prevSize = 0.0f;
    // Seconds.
    float m_lifeAtBirth = 0.0f;
    float m_life = 0.0f;
    float m_angle = 0.0f;
    float m_size = 0.0f;
    float m_baseSize = 0.0f;
    // In [-1, 0.99]; offsets the line at which deflectors act on this particle.
    float m_randomFactor = 0.0f;
    int m_colorCycles = 0;
    int m_colorCyclesLeft = 0;
    int m_alphaCycles = 0;
    int m_alphaCyclesLeft = 0;
    // Emission point of a single particle on an ellipse with emission points; -1 unassigned.
    int m_pointIndex = -1;
    // The emitter's angle at birth (attached particles).
    float m_birthAngle = 0.0f;
    // The fraction 0..1 along its line segment, or its ellipse angle in degrees.
    float m_shapePos = 0.0f;
    float m_sizeOffset = 0.0f;
    float m_spinOffset = 0.0f;
    // The drawn colour and opacity (255 opaque).
    unsigned char m_red = 0;
    unsigned char m_green = 0;
    unsigned char m_blue = 0;
    unsigned char m_alpha = 0;
    // The channels with their fractional progress, so that fades slower than half a unit per
    // step still advance; the drawn bytes are these rounded. Set together with the bytes.
    float m_redExact = 0.0f;
    float m_greenExact = 0.0f;
    float m_blueExact = 0.0f;
    float m_alphaExact = 0.0f;
    // Change of each channel per second of life.
    float m_redStep = 0.0f;
    float m_greenStep = 0.0f;
    float m_blueStep = 0.0f;
    float m_alphaStep = 0.0f;
    // Remaining life at which the next colour (opacity) key is reached.
    float m_nextColorLife = 0.0f;
    float m_nextAlphaLife = 0.0f;
    // The key the colour (opacity) comes from, and the gradient's last key.
    unsigned char m_colorKey = 0;
    unsigned char m_lastColorKey = 0;
    unsigned char m_alphaKey = 0;
    unsigned char m_lastAlphaKey = 0;
    CEmParticleType* m_type = nullptr;
    int m_single = 0;
    int m_attached = 0;
    // A deflector bounced it: the next step tests no deflectors.
    int m_skipDeflect = 0;
    // Current frame of the particle's shape.
    int m_frame = 0;
    // Steps until the next shape frame; -1 never advances.
    int m_frameCountdown = 0;
    // Line segment it was born on: from line point m_segment to m_segment + 1.
    int m_segment = 0;
};
