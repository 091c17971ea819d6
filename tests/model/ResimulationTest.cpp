// Re-simulating a layer from frame 0 on the same objects: every run gives the same particles in
// the same slots at every frame, whatever the runs before left in the emitters.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "tests/model/EmitterFixture.h"
#include "tests/model/ParticleBits.h"

namespace
{

// One layer with a jittery, preloaded point emitter on a path whose particles reuse dead slots, a
// turning keep-in-order line emitter, a preloaded keep-in-order emitter whose short-lived
// particles pile up dead slots, an ellipse with a single particle and attached particles that
// switches off for a while, a floor and a moving, turning deflector.
class ResimulationTest : public EmitterFixture
{
protected:
    static constexpr int kTarget = 160;

    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_frameRate = 30;
        m_layer = std::make_unique<CLayer>();
        AddJitteryEmitter();
        AddOrderedLineEmitter();
        AddOrderedPreloadedEmitter();
        AddSingleParticleEllipse();
        AddDeflectors();
    }

    static void Set(CEmParticleType& type, int id, float value) { SetValueKey(*type.ValueTrack(id), 0, value); }

    CEmParticleType& AddType(CEmitterType& emitterType)
    {
        emitterType.m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        CEmParticleType& type = *emitterType.m_particleTypes.back();
        type.m_colorPoints.push_back(std::make_unique<CColorPoint>(250, 120, 30));
        auto fade = std::make_unique<CAlphaPoint>(40);
        fade->m_position = 1.0f;
        type.m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        type.m_alphaPoints.push_back(std::move(fade));
        return type;
    }

    CEmitter& AddEmitter(CEmitterType& emitterType, std::uint32_t seed)
    {
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_emitterType = &emitterType;
        emitter->m_seed = seed;
        emitter->m_layer = m_layer.get();
        emitter->RebuildSingleParticleStates();
        emitter->RebuildAccumulators();
        m_layer->m_emitters.push_back(std::move(emitter));
        return *m_layer->m_emitters.back();
    }

    CEmitterType& NewEmitterType()
    {
        m_emitterTypes.push_back(std::make_unique<CEmitterType>());
        return *m_emitterTypes.back();
    }

    void AddJitteryEmitter()
    {
        CEmitterType& emitterType = NewEmitterType();
        CEmParticleType& type = AddType(emitterType);
        Set(type, PROP_PT_NUMBER, 45.0f);
        Set(type, PROP_PT_NUMBER_VAR, 20.0f);
        Set(type, PROP_PT_LIFE, 1.2f);
        Set(type, PROP_PT_LIFE_VAR, 1.5f);
        Set(type, PROP_PT_VELOCITY, 90.0f);
        Set(type, PROP_PT_VELOCITY_VAR, 40.0f);
        Set(type, PROP_PT_MOTION_RAND, 6.0f);
        Set(type, PROP_PT_MOTION_RAND_VAR, 4.0f);
        Set(type, PROP_PT_WEIGHT, 0.8f);
        Set(type, PROP_PT_BOUNCE, 0.7f);
        Set(type, PROP_PT_SPIN, 30.0f);
        Set(type, PROP_PT_SPIN_VAR, 2.0f);
        CEmitter& emitter = AddEmitter(emitterType, 9001);
        emitter.m_preloadFrames = 20;
        emitter.SetPositionKey(0, -80.0f, -40.0f);
        emitter.SetPositionKey(120, 90.0f, -50.0f);
        emitter.SetTrackKey(0, PROP_EMISSION_ANGLE, -70.0f);
        emitter.SetTrackKey(0, PROP_EMISSION_RANGE, 100.0f);
    }

    void AddOrderedLineEmitter()
    {
        CEmitterType& emitterType = NewEmitterType();
        emitterType.m_keepInOrder = 1;
        CEmParticleType& type = AddType(emitterType);
        Set(type, PROP_PT_NUMBER, 2.0f);
        Set(type, PROP_PT_LIFE, 0.8f);
        Set(type, PROP_PT_LIFE_VAR, 1.0f);
        Set(type, PROP_PT_VELOCITY, 60.0f);
        Set(type, PROP_PT_MOTION_RAND, 3.0f);
        Set(type, PROP_PT_MOTION_RAND_VAR, 2.0f);
        CEmitter& emitter = AddEmitter(emitterType, 77);
        emitter.m_x = 20.0f;
        emitter.m_y = -90.0f;
        emitter.m_shape = EMITTER_SHAPE_LINE;
        emitter.m_linePoints.push_back(std::make_unique<CEPoint>(-40.0f, 0.0f));
        emitter.m_linePoints.push_back(std::make_unique<CEPoint>(40.0f, 10.0f));
        emitter.SetTrackKey(0, PROP_ANGLE, 0.0f);
        emitter.SetTrackKey(100, PROP_ANGLE, 150.0f);
    }

    // Its preload and its births leave dead slots behind, which are removed as the slots grow;
    // from frame 110 it gives birth so fast that its slots grow past hundreds, where a run after
    // it starts with room for them all.
    void AddOrderedPreloadedEmitter()
    {
        CEmitterType& emitterType = NewEmitterType();
        emitterType.m_keepInOrder = 1;
        CEmParticleType& type = AddType(emitterType);
        Set(type, PROP_PT_NUMBER, 60.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_NUMBER), 110, 400.0f);
        Set(type, PROP_PT_NUMBER_VAR, 30.0f);
        Set(type, PROP_PT_LIFE, 0.3f);
        Set(type, PROP_PT_LIFE_VAR, 0.4f);
        Set(type, PROP_PT_VELOCITY, 50.0f);
        Set(type, PROP_PT_MOTION_RAND, 4.0f);
        CEmitter& emitter = AddEmitter(emitterType, 31337);
        emitter.m_preloadFrames = 90;
        emitter.SetPositionKey(0, -20.0f, 60.0f);
        emitter.SetTrackKey(0, PROP_EMISSION_RANGE, 270.0f);
    }

    void AddSingleParticleEllipse()
    {
        CEmitterType& emitterType = NewEmitterType();
        CEmParticleType& single = AddType(emitterType);
        single.m_singleParticle = 1;
        Set(single, PROP_PT_VELOCITY, 20.0f);
        CEmParticleType& attached = AddType(emitterType);
        attached.m_attached = 1;
        attached.m_attachAmount = 0.6f;
        Set(attached, PROP_PT_NUMBER, 3.0f);
        Set(attached, PROP_PT_LIFE, 1.0f);
        Set(attached, PROP_PT_LIFE_VAR, 1.0f);
        Set(attached, PROP_PT_VELOCITY, 40.0f);
        Set(attached, PROP_PT_MOTION_RAND, 2.0f);
        CEmitter& emitter = AddEmitter(emitterType, 4242);
        emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
        emitter.SetPositionKey(0, 60.0f, 0.0f);
        emitter.SetPositionKey(90, -60.0f, 20.0f);
        emitter.SetTrackKey(0, PROP_RADIUS_X, 30.0f);
        emitter.SetTrackKey(0, PROP_RADIUS_Y, 15.0f);
        emitter.SetTrackKey(60, PROP_RADIUS_X, 50.0f);
        emitter.SetTrackKey(0, PROP_ANGLE, 0.0f);
        emitter.SetTrackKey(120, PROP_ANGLE, -90.0f);
        // Off from frame 70 to 95: every evaluation in between kills the particles.
        emitter.SetTrackKey(70, PROP_ACTIVE, 0.0f);
        emitter.SetTrackKey(95, PROP_ACTIVE, 1.0f);
    }

    void AddDeflectors()
    {
        auto floor = std::make_unique<CDeflector>(0.0f, 40.0f);
        floor->m_thickness = 4.0f;
        floor->m_hits = 0.8f;
        floor->m_points.push_back(std::make_unique<CEPoint>(-200.0f, 0.0f));
        floor->m_points.push_back(std::make_unique<CEPoint>(200.0f, 15.0f));
        m_layer->m_deflectors.push_back(std::move(floor));

        auto paddle = std::make_unique<CDeflector>(0.0f, 0.0f);
        paddle->m_thickness = 2.0f;
        paddle->m_points.push_back(std::make_unique<CEPoint>(-30.0f, 0.0f));
        paddle->m_points.push_back(std::make_unique<CEPoint>(30.0f, 0.0f));
        paddle->SetPositionKey(0, -60.0f, -10.0f);
        paddle->SetPositionKey(100, 60.0f, 10.0f);
        paddle->SetTrackKey(0, PROP_DEFLECTOR_ANGLE, 20.0f);
        paddle->SetTrackKey(80, PROP_DEFLECTOR_ANGLE, 110.0f);
        m_layer->m_deflectors.push_back(std::move(paddle));
        for (auto& deflector : m_layer->m_deflectors)
            deflector->m_layer = m_layer.get();
    }

    // The layer re-simulated from frame 0 to kTarget one frame at a time, as the stage does on a
    // jump: the emitters set up and seeded one after the other, then stepped together frame by
    // frame with the deflectors evaluated after them. The slots of every emitter after each
    // frame, by frame and emitter.
    std::vector<std::vector<std::vector<std::uint32_t>>> Resimulate()
    {
        auto& emitters = m_layer->m_emitters;
        const std::size_t first = m_layer->FirstStageEmitter();
        for (std::size_t i = first; i < emitters.size(); ++i)
            emitters[i]->RestartSimulation(m_app, kTarget);
        std::vector<std::vector<std::vector<std::uint32_t>>> frames;
        for (int frame = 0; frame <= kTarget; ++frame)
        {
            m_app.m_currentFrame = frame;
            for (std::size_t i = first; i < emitters.size(); ++i)
            {
                emitters[i]->EvaluateAtFrame(frame, 1, 1.0f);
                emitters[i]->StepParticles(1);
            }
            for (auto& deflector : m_layer->m_deflectors)
                deflector->EvaluateAtFrame(frame);
            auto& emitterSlots = frames.emplace_back();
            for (std::size_t i = first; i < emitters.size(); ++i)
                emitterSlots.push_back(SlotBits(*emitters[i]));
        }
        return frames;
    }

    // Declared before the layer, whose emitters refer to them.
    std::vector<std::unique_ptr<CEmitterType>> m_emitterTypes;
    std::unique_ptr<CLayer> m_layer;
};

TEST_F(ResimulationTest, EveryRunGivesTheSameParticlesInTheSameSlotsAtEveryFrame)
{
    // The stage has shown the target frame before it jumps back to it: the preload steps meet the
    // deflectors as that frame left them.
    for (auto& deflector : m_layer->m_deflectors)
        deflector->EvaluateAtFrame(kTarget);
    const auto first = Resimulate();
    for (int run = 2; run <= 3; ++run)
    {
        const auto again = Resimulate();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t frame = 0; frame < first.size(); ++frame)
        {
            for (std::size_t e = 0; e < first[frame].size(); ++e)
            {
                // One message for the first frame at which an emitter differs.
                ASSERT_EQ(again[frame][e].size(), first[frame][e].size())
                    << "run " << run << ", frame " << frame << ", emitter " << e;
                ASSERT_TRUE(again[frame][e] == first[frame][e])
                    << "run " << run << ", frame " << frame << ", emitter " << e;
            }
        }
    }
    for (const auto& emitterSlots : first.back())
        EXPECT_FALSE(emitterSlots.empty());
}
} // namespace
