// Particle birth: how many particles each step owes, the slots they take, where and how they
// start, and the particle's over-life and gradient operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BirthFixture.h"

namespace
{

// The step used by BirthsOfSteps and BirthOne: 1.5 births a step at a rate of 45 a second.
constexpr float kBirthStep = 1.0f / 30.0f;

class ParticleBirthTest : public BirthFixture
{
protected:
    // Returns the live count after the steps, so particles left from earlier calls count too
    // unless the emitter was reset.
    int BirthsOfSteps(int steps)
    {
        for (int i = 0; i < steps; ++i)
            m_emitter->BirthParticles(kBirthStep);
        return LiveCount();
    }

    // Replaces the colour points with grey points of equal red, green and blue at the given
    // positions.
    void SetGradient(std::initializer_list<std::pair<float, int>> points)
    {
        Type().m_colorPoints.clear();
        for (const auto& [position, gray] : points)
        {
            auto point = std::make_unique<CColorPoint>(gray, gray, gray);
            point->m_position = position;
            Type().m_colorPoints.push_back(std::move(point));
        }
    }

    void SetCurve(int id, std::initializer_list<std::pair<float, float>> keys)
    {
        COverLifeCurve& curve = *Type().OverLifeCurve(id);
        curve.clear();
        for (const auto& [position, value] : keys)
        {
            auto key = std::make_unique<CDataOverLifeKey>(value);
            key->m_position = position;
            curve.push_back(std::move(key));
        }
    }

    // Single-particle mode plus a reset lets exactly one particle be born again on each call. The
    // returned reference is the emitter's last slot.
    CParticle& BirthOne()
    {
        Type().m_singleParticle = 1;
        Rebuild();
        m_emitter->ResetParticles();
        m_emitter->BirthParticles(kBirthStep);
        EXPECT_EQ(m_emitter->m_particles.size(), 1u);
        return m_emitter->m_particles.back();
    }
};

// At 45 a second each step owes 1.5 births. The new method carries the half, giving 150 over 100
// steps. The old method yields 1 a step, giving 100. The accumulator is cleared before switching
// so no carried remainder leaks in.
TEST_F(ParticleBirthTest, RateCarriesTheRemainderOverWithTheNewMethodOnly)
{
    Type().m_number = 45.0f;
    EXPECT_EQ(BirthsOfSteps(100), 150);

    m_emitter->ResetParticles();
    m_emitter->ClearAccumulator(0);
    m_type->m_oldNumberMethod = 1;
    EXPECT_EQ(BirthsOfSteps(100), 100);
}

// Two equal points make a line of length 0, so nothing is owed and the accumulator stays at 0.
// After the line is lengthened, the 4.5 owed give 4 births with nothing carried in from the idle
// steps.
TEST_F(ParticleBirthTest, AccumulatorIsClearedWhileTheShapeCannotEmit)
{
    Type().m_number = 45.0f;
    MakeLine({{5.0f, 5.0f}, {5.0f, 5.0f}});
    EXPECT_EQ(BirthsOfSteps(60), 0);
    EXPECT_EQ(m_emitter->GetAccumulator(0), 0.0f);

    // A length of 100 owes 45 * 100 * 0.03 = 135 particles a second: 4.5 a step, no burst.
    m_emitter->m_linePoints[1]->m_x = 105.0f;
    EXPECT_EQ(BirthsOfSteps(1), 4);
}

// The accumulator stays below 2 * kBirthStep instead of growing by 1.5 births a step.
TEST_F(ParticleBirthTest, DisabledTypeGetsNoParticlesButDrainsItsAccumulator)
{
    Type().m_number = 45.0f;
    Type().m_enabled = 0;
    EXPECT_EQ(BirthsOfSteps(2), 0);
    EXPECT_LT(m_emitter->GetAccumulator(0), 2 * kBirthStep);
}

// The first step makes 5 particles. The step of 2.5/15 s then fills dead slot 3, found from the
// cursor at 2, and wraps to dead slot 1, leaving the cursor at 1. Reuse clears m_skipDeflect. With
// no dead slot left, the next step appends 2 slots.
TEST_F(ParticleBirthTest, DeadSlotsAreReusedFromTheCursorAndNewOnesAppended)
{
    m_emitter->BirthParticles(1.0f / 3.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 5u);
    m_emitter->m_particles[1].m_life = 0.0f;
    m_emitter->m_particles[3].m_life = 0.0f;
    m_emitter->m_particles[3].m_skipDeflect = 1;
    m_emitter->m_reuseCursor = 2;

    std::vector<CDraw> draws;
    m_app.m_kitRandom.m_recorder = &draws;
    m_emitter->BirthParticles(2.5f / 15.0f);
    EXPECT_EQ(m_emitter->m_particles.size(), 5u);
    EXPECT_EQ(LiveCount(), 5);
    EXPECT_EQ(m_emitter->m_reuseCursor, 1);
    // Each reused slot draws its deflector offset as a new particle would.
    EXPECT_EQ(std::count(draws.begin(), draws.end(), CDraw{CDraw::Kit, 200}), 2);
    EXPECT_EQ(m_emitter->m_particles[3].m_skipDeflect, 0);

    m_emitter->BirthParticles(2.0f / 15.0f);
    EXPECT_EQ(m_emitter->m_particles.size(), 7u);
    m_app.m_kitRandom.m_recorder = nullptr;
}

// The first 5 births leave the cursor at 5, past the last slot. The 0.2 s step then owes 3 births.
TEST_F(ParticleBirthTest, KeepInOrderReusesSlotsFromTheCursorLiveOrDeadButNeverTheLast)
{
    m_type->m_keepInOrder = 1;
    m_emitter->BirthParticles(1.0f / 3.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 5u);
    EXPECT_EQ(m_emitter->m_reuseCursor, 5);
    for (std::size_t i = 0; i < 5; ++i)
        m_emitter->m_particles[i].m_x = static_cast<float>(100 + i);

    // Three births from slot 2: slots 2 and 3 are taken although they are live, the last slot is
    // passed over and the third birth appends.
    m_emitter->m_reuseCursor = 2;
    m_emitter->BirthParticles(0.2f);
    ASSERT_EQ(m_emitter->m_particles.size(), 6u);
    EXPECT_EQ(m_emitter->m_reuseCursor, 5);
    const std::vector<float> untouched = {100.0f, 101.0f, 104.0f};
    // Slots 0, 1 and 4 keep their marked positions.
    EXPECT_EQ((std::vector<float>{m_emitter->m_particles[0].m_x, m_emitter->m_particles[1].m_x,
                                  m_emitter->m_particles[4].m_x}),
              untouched);
    // New particles near the emitter at the origin.
    EXPECT_LT(m_emitter->m_particles[2].m_x, 50.0f);
    EXPECT_LT(m_emitter->m_particles[3].m_x, 50.0f);
    EXPECT_EQ(LiveCount(), 6);
}

TEST_F(ParticleBirthTest, ResetLeavesNoSlotsSoBirthsStartAgainAtSlotZero)
{
    for (const int keepInOrder : {0, 1})
    {
        SCOPED_TRACE(keepInOrder);
        m_type->m_keepInOrder = keepInOrder;
        m_emitter->BirthParticles(1.0f / 3.0f);
        ASSERT_FALSE(m_emitter->m_particles.empty());
        m_emitter->ResetParticles();
        EXPECT_TRUE(m_emitter->m_particles.empty());
        EXPECT_EQ(m_emitter->m_reuseCursor, 0);
    }
}

// Slots with negative life count as dead. The survivors 1, 4 and 5 close up in order, and the
// cursor's slot 4 moves to index 1.
TEST_F(ParticleBirthTest, FreeDeadParticlesKeepsTheLiveOnesInOrder)
{
    m_emitter->BirthParticles(7.0f / 15.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        m_emitter->m_particles[i].m_x = static_cast<float>(i);
    for (const std::size_t dead : {0u, 2u, 3u, 6u})
        m_emitter->m_particles[dead].m_life = -0.5f;
    m_emitter->m_reuseCursor = 4;

    m_emitter->FreeDeadParticles();
    std::vector<float> order;
    for (const CParticle& particle : m_emitter->m_particles)
        order.push_back(particle.m_x);
    EXPECT_EQ(order, (std::vector<float>{1.0f, 4.0f, 5.0f}));
    // The cursor stays with its slot.
    EXPECT_EQ(m_emitter->m_reuseCursor, 1);
}

// At a rate of 500, five steps still give one particle. It sits at the emitter's x of 4 and starts
// with the single-particle life.
TEST_F(ParticleBirthTest, SingleParticleIsBornOncePerResetAtEachEmissionPoint)
{
    Type().m_number = 500.0f;
    Type().m_velocity = 0.0f;
    Type().m_singleParticle = 1;
    Rebuild();
    m_emitter->m_x = 4.0f;
    m_emitter->m_prevX = 4.0f;
    EXPECT_EQ(BirthsOfSteps(5), 1);
    EXPECT_EQ(m_emitter->m_particles[0].m_x, 4.0f);
    EXPECT_EQ(m_emitter->m_particles[0].m_life, m_emitter->GetSingleParticleLife());

    // Also when its slot was freed in between.
    m_emitter->m_particles[0].m_life = 0.0f;
    m_emitter->FreeDeadParticles();
    m_emitter->ResetParticles();
    m_emitter->m_shape = EMITTER_SHAPE_AREA;
    m_emitter->m_emitAtPoints = 3;
    m_emitter->m_emitAtPointsRows = 2;
    m_emitter->m_radiusX = 10.0f;
    m_emitter->m_radiusY = 20.0f;
    // Three points by two rows give 6 particles. The grid spans the whole radius: x runs from 4 -
    // 5 to 4 + 5 across radiusX 10, and the rows lie at -10 and 10 across radiusY 20.
    EXPECT_EQ(BirthsOfSteps(3), 6);

    std::vector<std::pair<float, float>> places;
    for (const CParticle& particle : m_emitter->m_particles)
        places.emplace_back(particle.m_x, particle.m_y);
    const std::vector<std::pair<float, float>> grid = {{-1.0f, -10.0f}, {4.0f, -10.0f}, {9.0f, -10.0f},
                                                       {-1.0f, 10.0f},  {4.0f, 10.0f},  {9.0f, 10.0f}};
    EXPECT_EQ(places, grid);
}

TEST_F(ParticleBirthTest, ResetRestartsTheEmissionPointsAndAWrappedCounter)
{
    Type().m_singleParticle = 1;
    Type().m_velocity = 0.0f;
    Rebuild();
    m_emitter->m_shape = EMITTER_SHAPE_AREA;
    m_emitter->m_emitAtPoints = 2;
    m_emitter->m_emitAtPointsRows = 1;
    m_emitter->m_pointCounter = 1;
    m_emitter->m_rowCounter = 3;
    m_emitter->ResetParticles();
    EXPECT_EQ(m_emitter->m_pointCounter, 0);
    EXPECT_EQ(m_emitter->m_rowCounter, 0);
    // Reset zeroes both counters and takes the countdown from the fixture clock modulo 10.
    EXPECT_EQ(m_emitter->m_numberCountdown, static_cast<int>(kClockMs % 10));

    // A counter left beyond a lowered number of points starts again at the first point.
    m_emitter->m_pointCounter = 7;
    m_emitter->BirthParticles(kBirthStep);
    ASSERT_EQ(m_emitter->m_particles.size(), 2u);
    EXPECT_EQ(m_emitter->m_particles[0].m_x, -5.0f);
    EXPECT_EQ(m_emitter->m_particles[1].m_x, 5.0f);
}

// With emission points set and no rows, nothing is born, either at a rate or in single-particle
// mode.
TEST_F(ParticleBirthTest, AreaWithEmissionPointsButNoRowsEmitsNothing)
{
    Type().m_number = 100.0f;
    m_emitter->m_shape = EMITTER_SHAPE_AREA;
    m_emitter->m_emitAtPoints = 3;
    EXPECT_EQ(BirthsOfSteps(10), 0);

    Type().m_singleParticle = 1;
    Rebuild();
    EXPECT_EQ(BirthsOfSteps(1), 0);
}

// The line is 100 long, so the rate of 1 owes 100 * 0.03 * 4/3 = 4 births. The three points lie 0,
// 49 and 98 along the line, at x -50, -1 and 48, and the fourth birth wraps back to the first
// point. At 49, the second point is 0.98 of the way along the first 50-long segment.
TEST_F(ParticleBirthTest, LineEmissionPointsSpreadOverNinetyEightPercentOfTheLine)
{
    MakeLine({{-50.0f, 0.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}});
    m_emitter->m_emitAtPoints = 3;
    Type().m_velocity = 0.0f;
    Type().m_number = 1.0f;
    m_emitter->BirthParticles(4.0f / 3.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 4u);
    const float expectedX[] = {-50.0f, -1.0f, 48.0f, -50.0f};
    const int expectedSegment[] = {0, 0, 1, 0};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(m_emitter->m_particles[i].m_x, expectedX[i]) << i;
        EXPECT_EQ(m_emitter->m_particles[i].m_segment, expectedSegment[i]) << i;
    }
    EXPECT_FLOAT_EQ(m_emitter->m_particles[1].m_shapePos, 0.98f);
}

TEST_F(ParticleBirthTest, LineWalkLeftWithAResidueUsesTheStartOfTheFirstSegment)
{
    // Summed forward and taken off backward, these lengths leave 4.5e-8 above a distance of 0.
    MakeLine({{0.0f, 5.0f}, {0.1f, 5.0f}, {0.2f, 5.0f}, {1.30000007f, 5.0f}});
    m_emitter->m_emitAtPoints = 1;
    Type().m_velocity = 0.0f;
    m_emitter->m_linePoints[0]->m_x = 0.0f;
    m_emitter->BirthParticles(1.0f);
    ASSERT_FALSE(m_emitter->m_particles.empty());
    const CParticle& particle = m_emitter->m_particles[0];
    EXPECT_EQ(particle.m_segment, 0);
    EXPECT_EQ(particle.m_shapePos, 0.0f);
    EXPECT_EQ(particle.m_x, 0.0f);
    EXPECT_EQ(particle.m_y, 5.0f);
}

TEST_F(ParticleBirthTest, LineWithInAndOutSendsTwoBirthsToOppositeSides)
{
    MakeLine({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    m_emitter->m_emitAtPoints = 2;
    m_emitter->m_emissionAngle = 90.0f;
    m_emitter->m_emissionRange = 0.0f;
    Type().m_number = 1.0f;
    // The two births leave with vertical speeds of opposite sign, the first downward and the
    // second upward.
    m_emitter->BirthParticles(1.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 2u);
    EXPECT_GT(m_emitter->m_particles[0].m_vy, 11.9f);
    EXPECT_LT(m_emitter->m_particles[1].m_vy, -11.9f);
}

TEST_F(ParticleBirthTest, PointEmitterAtNinetyDegreesWithNoRangeSendsParticlesUp)
{
    m_emitter->m_emissionAngle = 90.0f;
    m_emitter->m_emissionRange = 0.0f;
    m_emitter->m_x = 7.0f;
    m_emitter->m_prevX = 7.0f;
    const CParticle& particle = BirthOne();
    // At 90 degrees the particle moves towards negative y. Its previous x is set one step back
    // along its velocity.
    EXPECT_LT(particle.m_vy, -11.9f);
    EXPECT_NEAR(particle.m_vx, 0.0f, 0.01f);
    EXPECT_EQ(particle.m_prevX, 7.0f - kBirthStep * particle.m_vx);
}

// A single particle sits on the centre of an ellipse without emission points, but it leaves in
// the direction of the place on the ellipse that its birth drew.
TEST_F(ParticleBirthTest, SingleParticleOnAnEllipseLeavesTowardsItsPlaceOnTheEllipse)
{
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    m_emitter->m_radiusX = 40.0f;
    m_emitter->m_radiusY = 20.0f;
    m_emitter->m_angle = 30.0f;
    m_emitter->m_emissionAngle = 120.0f;
    m_emitter->m_emissionRange = 0.0f;
    m_emitter->m_emitIn = 0;
    m_emitter->m_x = m_emitter->m_prevX = 10.0f;
    m_emitter->m_y = m_emitter->m_prevY = 20.0f;
    Type().m_velocity = 50.0f;
    // rand() after srand(31337): (31337 * 214013 + 2531011) mod 2^32 = 2,414,089,096, whose bits
    // 16 to 30 give 4068; the place on the ellipse is 4068 * 360 / 32767 = 44 whole degrees.
    m_app.m_cRand.srand(31337);
    const CParticle& particle = BirthOne();

    // The expected direction takes the place at 44 degrees on the ellipse, with each radius
    // enlarged by 0.5, turns it by the emitter's 30 degrees, and adds the emission angle less 90.
    const double toRadians = 0.017453292;
    const double ox = 40.5 * std::cos(44 * toRadians);
    const double oy = 20.5 * std::sin(44 * toRadians);
    const double turn = 30 * toRadians;
    const double rx = ox * std::cos(turn) + oy * std::sin(turn);
    const double ry = oy * std::cos(turn) - ox * std::sin(turn);
    const double a = std::atan2(ry, rx) + (120 - 90) * 0.0174532928;
    EXPECT_NEAR(particle.m_vx, 50 * std::cos(a), 1e-3);
    EXPECT_NEAR(particle.m_vy, 50 * std::sin(a), 1e-3);
    EXPECT_EQ(particle.m_x, 10.0f);
    EXPECT_EQ(particle.m_y, 20.0f);
}

// While the emitter moves from x 0 to x 10 in one step, its births land at whole x values between
// the two places.
TEST_F(ParticleBirthTest, MovingEmitterSpreadsBirthsBackAlongItsPath)
{
    Type().m_number = 300.0f;
    Type().m_velocity = 0.0f;
    m_emitter->m_x = 10.0f;
    m_emitter->m_prevX = 0.0f;
    m_emitter->BirthParticles(1.0f);
    for (const CParticle& particle : m_emitter->m_particles)
    {
        EXPECT_EQ(particle.m_y, 0.0f);
        EXPECT_EQ(particle.m_x, std::trunc(particle.m_x));
        EXPECT_GE(particle.m_x, 0.0f);
        EXPECT_LE(particle.m_x, 10.0f);
    }
}

TEST_F(ParticleBirthTest, BirthAngleWrapsOnceEachWay)
{
    struct Case
    {
        float emitterAngle;
        float particleAngle;
    };
    // A single particle starts at minus the emitter's angle.
    for (const Case c : {Case{-359.5f, 359.5f}, Case{-359.0f, 359.0f}, Case{0.5f, 359.5f}, Case{-10.0f, 10.0f}})
    {
        m_emitter->m_angle = c.emitterAngle;
        EXPECT_EQ(BirthOne().m_angle, c.particleAngle) << c.emitterAngle;
    }
}

TEST_F(ParticleBirthTest, OverLifeCurvesInterpolateAndWeightAndSpinHoldOneExtra)
{
    // Size runs 1, 3, 1 over life. With 3 of 4 seconds left, the life fraction is 0.25, halfway to
    // the 0.5 key, so size is 2.
    SetCurve(PROP_PT_SIZE_OVER_LIFE, {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 1.0f}});
    // A step at 0.5: before it the earlier value, from it on the later one, never NaN.
    SetCurve(PROP_PT_VELOCITY_OVER_LIFE, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 4.0f}, {1.0f, 4.0f}});
    // Both keys sit at 0.5, so before 0.5 the bounce holds 2, and at 0.5 (life 2 of 4) it reads 6.
    SetCurve(PROP_PT_BOUNCE_OVER_LIFE, {{0.5f, 2.0f}, {0.5f, 6.0f}});
    CParticle& particle = BirthOne();
    // No curve is set for weight or spin, so both stay at 1 at birth and after updates.
    EXPECT_EQ(particle.m_weightOverLife, 1.0f);
    EXPECT_EQ(particle.m_spinOverLife, 1.0f);

    particle.m_lifeAtBirth = 4.0f;
    particle.m_life = 3.0f;
    particle.UpdateOverLife();
    EXPECT_FLOAT_EQ(particle.m_sizeOverLife, 2.0f);
    EXPECT_EQ(particle.m_velocityOverLife, 1.0f);
    EXPECT_EQ(particle.m_bounceOverLife, 2.0f);
    EXPECT_EQ(particle.m_weightOverLife, 1.0f);

    particle.m_life = 2.0f;
    particle.UpdateOverLife();
    EXPECT_EQ(particle.m_velocityOverLife, 1.0f);
    EXPECT_EQ(particle.m_bounceOverLife, 6.0f);
}

TEST_F(ParticleBirthTest, ColourGradientRunsOncePerCycle)
{
    SetGradient({{0.0f, 0}, {1.0f, 255}});
    Type().m_colorCycles = 1;
    Type().m_life = 2.0f;
    CParticle& particle = BirthOne();
    particle.m_lifeAtBirth = 2.0f;
    particle.m_colorKey = 0;
    particle.m_colorCyclesLeft = 1;
    // From key 0, red starts at the first key's value 0. The next colour key falls at life 1 of
    // the 2.
    particle.AdvanceColorKey();
    EXPECT_EQ(particle.m_red, 0);
    EXPECT_EQ(particle.m_redExact, 0.0f);
    EXPECT_FLOAT_EQ(particle.m_redStep, 255.0f);
    EXPECT_FLOAT_EQ(particle.m_nextColorLife, 1.0f);

    // Advancing past the last key uses up the one remaining cycle and starts red again from the
    // first key's 0.
    particle.m_red = 255;
    particle.AdvanceColorKey();
    EXPECT_EQ(particle.m_colorCyclesLeft, 0);
    EXPECT_EQ(particle.m_red, 0);
    EXPECT_FLOAT_EQ(particle.m_nextColorLife, 0.0f);
}

// Both cases put two keys at position 0. The zero-length span sets red to the first value, 10,
// with a step of 0 instead of an infinite one, and makes the next key due at once.
TEST_F(ParticleBirthTest, ZeroLengthGradientSpansJumpWithoutInfiniteSteps)
{
    struct Case
    {
        std::initializer_list<std::pair<float, int>> points;
    };
    for (const Case c : {Case{{{0.0f, 10}, {0.0f, 200}, {1.0f, 200}}}, Case{{{0.0f, 10}, {0.0f, 200}}}})
    {
        SetGradient(c.points);
        const CParticle& particle = BirthOne();
        EXPECT_EQ(particle.m_red, 10);
        EXPECT_EQ(particle.m_redExact, 10.0f);
        EXPECT_EQ(particle.m_redStep, 0.0f);
        // The next key is due at once.
        EXPECT_GE(particle.m_life, particle.m_nextColorLife);
        EXPECT_FALSE(std::isnan(particle.m_nextColorLife));
    }
}

TEST_F(ParticleBirthTest, AlphaGradientCarriesTheSteppedOpacityIntoTheNextKey)
{
    Type().m_alphaPoints.clear();
    for (const auto& [position, alpha] : {std::pair{0.0f, 0}, std::pair{0.5f, 100}, std::pair{1.0f, 255}})
    {
        auto point = std::make_unique<CAlphaPoint>(static_cast<std::uint8_t>(alpha));
        point->m_position = position;
        Type().m_alphaPoints.push_back(std::move(point));
    }
    Type().m_life = 1.0f;
    CParticle& particle = BirthOne();
    particle.m_lifeAtBirth = 1.0f;
    particle.m_alphaKey = 0;
    // The first span rises 100 over half of a 1 s life: (100 - 0) / 0.5 = 200 a second.
    particle.AdvanceAlphaKey();
    EXPECT_EQ(particle.m_alpha, 0);
    EXPECT_FLOAT_EQ(particle.m_alphaStep, 200.0f);

    // The reached opacity of 97 carries into the next span as its start. The step still comes from
    // the keys: (255 - 100) / 0.5 = 310.
    particle.SetAlpha(97);
    particle.AdvanceAlphaKey();
    EXPECT_EQ(particle.m_alpha, 97);
    EXPECT_EQ(particle.m_alphaExact, 97.0f);
    EXPECT_FLOAT_EQ(particle.m_alphaStep, 310.0f);
}

// The gradient is grey, so every picked colour has red equal to green and lies within 0 to 200.
// Each birth restarts from a reset, giving 20 separate picks.
TEST_F(ParticleBirthTest, RandomColourIsPickedAlongTheGradient)
{
    SetGradient({{0.0f, 0}, {1.0f, 200}});
    Type().m_randomColorNoCycle = 1;
    for (int i = 0; i < 20; ++i)
    {
        const CParticle& particle = BirthOne();
        EXPECT_EQ(particle.m_red, particle.m_green);
        EXPECT_LE(particle.m_red, 200);
        EXPECT_EQ(particle.m_redExact, particle.m_red);
        EXPECT_EQ(particle.m_alpha, 255);
    }
}

} // namespace
