// Emitter evaluation at a frame: the Active track's kills, the preload, the radii, the line
// points' motion, particles carried along, and the single particle's life.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BirthFixture.h"
#include "model/emitters/SimulationWork.h"

namespace
{

class EmitterEvaluationTest : public BirthFixture
{
protected:
    // Fifteen live particles of a Point emitter.
    void BirthSome()
    {
        // The Active value is set to 1 so that births happen. The fixture's settings make one
        // birth call yield 15 particles.
        m_emitter->m_active = 1.0f;
        m_emitter->BirthParticles(1.0f);
        ASSERT_EQ(LiveCount(), 15);
    }
};

// An Active track given as (frame, value) keys, the frame evaluated, the Active value expected
// there, and whether every particle is killed.
struct ActiveCase
{
    std::initializer_list<std::pair<int, float>> keys;
    int frame;
    float active;
    bool kills;
};

TEST_F(EmitterEvaluationTest, ActiveTrackKillsOnlyInsideAnInactiveStretch)
{
    const ActiveCase cases[] = {
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 9, 1.0f, false},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 10, 0.0f, false},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 11, 0.0f, true},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 19, 0.0f, true},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 20, 1.0f, false},
        // After the last key its value holds without a kill: particles live out their lives.
        {{{0, 1.0f}, {10, 0.0f}}, 11, 0.0f, false},
        {{{0, 1.0f}, {10, 0.0f}}, 50, 0.0f, false},
        // Before the first key: inactive, no kill.
        {{{5, 1.0f}, {10, 0.0f}}, 4, 0.0f, false},
        // The first key's own frame kills when its value is 0.
        {{{0, 0.0f}, {10, 1.0f}}, 0, 0.0f, true},
    };
    for (const ActiveCase& c : cases)
    {
        SCOPED_TRACE(c.frame);
        // Each case starts from a fresh set of 15 particles, so a kill in one case cannot hide the
        // outcome of the next.
        m_emitter->ResetParticles();
        BirthSome();
        SetActiveKeys(c.keys);
        // The second argument 1 lets the position follow its path, and the third argument, 1.0,
        // leaves the deltas unscaled.
        m_emitter->EvaluateAtFrame(c.frame, 1, 1.0f);
        EXPECT_EQ(m_emitter->m_active, c.active);
        EXPECT_EQ(LiveCount(), c.kills ? 0 : 15);
    }
}

TEST_F(EmitterEvaluationTest, PreloadRunsItsStepsOnceAfterEachReset)
{
    // One particle per step of 1/30 s, living long enough to count the steps.
    Type().m_tracks[PROP_PT_NUMBER - PROP_PT_LIFE][0]->m_value = 30.0f;
    m_emitter->m_preloadFrames = 30;
    // The preload must put the motion blur step back as it found it. This distinct value makes any
    // change show.
    m_app.m_motionBlurStep = 0.75f;
    m_emitter->ResetParticles();
    // With the default Active track the preload frame is 0. The preload then runs on the first
    // evaluation that reaches it.
    m_emitter->UpdatePreloadFrame(0);
    ASSERT_EQ(m_emitter->m_preloadFrame, 0);

    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    const int afterPreload = LiveCount();
    EXPECT_EQ(afterPreload, 30);
    EXPECT_EQ(m_emitter->m_preloadDone, 1);
    // After its run, m_preloadFrame is set to -1, so later evaluations skip the preload until a
    // reset.
    EXPECT_EQ(m_emitter->m_preloadFrame, -1);
    EXPECT_EQ(m_app.m_motionBlurStep, 0.75f);

    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    EXPECT_EQ(LiveCount(), afterPreload);

    // A reset arms it again; the frame comes from UpdatePreloadFrame.
    m_emitter->ResetParticles();
    m_emitter->UpdatePreloadFrame(0);
    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    EXPECT_EQ(LiveCount(), afterPreload);
    // The particle store can keep slots that are not live, so only a lower bound on its size
    // holds.
    EXPECT_GE(m_emitter->m_particles.size(), static_cast<std::size_t>(afterPreload));
}

// A watcher that lets the work go on for a number of steps, counting the work begun and the
// frames it is told.
class CStepCountingWatcher final : public CSimulationWatcher
{
public:
    explicit CStepCountingWatcher(int allowedSteps) : m_allowedSteps(allowedSteps) {}
    void BeginWork() override { ++m_begun; }
    void EndWork() override { ++m_ended; }
    // This returns true for calls 1 to m_allowedSteps and false from then on. With 7 allowed, the
    // eighth step is refused and only 7 particles are born.
    bool ContinueWork(int frame) override
    {
        m_frames.push_back(frame);
        return static_cast<int>(m_frames.size()) <= m_allowedSteps;
    }

    int m_allowedSteps;
    int m_begun = 0;
    int m_ended = 0;
    std::vector<int> m_frames;
};

TEST_F(EmitterEvaluationTest, AWatcherSeesEveryPreloadStepAndCanStopThePreload)
{
    // One particle per step of 1/30 s, living long enough to count the steps.
    Type().m_tracks[PROP_PT_NUMBER - PROP_PT_LIFE][0]->m_value = 30.0f;
    m_emitter->m_preloadFrames = 30;
    // The Active track turns on at frame 4, so the preload belongs to frame 4.
    SetActiveKeys({{0, 0.0f}, {4, 1.0f}});
    for (const int allowed : {30, 7})
    {
        SCOPED_TRACE(allowed);
        CStepCountingWatcher watcher(allowed);
        m_app.m_simulationWatcher = &watcher;
        m_emitter->ResetParticles();
        m_emitter->UpdatePreloadFrame(0);
        m_emitter->EvaluateAtFrame(4, 1, 1.0f);
        m_app.m_simulationWatcher = nullptr;

        EXPECT_EQ(LiveCount(), allowed);
        EXPECT_EQ(watcher.m_begun, 1);
        EXPECT_EQ(watcher.m_ended, 1);
        // Every step reports the preload frame 4 itself. The count is 30 when all steps are
        // allowed, and 8 (seven allowed plus the refused one) when stopped.
        EXPECT_EQ(watcher.m_frames, std::vector<int>(std::min(allowed + 1, 30), 4));
        // Stopped or not, the preload is over until the next reset.
        EXPECT_EQ(m_emitter->m_preloadDone, 1);
        // A second evaluation at the same frame must not start the preload again.
        m_emitter->EvaluateAtFrame(4, 1, 1.0f);
        EXPECT_EQ(LiveCount(), allowed);
    }
}

TEST_F(EmitterEvaluationTest, PreloadRunsWhenAStrideJumpsOverItsFrame)
{
    Type().m_tracks[PROP_PT_NUMBER - PROP_PT_LIFE][0]->m_value = 30.0f;
    m_emitter->m_preloadFrames = 10;
    // Inactive until frame 10, so UpdatePreloadFrame sets the preload at 10.
    SetActiveKeys({{0, 0.0f}, {10, 1.0f}});
    m_emitter->ResetParticles();
    m_emitter->UpdatePreloadFrame(0);
    ASSERT_EQ(m_emitter->m_preloadFrame, 10);

    // Frame 5 lies before the preload frame, so nothing runs yet. Frame 17 jumps past 10 and must
    // still trigger the preload once, and its 10 steps leave 10 particles.
    m_emitter->EvaluateAtFrame(5, 1, 1.0f);
    EXPECT_EQ(m_emitter->m_preloadDone, 0);
    m_emitter->EvaluateAtFrame(17, 1, 1.0f);
    EXPECT_EQ(m_emitter->m_preloadDone, 1);
    EXPECT_EQ(LiveCount(), 10);
}

TEST_F(EmitterEvaluationTest, PreloadFrameIsTheStartOfTheStretchTheSimulationStartsIn)
{
    struct Case
    {
        std::initializer_list<std::pair<int, float>> keys;
        int start;
        int preloadFrame;
    };
    // The rows cover three starts. A start inside an active stretch gives that stretch's first
    // frame (5 gives 0, 25 gives 20). A start inside an inactive stretch gives the next active
    // frame (15 gives 20). A start before a lone key gives that key's frame (0 gives 7).
    const Case cases[] = {
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 5, 0},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 15, 20},
        {{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}, 25, 20},
        {{{0, 0.5f}, {10, 0.0f}}, 5, 10},
        {{{7, 1.0f}}, 0, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.start);
        SetActiveKeys(c.keys);
        m_emitter->UpdatePreloadFrame(c.start);
        EXPECT_EQ(m_emitter->m_preloadFrame, c.preloadFrame);
    }
}

TEST_F(EmitterEvaluationTest, PositionFollowsThePathOnlyWhenAsked)
{
    // The default key lies at frame 0 at (0, 0), and the second at frame 10 at (100, 0).
    m_emitter->m_positionKeys.push_back(std::make_unique<CKey>());
    auto last = std::make_unique<CKey>();
    last->m_frame = 10;
    last->m_x = 100.0f;
    m_emitter->m_positionKeys.push_back(std::move(last));

    // Frame 20 lies past the last key, which holds its position (100, 0).
    m_emitter->EvaluateAtFrame(20, 1, 1.0f);
    EXPECT_EQ(m_emitter->m_x, 100.0f);
    EXPECT_EQ(m_emitter->m_y, 0.0f);

    m_emitter->m_x = 3.0f;
    // With the second argument 0 the path is not followed, so a position set by hand stays.
    m_emitter->EvaluateAtFrame(10, 0, 1.0f);
    EXPECT_EQ(m_emitter->m_x, 3.0f);

    // FindPositionKey matches only a key at exactly that frame. Frame 5, between the keys, gives
    // null.
    EXPECT_EQ(m_emitter->FindPositionKey(10), m_emitter->m_positionKeys[1].get());
    EXPECT_EQ(m_emitter->FindPositionKey(5), nullptr);
}

TEST_F(EmitterEvaluationTest, RadiiAreAtLeastOneAndACircleTakesBothFromTrack15)
{
    m_emitter->m_tracks[PROP_RADIUS_X][0]->m_value = 0.5f;
    m_emitter->m_tracks[PROP_RADIUS_Y][0]->m_value = 40.0f;
    // The X radius 0.5 is raised to the minimum 1, while 40 stays as it is.
    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    EXPECT_EQ(m_emitter->m_radiusX, 1.0f);
    EXPECT_EQ(m_emitter->m_radiusY, 40.0f);

    m_emitter->m_circle = 1;
    m_emitter->m_tracks[PROP_RADIUS_X][0]->m_value = 25.0f;
    // The deltas are the change from the last evaluation times the factor passed: (25 - 1) × 2 =
    // 48 and (25 - 40) × 2 = -30.
    m_emitter->EvaluateAtFrame(0, 1, 2.0f);
    EXPECT_EQ(m_emitter->m_radiusY, 25.0f);
    EXPECT_EQ(m_emitter->m_radiusDeltaX, (25.0f - 1.0f) * 2.0f);
    EXPECT_EQ(m_emitter->m_radiusDeltaY, (25.0f - 40.0f) * 2.0f);
}

TEST_F(EmitterEvaluationTest, AngleDeltaIsTheChangeOverTheLastEvaluation)
{
    // With the default 0 at frame 0 and 50 at frame 10, frame 4 gives 20 and frame 6 gives 30. The
    // delta is therefore 30 - 20 = 10.
    SetValueKey(m_emitter->m_tracks[PROP_ANGLE], 10, 50.0f);
    m_emitter->EvaluateAtFrame(4, 1, 1.0f);
    m_emitter->EvaluateAtFrame(6, 1, 1.0f);
    EXPECT_FLOAT_EQ(m_emitter->m_angle, 30.0f);
    EXPECT_FLOAT_EQ(m_emitter->m_angleDelta, 10.0f);
}

TEST_F(EmitterEvaluationTest, LinePointsGetTheirMotionScaledExceptAtFrameZero)
{
    MakeLine({{0.0f, 0.0f}, {10.0f, 0.0f}});
    CEPoint& point = *m_emitter->m_linePoints[1];
    point.SetKey(0, 10.0f, 0.0f);
    point.SetKey(10, 30.0f, 0.0f);
    point.m_dx = 7.0f;

    // With the factor 2, m_x comes out as 20 at frame 0 and 40 at frame 5. That is double the
    // keyed 10 and the 20 halfway to 30. At frame 0 the preset motion m_dx is left as it was.
    m_emitter->EvaluateAtFrame(0, 1, 2.0f);
    EXPECT_EQ(point.m_dx, 7.0f);
    EXPECT_EQ(point.m_x, 20.0f);

    m_emitter->EvaluateAtFrame(5, 1, 2.0f);
    EXPECT_FLOAT_EQ(point.m_dx, 4.0f);
    EXPECT_FLOAT_EQ(point.m_x, 40.0f);
}

TEST_F(EmitterEvaluationTest, AttachedParticlesFollowTheEmitterByTheirAttachAmount)
{
    // Attached particles follow half of the emitter's motion.
    Type().m_attached = 1;
    Type().m_attachAmount = 0.5f;
    m_emitter->BirthParticles(1.0f);
    const float x = m_emitter->m_particles[0].m_x;

    m_emitter->m_positionKeys.push_back(std::make_unique<CKey>());
    m_emitter->m_positionKeys[0]->m_x = 40.0f;
    // The emitter moves from 0 to 40, so the particle moves 0.5 × 40 = 20. Its previous x keeps
    // the place it had before.
    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    EXPECT_EQ(m_emitter->m_particles[0].m_x, x + 20.0f);
    EXPECT_EQ(m_emitter->m_particles[0].m_prevX, x);
}

TEST_F(EmitterEvaluationTest, ParticleOfARemovedLineSegmentFollowsOnlyTheEmitter)
{
    Type().m_attached = 1;
    MakeLine({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}});
    // Emitting at line points gives births on both segments; the loop looks for one on segment 1,
    // the second segment.
    m_emitter->m_emitAtPoints = 2;
    m_emitter->BirthParticles(1.0f);
    CParticle* onLastSegment = nullptr;
    for (CParticle& particle : m_emitter->m_particles)
        if (particle.m_segment == 1)
            onLastSegment = &particle;
    ASSERT_NE(onLastSegment, nullptr);
    const float x = onLastSegment->m_x;

    // Every point reports a motion of 100, so a particle still tied to its segment would jump by
    // far more than the emitter's 5.
    for (const auto& point : m_emitter->m_linePoints)
        point->m_dx = 100.0f;
    // Removing the last point removes segment 1. Its particle must move only by the emitter's
    // shift of 5.
    m_emitter->m_linePoints.pop_back();
    m_emitter->m_positionKeys.push_back(std::make_unique<CKey>());
    m_emitter->m_positionKeys[0]->m_x = 5.0f;
    m_emitter->EvaluateAtFrame(0, 1, 1.0f);
    EXPECT_EQ(onLastSegment->m_x, x + 5.0f);
}

TEST_F(EmitterEvaluationTest, SingleParticleLivesForItsActiveStretchOrAThousandFrames)
{
    // With no Active keys the life is 1000 frames at 30 frames a second.
    EXPECT_FLOAT_EQ(m_emitter->GetSingleParticleLife(), 1000.0f / 30.0f);

    SetActiveKeys({{0, 1.0f}, {45, 0.0f}, {60, 1.0f}});
    m_app.m_currentFrame = 10;
    // Frame 10 lies in the active stretch from 0 to 45, so the life is 45 / 30 = 1.5 s. At frame
    // 50 the emitter is inactive, and the life falls back to 1000 frames.
    EXPECT_FLOAT_EQ(m_emitter->GetSingleParticleLife(), 1.5f);
    m_app.m_currentFrame = 50;
    EXPECT_FLOAT_EQ(m_emitter->GetSingleParticleLife(), 1000.0f / 30.0f);
}

} // namespace
