#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/emitters/Particle.h"
#include "tests/model/EmitterFixture.h"

namespace
{
constexpr float kDeflectionStep = 1.0f / 30.0f;

// A deflector at the origin, and particles that move one step of 1/30 s into it.
class DeflectionTest : public EmitterFixture
{
protected:
    void SetPoints(std::initializer_list<std::pair<float, float>> points)
    {
        for (const auto& [x, y] : points)
            m_deflector.m_points.push_back(std::make_unique<CEPoint>(x, y));
    }

    // A particle that was at (x, y) and has moved one step with velocity (vx, vy); Deflect tests
    // that move.
    void Move(float x, float y, float vx, float vy, float bounce = 1.0f)
    {
        m_particle.m_randomFactor = 0.0f;
        m_particle.m_bounce = bounce;
        m_particle.m_vx = m_particle.m_baseVx = vx;
        m_particle.m_vy = m_particle.m_baseVy = vy;
        m_oldX = x;
        m_oldY = y;
        m_particle.m_x = x + vx * kDeflectionStep;
        m_particle.m_y = y + vy * kDeflectionStep;
    }

    void Deflect() { m_deflector.Deflect(&m_particle, m_oldX, m_oldY); }

    CDeflector m_deflector;
    CParticle m_particle;
    float m_oldX = 0.0f;
    float m_oldY = 0.0f;
};

// Only the part of the velocity across the segment is scaled, by the root of the bounce product;
// the part along it stays (up to the reflection's small turn of 2 pi - 6.2813 radians).
TEST_F(DeflectionTest, BounceScalesThePartAcrossTheSegment)
{
    struct Case
    {
        float particleBounce;
        float deflectorBounce;
        float vx, vy;
        float expectedVx, expectedVy;
    };
    for (const Case& c : {Case{1.0f, 1.0f, 0.0f, 100.0f, 0.0f, -100.0f}, Case{0.5f, 0.5f, 0.0f, 100.0f, 0.0f, -50.0f},
                          Case{1.0f, 1.0f, 60.0f, 80.0f, 60.0f, -80.0f}, Case{0.25f, 1.0f, 60.0f, 80.0f, 60.0f, -40.0f},
                          Case{1.0f, 0.0f, 60.0f, 80.0f, 60.0f, 0.0f},
                          // A negative product (a bounce curve below 0) bounces without speed.
                          Case{-1.0f, 1.0f, 60.0f, 80.0f, 60.0f, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.particleBounce << " x " << c.deflectorBounce << ", " << c.vx);
        m_deflector.m_points.clear();
        SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
        m_deflector.m_bounce = c.deflectorBounce;
        Move(0.0f, -2.0f, c.vx, c.vy, c.particleBounce);

        Deflect();

        EXPECT_EQ(m_particle.m_skipDeflect, 1);
        EXPECT_NEAR(m_particle.m_baseVx, c.expectedVx, 0.3f);
        EXPECT_NEAR(m_particle.m_baseVy, c.expectedVy, 0.3f);
        // At the crossing point, nudged off the line along the new velocity.
        const float u = 2.0f / (c.vy * kDeflectionStep);
        EXPECT_NEAR(m_particle.m_x, u * c.vx * kDeflectionStep + 0.05f * m_particle.m_baseVx, 1e-4f);
        EXPECT_NEAR(m_particle.m_y, 0.05f * m_particle.m_baseVy, 1e-4f);
        // The current velocity waits for the next step.
        EXPECT_EQ(m_particle.m_vy, c.vy);
    }
}

TEST_F(DeflectionTest, MovesThatDoNotCrossLeaveTheParticleAndDrawNothing)
{
    std::vector<CDraw> draws;
    m_app.m_kitRandom.m_recorder = &draws;
    struct Case
    {
        const char* name;
        float active;
        float hits;
        float x, y, vx, vy;
    };
    for (const Case& c : {Case{"inactive", 0.0f, 1.0f, 0.0f, -2.0f, 0.0f, 100.0f},
                          Case{"no hits", 1.0f, 0.0f, 0.0f, -2.0f, 0.0f, 100.0f},
                          Case{"stops short", 1.0f, 1.0f, 0.0f, -4.0f, 0.0f, 100.0f},
                          Case{"past the end", 1.0f, 1.0f, 60.0f, -2.0f, 0.0f, 100.0f},
                          Case{"parallel", 1.0f, 1.0f, 0.0f, -1.0f, 100.0f, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        m_deflector.m_points.clear();
        SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
        m_deflector.m_active = c.active;
        m_deflector.m_hits = c.hits;
        Move(c.x, c.y, c.vx, c.vy);
        const float x = m_particle.m_x;
        const float y = m_particle.m_y;

        Deflect();

        EXPECT_EQ(m_particle.m_x, x);
        EXPECT_EQ(m_particle.m_y, y);
        EXPECT_EQ(m_particle.m_baseVy, c.vy);
        EXPECT_EQ(m_particle.m_skipDeflect, 0);
    }
    m_app.m_kitRandom.m_recorder = nullptr;
    EXPECT_TRUE(draws.empty());
}

TEST_F(DeflectionTest, AMoveEndingExactlyOnTheSegmentCrosses)
{
    SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    Move(0.0f, -10.0f / 3.0f, 0.0f, 100.0f);
    m_particle.m_y = 0.0f;
    Deflect();
    EXPECT_EQ(m_particle.m_skipDeflect, 1);
}

// A move along a segment's line makes the crossing test's determinant 0; its stand-in puts both
// parameters at 0 wherever on the line the move runs, so only the crossing point tells whether
// the move reaches the segment. The step's test and its reference, which tests every segment in
// full, must both tell it.
TEST_F(DeflectionTest, AMoveAlongTheSegmentsLineBouncesOnlyWhereItReachesTheSegment)
{
    struct Case
    {
        const char* name;
        float endX, endY;
        float thickness, randomFactor;
        float x, y, vx, vy;
        int bounced;
    };
    const Case cases[] = {
        {"beyond the end", 50.0f, 0.0f, 0.0f, 0.0f, 200.0f, 0.0f, 100.0f, 0.0f, 0},
        {"before the start", 50.0f, 0.0f, 0.0f, 0.0f, -200.0f, 0.0f, 100.0f, 0.0f, 0},
        {"beyond the end upright", 0.0f, 50.0f, 0.0f, 0.0f, 0.0f, 200.0f, 0.0f, 100.0f, 0},
        {"beyond the end of its shifted line", 50.0f, 0.0f, 10.0f, -1.0f, 200.0f, -10.0f, 100.0f, 0.0f, 0},
        {"on the segment", 50.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f, 0.0f, 1},
        {"on its shifted line", 50.0f, 0.0f, 10.0f, -1.0f, 0.0f, -10.0f, 100.0f, 0.0f, 1},
    };
    using DeflectFunction = void (CDeflector::*)(CParticle*, float, float, const CDeflectorSegments&);
    for (const auto& [name, deflect] : {std::pair<const char*, DeflectFunction>{"step", &CDeflector::Deflect},
                                        {"reference", &CDeflector::DeflectTestingEverySegment}})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << name << ": " << c.name);
            m_deflector.m_points.clear();
            SetPoints({{-c.endX, -c.endY}, {c.endX, c.endY}});
            m_deflector.m_thickness = c.thickness;
            Move(c.x, c.y, c.vx, c.vy);
            m_particle.m_randomFactor = c.randomFactor;
            m_particle.m_skipDeflect = 0;
            const float x = m_particle.m_x;
            const float y = m_particle.m_y;

            (m_deflector.*deflect)(&m_particle, m_oldX, m_oldY, CDeflectorSegments(m_deflector));

            EXPECT_EQ(m_particle.m_skipDeflect, c.bounced);
            if (c.bounced == 0)
            {
                EXPECT_EQ(m_particle.m_x, x);
                EXPECT_EQ(m_particle.m_y, y);
            }
        }
    }
}

TEST_F(DeflectionTest, ThicknessShiftsEachParticlesLineByItsRandomFactor)
{
    SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    m_deflector.m_thickness = 10.0f;
    for (const auto& [factor, bounced] : {std::pair{-1.0f, 1}, std::pair{0.0f, 0}})
    {
        SCOPED_TRACE(factor);
        // From 12 above the line to 8.67 above: only a line shifted 10 upwards is crossed.
        Move(0.0f, -12.0f, 0.0f, 100.0f);
        m_particle.m_randomFactor = factor;
        m_particle.m_skipDeflect = 0;
        Deflect();
        EXPECT_EQ(m_particle.m_skipDeflect, bounced);
    }
}

TEST_F(DeflectionTest, HitsDecideByTheKitGeneratorWhetherTheParticlePassesTheWholeDeflector)
{
    // Two segments on the same line: a particle that passes the first passes the second too.
    SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}, {-50.0f, 0.0f}});
    m_deflector.m_hits = 0.5f;
    int bounced = 0;
    for (int i = 0; i < 200; ++i)
    {
        std::vector<CDraw> draws;
        m_app.m_kitRandom.m_recorder = &draws;
        Move(0.0f, -2.0f, 0.0f, 100.0f);
        m_particle.m_skipDeflect = 0;
        Deflect();
        m_app.m_kitRandom.m_recorder = nullptr;
        ASSERT_GE(draws.size(), 1u);
        EXPECT_EQ(draws.front(), (CDraw{CDraw::Kit, 100}));
        if (m_particle.m_skipDeflect != 0)
        {
            ++bounced;
            // Bounced by the first segment, the unchanged move is tested against the second.
            EXPECT_EQ(draws.size(), 2u);
        }
        else
        {
            EXPECT_EQ(draws.size(), 1u);
        }
    }
    EXPECT_GT(bounced, 60);
    EXPECT_LT(bounced, 140);
}

TEST_F(DeflectionTest, TheNudgeInACornerStopsShortOfTheNeighbouringSegment)
{
    // A floor meeting a wall at the origin.
    SetPoints({{-50.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, -50.0f}});
    Move(-2.0f, -1.0f, 60.0f, 60.0f);

    Deflect();

    ASSERT_EQ(m_particle.m_skipDeflect, 1);
    EXPECT_NEAR(m_particle.m_baseVx, 60.0f, 0.3f);
    EXPECT_NEAR(m_particle.m_baseVy, -60.0f, 0.3f);
    // A full nudge would have carried it to (2, -3), through the wall.
    EXPECT_LT(m_particle.m_x, 0.0f);
    EXPECT_GT(m_particle.m_x, -1.0f);
    EXPECT_LT(m_particle.m_y, 0.0f);
}

TEST_F(DeflectionTest, AMovingDeflectorCatchesParticlesWhereItWasAFrameAgo)
{
    SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    // The line now lies 10 below its place of a frame ago, and the particle crosses only that.
    for (auto& point : m_deflector.m_points)
    {
        point->m_y = 10.0f;
        point->m_dy = 10.0f;
    }
    Move(0.0f, -2.0f, 0.0f, 100.0f);
    Deflect();
    EXPECT_EQ(m_particle.m_skipDeflect, 1);
    EXPECT_NEAR(m_particle.m_y, -5.0f, 0.1f);
}

// A deflector's motion over the last frame is a move on the stage: the segment was where its
// turned points are now, less the motion (half of it half-way), however the segment is drawn.
TEST_F(DeflectionTest, AMovingTurnedDeflectorCatchesWhereTheSameUnturnedOneDoes)
{
    struct Drawing
    {
        const char* name;
        float angle;
        std::pair<float, float> from, to;
    };
    struct Case
    {
        const char* name;
        float startX;
        float expectedX;
    };
    // Both drawings put the segment upright at x = 20, having moved 10 to the right.
    for (const Drawing& drawing : {Drawing{"upright", 0.0f, {0.0f, 50.0f}, {0.0f, -50.0f}},
                                   Drawing{"level, turned", 90.0f, {-50.0f, 0.0f}, {50.0f, 0.0f}}})
    {
        for (const Case& c : {Case{"where it was", 8.0f, 10.0f}, Case{"half-way", 13.0f, 15.0f}})
        {
            SCOPED_TRACE(testing::Message() << drawing.name << ", " << c.name);
            m_deflector.m_points.clear();
            SetPoints({drawing.from, drawing.to});
            m_deflector.m_angle = drawing.angle;
            m_deflector.m_x = 20.0f;
            for (auto& point : m_deflector.m_points)
                point->m_dx = 10.0f;
            m_particle.m_skipDeflect = 0;
            Move(c.startX, 0.0f, 120.0f, 0.0f);

            Deflect();

            EXPECT_EQ(m_particle.m_skipDeflect, 1);
            EXPECT_NEAR(m_particle.m_baseVx, -120.0f, 0.5f);
            EXPECT_NEAR(m_particle.m_x, c.expectedX + 0.05f * m_particle.m_baseVx, 1e-3f);
        }
    }
}

TEST_F(DeflectionTest, ARotatedDeflectorDeflectsAlongItsTurnedSegment)
{
    // A vertical segment drawn horizontally and turned by 90 degrees.
    SetPoints({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    m_deflector.m_angle = 90.0f;
    m_deflector.m_x = 20.0f;
    Move(18.0f, 0.0f, 100.0f, 0.0f);
    Deflect();
    EXPECT_EQ(m_particle.m_skipDeflect, 1);
    EXPECT_NEAR(m_particle.m_baseVx, -100.0f, 0.3f);
    EXPECT_NEAR(m_particle.m_baseVy, 0.0f, 0.3f);
}
} // namespace
