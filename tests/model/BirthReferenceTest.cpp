// One birth from each emitter shape against the values its formulas give, worked out here from
// random numbers drawn from generators of our own, seeded as the emitter's and drawn in the
// birth's order. The particle type, the emitter's multipliers and the over-life curves all hold
// values that differ from each other, so a lost factor or a swapped operand shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "BirthFixture.h"
#include "ReferenceChecks.h"

namespace
{

constexpr float kReferenceStep = 0.05f;
// The birth direction's degrees to radians (RotatePoint and GetEllipsePoints use kRotationRadians).
constexpr double kDirectionRadians = 0.0174532928;

class BirthReferenceTest : public BirthFixture
{
protected:
    void SetUp() override
    {
        BirthFixture::SetUp();
        // As BirthFixture seeds the application's generators.
        m_kit.Seed(7);
        m_crt.srand(0);

        CEmParticleType& t = Type();
        t.m_life = 3.0f;
        t.m_lifeVar = 0.4f; // random(41)
        t.m_velocity = 12.0f;
        t.m_velocityVar = 2.0f; // random(201)
        t.m_size = 5.0f;
        t.m_sizeVar = 1.0f; // random(101)
        t.m_randomAngle = 1; // random(360)
        t.m_spin = 30.0f;
        t.m_spinVar = 10.0f; // random(1001)
        // Below the bounce floor of 0.1 whatever is drawn.
        t.m_bounce = 0.02f;
        t.m_bounceVar = 0.1f; // random(11)
        t.m_motionRand = 4.0f;
        t.m_motionRandVar = 0.5f; // random(51)
        t.m_weight = 2.0f;
        t.m_weightVar = 3.0f; // random(301)
        SetFlatCurve(PROP_PT_SIZE_OVER_LIFE, 0.5f);
        SetFlatCurve(PROP_PT_VELOCITY_OVER_LIFE, 1.5f);
        SetFlatCurve(PROP_PT_WEIGHT_OVER_LIFE, 2.25f); // a multiplier of 1.25
        SetFlatCurve(PROP_PT_SPIN_OVER_LIFE, 2.5f);    // 1.5
        SetFlatCurve(PROP_PT_MOTION_RAND_OVER_LIFE, 0.75f);
        SetFlatCurve(PROP_PT_BOUNCE_OVER_LIFE, 1.1f);

        CEmitter& e = *m_emitter;
        e.m_velocity = 1.5f;
        e.m_zoom = 1.25f;
        e.m_size = 0.8f;
        e.m_life = 2.0f;
        e.m_spin = 0.6f;
        e.m_bounce = 0.7f;
        e.m_motionRand = 1.2f;
        e.m_weight = 0.9f;
    }

    void SetFlatCurve(int id, float value)
    {
        for (const auto& key : *Type().OverLifeCurve(id))
            key->m_value = value;
    }

    void MoveEmitterTo(float x, float y)
    {
        m_emitter->m_x = m_emitter->m_prevX = x;
        m_emitter->m_y = m_emitter->m_prevY = y;
    }

    const CParticle& BirthOne()
    {
        m_emitter->BirthParticles(kReferenceStep);
        EXPECT_EQ(m_emitter->m_particles.size(), 1u);
        return m_emitter->m_particles.front();
    }

    // The draws before the shape's own: the number variation (none: random(1)) and the new
    // slot's deflector offset.
    void ExpectFirstDraws(const CParticle& p)
    {
        m_kit.random(1);
        ExpectValue(p.m_randomFactor, m_kit.random(200) * 0.01 - 1.0, "deflector offset");
    }

    // The step back along the path of an emitter that did not move: random(1), no step.
    void DrawStillStepBack() { EXPECT_EQ(m_kit.random(1), 0); }

    double DrawLife() { return (3.0f + m_kit.random(41) * 0.01 - 0.4f * 0.5) * 2.0f; }

    float DrawSpeed()
    {
        const auto v = static_cast<float>(12.0f + m_kit.random(201) * 0.01 - 2.0f * 0.5);
        return 1.5f * std::max(v, 0.0f) * 1.25f;
    }

    // The spread of the emission range over tenths of a degree, from lo, in radians as the
    // Point and Area shapes turn it: 6.28 for a full turn, positive angles upwards.
    double PointDirection(int lo, int width)
    {
        const auto degrees = static_cast<float>(lo + m_kit.random(10 * width) * 0.1);
        return static_cast<float>(degrees * -6.28 * (1.0 / 360.0));
    }

    // The rest of birth k of `births` after its direction: velocity, size, angle, spin, bounce,
    // motion randomness and weight, and its place within the step from (x, y) on the shape.
    void ExpectRest(const CParticle& p, double life, double vx, double vy, double x, double y, int k = 0,
                    int births = 1)
    {
        ExpectValue(p.m_life, life, "life");
        ExpectValue(p.m_lifeAtBirth, life, "life at birth");
        EXPECT_EQ(p.m_type, &Type());
        ExpectValue(p.m_baseVx, vx, "base vx");
        ExpectValue(p.m_baseVy, vy, "base vy");
        const double movingVx = vx * 1.5;
        const double movingVy = vy * 1.5;
        ExpectValue(p.m_vx, movingVx, "vx");
        ExpectValue(p.m_vy, movingVy, "vy");

        const double sizeOffset = m_kit.random(101) * 0.01 - 1.0f * 0.5;
        const double baseSize = 0.8f * (5.0f + sizeOffset) * 1.25f;
        ExpectValue(p.m_sizeOffset, sizeOffset, "size offset");
        ExpectValue(p.m_baseSize, baseSize, "base size");
        ExpectValue(p.m_size, 0.5 * baseSize, "size");
        ExpectValue(p.m_prevSize, 0.5 * baseSize, "previous size");

        const double f = static_cast<double>(k) * kReferenceStep / births;
        const double placedX = x + f * movingVx;
        const double placedY = y + f * movingVy;
        ExpectValue(p.m_x, placedX, "x");
        ExpectValue(p.m_y, placedY, "y");
        ExpectValue(p.m_prevX, placedX - kReferenceStep * movingVx, "previous x");
        ExpectValue(p.m_prevY, placedY - kReferenceStep * movingVy, "previous y");

        const int angle = m_kit.random(360);
        EXPECT_EQ(p.m_angle, static_cast<float>(angle));
        const double spinOffset = m_kit.random(1001) * 0.01 - 10.0f * 0.5;
        const double baseSpin = 0.6f * (30.0f + spinOffset);
        ExpectValue(p.m_spinOffset, spinOffset, "spin offset");
        ExpectValue(p.m_baseSpin, baseSpin, "base spin");
        ExpectValue(p.m_spin, 1.5 * baseSpin, "spin");
        ExpectValue(p.m_prevAngle, angle - kReferenceStep * (1.5 * baseSpin), "previous angle");

        const float typeBounce = Type().m_bounce;
        double bounce = std::max(typeBounce + m_kit.random(11) * 0.01 - 0.1f * 0.5, 0.0);
        if (typeBounce != 0.0f && bounce < 0.1)
            bounce = 0.1;
        ExpectValue(p.m_baseBounce, 0.7f * bounce, "base bounce");
        ExpectValue(p.m_bounce, 1.1f * (0.7f * bounce), "bounce");

        const double motion = std::max(4.0f + m_kit.random(51) * 0.01 - 0.5f * 0.5, 0.0);
        ExpectValue(p.m_baseMotionRand, 1.2f * 1.25f * motion, "base motion randomness");
        ExpectValue(p.m_motionRand, 0.75f * (1.2f * 1.25f * motion), "motion randomness");

        const double weight = 2.0f + m_kit.random(301) * 0.01 - 3.0f * 0.5;
        ExpectValue(p.m_baseWeight, 0.9f * weight * 1.25f, "base weight");
        ExpectValue(p.m_weight, 1.25 * (0.9f * weight * 1.25f), "weight");

        EXPECT_EQ(p.m_red, 255);
        EXPECT_EQ(p.m_alpha, 255);
    }

    // Draws exactly as many numbers as the birth did: the next draw of each pair agrees.
    void ExpectNoFurtherDraws()
    {
        EXPECT_EQ(m_app.m_kitRandom.Next32(), m_kit.Next32()) << "kit draws";
        EXPECT_EQ(m_app.m_cRand.rand(), m_crt.rand()) << "rand() draws";
    }

    KitRandom m_kit;
    CRand m_crt;
};

TEST_F(BirthReferenceTest, PointMovedAlongItsPath)
{
    Type().m_number = 30.0f; // 1.5 births a step: one
    CEmitter& e = *m_emitter;
    e.m_x = 30.0f;
    e.m_y = 20.0f;
    e.m_prevX = 22.0f;
    e.m_prevY = 17.0f;
    e.m_emissionAngle = 40.0f;
    e.m_emissionRange = 50.0f;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    // Moved by (8, 3), a slope of 0.375: whole pixels back along x.
    const int back = m_kit.random(9);
    const double x = 30.0 - back;
    const double y = 20.0 - 0.375 * back;
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // Range 50 about 40: from 15 over 50 degrees.
    const double a = PointDirection(15, 50);
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), x, y);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, LineWithoutEmissionPointsInAndOut)
{
    Type().m_number = 10.0f; // length 80: 80 * 10 * 0.03 = 24 a second, 1.2 a step
    // Segments of 50 and 30, the second one horizontal.
    MakeLine({{-20.0f, 5.0f}, {10.0f, -35.0f}, {40.0f, -35.0f}});
    m_app.m_cRand.srand(8976);
    m_crt.srand(8976);
    CEmitter& e = *m_emitter;
    MoveEmitterTo(60.0f, 45.0f);
    e.m_angle = -15.0f;
    e.m_angleDelta = 0.8f;
    e.m_emissionAngle = 120.0f;
    e.m_emissionRange = 40.0f;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    DrawStillStepBack();
    const float d = m_crt.rand() * 80.0f * 3.0518509e-05f;
    ASSERT_GE(d, 50.0f) << "the draw lands on the second segment";
    const double along = (d - 50.0f) / 30.0f;
    EXPECT_EQ(p.m_segment, 1);
    ExpectValue(p.m_shapePos, along, "place on the segment");
    // Spread over the turn of 0.8 degrees since the last step.
    const double turn = m_kit.random(80) * 0.01;
    const auto [rx, ry] = Rotated(10.0 + 30.0 * along, -35.0, static_cast<float>(-15.0f - turn));
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // Across the unrotated segment, which runs along +x, less the emitter's angle of -15,
    // turned by the emission angle less 90 degrees and spread over the range.
    const auto across = static_cast<float>(std::atan2(0.0, 30.0) + 1.5708 - -15.0f * kDirectionRadians +
                                           (120.0f - 90) * kDirectionRadians);
    const auto spread = static_cast<float>(across + (m_kit.random(40) - 40.0f * 0.5) * kDirectionRadians);
    // One birth with In and Out: an odd rand() sends it inwards.
    ASSERT_EQ(m_crt.rand() % 2, 1);
    const auto a = static_cast<float>(spread - 3.14159);
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), 60.0 + rx, 45.0 + ry);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, EllipseWithoutEmissionPointsGrowingInXShrinkingInY)
{
    Type().m_number = 6.0f; // perimeter 143.55: 25.8 a second, 1.29 a step
    m_app.m_cRand.srand(3973);
    m_crt.srand(3973);
    CEmitter& e = *m_emitter;
    e.m_shape = EMITTER_SHAPE_ELLIPSE;
    e.m_radiusX = 30.0f;
    e.m_radiusY = 12.0f;
    e.m_radiusDeltaX = 0.37f;  // random(3) tenths inwards
    e.m_radiusDeltaY = -0.64f; // random(6) tenths outwards
    MoveEmitterTo(-25.0f, 70.0f);
    e.m_angle = 20.0f;
    e.m_emissionAngle = 70.0f;
    e.m_emissionRange = 30.0f;
    e.m_emitOut = 0;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    DrawStillStepBack();
    const int degrees = (m_crt.rand() * 360) / 32767;
    EXPECT_EQ(p.m_shapePos, static_cast<float>(degrees));
    const double ex = m_kit.random(3) * 0.1;
    const double ey = -(m_kit.random(6) * 0.1);
    const double radians = degrees * kRotationRadians;
    const auto [rx, ry] =
        Rotated((30.0f + 0.5 - ex) * std::cos(radians), (12.0f + 0.5 - ey) * std::sin(radians), 20.0f);
    const double x = -25.0 + rx;
    const double y = 70.0 + ry;
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // Away from the centre, turned by the emission angle less 90 degrees and the range; In only
    // turns it round.
    double a = static_cast<float>(std::atan2(ry, rx) + (70.0f - 90) * kDirectionRadians);
    a = static_cast<float>(a + (m_kit.random(30) - 30.0f * 0.5) * kDirectionRadians);
    a = static_cast<float>(a - 3.14159);
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), x, y);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, CircleAtEmissionPointsTurningBackwards)
{
    Type().m_number = 4.0f; // 6 points: 24 a second, 1.2 a step
    CEmitter& e = *m_emitter;
    e.m_shape = EMITTER_SHAPE_ELLIPSE;
    e.m_circle = 1;
    e.m_radiusX = 25.0f;
    e.m_radiusY = 25.0f;
    e.m_radiusDeltaX = -0.45f; // random(4) tenths outwards
    e.m_radiusDeltaY = 0.23f;  // random(2), drawn and then replaced by the X jitter
    e.m_emitAtPoints = 6;
    e.m_pointCounter = 2;
    MoveEmitterTo(10.0f, -30.0f);
    e.m_angleDelta = -2.5f;
    e.m_emissionAngle = 10.0f;
    e.m_emissionRange = 1.0f;
    e.m_emitIn = 0;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    DrawStillStepBack();
    // Point 2 of 6.
    EXPECT_EQ(p.m_shapePos, 120.0f);
    EXPECT_EQ(e.m_pointCounter, 3);
    const double ex = -(m_kit.random(4) * 0.1);
    m_kit.random(2);
    // Spread over the backward turn: up to 2.5 degrees the other way.
    const double spread = -(m_kit.random(250) * 0.01);
    const double radius = 25.0f + 0.5 - ex;
    const double radians = 120 * kRotationRadians;
    const auto [rx, ry] =
        Rotated(radius * std::cos(radians), radius * std::sin(radians), static_cast<float>(0 - spread));
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // A range of 1 degree spreads nothing; Out only keeps the direction.
    const double a = static_cast<float>(std::atan2(ry, rx) + (10.0f - 90) * kDirectionRadians);
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), 10.0 + rx, -30.0 + ry);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, AreaWithoutEmissionPoints)
{
    Type().m_number = 100.0f; // 37 x 22 x 0.0003 = 0.2442: 24.42 a second, 1.22 a step
    Type().m_bounce = 0.6f;   // above the floor
    m_app.m_cRand.srand(1000);
    m_crt.srand(1000);
    CEmitter& e = *m_emitter;
    e.m_shape = EMITTER_SHAPE_AREA;
    e.m_radiusX = 37.0f; // cells of trunc(9.25) = 9 across
    e.m_radiusY = 22.0f; // and trunc(5.5) = 5 down
    MoveEmitterTo(50.0f, 40.0f);
    e.m_angle = 25.0f;
    e.m_angleDelta = -1.7f;
    e.m_emissionAngle = -30.0f;
    e.m_emissionRange = 20.0f;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    DrawStillStepBack();
    const int cellX = m_crt.rand() % 9;
    const int quarterX = m_crt.rand() % 4;
    const int cellY = m_crt.rand() % 5;
    const int quarterY = m_crt.rand() % 4;
    const double ox = cellX + quarterX * 9 - 37.0f * 0.5;
    const double oy = cellY + quarterY * 5 - 22.0f * 0.5;
    const double spread = -(m_kit.random(170) * 0.01);
    const auto [rx, ry] = Rotated(ox, oy, static_cast<float>(25.0f - spread));
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // Range 20 about -30: from -40 over 20 degrees.
    const double a = PointDirection(-40, 20);
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), 50.0 + rx, 40.0 + ry);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, AreaAtEmissionPoints)
{
    Type().m_number = 2.0f; // 3 rows of 4 points: 24 a second, 1.2 a step
    CEmitter& e = *m_emitter;
    e.m_shape = EMITTER_SHAPE_AREA;
    e.m_radiusX = 40.0f;
    e.m_radiusY = 22.0f;
    e.m_emitAtPoints = 4;
    e.m_emitAtPointsRows = 3;
    e.m_pointCounter = 1;
    e.m_rowCounter = 2;
    MoveEmitterTo(-8.0f, 16.0f);
    e.m_angle = 90.0f;
    e.m_emissionAngle = 200.0f;
    e.m_emissionRange = 0.0f;

    const CParticle& p = BirthOne();

    ExpectFirstDraws(p);
    DrawStillStepBack();
    // Point 1 of 4 across 40, row 2 of 3 down 22, turned by 90 degrees.
    const auto [rx, ry] = Rotated(1 * 40.0f / 3 - 40.0f * 0.5, 2 * 22.0f / 2 - 22.0f * 0.5, 90.0f);
    EXPECT_EQ(e.m_pointCounter, 2);
    EXPECT_EQ(e.m_rowCounter, 2);
    const double life = DrawLife();
    const float speed = DrawSpeed();
    // No range: straight at 200 degrees.
    const double a = static_cast<float>(200.0f * -6.28 * (1.0 / 360.0));
    ExpectRest(p, life, speed * std::cos(a), speed * std::sin(a), -8.0 + rx, 16.0 + ry);
    ExpectNoFurtherDraws();
}

TEST_F(BirthReferenceTest, BirthsOfOneStepLieAheadAlongTheStepInBirthOrder)
{
    Type().m_number = 70.0f; // 3.5 births a step: three
    Type().m_velocity = 10.0f;
    Type().m_velocityVar = 0.0f;
    MoveEmitterTo(5.0f, 7.0f);
    m_emitter->m_emissionRange = 0.0f;

    m_emitter->BirthParticles(kReferenceStep);

    ASSERT_EQ(m_emitter->m_particles.size(), 3u);
    // Straight along +x at 1.5 * 10 * 1.25 = 18.75 pixels a second, 28.125 with the velocity
    // over life; birth k starts k thirds of the step ahead.
    const double vx = 28.125;
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const CParticle& p = m_emitter->m_particles[static_cast<std::size_t>(k)];
        const double x = 5.0 + (k * kReferenceStep / 3) * vx;
        ExpectValue(p.m_x, x, "x");
        ExpectValue(p.m_y, 7.0, "y");
        ExpectValue(p.m_prevX, x - kReferenceStep * vx, "previous x");
    }
}

} // namespace
