// A project and a library whose values lie past every range the editors offer: opening and
// saving them changes no byte, and the project plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "tests/support/LibraryEmitters.h"

namespace
{

constexpr int kPlayedFrames = 48;

// The particle-type graph gives the values 30 steps of their unit (life 0..6, number 0..90,
// size 0..30, velocity 0..60, weight -1.5..1.5, spin -300..300, motion randomness 0..30,
// bounce 0..2; the variations twice that) and visibility 0..1; the curves hold 0..2; the
// particle page gives attach 0.1..1, repeats 0..10, angles 0..359 and a frame delay of -1..18.
void SetValuesPastTheRanges(CEmParticleType& type)
{
    const struct
    {
        int id;
        float value;
        float keyValue;
    } values[] = {
        {PROP_PT_LIFE, 7.5f, 0.8f},          {PROP_PT_NUMBER, 95.0f, 120.0f},
        {PROP_PT_SIZE, 31.0f, 40.0f},        {PROP_PT_VELOCITY, 80.0f, 120.0f},
        {PROP_PT_WEIGHT, -1.75f, 2.5f},      {PROP_PT_SPIN, -420.0f, 330.0f},
        {PROP_PT_MOTION_RAND, 33.0f, 36.0f}, {PROP_PT_BOUNCE, 2.25f, -0.5f},
        {PROP_PT_LIFE_VAR, 16.0f, 17.0f},    {PROP_PT_NUMBER_VAR, 125.0f, -4.0f},
        {PROP_PT_SIZE_VAR, 34.0f, 35.0f},    {PROP_PT_VELOCITY_VAR, 65.0f, 70.0f},
        {PROP_PT_WEIGHT_VAR, 3.5f, 4.5f},    {PROP_PT_SPIN_VAR, 650.0f, 700.0f},
        {PROP_PT_MOTION_RAND_VAR, 31.0f, 32.0f}, {PROP_PT_BOUNCE_VAR, 1.25f, 1.5f},
        {PROP_PT_VISIBILITY, 1.5f, -0.25f},
    };
    for (const auto& v : values)
    {
        CDataTrack& track = *type.ValueTrack(v.id);
        SetValueKey(track, 0, v.value);
        SetValueKey(track, 20, v.keyValue);
    }
    type.EvaluateAtFrame(0);
    float curveValue = 2.5f;
    for (int id = CEmParticleType::kFirstCurveId; id <= CEmParticleType::kLastCurveId; ++id)
    {
        COverLifeCurve& curve = *type.OverLifeCurve(id);
        curve[0]->m_value = curveValue;
        curve[1]->m_value = -curveValue / 4.0f;
        curveValue += 0.25f;
    }
    (*type.OverLifeCurve(PROP_PT_SIZE_OVER_LIFE))[0]->m_value = 3.5f;
    type.m_attachAmount = 1.75f;
    type.m_colorCycles = INT32_MAX;
    type.m_alphaCycles = -3;
    type.m_specifiedAngle = 720;
    type.m_alignOffset = -90;
    type.m_frameDelay = -7;
    type.m_colorPoints.push_back(std::make_unique<CColorPoint>(250, 120, 30));
    type.m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
    auto fade = std::make_unique<CAlphaPoint>(40);
    fade->m_position = 1.0f;
    type.m_alphaPoints.push_back(std::move(fade));
}

// The graph gives the emitter's multipliers 0..20, Visibility, Tint Strength and Active 0..1,
// the angles -2000..2000 and the emission range 0..360; the tint is a colour of bytes.
void SetValuesPastTheRanges(CEmitter& emitter)
{
    const struct
    {
        int track;
        float value;
    } values[] = {
        {PROP_LIFE, 21.0f},     {PROP_NUMBER, 1.5f},          {PROP_SIZE, 22.0f},
        {PROP_VELOCITY, 1.25f}, {PROP_WEIGHT, -0.5f},         {PROP_SPIN, 23.0f},
        {PROP_MOTION_RAND, 24.0f}, {PROP_BOUNCE, 25.0f},      {PROP_ZOOM, 1.125f},
        {PROP_VISIBILITY, 1.75f},  {PROP_TINT_STRENGTH, -0.5f}, {PROP_EMISSION_ANGLE, -2500.0f},
        {PROP_EMISSION_RANGE, 400.0f}, {PROP_ACTIVE, 3.0f},   {PROP_ANGLE, 2100.0f},
    };
    for (const auto& v : values)
        emitter.SetTrackKey(0, v.track, v.value);
    emitter.SetTrackKey(30, PROP_EMISSION_RANGE, -45.0f);
    emitter.SetTrackKey(30, PROP_ANGLE, -3.0e9f);
    emitter.m_tintRed = 300;
    emitter.m_tintGreen = -20;
    emitter.m_tintBlue = 256;
    emitter.EvaluateAtFrame(0, 1, 1.0f);
}

class ValuesPastTheEditorsTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_doc.AttachStage(&m_stage, &m_views);
        m_doc.DeleteContents();
        BuildLibrary();
        BuildProject();
    }

    void BuildLibrary()
    {
        CEmitterGroup& folder = AddFolder(1);
        CEmitterType& type = *folder.m_emitterTypes[0];
        type.m_keepInOrder = 1;
        type.m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        SetValuesPastTheRanges(*type.m_particleTypes[0]);
        folder.m_emitters.push_back(std::make_unique<CEmitter>(0.0f, 0.0f));
        CEmitter& emitter = *folder.m_emitters[0];
        emitter.m_emitterType = &type;
        SetValuesPastTheRanges(emitter);
    }

    // A layer with the library's emitter, a deflector and a blocker, each past its ranges, and
    // project settings past theirs.
    void BuildProject()
    {
        CLayer& layer = *m_stage.m_layers[0];
        CEmitter& emitter = AddLibraryEmitter(m_app, *m_app.m_emitterFolders[0], 0, layer, 40.0f, -30.0f);
        emitter.m_birthsOff = 0;
        emitter.m_preloadFrames = 12;
        // Its Bounce, Active and Angle come from its tracks, as after loading.
        emitter.EvaluateAtFrame(0, 1, 1.0f);

        // The Deflector Properties give bounce 0..2, hits 0..1 and thickness 0..90; the graph
        // Active 0..1 and Angle -2000..2000.
        auto deflector = std::make_unique<CDeflector>(0.0f, 60.0f);
        deflector->m_bounce = 2.5f;
        deflector->m_hits = 1.25f;
        deflector->m_thickness = 95.0f;
        deflector->m_points.push_back(std::make_unique<CEPoint>(-200.0f, 0.0f));
        deflector->m_points.push_back(std::make_unique<CEPoint>(200.0f, 10.0f));
        deflector->SetTrackKey(0, PROP_DEFLECTOR_ACTIVE, 1.5f);
        deflector->SetTrackKey(0, PROP_DEFLECTOR_ANGLE, 2050.0f);
        deflector->m_layer = &layer;
        layer.m_deflectors.push_back(std::move(deflector));

        auto blocker = std::make_unique<CBlocker>();
        for (const auto& [x, y] : {std::pair{-10.0f, -10.0f}, {10.0f, -10.0f}, {0.0f, 12.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
        blocker->SetTrackKey(0, PROP_BLOCKER_ACTIVE, -1.0f);
        blocker->SetTrackKey(10, PROP_BLOCKER_ANGLE, -2222.0f);
        blocker->m_layer = &layer;
        layer.m_blockers.push_back(std::move(blocker));

        // The colour dialog gives bytes; the Shrink slider 0.8..1, the blur sliders 0.1..1 and
        // 0.1..2.
        m_app.m_bgColor = {-1, 256, 1000};
        m_app.m_alphaShrink = 0.5f;
        m_app.m_blurAmount = 1.5f;
        m_app.m_blurIntensity = -0.25f;
        m_app.m_frameRate = 30;
    }

    std::vector<std::uint8_t> LibraryBytes()
    {
        CArchive ar = CArchive::ForStoring();
        m_app.SerializeLibrary(ar);
        return ar.Bytes();
    }

    CStageContent m_stage;
    CProjectViews m_views;
    CGlintmoteDoc m_doc{m_app};
};

TEST_F(ValuesPastTheEditorsTest, OpeningAndSavingTheLibraryAndTheProjectChangesNoByte)
{
    const std::vector<std::uint8_t> library = LibraryBytes();
    CArchive libraryReader = CArchive::ForLoading(library);
    m_app.SerializeLibrary(libraryReader);
    EXPECT_EQ(LibraryBytes(), library);

    const std::vector<std::uint8_t> project = m_doc.SaveToBytes();
    m_doc.DeleteContents();
    ASSERT_EQ(m_doc.LoadFromBytes(project), CControlledDocument::LoadResult::Loaded);
    EXPECT_EQ(m_doc.SaveToBytes(), project);

    // The values that first showed the fault, read back where the editors would hold them.
    const CEmParticleType& type = *m_app.m_projectEmitterTypes[0]->m_particleTypes[0];
    EXPECT_EQ(type.m_velocity, 80.0f);
    EXPECT_EQ((*type.ValueTrack(PROP_PT_VELOCITY))[0]->m_value, 80.0f);
    EXPECT_EQ((*type.ValueTrack(PROP_PT_VELOCITY))[1]->m_value, 120.0f);
    EXPECT_EQ((*type.OverLifeCurve(PROP_PT_SIZE_OVER_LIFE))[0]->m_value, 3.5f);
    EXPECT_EQ((*type.ValueTrack(PROP_PT_SIZE))[1]->m_value, 40.0f);
}

TEST_F(ValuesPastTheEditorsTest, TheLoadedProjectPlays)
{
    const std::vector<std::uint8_t> project = m_doc.SaveToBytes();
    m_doc.DeleteContents();
    ASSERT_EQ(m_doc.LoadFromBytes(project), CControlledDocument::LoadResult::Loaded);

    CLayer& layer = *m_stage.m_layers[0];
    CEmitter& emitter = *layer.m_emitters[layer.FirstStageEmitter()];
    emitter.RestartSimulation(m_app, 0);
    std::size_t mostLive = 0;
    for (int frame = 0; frame < kPlayedFrames; ++frame)
    {
        m_app.m_currentFrame = frame;
        emitter.EvaluateAtFrame(frame, 1, 1.0f);
        emitter.StepParticles(1);
        for (auto& deflector : layer.m_deflectors)
            deflector->EvaluateAtFrame(frame);
        for (auto& blocker : layer.m_blockers)
            blocker->EvaluateAtFrame(frame);
        const auto live = static_cast<std::size_t>(std::count_if(
            emitter.m_particles.begin(), emitter.m_particles.end(), [](const CParticle& p) { return p.m_life > 0.0f; }));
        mostLive = std::max(mostLive, live);
    }
    EXPECT_GT(mostLive, 10u);
    int checked = 0;
    for (const CParticle& p : emitter.m_particles)
    {
        if (!(p.m_life > 0.0f))
            continue;
        ++checked;
        // A frame delay below Off freezes the shape's frame; repeats past the int range and below
        // 0 run the gradients as many times as the count allows, or once.
        EXPECT_EQ(p.m_frameCountdown, -1);
        EXPECT_EQ(p.m_colorCycles, 1'000'000);
        EXPECT_EQ(p.m_alphaCycles, 0);
    }
    EXPECT_GT(checked, 0);
}

} // namespace
