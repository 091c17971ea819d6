/*
 * Checks what StepParticles does to particles placed by hand on an emitter with births off:
 * movement and ageing, weight, motion randomness, angles, shape frames, single and attached
 * particles, colour and opacity, and deflector bounces. It also checks that a full run from the
 * same seeds repeats exactly. The fixture's SetUp makes a fresh emitter at the origin at 30 frames
 * a second for each test. AddParticle adds a resting live particle tied to the fixture's m_type,
 * which tests edit before stepping. Most expectations are numbers traced at 1/30 s per step.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/layers/Deflector.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterType.h"
#include "model/layers/Layer.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "tests/model/EmitterFixture.h"

namespace
{
// One step at 30 frames a second, formed in double and rounded to float once. Several tests
// compare products of it with exact equality, so any other way of forming it must give the same
// float.
constexpr float kFrameStep = static_cast<float>(1.0 / 30 * 1);

// An emitter at the origin with births off and one particle type whose over-life curves give
// multipliers of 1 throughout; particles are put in by hand.
class ParticleStepTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        // The frame rate must agree with kFrameStep. At 30, a velocity of 30 px/s moves a particle
        // 1 px per step.
        m_app.m_frameRate = 30;
        m_emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        // With births off the step adds no particles, so m_particles holds only what AddParticle
        // put there. No emitter type is set.
        m_emitter->m_birthsOff = 1;
    }

    // A live particle at rest at the origin, with a life long enough for every test.
    CParticle& AddParticle()
    {
        // The returned reference lasts only until the next emplace_back reallocates the vector, so
        // tests take references after adding the particles they need.
        CParticle& p = m_emitter->m_particles.emplace_back();
        p.m_type = &m_type;
        p.m_lifeAtBirth = 100.0f;
        p.m_life = 100.0f;
        p.m_baseSize = 1.0f;
        p.m_nextColorLife = -1.0f;
        p.m_nextAlphaLife = -1.0f;
        return p;
    }

    // Sets the base and current velocities together. As WeightFirstMovesAParticleInTheThirdStep
    // shows, the move uses m_vy, and m_vy takes m_baseVy's value a step later, so setting only the
    // base would delay the motion.
    void SetVelocity(CParticle& p, float vx, float vy)
    {
        p.m_baseVx = p.m_vx = vx;
        p.m_baseVy = p.m_vy = vy;
    }

    // Valid only while at least one particle exists.
    CParticle& Only() { return m_emitter->m_particles.front(); }

    // Declared before m_emitter, so it is destroyed after the emitter whose particles point at it.
    CEmParticleType m_type;
    std::unique_ptr<CEmitter> m_emitter;
};

TEST_F(ParticleStepTest, MovesByVelocityTimesFramesOverFrameRateAndAges)
{
    // At 30 px/s each frame moves 1 px. One frame gives x = 1, five frames in one call give x = 5,
    // and m_prevX keeps the start, 0.
    for (const auto& [frames, expectedX] : {std::tuple{1, 1.0f}, std::tuple{5, 5.0f}})
    {
        SCOPED_TRACE(frames);
        m_emitter->m_particles.clear();
        SetVelocity(AddParticle(), 30.0f, 0.0f);
        m_emitter->StepParticles(frames);
        EXPECT_FLOAT_EQ(Only().m_x, expectedX);
        EXPECT_FLOAT_EQ(Only().m_y, 0.0f);
        EXPECT_FLOAT_EQ(Only().m_prevX, 0.0f);
        EXPECT_FLOAT_EQ(Only().m_life, 100.0f - frames / 30.0f);
    }
}

TEST_F(ParticleStepTest, WeightFirstMovesAParticleInTheThirdStep)
{
    CParticle& p = AddParticle();
    p.m_baseWeight = 1.0f;

    // Step 1: the move uses m_vy = 0, and the weight adds 100 x 1 x 1/30 to m_baseVy only. Step 2:
    // m_vy takes that value, but the move still saw 0. Step 3: y = (100/30) x 1/30, about 0.111.
    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_vy, 0.0f);
    EXPECT_EQ(p.m_baseVy, 100 * 1.0f * kFrameStep);
    EXPECT_EQ(p.m_y, 0.0f);

    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_vy, 100 * 1.0f * kFrameStep);
    EXPECT_EQ(p.m_y, 0.0f);

    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_y, (100 * 1.0f * kFrameStep) * kFrameStep);
}

// The step takes flat curves' values without evaluating them; the multipliers must be those of
// UpdateOverLife for flat and sloped curves alike.
TEST_F(ParticleStepTest, OverLifeMultipliersAreThoseOfTheCurvesAtTheLifeFraction)
{
    // Sets only the curve's end points, making it flat when start equals end and sloped otherwise.
    auto setCurve = [&](int id, float start, float end) {
        COverLifeCurve& curve = *m_type.OverLifeCurve(id);
        curve.front()->m_value = start;
        curve.back()->m_value = end;
    };
    struct Case
    {
        const char* name;
        int id;
        float start;
        float end;
    };
    for (const Case& c : {Case{"default", PROP_PT_SIZE_OVER_LIFE, 1.0f, 1.0f},
                          Case{"flat weight", PROP_PT_WEIGHT_OVER_LIFE, 3.5f, 3.5f},
                          Case{"minus zero", PROP_PT_VELOCITY_OVER_LIFE, -0.0f, -0.0f},
                          Case{"sloped size", PROP_PT_SIZE_OVER_LIFE, 1.0f, 3.0f},
                          Case{"sloped spin", PROP_PT_SPIN_OVER_LIFE, 2.0f, 0.5f}})
    {
        SCOPED_TRACE(c.name);
        setCurve(c.id, c.start, c.end);
        m_emitter->m_particles.clear();
        CParticle& p = AddParticle();
        // A life of 1 s stepped 7 times leaves 1 - 7/30 of it, so sloped curves are read away from
        // their ends.
        p.m_lifeAtBirth = p.m_life = 1.0f;
        for (int step = 0; step < 7; ++step)
            m_emitter->StepParticles(1);

        // The copy recomputes its multipliers with UpdateOverLife at the same life; these are the
        // values the step must match.
        CParticle expected = p;
        expected.UpdateOverLife();
        // Bits rather than values are compared, so the minus-zero case fails if the step gives +0
        // where UpdateOverLife gives -0.
        for (float CParticle::*multiplier :
             {&CParticle::m_sizeOverLife, &CParticle::m_velocityOverLife, &CParticle::m_weightOverLife,
              &CParticle::m_spinOverLife, &CParticle::m_motionRandOverLife, &CParticle::m_bounceOverLife})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(p.*multiplier), std::bit_cast<std::uint32_t>(expected.*multiplier));
        // Leaves the changed curve flat before the next case: at 2 for the weight and spin curves,
        // at 1 for the others.
        setCurve(c.id, c.id == PROP_PT_WEIGHT_OVER_LIFE || c.id == PROP_PT_SPIN_OVER_LIFE ? 2.0f : 1.0f,
                 c.id == PROP_PT_WEIGHT_OVER_LIFE || c.id == PROP_PT_SPIN_OVER_LIFE ? 2.0f : 1.0f);
    }
}

TEST_F(ParticleStepTest, AParticleWhoseLifeEndsInAStepMovesOnceAndThenNeverAgain)
{
    CParticle& p = AddParticle();
    // 0.02 s is less than one step of 1/30 s, so the first step ends the life but still moves the
    // particle 30 x 1/30 = 1 px. The second step neither moves it nor changes its life.
    p.m_life = p.m_lifeAtBirth = 0.02f;
    SetVelocity(p, 30.0f, 0.0f);

    m_emitter->StepParticles(1);
    EXPECT_FLOAT_EQ(p.m_x, 1.0f);
    EXPECT_LE(p.m_life, 0.0f);

    const float lifeWhenDead = p.m_life;
    m_emitter->StepParticles(1);
    EXPECT_FLOAT_EQ(p.m_x, 1.0f);
    EXPECT_EQ(p.m_life, lifeWhenDead);
}

TEST_F(ParticleStepTest, MotionRandomnessDrawsTwoRandsPerStepAndNoneWhenZero)
{
    std::vector<CDraw> draws;
    m_app.m_cRand.m_recorder = &draws;
    AddParticle();
    CParticle& jittery = AddParticle();
    // Only this particle, with motion randomness 4, draws rands: two in the step. The other keeps
    // base velocities of 0, and each of this one's components stays within 2.
    jittery.m_baseMotionRand = 4.0f;

    m_emitter->StepParticles(1);
    m_app.m_cRand.m_recorder = nullptr;

    EXPECT_EQ(draws.size(), 2u);
    EXPECT_EQ(m_emitter->m_particles[0].m_baseVx, 0.0f);
    EXPECT_EQ(m_emitter->m_particles[0].m_baseVy, 0.0f);
    EXPECT_NE(jittery.m_baseVx, 0.0f);
    EXPECT_LE(std::abs(jittery.m_baseVx), 2.0f);
    EXPECT_LE(std::abs(jittery.m_baseVy), 2.0f);
}

TEST_F(ParticleStepTest, AngleWrapsIntoRangeTogetherWithThePreviousAngle)
{
    struct Case
    {
        float angle;
        float spin;
        float expectedAngle;
        float expectedPrevAngle;
    };
    // Wrapping shifts both angles by the same 360, which keeps their difference at the step's
    // spin. 0.5 - 30/30 = -0.5 becomes 359.5 while the previous 0.5 becomes 360.5. 370 plus 1
    // gives 11 and 10. 360 itself stays, so the range includes 360.
    for (const Case& c : {Case{370.0f, 0.0f, 10.0f, 10.0f}, Case{370.0f, 30.0f, 11.0f, 10.0f},
                          Case{0.5f, -30.0f, 359.5f, 360.5f}, Case{360.0f, 0.0f, 360.0f, 360.0f}})
    {
        SCOPED_TRACE(c.angle);
        m_emitter->m_particles.clear();
        CParticle& p = AddParticle();
        p.m_angle = c.angle;
        p.m_baseSpin = c.spin;
        m_emitter->StepParticles(1);
        EXPECT_FLOAT_EQ(p.m_angle, c.expectedAngle);
        EXPECT_FLOAT_EQ(p.m_prevAngle, c.expectedPrevAngle);
    }
}

TEST_F(ParticleStepTest, KeepAlignedTurnsAMovingParticleToItsDirection)
{
    m_type.m_keepAligned = 1;
    m_type.m_alignOffset = 90;
    SetVelocity(AddParticle(), 0.0f, 10.0f);
    m_emitter->StepParticles(1);
    // Moving straight down (+y), the direction is pi/2 radians. Times 57.295 plus the offset of
    // 90, that gives about 180 degrees.
    EXPECT_FLOAT_EQ(Only().m_angle, static_cast<float>(1.5707964f * 57.295 + 90));
}

TEST_F(ParticleStepTest, ShapeFramesAdvanceEveryDelayPlusOneStepsAndWrap)
{
    CMultiTexture shape;
    for (int i = 0; i < 3; ++i)
        shape.m_frames.push_back(std::make_unique<CTexture>());
    m_type.m_shape = &shape;
    m_type.m_frameDelay = 1;
    CParticle& p = AddParticle();
    // With a delay of 1 the frame changes every second step. The countdown of 1 makes the first
    // step only count down, so the frames run 0, 1, 1, 2, 2 and then wrap from the third frame to
    // 0.
    p.m_frameCountdown = 1;

    std::vector<int> frames;
    for (int step = 0; step < 8; ++step)
    {
        m_emitter->StepParticles(1);
        frames.push_back(p.m_frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1}));

    // A countdown of -1 stops the frames: two more steps leave frame 1 and the countdown as they
    // were.
    p.m_frameCountdown = -1;
    m_emitter->StepParticles(1);
    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_frame, 1);
    EXPECT_EQ(p.m_frameCountdown, -1);

    // With one frame left, a countdown of 0 neither advances nor wraps the frame, and the
    // countdown stays 0.
    shape.m_frames.resize(1);
    p.m_frame = 0;
    p.m_frameCountdown = 0;
    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_frame, 0);
    EXPECT_EQ(p.m_frameCountdown, 0);
}

TEST_F(ParticleStepTest, ASingleParticleOfAPointEmitterStaysOnTheEmitter)
{
    CParticle& p = AddParticle();
    p.m_single = 1;
    // The velocity is ignored: each step puts the particle at the emitter's current position.
    SetVelocity(p, 300.0f, -200.0f);
    m_type.m_size = 2.0f;
    m_emitter->m_size = 3.0f;

    for (const auto& [x, y] : {std::pair{50.0f, 20.0f}, std::pair{-7.0f, 4.5f}})
    {
        m_emitter->m_x = x;
        m_emitter->m_y = y;
        m_emitter->StepParticles(1);
        EXPECT_EQ(p.m_x, x);
        EXPECT_EQ(p.m_y, y);
    }
    // Its size follows the emitter's and the type's current values.
    EXPECT_FLOAT_EQ(p.m_baseSize, 6.0f);
}

TEST_F(ParticleStepTest, ASingleParticleOnAnEllipseTakesTheNextEmissionPoint)
{
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    m_emitter->m_emitAtPoints = 4;
    m_emitter->m_radiusX = 9.5f;
    m_emitter->m_radiusY = 19.5f;
    // The counter picks point 1 of 4, a quarter turn round the ellipse, and the step moves the
    // counter on to 2.
    m_emitter->m_pointCounter = 1;
    m_emitter->m_x = 100.0f;
    CParticle& p = AddParticle();
    p.m_single = 1;

    m_emitter->StepParticles(1);

    EXPECT_EQ(p.m_pointIndex, 1);
    EXPECT_EQ(m_emitter->m_pointCounter, 2);
    // The point at 90 degrees: (0, radius Y + 0.5) from the centre.
    EXPECT_NEAR(p.m_x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.m_y, 20.0f, 1e-4f);
}

TEST_F(ParticleStepTest, AnAttachedParticleTurnsWithTheEmitter)
{
    // A 90 degree turn of the emitter with full attachment carries the particle from (10, 0) to
    // (0, -10) and its angle from 100 to 10.
    m_emitter->m_angleDelta = 90.0f;
    m_type.m_attachAmount = 1.0f;
    CParticle& p = AddParticle();
    p.m_attached = 1;
    p.m_x = 10.0f;
    p.m_angle = 100.0f;

    m_emitter->StepParticles(1);

    // A positive angle turns counter-clockwise on the stage (y down).
    EXPECT_NEAR(p.m_x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.m_y, -10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p.m_angle, 10.0f);
}

TEST_F(ParticleStepTest, BirthsOffStillMovesAndAgesAndFollowsTheEmitter)
{
    SetVelocity(AddParticle(), 0.0f, -60.0f);
    m_emitter->m_x = 5.0f;
    m_emitter->m_y = 6.0f;

    // Two frames at -60 px/s move y by -60 x 2/30 = -4. The particle is not shifted to the emitter
    // at (5, 6), but the emitter's previous position is updated to it.
    m_emitter->StepParticles(2);

    ASSERT_EQ(m_emitter->m_particles.size(), 1u);
    EXPECT_FLOAT_EQ(Only().m_y, -4.0f);
    EXPECT_FLOAT_EQ(Only().m_life, 100.0f - 2 / 30.0f);
    EXPECT_EQ(m_emitter->m_prevX, 5.0f);
    EXPECT_EQ(m_emitter->m_prevY, 6.0f);
}

// A fade of 10 units over 60 steps changes by 1/6 unit per step; the step must carry the
// fraction rather than round it away.
TEST_F(ParticleStepTest, SlowFadesOfColourAndOpacityReachTheirEndValues)
{
    auto colorPoint = [](float position, std::uint8_t value) {
        auto point = std::make_unique<CColorPoint>(value, value, value);
        point->m_position = position;
        return point;
    };
    auto alphaPoint = [](float position, std::uint8_t value) {
        auto point = std::make_unique<CAlphaPoint>(value);
        point->m_position = position;
        return point;
    };
    m_type.m_colorPoints.push_back(colorPoint(0.0f, 100));
    m_type.m_colorPoints.push_back(colorPoint(0.5f, 110));
    m_type.m_colorPoints.push_back(colorPoint(1.0f, 110));
    m_type.m_alphaPoints.push_back(alphaPoint(0.0f, 255));
    m_type.m_alphaPoints.push_back(alphaPoint(0.5f, 245));
    m_type.m_alphaPoints.push_back(alphaPoint(1.0f, 245));

    CParticle& p = AddParticle();
    // A life of 4 s puts the key at 0.5 at 2 s, which is 60 steps. The colour rises 10 units and
    // the opacity falls 10 over them, 1/6 per step. After 30 steps they are halfway, at 105 and
    // 250; they reach 110 and 245 at 60 steps and hold there.
    p.m_lifeAtBirth = p.m_life = 4.0f;
    p.m_lastColorKey = 2;
    p.m_lastAlphaKey = 2;
    p.SetAlpha(255);
    p.AdvanceColorKey();
    p.AdvanceAlphaKey();

    for (int step = 0; step < 30; ++step)
        m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_red, 105);
    EXPECT_EQ(p.m_alpha, 250);

    for (int step = 0; step < 30; ++step)
        m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_red, 110);
    EXPECT_EQ(p.m_green, 110);
    EXPECT_EQ(p.m_blue, 110);
    EXPECT_EQ(p.m_alpha, 245);

    for (int step = 0; step < 30; ++step)
        m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_red, 110);
    EXPECT_EQ(p.m_alpha, 245);
}

TEST_F(ParticleStepTest, ChannelsStayWithinAByteAndIgnoreStepsThatAreNotANumber)
{
    CParticle& p = AddParticle();
    p.SetColor(250, 3, 128);
    p.SetAlpha(200);
    // Steps of +600 and -600 clamp red to 255 and green to 0. The NaN step leaves blue and its
    // exact value at 128, and the infinite step clamps opacity to 255.
    p.m_redStep = 600.0f;
    p.m_greenStep = -600.0f;
    p.m_blueStep = std::numeric_limits<float>::quiet_NaN();
    p.m_alphaStep = std::numeric_limits<float>::infinity();

    m_emitter->StepParticles(1);

    EXPECT_EQ(p.m_red, 255);
    EXPECT_EQ(p.m_green, 0);
    EXPECT_EQ(p.m_blue, 128);
    EXPECT_EQ(p.m_alpha, 255);
    EXPECT_EQ(p.m_blueExact, 128.0f);
}

// The drawn byte is the exact value plus a half, truncated, with that sum exact: a value just
// below a half (whose sum with 0.5 in single precision would round up to 1) stays 0, and halves
// go up.
TEST_F(ParticleStepTest, DrawnChannelsAreTheExactValuesRoundedHalfUp)
{
    CParticle& p = AddParticle();
    p.m_redExact = std::nextafter(0.5f, 0.0f);
    p.m_greenExact = 10.5f;
    p.m_blueExact = std::nextafter(254.5f, 0.0f);
    p.m_alphaExact = 2.5f;

    m_emitter->StepParticles(1);

    EXPECT_EQ(p.m_red, 0);
    EXPECT_EQ(p.m_green, 11);
    EXPECT_EQ(p.m_blue, 254);
    EXPECT_EQ(p.m_alpha, 3);
}

TEST_F(ParticleStepTest, ABouncedParticleSkipsTheDeflectorsOfTheNextStepOnly)
{
    CLayer layer;
    for (float y : {0.0f, -7.0f})
    {
        auto deflector = std::make_unique<CDeflector>();
        deflector->m_points.push_back(std::make_unique<CEPoint>(-50.0f, y));
        deflector->m_points.push_back(std::make_unique<CEPoint>(50.0f, y));
        layer.m_deflectors.push_back(std::move(deflector));
    }
    m_emitter->m_layer = &layer;
    CParticle& p = AddParticle();
    p.m_randomFactor = 0.0f;
    p.m_bounce = p.m_baseBounce = 1.0f;
    p.m_y = -2.0f;
    // Deflectors lie flat at y = 0 and y = -7. Moving down at 100 px/s from y = -2, the particle
    // covers 100/30 px in the step and crosses y = 0. With a bounce of 1 it leaves upwards at
    // close to full speed.
    SetVelocity(p, 0.0f, 100.0f);

    m_emitter->StepParticles(1);
    // The bounce sets m_skipDeflect, so the next step tests neither deflector.
    EXPECT_EQ(p.m_skipDeflect, 1);
    EXPECT_LT(p.m_baseVy, -99.0f);
    const float afterBounce = p.m_y;
    EXPECT_GT(afterBounce, -7.0f);

    // Through the second deflector untested.
    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_skipDeflect, 0);
    EXPECT_LT(p.m_y, -7.0f);

    // Tested again: it now crosses nothing.
    m_emitter->StepParticles(1);
    EXPECT_EQ(p.m_skipDeflect, 0);
}

// The first deflector bounces the particle down-right into up-right; the nudge off it carries the
// move's end past the second deflector, which the move as it was did not come near. The second
// deflector is tested with the bounced move and turns the particle back to the left.
TEST_F(ParticleStepTest, ABounceCanSendTheParticleIntoTheNextDeflector)
{
    CLayer layer;
    for (const auto& [x0, y0, x1, y1] :
         {std::tuple{-50.0f, 0.0f, 50.0f, 0.0f}, std::tuple{14.0f, -14.0f, 14.0f, -8.0f}})
    {
        auto deflector = std::make_unique<CDeflector>();
        deflector->m_points.push_back(std::make_unique<CEPoint>(x0, y0));
        deflector->m_points.push_back(std::make_unique<CEPoint>(x1, y1));
        layer.m_deflectors.push_back(std::move(deflector));
    }
    m_emitter->m_layer = &layer;
    CParticle& p = AddParticle();
    p.m_randomFactor = 0.0f;
    p.m_bounce = p.m_baseBounce = 1.0f;
    p.m_y = -2.0f;
    // At 300 px/s on each axis, a step covers 10 px each way from (0, -2).
    SetVelocity(p, 300.0f, 300.0f);

    m_emitter->StepParticles(1);

    // Off the first at (2, 0) with (300, -300), nudged to (17, -15); off the second at about
    // (14, -12.7) with (-300, 300), nudged back by 15 to each side. Each reflection turns the
    // velocity a little further (by 2 pi - 6.2813).
    EXPECT_NEAR(p.m_baseVx, -300.0f, 1.0f);
    EXPECT_NEAR(p.m_baseVy, 300.0f, 1.0f);
    EXPECT_NEAR(p.m_x, -1.0f, 0.05f);
    EXPECT_NEAR(p.m_y, 14.0f * -13.0f / 17.0f - 2.0f + 15.0f, 0.05f);
}

// Two runs of a jittery, deflected, bouncing emitter from the same seeds give the same
// particles, bit for bit.
TEST_F(ParticleStepTest, RunsFromTheSameSeedsAreIdentical)
{
    CEmitterType emitterType;
    auto particleType = std::make_unique<CEmParticleType>();
    particleType->m_number = 40.0f;
    particleType->m_velocity = 80.0f;
    particleType->m_velocityVar = 0.5f;
    particleType->m_life = 2.0f;
    particleType->m_lifeVar = 0.5f;
    particleType->m_weight = 0.5f;
    particleType->m_motionRand = 3.0f;
    particleType->m_motionRandVar = 1.0f;
    particleType->m_spin = 45.0f;
    particleType->m_spinVar = 1.0f;
    emitterType.m_particleTypes.push_back(std::move(particleType));

    CLayer layer;
    auto floor = std::make_unique<CDeflector>();
    floor->m_thickness = 6.0f;
    floor->m_hits = 0.7f;
    floor->m_points.push_back(std::make_unique<CEPoint>(-100.0f, 30.0f));
    floor->m_points.push_back(std::make_unique<CEPoint>(100.0f, 40.0f));
    layer.m_deflectors.push_back(std::move(floor));

    // Each run builds a new emitter and reseeds both of m_app's generators before stepping. The
    // second run therefore starts from the same random state as the first instead of continuing
    // it.
    auto run = [&] {
        CEmitter emitter(0.0f, 0.0f);
        emitter.m_emitterType = &emitterType;
        emitter.RebuildAccumulators();
        emitter.RebuildSingleParticleStates();
        emitter.m_layer = &layer;
        emitter.m_seed = 1234;
        emitter.ResetParticles();
        m_app.m_kitRandom.Seed(emitter.m_seed);
        m_app.m_cRand.srand(0);
        for (int step = 0; step < 90; ++step)
        {
            // The emitter moves 1 px per step, so births come from a changing position.
            emitter.m_x = static_cast<float>(step);
            emitter.StepParticles(1);
        }
        // Nine fields of every slot, dead ones included, are compared with exact equality.
        std::vector<std::tuple<float, float, float, float, float, float, float, int, int>> state;
        for (const CParticle& p : emitter.m_particles)
            state.emplace_back(p.m_x, p.m_y, p.m_baseVx, p.m_baseVy, p.m_life, p.m_angle, p.m_size,
                               p.m_alpha, p.m_skipDeflect);
        return state;
    };
    const auto first = run();
    const auto second = run();
    // More than 10 slots shows that births took place, so the equality is not between two empty
    // runs.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, second);
}
} // namespace
