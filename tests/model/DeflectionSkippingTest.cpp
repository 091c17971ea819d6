#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/emitters/Particle.h"
#include "tests/model/EmitterFixture.h"

namespace
{
constexpr float kSkippingStep = 1.0f / 30.0f;
constexpr int kParticles = 2000;
constexpr int kSteps = 300;

struct CRunResult
{
    std::vector<CParticle> particles;
    int bounces = 0;
    // The kit generator's next value, which tells whether both runs drew alike.
    int nextDraw = 0;
};

// Each particle of `actual` moved, turned and bounced exactly as its twin in `expected`.
template <class Particles>
void ExpectSameMoves(const Particles& actual, const std::vector<CParticle>& expected)
{
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const CParticle& a = actual[i];
        const CParticle& b = expected[i];
        if (a.m_x != b.m_x || a.m_y != b.m_y || a.m_vx != b.m_vx || a.m_vy != b.m_vy || a.m_baseVx != b.m_baseVx ||
            a.m_baseVy != b.m_baseVy || a.m_skipDeflect != b.m_skipDeflect)
        {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "particle " << i << " at (" << a.m_x << ", " << a.m_y
                                               << ") against (" << b.m_x << ", " << b.m_y << ")";
            if (++differing == 5)
                break;
        }
    }
}

// A closed box with moving, turned, thick and leaky deflectors inside, and particles falling
// and bouncing in it. Deflect skips the segments out of a move's reach; the reference tests
// every segment in full, and both must bounce every particle alike.
class DeflectionSkippingTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_kitRandom.Seed(7);
        AddDeflector({{-200.0f, -200.0f}, {200.0f, -200.0f}, {200.0f, 200.0f}, {-200.0f, 200.0f}, {-200.0f, -200.0f}},
                     4.0f);
        CDeflector& zigzag = AddDeflector({{-90.0f, 0.0f}, {-30.0f, 40.0f}, {30.0f, -20.0f}, {90.0f, 30.0f}}, 6.0f);
        zigzag.m_x = 20.0f;
        zigzag.m_y = -30.0f;
        zigzag.m_angle = 30.0f;
        zigzag.m_hits = 0.7f;
        zigzag.m_bounce = 0.8f;
        for (auto& point : zigzag.m_points)
        {
            point->m_dx = 3.0f;
            point->m_dy = -2.0f;
        }
        AddDeflector({{-120.0f, 100.0f}, {-60.0f, 160.0f}, {0.0f, 100.0f}}, 0.0f);
        CDeflector& flap = AddDeflector({{50.0f, 50.0f}, {90.0f, 60.0f}}, 2.0f);
        flap.m_angle = -15.0f;
        flap.m_points[1]->m_dx = 8.0f;
        flap.m_points[1]->m_dy = 12.0f;

        for (int i = 0; i < kParticles; ++i)
        {
            CParticle& p = m_particles.emplace_back();
            p.m_x = Uniform(-190.0f, 190.0f);
            p.m_y = Uniform(-190.0f, 190.0f);
            p.m_baseVx = p.m_vx = Uniform(-300.0f, 300.0f);
            p.m_baseVy = p.m_vy = Uniform(-300.0f, 300.0f);
            p.m_bounce = p.m_baseBounce = Uniform(0.5f, 1.0f);
        }
    }

    CDeflector& AddDeflector(std::initializer_list<std::pair<float, float>> points, float thickness)
    {
        auto& deflector = m_deflectors.emplace_back(std::make_unique<CDeflector>());
        for (const auto& [x, y] : points)
            deflector->m_points.push_back(std::make_unique<CEPoint>(x, y));
        deflector->m_thickness = thickness;
        return *deflector;
    }

    float Uniform(float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float>(m_app.m_kitRandom.random(10000)) * 0.0001f;
    }

    using DeflectFunction = void (CDeflector::*)(CParticle*, float, float, const CDeflectorSegments&);

    // Moves every particle by its velocity, deflects it unless it was bounced in the step before,
    // then takes up its new velocity and, when `falls`, falls a little.
    CRunResult Run(DeflectFunction deflect, int steps = kSteps, bool falls = true)
    {
        m_app.m_kitRandom.Seed(11);
        std::vector<CDeflectorSegments> segments;
        for (const auto& deflector : m_deflectors)
            segments.emplace_back(*deflector);
        CRunResult result{m_particles};
        for (int step = 0; step < steps; ++step)
        {
            for (CParticle& p : result.particles)
            {
                const float oldX = p.m_x;
                const float oldY = p.m_y;
                p.m_x += p.m_vx * kSkippingStep;
                p.m_y += p.m_vy * kSkippingStep;
                if (p.m_skipDeflect != 0)
                {
                    p.m_skipDeflect = 0;
                }
                else
                {
                    for (std::size_t i = 0; i < m_deflectors.size(); ++i)
                        (m_deflectors[i].get()->*deflect)(&p, oldX, oldY, segments[i]);
                    result.bounces += p.m_skipDeflect;
                }
                p.m_vx = p.m_baseVx;
                p.m_vy = p.m_baseVy;
                if (falls)
                    p.m_baseVy += 100 * 3.0f * kSkippingStep;
            }
        }
        result.nextDraw = m_app.m_kitRandom.random(1000000);
        return result;
    }

    std::vector<std::unique_ptr<CDeflector>> m_deflectors;
    std::vector<CParticle> m_particles;
};

TEST_F(DeflectionSkippingTest, SkippingSegmentsOutOfReachBouncesEveryParticleAsTestingThemAll)
{
    const CRunResult skipping = Run(&CDeflector::Deflect);
    const CRunResult reference = Run(&CDeflector::DeflectTestingEverySegment);

    // Enough bounces that every deflector, placement and thickness takes part.
    EXPECT_GT(reference.bounces, 10000);
    EXPECT_EQ(skipping.bounces, reference.bounces);
    EXPECT_EQ(skipping.nextDraw, reference.nextDraw);
    ExpectSameMoves(skipping.particles, reference.particles);
}

// The step finds the deflectors a move may meet several at a time. With more deflectors than one
// such group holds, some that deflect nothing, and particles that one deflector bounces towards
// another, it must still bounce every particle as testing each deflector in turn would.
TEST_F(DeflectionSkippingTest, TheStepBouncesEveryParticleAsTestingEachDeflectorInTurn)
{
    CDeflector& inactive = AddDeflector({{-200.0f, 10.0f}, {200.0f, 10.0f}}, 3.0f);
    inactive.m_active = 0.0f;
    CDeflector& missing = AddDeflector({{-200.0f, -10.0f}, {200.0f, -10.0f}}, 3.0f);
    missing.m_hits = 0.0f;
    AddDeflector({{-200.0f, 120.0f}, {200.0f, 140.0f}}, 5.0f);
    AddDeflector({{-170.0f, -200.0f}, {-200.0f, -170.0f}}, 1.0f);
    constexpr int kStepCount = 100;

    // The reference: the step of a particle whose type changes nothing but its place and its
    // velocity, each deflector tested in turn.
    const CRunResult reference = Run(&CDeflector::Deflect, kStepCount, false);

    m_app.m_frameRate = 30;
    CEmParticleType type;
    CLayer layer;
    layer.m_deflectors = std::move(m_deflectors);
    CEmitter emitter(0.0f, 0.0f);
    emitter.m_birthsOff = 1;
    emitter.m_layer = &layer;
    for (const CParticle& particle : m_particles)
    {
        CParticle& p = emitter.m_particles.emplace_back();
        p = particle;
        p.m_type = &type;
        p.m_lifeAtBirth = p.m_life = 1000.0f;
        p.m_nextColorLife = p.m_nextAlphaLife = -1.0f;
    }
    // A new slot draws from the kit generator.
    m_app.m_kitRandom.Seed(11);
    for (int step = 0; step < kStepCount; ++step)
        emitter.StepParticles(1);

    EXPECT_GT(reference.bounces, 3000);
    EXPECT_EQ(m_app.m_kitRandom.random(1000000), reference.nextDraw);
    ExpectSameMoves(emitter.m_particles, reference.particles);
}
} // namespace
