// The exact sequence of random draws of one birth from each emitter shape: a re-simulation
// only gives the same frames when every draw comes from the same generator, in the same order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BirthFixture.h"

namespace
{

constexpr CDraw K(int n)
{
    return {CDraw::Kit, n};
}
constexpr CDraw kRand{CDraw::CLibrary, 32768};

std::string Describe(const std::vector<CDraw>& draws)
{
    std::string text;
    for (const CDraw& draw : draws)
        text += draw.generator == CDraw::Kit ? "K" + std::to_string(draw.n) + " " : "C ";
    return text;
}

class BirthDrawSequenceTest : public BirthFixture
{
protected:
    void SetUp() override
    {
        BirthFixture::SetUp();
        CEmParticleType& type = Type();
        // Variations whose draw counts tell the draws apart.
        type.m_lifeVar = 0.5f;          // random(51)
        type.m_velocityVar = 0.25f;     // random(26)
        type.m_sizeVar = 0.75f;         // random(76)
        type.m_spinVar = 0.125f;        // random(13)
        type.m_bounceVar = 0.375f;      // random(38)
        type.m_motionRandVar = 0.0625f; // random(7)
        type.m_weightVar = 1.5f;        // random(151)
        type.m_randomAngle = 1;         // random(360)
        // No shape: random(0), which still advances the generator.
        type.m_randomStartFrame = 1;
        type.m_randomColorNoCycle = 1;  // random(1000) along a gradient ending at 1.0
        auto end = std::make_unique<CColorPoint>(0, 0, 0);
        end->m_position = 1.0f;
        type.m_colorPoints.push_back(std::move(end));

        m_emitter->m_numberCountdown = 0; // random(1): the number jitter is drawn first
        m_emitter->m_angleDelta = 2.5f;   // random(250) for the spread of a turning shape
        m_emitter->m_emissionRange = 90.0f;
        m_emitter->m_radiusDeltaX = 0.55f; // random(5) radius jitter
        m_emitter->m_radiusDeltaY = 0.35f; // random(3)
    }

    // One birth of a step of dt seconds (the type's 15 particles a second, times the shape's
    // factor, owe 1 to 2 particles).
    std::vector<CDraw> DrawsOfOneBirth(float dt)
    {
        std::vector<CDraw> draws;
        m_app.m_kitRandom.m_recorder = &draws;
        m_app.m_cRand.m_recorder = &draws;
        m_emitter->BirthParticles(dt);
        m_app.m_kitRandom.m_recorder = nullptr;
        m_app.m_cRand.m_recorder = nullptr;
        EXPECT_EQ(m_emitter->m_particles.size(), 1u);
        return draws;
    }

    static std::vector<CDraw> Join(std::initializer_list<std::vector<CDraw>> parts)
    {
        std::vector<CDraw> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Number jitter, new slot, start frame, step back along the (unmoved) emitter's path.
    const std::vector<CDraw> m_head = {K(1), K(200), K(0), K(1)};
    // Size, angle, spin, bounce, motion randomness, weight, colour.
    const std::vector<CDraw> m_tail = {K(76), K(360), K(13), K(38), K(7), K(151), K(1000)};
};

TEST_F(BirthDrawSequenceTest, Point)
{
    const auto draws = DrawsOfOneBirth(0.1f);
    // Life, speed, direction over 90 degrees in tenths.
    EXPECT_EQ(draws, Join({m_head, {K(51), K(26), K(900)}, m_tail})) << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, PointSkipsTheDrawsOfZeroRangeAndZeroSpinVariation)
{
    m_emitter->m_emissionRange = 0.0f;
    Type().m_spinVar = 0.0f;
    const auto draws = DrawsOfOneBirth(0.1f);
    EXPECT_EQ(draws, Join({m_head, {K(51), K(26), K(76), K(360), K(38), K(7), K(151), K(1000)}}))
        << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, SingleParticleStillDrawsItsLifeVariation)
{
    Type().m_singleParticle = 1;
    Rebuild();
    const auto draws = DrawsOfOneBirth(0.1f);
    EXPECT_EQ(draws, Join({m_head, {K(51), K(26), K(900)}, m_tail})) << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, Line)
{
    MakeLine({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    const auto draws = DrawsOfOneBirth(1.0f / 30.0f);
    // Distance along the line, turn spread, life, speed, range, In or Out.
    EXPECT_EQ(draws, Join({m_head, {kRand, K(250), K(51), K(26), K(90), kRand}, m_tail})) << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, Ellipse)
{
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    const auto draws = DrawsOfOneBirth(0.05f);
    // Angle, the two radius jitters, turn spread, life, speed, range, In or Out.
    EXPECT_EQ(draws, Join({m_head, {kRand, K(5), K(3), K(250), K(51), K(26), K(90), kRand}, m_tail}))
        << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, CircleTakesBothRadiusJitterDraws)
{
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    m_emitter->m_circle = 1;
    m_emitter->m_radiusDeltaY = m_emitter->m_radiusDeltaX;
    const auto draws = DrawsOfOneBirth(0.05f);
    EXPECT_EQ(draws, Join({m_head, {kRand, K(5), K(5), K(250), K(51), K(26), K(90), kRand}, m_tail}))
        << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, EllipseWithEmissionPoints)
{
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    m_emitter->m_emitAtPoints = 4;
    const auto draws = DrawsOfOneBirth(0.025f);
    EXPECT_EQ(draws, Join({m_head, {K(5), K(3), K(250), K(51), K(26), K(90), kRand}, m_tail})) << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, Area)
{
    m_emitter->m_shape = EMITTER_SHAPE_AREA;
    const auto draws = DrawsOfOneBirth(3.0f);
    // Cell and quarter across, then down; turn spread, life, speed, direction.
    EXPECT_EQ(draws, Join({m_head, {kRand, kRand, kRand, kRand, K(250), K(51), K(26), K(900)}, m_tail}))
        << Describe(draws);
}

TEST_F(BirthDrawSequenceTest, AreaWithEmissionPoints)
{
    m_emitter->m_shape = EMITTER_SHAPE_AREA;
    m_emitter->m_emitAtPoints = 2;
    m_emitter->m_emitAtPointsRows = 2;
    const auto draws = DrawsOfOneBirth(0.025f);
    EXPECT_EQ(draws, Join({m_head, {K(250), K(51), K(26), K(900)}, m_tail})) << Describe(draws);
}

} // namespace
