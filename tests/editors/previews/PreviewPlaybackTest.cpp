// The previews' pacing, the restart once an emitter's keys have played out, dragging the emitter
// with the particles it carries, and loading a library emitter into a preview.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/LibraryEmitterLoading.h"
#include "editors/previews/PreviewPlayback.h"
#include "editors/previews/PreviewRedrawTimer.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// Frames per second, the time of the last paint in milliseconds, and the expected wait in
// milliseconds.
struct CPacingCase
{
    int fps;
    unsigned lastPaintMs;
    int interval;
};

TEST(PreviewRedrawIntervalTest, FrameTimeLessThePaintTimeAtLeastOneMillisecond)
{
    // At 30 fps a frame is 1000 / 30 = 33 ms, and 33 - 10 = 23. A paint of 40 ms leaves nothing,
    // so the wait is 1. 120 fps gives 8 ms, which the 8 ms paint uses up, so again 1. 0 and -5 fps
    // wait 1000 ms, as 1 fps does.
    const CPacingCase cases[] = {
        {30, 10, 23}, {30, 40, 1}, {1, 0, 1000}, {120, 8, 1}, {0, 0, 1000}, {-5, 0, 1000},
        // A paint figure far beyond the frame time must not wrap round to a long wait.
        {30, 4000000000u, 1},
    };
    for (const CPacingCase& c : cases)
        EXPECT_EQ(PreviewRedrawInterval(c.fps, c.lastPaintMs), c.interval) << c.fps << " fps, " << c.lastPaintMs << " ms";
}

TEST(ZoomedSceneTest, WindowSizeOverZoomTruncated)
{
    struct CCase
    {
        int width, height;
        float zoom;
        int sceneWidth, sceneHeight;
    };
    // Each side is divided by the zoom and truncated: 803 / 4 = 200.75 gives 200, 100 / 0.25 =
    // 400, and 200 / 3 = 66.67 gives 66, not 67.
    const CCase cases[] = {
        {400, 200, 4.0f, 100, 50}, {803, 401, 4.0f, 200, 100}, {100, 60, 0.25f, 400, 240}, {334, 200, 3.0f, 111, 66},
    };
    for (const CCase& c : cases)
    {
        const CPreviewScene scene = ZoomedScene(c.width, c.height, c.zoom);
        EXPECT_EQ(scene.width, c.sceneWidth) << c.width << " at " << c.zoom;
        EXPECT_EQ(scene.height, c.sceneHeight) << c.height << " at " << c.zoom;
    }
}

class PreviewEmitterTest : public ::testing::Test
{
protected:
    PreviewEmitterTest()
    {
        // One particle type, so AddParticle and the rebuilds below have a type to use.
        m_type.m_particleTypes.push_back(std::make_unique<CEmParticleType>());
        m_emitter.m_emitterType = &m_type;
        m_emitter.RebuildSingleParticleStates();
        m_emitter.RebuildAccumulators();
    }

    // Moves the first key of the active track, which the restart and press frames are measured
    // from.
    void SetFirstActiveKey(int frame) { m_emitter.m_tracks[PROP_ACTIVE].front()->m_frame = frame; }

    CParticle& AddParticle(CEmParticleType& type, float x, float y)
    {
        CParticle& p = m_emitter.m_particles.emplace_back();
        p.m_type = &type;
        // A life of 5, equal to its life at birth, makes the particle alive.
        p.m_life = p.m_lifeAtBirth = 5.0f;
        p.m_x = x;
        p.m_y = y;
        return p;
    }

    CGlintmoteApp m_app;
    CEmitterType m_type;
    CEmitter m_emitter{0.0f, 0.0f};
};

TEST_F(PreviewEmitterTest, RestartsAfterTheLastKeyAndTheRepeatTimeThirtyFramesBeforeActive)
{
    // Last key 100, 30 fps, 2 s repeat: frame 160 is still played, 161 restarts.
    struct CCase
    {
        int firstActive;
        int restartFrame;
    };
    for (const CCase c : {CCase{10, 0}, CCase{50, 20}})
    {
        // The restart frame is the first active key less 30, not below 0: 10 gives 0, and 50 gives
        // 20.
        SetFirstActiveKey(c.firstActive);
        m_emitter.SetTrackKey(100, PROP_SIZE, 2.0f);
        EXPECT_EQ(CEmitterPreviewWnd::StartFrameOf(&m_emitter), c.restartFrame);
        int frame = 159;
        // Steps frame 159 to 160 with a 2 s repeat at 30 fps; 160 is still within 100 + 2 × 30, so
        // there is no restart.
        EXPECT_FALSE(AdvancePreviewFrame(&m_emitter, frame, 2, 30));
        EXPECT_EQ(frame, 160);
        AddParticle(*m_type.m_particleTypes.front(), 1.0f, 2.0f);
        // The next step passes 160, restarts at the restart frame and clears the particle just
        // added.
        EXPECT_TRUE(AdvancePreviewFrame(&m_emitter, frame, 2, 30));
        EXPECT_EQ(frame, c.restartFrame) << "Active key " << c.firstActive;
        EXPECT_TRUE(m_emitter.m_particles.empty());
    }
}

TEST_F(PreviewEmitterTest, WithoutLaterKeysStaysAtTheFirstActiveFrame)
{
    SetFirstActiveKey(12);
    // -1 means there is no key past the first active one.
    ASSERT_EQ(m_emitter.GetLastKeyFrame(), -1);
    int frame = 37;
    EXPECT_FALSE(AdvancePreviewFrame(&m_emitter, frame, 2, 30));
    // The frame snaps to the first active key, 12, and stays there on the next step.
    EXPECT_EQ(frame, 12);
    EXPECT_FALSE(AdvancePreviewFrame(&m_emitter, frame, 2, 30));
    EXPECT_EQ(frame, 12);

    int withoutEmitter = 37;
    // Without an emitter, nothing restarts and the frame is left alone.
    EXPECT_FALSE(AdvancePreviewFrame(nullptr, withoutEmitter, 2, 30));
    EXPECT_EQ(withoutEmitter, 37);
}

TEST_F(PreviewEmitterTest, DragAtZoomFourMovesTheEmitterAndTheParticlesItCarries)
{
    SetFirstActiveKey(50);
    int frame = 400;
    // Pixel (200, 100) at zoom 4 is scene point (50, 25). The previous position is set to the same
    // point, and the frame goes to 20, the active key 50 less 30.
    PressPreviewEmitter(m_emitter, 200, 100, 4.0f, frame);
    EXPECT_FLOAT_EQ(m_emitter.m_x, 50.0f);
    EXPECT_FLOAT_EQ(m_emitter.m_y, 25.0f);
    EXPECT_FLOAT_EQ(m_emitter.m_prevX, 50.0f);
    EXPECT_FLOAT_EQ(m_emitter.m_prevY, 25.0f);
    EXPECT_EQ(frame, 20);

    // Five particles: an attached one that follows half the drag, a single one that follows it
    // fully, a single aligned one that also turns, an unmarked one, and a dead attached one; the
    // last two stay put.
    CEmParticleType attachedType;
    attachedType.m_attachAmount = 0.5f;
    CEmParticleType singleType;
    CEmParticleType alignedType;
    alignedType.m_keepAligned = 1;
    alignedType.m_alignOffset = 15;
    AddParticle(attachedType, 10.0f, 11.0f).m_attached = 1;
    AddParticle(singleType, 20.0f, 21.0f).m_single = 1;
    CParticle& aligned = AddParticle(alignedType, 30.0f, 31.0f);
    aligned.m_single = 1;
    aligned.m_angle = 99.0f;
    AddParticle(singleType, 40.0f, 41.0f);
    CParticle& dead = AddParticle(attachedType, 50.0f, 51.0f);
    dead.m_attached = 1;
    dead.m_life = 0.0f;

    // 8 pixels to the right are 2 scene units.
    DragPreviewEmitter(m_emitter, 208, 100, 4.0f);
    EXPECT_FLOAT_EQ(m_emitter.m_x, 52.0f);
    EXPECT_FLOAT_EQ(m_emitter.m_y, 25.0f);
    const auto& particles = m_emitter.m_particles;
    EXPECT_FLOAT_EQ(particles[0].m_x, 10.0f + 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(particles[0].m_y, 11.0f);
    EXPECT_FLOAT_EQ(particles[1].m_x, 22.0f);
    EXPECT_FLOAT_EQ(particles[1].m_y, 21.0f);
    EXPECT_FLOAT_EQ(particles[2].m_x, 32.0f);
    // A move to the right gives direction 0, plus the align offset of 15.
    EXPECT_FLOAT_EQ(particles[2].m_angle, 15.0f);
    EXPECT_FLOAT_EQ(particles[3].m_x, 40.0f);
    EXPECT_FLOAT_EQ(particles[4].m_x, 50.0f);

    // 4 pixels down: 1 unit, along which the aligned particle turns.
    DragPreviewEmitter(m_emitter, 208, 104, 4.0f);
    EXPECT_FLOAT_EQ(particles[0].m_y, 11.0f + 1.0f * 0.5f);
    EXPECT_FLOAT_EQ(particles[2].m_y, 32.0f);
    // A move straight down gives the angle of atan2(1, 0), in the units the code uses, plus the
    // offset of 15.
    EXPECT_FLOAT_EQ(particles[2].m_angle, static_cast<float>(std::atan2(1.0, 0.0) * 57.295 + 15));
}

class LibraryEmitterLoadingTest : public ::testing::Test
{
protected:
    LibraryEmitterLoadingTest()
    {
        // Two library types, each with a disabled particle type and a size key of 3 or 4.
        auto folder = std::make_unique<CEmitterGroup>();
        for (int i = 0; i < 2; ++i)
        {
            auto type = std::make_unique<CEmitterType>();
            type->m_particleTypes.push_back(std::make_unique<CEmParticleType>());
            type->m_particleTypes.front()->m_enabled = 0;
            auto emitter = std::make_unique<CEmitter>();
            emitter->SetTrackKey(0, PROP_SIZE, 3.0f + static_cast<float>(i));
            folder->m_emitterTypes.push_back(std::move(type));
            folder->m_emitters.push_back(std::move(emitter));
        }
        m_app.m_emitterFolders.push_back(std::move(folder));
        // The target starts with its own type, a size of 7 and one live particle, so each test can
        // see what a load changed.
        m_target.m_emitterType = &m_ownType;
        m_target.SetTrackKey(0, PROP_SIZE, 7.0f);
        m_target.m_particles.emplace_back().m_life = 1.0f;
    }

    CGlintmoteApp m_app;
    CEmitterType m_ownType;
    CEmitter m_target{0.0f, 0.0f};
};

TEST_F(LibraryEmitterLoadingTest, AnIndexNamingNoLibraryEmitterLeavesTheTarget)
{
    // Emitter 2 lies past the folder's two types and folder 1 past the only folder; the other two
    // indexes are negative.
    const std::pair<int, int> stale[] = {{0, 2}, {1, 0}, {-1, 0}, {0, -1}};
    for (const auto& [folder, emitter] : stale)
    {
        EXPECT_FALSE(LoadLibraryEmitterInto(m_app, m_target, folder, emitter)) << folder << ", " << emitter;
        EXPECT_EQ(m_target.m_emitterType, &m_ownType);
        EXPECT_FLOAT_EQ(m_target.m_tracks[PROP_SIZE].front()->m_value, 7.0f);
        EXPECT_EQ(m_target.m_particles.size(), 1u);
    }
}

TEST_F(LibraryEmitterLoadingTest, TakesTheTypeEnabledTheTracksAndNoParticles)
{
    ASSERT_TRUE(LoadLibraryEmitterInto(m_app, m_target, 0, 1));
    const CEmitterGroup& folder = *m_app.m_emitterFolders.front();
    EXPECT_EQ(m_target.m_emitterType, folder.m_emitterTypes[1].get());
    // Only the loaded type's particle type is enabled; the other type keeps 0.
    EXPECT_EQ(folder.m_emitterTypes[1]->m_particleTypes.front()->m_enabled, 1);
    EXPECT_EQ(folder.m_emitterTypes[0]->m_particleTypes.front()->m_enabled, 0);
    // Emitter 1's size key was set to 3 + 1.
    EXPECT_FLOAT_EQ(m_target.m_tracks[PROP_SIZE].front()->m_value, 4.0f);
    EXPECT_TRUE(m_target.m_particles.empty());
}
} // namespace
