// Re-simulation after a jump: the sample schedule from "PreviewAccuracy", and a layer brought to
// the current frame from frame 0.
#include "stage/painting/CatchUp.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "tests/stage/painting/LayerFixture.h"

namespace
{

using Samples = std::vector<std::pair<int, int>>;

Samples Schedule(int target, int stride)
{
    Samples samples;
    ForEachCatchUpSample(target, stride, [&](int frame, int steps) {
        samples.emplace_back(frame, steps);
        return true;
    });
    return samples;
}

Samples EveryFrame(int target)
{
    Samples samples;
    for (int frame = 0; frame <= target; ++frame)
        samples.emplace_back(frame, 1);
    return samples;
}

} // namespace

TEST(CatchUpScheduleTest, SamplesFollowTheAccuracyAndTheLastOneIsTheTarget)
{
    struct CCase
    {
        int accuracy;
        bool output;
        int target;
        Samples expected;
    };
    const CCase cases[] = {
        {16, false, 5, EveryFrame(5)},
        {1, false, 40, {{0, 16}, {16, 16}, {32, 16}, {40, 8}}},
        {1, false, 0, {{0, 16}}},
        {1, false, 32, {{0, 16}, {16, 16}, {32, 16}}},
        {1, true, 4, EveryFrame(4)},
        {0, false, 40, {{0, 17}, {17, 17}, {34, 17}, {40, 6}}},
        {16, false, -1, {}},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(Schedule(c.target, CatchUpStride(c.accuracy, c.output)), c.expected)
            << "accuracy " << c.accuracy << ", output " << c.output << ", target " << c.target;
}

TEST(CatchUpScheduleTest, AnUncheckedAccuracyNeverGivesAStrideThatLoopsForever)
{
    // 17 - accuracy would be 0 or negative: the frame would never move on.
    for (const int accuracy : {17, 18, 1000, INT_MAX})
    {
        EXPECT_EQ(CatchUpStride(accuracy, false), 1) << accuracy;
        EXPECT_EQ(Schedule(3, CatchUpStride(accuracy, false)), EveryFrame(3)) << accuracy;
    }
    for (const int accuracy : {-1, -50, INT_MIN})
        EXPECT_EQ(CatchUpStride(accuracy, false), 17) << accuracy;
    for (const int stride : {0, -4})
        EXPECT_EQ(Schedule(3, stride), EveryFrame(3)) << stride;
}

class CatchUpLayerTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        m_layer = &AddLayer("Layer 0");
        AddMouseEmitter(*m_layer);
        AddEmitter(*m_layer, "a", 9001, -40.0f, -20.0f);
        AddEmitter(*m_layer, "b", 77, 30.0f, -10.0f);
        AddFloor(*m_layer, "floor");
    }

    // The stage has shown the target frame before it comes back to it: the first sample's steps
    // meet the deflectors as that frame left them.
    void ShowFrame(int frame)
    {
        for (auto& deflector : m_layer->m_deflectors)
            deflector->EvaluateAtFrame(frame);
    }

    // The layer simulated as a catch-up does it, at the frames and steps given: the deflectors
    // at frame 0 and at rest, then the emitters seeded one after the other before any step.
    void Resimulate(int target, const Samples& samples)
    {
        for (auto& deflector : m_layer->m_deflectors)
        {
            deflector->EvaluateAtFrame(0);
            deflector->EvaluateAtFrame(0);
        }
        for (std::size_t i = 1; i < m_layer->m_emitters.size(); ++i)
        {
            CEmitter& emitter = *m_layer->m_emitters[i];
            m_app.m_kitRandom.Seed(emitter.m_seed);
            m_app.m_cRand.srand(0);
            emitter.ResetParticles();
            emitter.m_reuseCursor = 0;
            emitter.m_numberCountdown = 0;
            emitter.m_pointCounter = 0;
            emitter.EvaluateAtFrame(0, 1, 1.0f);
            emitter.m_prevX = emitter.m_x;
            emitter.m_prevY = emitter.m_y;
            emitter.RebuildAccumulators();
            emitter.UpdatePreloadFrame(target);
        }
        for (const auto& [frame, steps] : samples)
        {
            m_app.m_currentFrame = frame;
            for (std::size_t i = 1; i < m_layer->m_emitters.size(); ++i)
            {
                m_layer->m_emitters[i]->EvaluateAtFrame(frame, 1, 1.0f);
                m_layer->m_emitters[i]->StepParticles(steps);
            }
            m_layer->m_deflectors[0]->EvaluateAtFrame(frame);
        }
        m_app.m_currentFrame = target;
    }

    // Leaves the emitters and generators as an earlier playback would. The slots are emptied
    // last: which dead slots a reset keeps, and so where new particles land, is the emitter's
    // business, not the catch-up's.
    void Disturb()
    {
        m_app.m_kitRandom.Seed(4);
        for (int frame = 70; frame < 80; ++frame)
        {
            for (std::size_t i = 1; i < m_layer->m_emitters.size(); ++i)
            {
                m_layer->m_emitters[i]->EvaluateAtFrame(frame, 1, 1.0f);
                m_layer->m_emitters[i]->StepParticles(1);
            }
        }
        for (auto& emitter : m_layer->m_emitters)
            emitter->m_particles.clear();
    }

    CLayer* m_layer = nullptr;
};

TEST_F(CatchUpLayerTest, ALayerReSimulatesToTheSameParticlesWhateverTheEmittersHeldBefore)
{
    ShowFrame(40);
    m_app.m_currentFrame = 40;
    CatchUpLayer(*m_layer, m_app, CatchUpStride(16, false));
    const auto first = ParticleBits(*m_layer);
    EXPECT_GT(LiveParticles(*m_layer->m_emitters[1]), 0);
    EXPECT_GT(LiveParticles(*m_layer->m_emitters[2]), 0);

    Disturb();
    m_app.m_currentFrame = 40;
    CatchUpLayer(*m_layer, m_app, CatchUpStride(16, false));
    EXPECT_EQ(ParticleBits(*m_layer), first);

    // Every frame stepped once, with the emitters seeded one after the other before any step.
    Disturb();
    Resimulate(40, EveryFrame(40));
    EXPECT_EQ(ParticleBits(*m_layer), first);
}

TEST_F(CatchUpLayerTest, TheFrameTheStageShowedBeforeTheJumpChangesNothing)
{
    // Preloaded particles meet the moving floor in the steps run before the first sample.
    m_layer->m_emitters[1]->m_preloadFrames = 30;
    ShowFrame(40);
    m_app.m_currentFrame = 40;
    CatchUpLayer(*m_layer, m_app, CatchUpStride(16, false));
    const auto fromTheTarget = ParticleBits(*m_layer);
    for (const int shown : {0, 160})
    {
        ShowFrame(shown);
        m_app.m_currentFrame = 40;
        CatchUpLayer(*m_layer, m_app, CatchUpStride(16, false));
        EXPECT_EQ(ParticleBits(*m_layer), fromTheTarget) << "after showing frame " << shown;
    }
}

TEST_F(CatchUpLayerTest, AtAccuracyOneTheLayerIsSampledEverySixteenFramesAndAtTheTarget)
{
    ShowFrame(40);
    Resimulate(40, {{0, 16}, {16, 16}, {32, 16}, {40, 8}});
    const auto expected = ParticleBits(*m_layer);

    Disturb();
    m_app.m_currentFrame = 40;
    CatchUpLayer(*m_layer, m_app, CatchUpStride(1, false));
    EXPECT_EQ(ParticleBits(*m_layer), expected);
    EXPECT_EQ(m_app.m_currentFrame, 40);
}

TEST_F(CatchUpLayerTest, ACatchUpToFrameZeroStepsFrameZeroOnce)
{
    ShowFrame(0);
    Resimulate(0, {{0, 1}});
    const auto expected = ParticleBits(*m_layer);
    Disturb();
    m_app.m_currentFrame = 0;
    CatchUpLayer(*m_layer, m_app, 1);
    EXPECT_EQ(ParticleBits(*m_layer), expected);
}

TEST_F(CatchUpLayerTest, SimulatesEveryStageEmitterAndLeavesTheFrameAndDeflectorsAtTheTarget)
{
    m_app.m_currentFrame = 30;
    CatchUpLayer(*m_layer, m_app, 1);
    for (std::size_t i = 1; i < m_layer->m_emitters.size(); ++i)
        EXPECT_GT(LiveParticles(*m_layer->m_emitters[i]), 0) << m_layer->m_emitters[i]->m_name;
    EXPECT_EQ(m_app.m_currentFrame, 30);
    // The floor moves from y 20 at frame 0 to y 50 at frame 60.
    EXPECT_FLOAT_EQ(m_layer->m_deflectors[0]->m_y, 35.0f);
    EXPECT_TRUE(m_layer->m_emitters[0]->m_particles.empty()) << "the mouse emitter is not simulated";
}
