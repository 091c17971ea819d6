// One motion step of each kind of particle, and the carrying along of the particles that follow
// their emitter, against values worked out from the formulas, with rand() drawn from a generator
// of our own seeded as the application's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "BirthFixture.h"
#include "EmitterFixture.h"
#include "ReferenceChecks.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"

namespace
{

constexpr std::uint32_t kRandSeed = 4321;
constexpr float kTwoFrames = static_cast<float>(1.0 / 30 * 2);

void SetFlatCurve(CEmParticleType& type, int id, float value)
{
    for (const auto& key : *type.OverLifeCurve(id))
        key->m_value = value;
}

// An emitter with births off and particles put in by hand; steps of two frames at 30 frames a
// second.
class StepReferenceTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_frameRate = 30;
        m_app.m_cRand.srand(kRandSeed);
        m_crt.srand(kRandSeed);
        m_emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        m_emitter->m_birthsOff = 1;
    }

    CParticle& AddParticle()
    {
        CParticle& p = m_emitter->m_particles.emplace_back();
        p.m_type = &m_type;
        p.m_lifeAtBirth = p.m_life = 5.0f;
        p.m_nextColorLife = -1.0f;
        p.m_nextAlphaLife = -1.0f;
        return p;
    }

    CEmParticleType m_type;
    std::unique_ptr<CEmitter> m_emitter;
    CRand m_crt;
};

TEST_F(StepReferenceTest, FreeParticleMovesAgesFallsJittersAndWrapsItsAngle)
{
    SetFlatCurve(m_type, PROP_PT_SIZE_OVER_LIFE, 0.5f);
    SetFlatCurve(m_type, PROP_PT_VELOCITY_OVER_LIFE, 1.5f);
    SetFlatCurve(m_type, PROP_PT_WEIGHT_OVER_LIFE, 2.25f); // a multiplier of 1.25
    SetFlatCurve(m_type, PROP_PT_SPIN_OVER_LIFE, 2.5f);    // 1.5
    SetFlatCurve(m_type, PROP_PT_MOTION_RAND_OVER_LIFE, 0.75f);
    SetFlatCurve(m_type, PROP_PT_BOUNCE_OVER_LIFE, 1.1f);
    CParticle& p = AddParticle();
    p.m_x = 10.0f;
    p.m_y = -4.0f;
    p.m_vx = 40.0f;
    p.m_vy = -10.0f;
    p.m_baseVx = 30.0f;
    p.m_baseVy = -8.0f;
    p.m_baseWeight = 0.8f;
    p.m_baseMotionRand = 6.0f;
    p.m_size = 2.5f;
    p.m_baseSize = 3.0f;
    p.m_baseSpin = 200.0f;
    p.m_baseBounce = 0.4f;
    p.m_angle = 350.0f;

    m_emitter->StepParticles(2);

    const double dt = kTwoFrames;
    ExpectValue(p.m_prevX, 10.0, "previous x");
    ExpectValue(p.m_prevY, -4.0, "previous y");
    // Moved by the velocity of the step before.
    ExpectValue(p.m_x, 10.0 + 40.0 * dt, "x");
    ExpectValue(p.m_y, -4.0 - 10.0 * dt, "y");
    ExpectValue(p.m_life, 5.0 - dt, "life");
    ExpectValue(p.m_vx, 30.0 * 1.5, "vx");
    ExpectValue(p.m_vy, -8.0 * 1.5, "vy");
    ExpectValue(p.m_prevSize, 2.5, "previous size");
    ExpectValue(p.m_size, 3.0 * 0.5, "size");
    ExpectValue(p.m_weight, 0.8f * 1.25, "weight");
    ExpectValue(p.m_spin, 200.0 * 1.5, "spin");
    ExpectValue(p.m_bounce, 0.4f * 1.1f, "bounce");
    const double jitter = 6.0 * 0.75;
    ExpectValue(p.m_motionRand, jitter, "motion randomness");
    // The weight pulls down, then the jitter: x first, then y.
    const double jitterX = jitter * 0.5 - m_crt.rand() * jitter * 3.0518509e-05f;
    const double jitterY = jitter * 0.5 - m_crt.rand() * jitter * 3.0518509e-05f;
    ExpectValue(p.m_baseVx, 30.0 + jitterX, "base vx");
    ExpectValue(p.m_baseVy, -8.0 + 100 * (0.8f * 1.25) * dt + jitterY, "base vy");
    // 350 + 300 * dt = 370 wraps to 10, and the previous angle with it.
    ExpectValue(p.m_angle, 350.0 + dt * 300.0 - 360.0, "angle");
    ExpectValue(p.m_prevAngle, 350.0 - 360.0, "previous angle");
    EXPECT_EQ(m_app.m_cRand.rand(), m_crt.rand()) << "two rand() draws";
}

TEST_F(StepReferenceTest, AttachedParticleTurnsItsPlaceAndItsVelocityByTheAttachAmount)
{
    m_type.m_attachAmount = 0.5f;
    m_emitter->m_x = 100.0f;
    m_emitter->m_y = 50.0f;
    m_emitter->m_angle = 40.0f;
    m_emitter->m_angleDelta = 6.0f;
    CParticle& p = AddParticle();
    p.m_attached = 1;
    p.m_birthAngle = 10.0f;
    p.m_x = 130.0f;
    p.m_y = 50.0f;
    p.m_vx = 20.0f;
    p.m_vy = 10.0f;
    p.m_baseVx = 8.0f;
    p.m_baseVy = -6.0f;
    p.m_angle = 100.0f;

    m_emitter->StepParticles(2);

    const double dt = kTwoFrames;
    // Half the emitter's turn of 6 degrees about the emitter, then the move.
    const auto [rx, ry] = Rotated(30.0, 0.0, 3.0f);
    ExpectValue(p.m_x, 100.0 + rx + 20.0 * dt, "x");
    ExpectValue(p.m_y, 50.0 + ry + 10.0 * dt, "y");
    // Half the emitter's turn of 30 degrees since the birth.
    const auto [vx, vy] = Rotated(8.0, -6.0, 15.0f);
    ExpectValue(p.m_vx, vx, "vx");
    ExpectValue(p.m_vy, vy, "vy");
    ExpectValue(p.m_baseVx, 8.0, "base vx");
    ExpectValue(p.m_baseVy, -6.0, "base vy");
    ExpectValue(p.m_angle, 97.0, "angle");
}

TEST_F(StepReferenceTest, KeepAlignedParticleFacesItsNewVelocity)
{
    m_type.m_keepAligned = 1;
    m_type.m_alignOffset = 25;
    SetFlatCurve(m_type, PROP_PT_VELOCITY_OVER_LIFE, 2.0f);
    CParticle& p = AddParticle();
    p.m_baseVx = 3.0f;
    p.m_baseVy = -7.0f;
    p.m_angle = 200.0f;

    m_emitter->StepParticles(2);

    // atan2(-14, 6) * 57.295 + 25 = -41.8, wrapped once.
    const double angle = std::atan2(-7.0f * 2.0f, 3.0f * 2.0f) * 57.295 + 25;
    ASSERT_LT(angle, 0.0);
    ExpectValue(p.m_angle, angle + 360.0, "angle");
    ExpectValue(p.m_prevAngle, 200.0 + 360.0, "previous angle");
}

TEST_F(StepReferenceTest, SingleParticleStaysOnTheEmitterWithItsSizeAndTurn)
{
    m_type.m_size = 5.0f;
    m_type.m_spin = 30.0f;
    CEmitter& e = *m_emitter;
    e.m_x = 12.0f;
    e.m_y = -9.0f;
    e.m_zoom = 1.25f;
    e.m_size = 0.8f;
    e.m_spin = 0.6f;
    e.m_angleDelta = 4.0f;
    CParticle& p = AddParticle();
    p.m_single = 1;
    p.m_vx = 300.0f;
    p.m_vy = -200.0f;
    p.m_size = 2.0f;
    p.m_sizeOffset = 0.7f;
    p.m_spinOffset = -3.0f;
    p.m_baseSpin = 16.2f;
    p.m_angle = 50.0f;

    e.StepParticles(2);

    ExpectValue(p.m_x, 12.0, "x");
    ExpectValue(p.m_y, -9.0, "y");
    ExpectValue(p.m_prevSize, 2.0, "previous size");
    ExpectValue(p.m_baseSize, 1.25f * 0.8f * (0.7f + 5.0f), "base size");
    ExpectValue(p.m_size, 1.25f * 0.8f * (0.7f + 5.0f), "size");
    // The emitter's turn is taken off, then the spin turns it on.
    ExpectValue(p.m_angle, 50.0 - 4.0 + kTwoFrames * 16.2f, "angle");
}

// An emitter of one particle type that follows it, evaluated at frame 0 where its position key
// has moved it from where it stood.
class CarryReferenceTest : public BirthFixture
{
protected:
    void PutPositionKey(float x, float y)
    {
        auto key = std::make_unique<CKey>();
        key->m_x = x;
        key->m_y = y;
        m_emitter->m_positionKeys.push_back(std::move(key));
    }

    CParticle& AddParticle(float x, float y)
    {
        CParticle& p = m_emitter->m_particles.emplace_back();
        p.m_type = &Type();
        p.m_lifeAtBirth = p.m_life = 5.0f;
        p.m_x = x;
        p.m_y = y;
        return p;
    }
};

TEST_F(CarryReferenceTest, AttachedParticleOnAnEllipseFollowsItsMoveAndTheChangeOfEachRadius)
{
    Type().m_attached = 1;
    Type().m_attachAmount = 0.5f;
    CEmitter& e = *m_emitter;
    e.m_shape = EMITTER_SHAPE_ELLIPSE;
    e.m_radiusX = 30.0f;
    e.m_radiusY = 12.0f;
    e.m_tracks[PROP_RADIUS_X].front()->m_value = 33.0f;
    e.m_tracks[PROP_RADIUS_Y].front()->m_value = 10.0f;
    PutPositionKey(14.0f, -6.0f);
    CParticle& p = AddParticle(40.0f, 20.0f);
    p.m_attached = 1;
    p.m_shapePos = 60.0f;

    e.EvaluateAtFrame(0, 1, 1.5f);

    // The radii changed by (3, -2), times the scale 1.5.
    const double a = 60.0f * kRotationRadians;
    const double ox = 4.5 * std::cos(a);
    const double oy = -3.0 * std::sin(a);
    ExpectValue(p.m_x, 40.0 + (14.0 + ox) * 0.5, "x");
    ExpectValue(p.m_y, 20.0 + (-6.0 + oy) * 0.5, "y");
    ExpectValue(p.m_prevX, 40.0, "previous x");
    ExpectValue(p.m_prevY, 20.0, "previous y");
}

TEST_F(CarryReferenceTest, KeepAlignedSingleParticleFacesTheEmittersMove)
{
    Type().m_singleParticle = 1;
    Type().m_keepAligned = 1;
    Type().m_alignOffset = -30;
    Rebuild();
    PutPositionKey(5.0f, 12.0f);
    CParticle& p = AddParticle(0.0f, 0.0f);
    p.m_single = 1;
    p.m_angle = 77.0f;

    m_emitter->EvaluateAtFrame(0, 1, 1.0f);

    ExpectValue(p.m_angle, std::atan2(12.0, 5.0) * 57.295 - 30, "angle");
    ExpectValue(p.m_x, 5.0, "x");
    ExpectValue(p.m_y, 12.0, "y");
}

} // namespace
