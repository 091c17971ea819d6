// The stage view's state without a window: the stage size, placement, zoom and scroll commands,
// the playback and Show Particles switches and the bookkeeping around each paint.
#include "stage/view/StageViewState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/emitters/SimulationWork.h"
#include "model/project/GlintmoteDoc.h"
#include "stage/view/StageViewHost.h"
#include "tests/stage/painting/LayerFixture.h"

namespace
{

using Calls = std::vector<std::string>;

// A host that logs each callback as a string in call order. WindowTitle returns m_title, which
// SetWindowTitle also updates, so a saved and restored title can be checked.
class CRecordingHost : public CStageViewHost
{
public:
    // Only OpenStartupFile reads the state, to log whether m_openingStartupFile is set during that
    // call; a test that reaches it must pass the state.
    explicit CRecordingHost(const CStageViewState* state = nullptr) : m_state(state) {}

    void ShowFrameNumber(int frame) override { m_calls.push_back("frame " + std::to_string(frame)); }
    std::string WindowTitle() const override { return m_title; }
    void SetWindowTitle(const std::string& title) override
    {
        m_title = title;
        m_calls.push_back("title " + title);
    }
    void SuspendPlayback() override { m_calls.push_back("suspend"); }
    void ResumePlayback() override { m_calls.push_back("resume"); }
    void RedrawGraphFrameMarker() override { m_calls.push_back("marker"); }
    void StageStarted() override { m_calls.push_back("started"); }
    void OpenStartupFile(const std::string& path) override
    {
        m_calls.push_back("open " + path + (m_state->m_openingStartupFile ? " while opening" : ""));
    }

    // Returns the log and empties it, so each check sees only the calls since the previous Take.
    Calls Take() { return std::exchange(m_calls, {}); }

    // The title a playback start saves and a stop puts back.
    std::string m_title = "Untitled - Sparvane";

private:
    const CStageViewState* m_state;
    Calls m_calls;
};

// m_state is a member of this derived fixture, so the base's m_app already exists when m_state is
// constructed from it.
class StageViewStateTest : public LayerFixture
{
protected:
    // Adds the layer to the view state's own content. The returned reference stays valid as more
    // layers are added, because the vector holds unique_ptrs.
    CLayer& AddStageLayer(const std::string& name)
    {
        auto layer = std::make_unique<CLayer>();
        layer->m_name = name;
        m_state.m_content.m_layers.push_back(std::move(layer));
        return *m_state.m_content.m_layers.back();
    }

    // A layer with a mouse emitter and a stage emitter that both hold particles, and an active
    // and an inactive blocker over a 20 x 20 background picture, none with an image yet.
    CLayer& AddPlayedLayer()
    {
        CLayer& layer = AddStageLayer("played");
        layer.m_imageWidth = 20;
        layer.m_imageHeight = 20;
        // Four bytes per pixel: 20 x 20 x 4 = 1600 bytes, all 200.
        layer.m_imagePixels.assign(20 * 20 * 4, 200);
        layer.m_imageLoaded = 1;
        AddMouseEmitter(layer);
        // The mouse emitter gets three default particles by resize alone; the tests check that no
        // reset touches them.
        layer.m_emitters[0]->m_particles.resize(3);
        CEmitter& emitter = AddEmitter(layer, "stage", 7, 0.0f, 0.0f);
        // Ten evaluated and stepped frames leave the stage emitter with particles for the reset
        // checks to clear.
        for (int frame = 0; frame < 10; ++frame)
        {
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(1);
        }
        AddBlocker(layer, "active");
        AddBlocker(layer, "inactive").m_active = 0.0f;
        return layer;
    }

    // The state of a stage whose first paint and start-up are over, in a context.
    void ReadyToPaint()
    {
        m_app.m_openGLReady = 1;
        m_state.m_contextCreated = true;
        m_state.m_firstPaint = false;
        m_state.m_startupPending = false;
    }

    CStageViewState m_state{m_app};
};

} // namespace

// The defaults are read when the state is built. Resize, PlaceStage and ZoomToFit keep a loaded
// size (halfStageWidth 640 / 2 = 320), and only a document's DeleteContents on the attached
// content puts the defaults back.
TEST_F(StageViewStateTest, OnlyConstructionAndANewProjectTakeTheDefaultStageSize)
{
    m_app.m_defaultStageWidth = 400;
    m_app.m_defaultStageHeight = 300;
    CStageViewState state(m_app);
    EXPECT_EQ(state.m_content.m_stageWidth, 400);
    EXPECT_EQ(state.m_content.m_stageHeight, 300);

    // A loaded project's own size survives resizes, placements and zooms.
    state.m_content.m_stageWidth = 640;
    state.m_content.m_stageHeight = 480;
    state.Resize(800, 600);
    state.Resize(0, 0);
    state.PlaceStage();
    state.ZoomToFit();
    EXPECT_EQ(state.m_content.m_stageWidth, 640);
    EXPECT_EQ(state.m_content.m_stageHeight, 480);
    EXPECT_EQ(state.m_paint.placement.halfStageWidth, 320);

    CGlintmoteDoc doc(m_app);
    // Links the document to this state's content, so clearing the document resets the stage size
    // seen here.
    doc.AttachStage(&state.m_content, nullptr);
    doc.DeleteContents();
    EXPECT_EQ(state.m_content.m_stageWidth, 400);
    EXPECT_EQ(state.m_content.m_stageHeight, 300);
}

TEST_F(StageViewStateTest, AResizePlacesTheStageInDevicePixelsAndAZeroSideKeepsThePlacement)
{
    CLayer& layer = AddStageLayer("a");
    m_state.m_content.m_stageWidth = 320;
    m_state.m_content.m_stageHeight = 240;
    m_state.m_paint.zoom = 2.0f;
    m_state.Resize(672, 505);
    // 672 / 2 = 336 and 505 / 2 = 252.5 stage units: centre (168, 126), stage from (8, 6) to (328, 246).
    const CStagePlacement& p = m_state.m_paint.placement;
    EXPECT_EQ(p.visibleWidth, 336);
    // The half unit is dropped: 252.5 is stored as 252.
    EXPECT_EQ(p.visibleHeight, 252);
    EXPECT_EQ(p.stageRect.left, 8);
    EXPECT_EQ(p.stageRect.top, 6);
    EXPECT_EQ(p.stageRect.right, 328);
    EXPECT_EQ(p.stageRect.bottom, 246);
    // A resize marks every layer's stencil as changed and asks for a full redraw, and a
    // re-simulation only while playing.
    EXPECT_EQ(layer.m_stencilChanged, 1);
    EXPECT_TRUE(m_state.m_needsFullRedraw);
    EXPECT_FALSE(m_state.m_catchUpNeeded);

    layer.m_stencilChanged = 0;
    m_state.m_needsFullRedraw = false;
    m_app.m_playing = 1;
    // A zero side keeps the old client width and placement and leaves the stencil alone, but the
    // full redraw is still asked.
    m_state.Resize(0, 300);
    EXPECT_EQ(m_state.m_clientWidth, 672);
    EXPECT_EQ(m_state.m_paint.placement.visibleWidth, 336);
    EXPECT_EQ(layer.m_stencilChanged, 0);
    EXPECT_TRUE(m_state.m_needsFullRedraw);
    // While playing the layers are re-simulated before the next frame.
    EXPECT_TRUE(m_state.m_catchUpNeeded);
}

TEST_F(StageViewStateTest, TheZoomAndScrollCommands)
{
    CLayer& layer = AddStageLayer("a");
    m_state.m_content.m_stageWidth = 320;
    m_state.m_content.m_stageHeight = 240;
    m_state.m_paint.zoom = 1.25f;
    m_state.m_paint.scrollX = 5.0f;
    m_state.m_paint.scrollY = -7.0f;
    m_state.Resize(672, 504);
    m_state.m_needsFullRedraw = false;

    // Zoom and Scroll only arm their drags.
    m_state.ArmZoomDrag();
    m_state.ArmScrollDrag();
    EXPECT_TRUE(m_state.m_zoomDrag);
    EXPECT_TRUE(m_state.m_scrollDrag);
    // The zoom and scroll at the moment of arming are kept for the drag to work from; the view
    // itself is unchanged and no redraw is asked.
    EXPECT_EQ(m_state.m_zoomAtDragStart, 1.25f);
    EXPECT_EQ(m_state.m_scrollXAtDragStart, 5.0f);
    EXPECT_EQ(m_state.m_scrollYAtDragStart, -7.0f);
    EXPECT_EQ(m_state.m_paint.zoom, 1.25f);
    EXPECT_FALSE(m_state.m_needsFullRedraw);

    // At zoom 1.05 the 672 x 504 client shows 640 x 480: twice the stage.
    layer.m_stencilChanged = 0;
    m_state.ZoomToFit();
    // Fit leaves a 5 percent margin: 320 x 1.05 = 336 and 672 / 336 = 2, and 240 x 1.05 = 252 and
    // 504 / 252 = 2. The scroll is cleared, and the stage sits at the centre (168, 126) less half
    // its size.
    EXPECT_EQ(m_state.m_paint.zoom, 2.0f);
    EXPECT_EQ(m_state.m_paint.scrollX, 0.0f);
    EXPECT_EQ(m_state.m_paint.scrollY, 0.0f);
    EXPECT_EQ(m_state.m_paint.placement.stageRect.left, 168 - 160);
    EXPECT_EQ(m_state.m_paint.placement.stageRect.top, 126 - 120);
    EXPECT_TRUE(m_state.m_needsFullRedraw);
    EXPECT_EQ(layer.m_stencilChanged, 1);

    m_state.m_paint.scrollX = 3.0f;
    m_state.m_paint.scrollY = 4.0f;
    // 100 percent keeps the scroll. The expected rect is the centre of the 672 x 504 client, (336,
    // 252), less half the stage, giving left 176 and top 132.
    m_state.ZoomTo100();
    EXPECT_EQ(m_state.m_paint.zoom, 1.0f);
    EXPECT_EQ(m_state.m_paint.scrollX, 3.0f);
    EXPECT_EQ(m_state.m_paint.placement.stageRect.left, 336 - 160);
    EXPECT_EQ(m_state.m_paint.placement.stageRect.top, 252 - 120);

    m_state.m_paint.zoom = 0.5f;
    // Recenter clears only the scroll, and at zoom 0.5 the client shows 672 / 0.5 = 1344 stage
    // units across.
    m_state.Recenter();
    EXPECT_EQ(m_state.m_paint.zoom, 0.5f);
    EXPECT_EQ(m_state.m_paint.scrollX, 0.0f);
    EXPECT_EQ(m_state.m_paint.scrollY, 0.0f);
    EXPECT_EQ(m_state.m_paint.placement.visibleWidth, 1344);

    // A client smaller than the stage zooms out; it never reaches zoom 0.
    m_state.Resize(300, 200);
    m_state.ZoomToFit();
    // The height limits here, because 200 / 240 is smaller than 300 / 320; the expected zoom is
    // 190 / 240.
    EXPECT_EQ(m_state.m_paint.zoom, 190.0f / 240.0f);
}

// ChooseCursor gathers its modes from several members: m_selectMode, m_paint.layerAngleMode,
// m_editModes.sizingRadiusY (which counts as object editing), the armed scroll drag with
// m_mouseDown, and m_pickingPoint. Each step adds a mode that outranks the ones already on.
TEST_F(StageViewStateTest, TheCursorFollowsTheViewsModes)
{
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::Place);
    m_state.m_selectMode = true;
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::Arrow);
    m_state.m_paint.layerAngleMode = true;
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::LayerAngle);
    m_state.m_editModes.sizingRadiusY = true;
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::Cross);
    m_state.ArmScrollDrag();
    m_state.m_mouseDown = true;
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::ScrollHeld);
    m_state.m_pickingPoint = true;
    EXPECT_EQ(m_state.ChooseCursor(), StageCursor::Picker);
}

TEST_F(StageViewStateTest, PlaybackPutsShowParticlesAndTheTitleAsideAndBack)
{
    CRecordingHost host;
    m_app.m_currentFrame = 12;
    m_state.m_paint.showParticles = true;
    m_state.m_framesDrawn = 7;
    m_state.m_alphaPass = true;

    // A start sets playing, saves Show Particles and switches it off, records the start frame,
    // asks for a catch-up, zeroes the frame count and alpha pass, and saves the host's title in
    // m_statusText. It then has the host resume and show the current frame.
    m_state.TogglePlayback(host);
    EXPECT_EQ(m_app.m_playing, 1);
    EXPECT_FALSE(m_state.m_paint.showParticles);
    EXPECT_TRUE(m_state.m_savedShowParticles);
    EXPECT_EQ(m_state.m_playStartFrame, 12);
    EXPECT_TRUE(m_state.m_catchUpNeeded);
    EXPECT_EQ(m_state.m_framesDrawn, 0);
    EXPECT_FALSE(m_state.m_alphaPass);
    EXPECT_EQ(m_state.m_statusText, "Untitled - Sparvane");
    EXPECT_EQ(host.Take(), (Calls{"resume", "frame 12"}));

    host.m_title = "Playing";
    m_app.m_currentFrame = 20;
    // A stop suspends, puts back the title saved at the start rather than the current one,
    // restores Show Particles and shows frame 20.
    m_state.TogglePlayback(host);
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_TRUE(m_state.m_paint.showParticles);
    EXPECT_EQ(host.Take(), (Calls{"suspend", "title Untitled - Sparvane", "frame 20"}));
}

// With m_statusText never set by a start, a stop issues no title call at all.
TEST_F(StageViewStateTest, AStopBeforeAnyStartRestoresNoTitle)
{
    CRecordingHost host;
    m_app.m_playing = 1;
    m_state.TogglePlayback(host);
    EXPECT_FALSE(m_state.m_statusText.has_value());
    EXPECT_EQ(host.Take(), (Calls{"suspend", "frame 0"}));
}

// Start and stop both empty the stage emitters and leave the mouse emitter's three particles. Only
// a start rebuilds the active blocker's image, and the inactive blocker never gets one.
TEST_F(StageViewStateTest, PlaybackResetsTheStageEmittersAndAStartRebuildsTheActiveBlockers)
{
    CRecordingHost host;
    CLayer& layer = AddPlayedLayer();
    ASSERT_FALSE(layer.m_emitters[1]->m_particles.empty());

    m_state.TogglePlayback(host);
    EXPECT_EQ(layer.m_emitters[0]->m_particles.size(), 3u);
    EXPECT_TRUE(layer.m_emitters[1]->m_particles.empty());
    EXPECT_TRUE(layer.m_blockers[0]->HasImage());
    EXPECT_FALSE(layer.m_blockers[1]->HasImage());

    layer.m_emitters[1]->m_particles.resize(4);
    layer.m_blockers[0]->m_imagePixels.clear();
    m_state.TogglePlayback(host);
    EXPECT_TRUE(layer.m_emitters[1]->m_particles.empty());
    EXPECT_FALSE(layer.m_blockers[0]->HasImage());
}

// Each case starts out playing, so the toggle is a stop. The 0.25 motion blur weight survives only
// when both m_motionBlur and m_motionBlurPreview are 1; every other combination sets it to 0.
TEST_F(StageViewStateTest, AStopKeepsTheMotionBlurWeightOnlyWhileBlurIsShownStopped)
{
    struct CCase
    {
        int motionBlur;
        int motionBlurPreview;
        float weight;
    };
    for (const CCase c : {CCase{0, 0, 0.0f}, CCase{1, 0, 0.0f}, CCase{0, 1, 0.0f}, CCase{1, 1, 0.25f}})
    {
        CRecordingHost host;
        m_state.m_content.m_motionBlur = c.motionBlur;
        m_state.m_content.m_motionBlurPreview = c.motionBlurPreview;
        m_app.m_playing = 1;
        m_app.m_motionBlurStep = 0.25f;
        m_state.TogglePlayback(host);
        EXPECT_EQ(m_app.m_motionBlurStep, c.weight) << c.motionBlur << c.motionBlurPreview;
    }
}

TEST_F(StageViewStateTest, ShowParticlesOnResetsTheEmittersAndRebuildsTheActiveBlockers)
{
    CLayer& layer = AddPlayedLayer();
    // Switching on does the same reset and blocker rebuild as a play start, and asks for a full
    // redraw.
    m_state.ToggleShowParticles();
    EXPECT_TRUE(m_state.m_paint.showParticles);
    EXPECT_TRUE(m_state.m_needsFullRedraw);
    EXPECT_EQ(layer.m_emitters[0]->m_particles.size(), 3u);
    EXPECT_TRUE(layer.m_emitters[1]->m_particles.empty());
    EXPECT_TRUE(layer.m_blockers[0]->HasImage());
    EXPECT_FALSE(layer.m_blockers[1]->HasImage());

    // Turned off, the particles stay as they are.
    layer.m_emitters[1]->m_particles.resize(2);
    m_state.m_needsFullRedraw = false;
    m_state.ToggleShowParticles();
    EXPECT_FALSE(m_state.m_paint.showParticles);
    EXPECT_EQ(layer.m_emitters[1]->m_particles.size(), 2u);
    EXPECT_TRUE(m_state.m_needsFullRedraw);
}

// Counts the simulation work and its steps.
class CCountingWatcher final : public CSimulationWatcher
{
public:
    // Counts only BeginWork calls made at depth 0, so nested work counts once: Begin, Begin, End,
    // End gives 1.
    void BeginWork() override { m_outermost += m_depth++ == 0 ? 1 : 0; }
    void EndWork() override { --m_depth; }
    // Always continues, so the work is never cut short.
    bool ContinueWork(int) override
    {
        ++m_steps;
        return true;
    }

    int m_depth = 0;
    int m_outermost = 0;
    int m_steps = 0;
};

TEST_F(StageViewStateTest, ACatchUpReSimulatesTheShownLayersOnceWhenAskedAndWhileStoppedOnlyWithShowParticles)
{
    struct CCase
    {
        const char* name;
        bool asked;
        int playing;
        bool showParticles;
        bool simulates;
    };
    const CCase cases[] = {
        {"not asked", false, 0, true, false},
        {"stopped without Show Particles", true, 0, false, false},
        {"stopped with Show Particles", true, 0, true, true},
        {"playing", true, 1, false, true},
    };
    for (const CCase& c : cases)
    {
        // Cleared on each pass so that particles from an earlier case do not count.
        m_state.m_content.m_layers.clear();
        CLayer& shown = AddStageLayer("shown");
        AddMouseEmitter(shown);
        CEmitter& first = AddEmitter(shown, "first", 11, -30.0f, 0.0f);
        CEmitter& second = AddEmitter(shown, "second", 12, 30.0f, 0.0f);
        CLayer& hidden = AddStageLayer("hidden");
        // This layer's particles are hidden, so a catch-up must leave its emitter empty.
        hidden.m_showParticles = 0;
        CEmitter& unseen = AddEmitter(hidden, "unseen", 13, 0.0f, 0.0f);
        CCountingWatcher watcher;
        m_app.m_simulationWatcher = &watcher;
        m_app.m_currentFrame = 20;
        m_app.m_playing = c.playing;
        m_state.m_paint.showParticles = c.showParticles;
        m_state.m_paint.frameCaughtUp = false;
        m_state.m_catchUpNeeded = c.asked;

        m_state.CatchUp();
        // Cleared before the watcher goes out of scope at the end of the pass, so the app holds no
        // pointer to it.
        m_app.m_simulationWatcher = nullptr;
        EXPECT_FALSE(m_state.m_catchUpNeeded) << c.name;
        EXPECT_EQ(LiveParticles(first) > 0, c.simulates) << c.name;
        EXPECT_EQ(LiveParticles(second) > 0, c.simulates) << c.name;
        EXPECT_EQ(LiveParticles(unseen), 0) << c.name << ": a layer whose particles are hidden";
        // A catch-up simulates up to the current frame without moving it.
        EXPECT_EQ(m_app.m_currentFrame, 20) << c.name;
        // One piece of work for every layer, so that one Cancel stops them all.
        EXPECT_EQ(watcher.m_outermost, c.simulates ? 1 : 0) << c.name;
        // The played frame after it draws the layers as they are.
        EXPECT_EQ(m_state.m_paint.frameCaughtUp, c.simulates && c.playing) << c.name;
        // Asked once, done once.
        const int steps = watcher.m_steps;
        // The second call has no request pending, so the step count must stay the same.
        m_app.m_simulationWatcher = &watcher;
        m_state.CatchUp();
        m_app.m_simulationWatcher = nullptr;
        EXPECT_EQ(watcher.m_steps, steps) << c.name;
    }
}

// Stops the work at its `stopAt`-th step (counted from 1), and every step after it.
class CStoppingWatcher final : public CSimulationWatcher
{
public:
    explicit CStoppingWatcher(int stopAt) : m_stopAt(stopAt) {}
    void BeginWork() override {}
    void EndWork() override {}
    // With stopAt 3, steps 1 and 2 continue, and step 3 and every later step stop, because the
    // counter keeps rising.
    bool ContinueWork(int) override { return ++m_steps < m_stopAt; }

private:
    int m_stopAt;
    int m_steps = 0;
};

// Collects the positions of particles whose life is above zero, in vector order, so comparing two
// lists also checks their order.
std::vector<std::pair<float, float>> LiveParticlePlaces(const CEmitter& emitter)
{
    std::vector<std::pair<float, float>> positions;
    for (const CParticle& particle : emitter.m_particles)
        if (particle.m_life > 0.0f)
            positions.emplace_back(particle.m_x, particle.m_y);
    return positions;
}

// Stopped with Show Particles on: a layer whose particles were hidden at the last re-simulation,
// or whose re-simulation stopped short, is simulated alone once it is shown; the others keep the
// particles they have.
TEST_F(StageViewStateTest, ALayerLeftBehindByTheLastCatchUpIsSimulatedAloneOnceShown)
{
    CLayer& shown = AddStageLayer("shown");
    CEmitter& seen = AddEmitter(shown, "seen", 11, -30.0f, 0.0f);
    CLayer& hidden = AddStageLayer("hidden");
    hidden.m_showParticles = 0;
    CEmitter& unseen = AddEmitter(hidden, "unseen", 13, 30.0f, 0.0f);
    m_app.m_previewAccuracy = 16;
    m_app.m_currentFrame = 20;
    m_state.m_paint.showParticles = true;
    // Nothing is stale before a frame jump or a catch-up request.
    EXPECT_FALSE(m_state.ParticlesStale()) << "nothing asked, nothing left behind";
    m_state.FrameJumped();
    // A frame jump marks the particles stale until a catch-up runs.
    EXPECT_TRUE(m_state.ParticlesStale());
    m_state.CatchUp();
    // A hidden layer left unsimulated does not count as stale while it stays hidden.
    EXPECT_FALSE(m_state.ParticlesStale()) << "the hidden layer's particles are not shown";
    const auto seenAtFrame20 = LiveParticlePlaces(seen);
    ASSERT_FALSE(seenAtFrame20.empty());
    EXPECT_EQ(LiveParticles(unseen), 0);

    hidden.m_showParticles = 1;
    // Showing the layer makes it stale again with no other call.
    EXPECT_TRUE(m_state.ParticlesStale());
    CCountingWatcher watcher;
    m_app.m_simulationWatcher = &watcher;
    m_state.CatchUp();
    m_app.m_simulationWatcher = nullptr;
    // Frames 0 to 20 one by one, of the hidden layer only.
    EXPECT_EQ(watcher.m_steps, 21);
    EXPECT_GT(LiveParticles(unseen), 0);
    // The shown layer is not re-simulated, so its particles keep their exact positions.
    EXPECT_EQ(LiveParticlePlaces(seen), seenAtFrame20);
    EXPECT_FALSE(m_state.ParticlesStale());

    // Cut short at its third step: both layers are left behind, and the next catch-up does both.
    m_state.FrameJumped();
    // The work stops at its third step.
    CStoppingWatcher stopping(3);
    m_app.m_simulationWatcher = &stopping;
    m_state.CatchUp();
    m_app.m_simulationWatcher = nullptr;
    EXPECT_TRUE(m_state.ParticlesStale());
    m_app.m_simulationWatcher = &watcher;
    watcher.m_steps = 0;
    m_state.CatchUp();
    m_app.m_simulationWatcher = nullptr;
    // Frames 0 to 20 for each of the two layers: 21 x 2 = 42 steps.
    EXPECT_EQ(watcher.m_steps, 42);
    EXPECT_EQ(LiveParticlePlaces(seen), seenAtFrame20);
    EXPECT_FALSE(m_state.ParticlesStale());
}

TEST_F(StageViewStateTest, ShowParticlesOnAndPlayStartAskForACatchUp)
{
    CRecordingHost host;
    m_state.ToggleShowParticles();
    EXPECT_TRUE(m_state.m_catchUpNeeded) << "Show Particles on";
    m_state.m_catchUpNeeded = false;
    m_state.ToggleShowParticles();
    EXPECT_FALSE(m_state.m_catchUpNeeded) << "Show Particles off";

    m_state.TogglePlayback(host);
    EXPECT_TRUE(m_state.m_catchUpNeeded) << "play start";
}

TEST_F(StageViewStateTest, TheFirstPaintGivesAProjectWithoutLayersItsLayer0AndStopsPlayback)
{
    CRecordingHost host;
    m_app.m_openGLReady = 1;
    m_state.m_contextCreated = true;
    m_app.m_playing = 1;
    // The first paint with OpenGL ready and a context stops playback, plans a stopped paint with
    // start-up, and gives an empty project one layer named "Layer 0".
    const CPaintPlan plan = m_state.BeginPaint(host);
    EXPECT_EQ(plan.kind, PaintKind::Stopped);
    EXPECT_TRUE(plan.runStartup);
    ASSERT_EQ(m_state.m_content.m_layers.size(), 1u);
    EXPECT_EQ(m_state.m_content.m_layers[0]->m_name, "Layer 0");
    EXPECT_EQ(m_app.m_playing, 0);
    EXPECT_EQ(host.Take(), (Calls{"suspend", "frame 0"}));

    // Neither runs again, and a later first paint of a project with layers adds none.
    m_state.m_content.m_layers.clear();
    AddStageLayer("own");
    // The first-paint work runs once, so a later paint plans no start-up.
    EXPECT_FALSE(m_state.BeginPaint(host).runStartup);
    EXPECT_EQ(m_state.m_content.m_layers.size(), 1u);
    // A fresh state whose project already has a layer gets no added layer on its first paint.
    CStageViewState another(m_app);
    another.m_contextCreated = true;
    another.m_content.m_layers.push_back(std::make_unique<CLayer>());
    another.BeginPaint(host);
    EXPECT_EQ(another.m_content.m_layers.size(), 1u);
}

TEST_F(StageViewStateTest, WithoutOpenGLThePaintDoesNothingAtAll)
{
    CRecordingHost host;
    m_state.m_contextCreated = true;
    // Without m_openGLReady, m_firstPaint stays true, so the first-paint work waits for a later
    // paint; no layer is added and no host call is made.
    const CPaintPlan plan = m_state.BeginPaint(host);
    EXPECT_EQ(plan.kind, PaintKind::Nothing);
    EXPECT_TRUE(m_state.m_firstPaint);
    EXPECT_TRUE(m_state.m_content.m_layers.empty());
    EXPECT_TRUE(host.Take().empty());
}

TEST_F(StageViewStateTest, StartUpOpensTheStartupFileUnlessItIsADash)
{
    CRecordingHost host(&m_state);
    // With no startup file set, only "started" is reported, and a full redraw is asked.
    m_state.RunStartupActions(host);
    EXPECT_EQ(host.Take(), (Calls{"started"}));
    EXPECT_TRUE(m_state.m_needsFullRedraw);

    m_app.m_startupFile = "/tmp/fire.spf";
    m_state.RunStartupActions(host);
    // The file is opened while m_openingStartupFile is set, and the flag is cleared again
    // afterwards.
    EXPECT_EQ(host.Take(), (Calls{"started", "open /tmp/fire.spf while opening"}));
    EXPECT_FALSE(m_state.m_openingStartupFile);
}

TEST_F(StageViewStateTest, APlayedPaintAdvancesTheFrameAndAveragesThePaintTime)
{
    CRecordingHost host;
    ReadyToPaint();
    m_app.m_playing = 1;
    m_app.m_currentFrame = 5;
    m_state.m_lastPaintMs = 10;
    m_state.m_needsFullRedraw = true;

    // The start time is taken before BeginPaint; the 31 ms advance below stands for the paint's
    // length.
    const std::uint32_t start = m_clock.Milliseconds();
    // While playing, a paint with the full-redraw mark plans a played frame and counts it as
    // drawn.
    const CPaintPlan plan = m_state.BeginPaint(host);
    ASSERT_EQ(plan.kind, PaintKind::Playing);
    EXPECT_EQ(m_state.m_framesDrawn, 1);
    m_clock.Advance(31);
    m_state.FinishPaint(plan, start, host);
    // Finishing a played paint shows the frame, redraws the graph marker and then advances to
    // frame 6.
    EXPECT_EQ(host.Take(), (Calls{"frame 5", "marker"}));
    EXPECT_EQ(m_app.m_currentFrame, 6);
    EXPECT_FALSE(m_state.m_needsFullRedraw);
    // The paint time is averaged with the previous one: (31 + 10) / 2 = 20 in integer division.
    EXPECT_EQ(m_state.m_lastPaintMs, (31 + 10) / 2);

    // Without the full-redraw mark a repaint only fills: nothing advances.
    const CPaintPlan fill = m_state.BeginPaint(host);
    EXPECT_EQ(fill.kind, PaintKind::FillOnly);
    m_state.FinishPaint(fill, start, host);
    EXPECT_EQ(m_app.m_currentFrame, 6);
    EXPECT_EQ(m_state.m_framesDrawn, 1);
    // A fill-only paint leaves the average at 20; averaging it would give (31 + 20) / 2 = 25.
    EXPECT_EQ(m_state.m_lastPaintMs, 20);
}

TEST_F(StageViewStateTest, OutputWithAlphaTakesAColourAndAnAlphaPaintForEachFrame)
{
    CRecordingHost host;
    ReadyToPaint();
    m_app.m_playing = 1;
    m_app.m_currentFrame = 3;
    m_state.m_paint.outputRunning = true;
    m_state.m_paint.saveAlpha = true;

    std::vector<bool> alphaPasses;
    for (int paint = 0; paint < 4; ++paint)
    {
        // The full-redraw mark is set before each paint, since without it the plan would only
        // fill.
        m_state.m_needsFullRedraw = true;
        const CPaintPlan plan = m_state.BeginPaint(host);
        alphaPasses.push_back(plan.alphaPass);
        m_state.FinishPaint(plan, m_clock.Milliseconds(), host);
    }
    // With alpha saved during output, the paints alternate colour and alpha. Only one paint of
    // each pair reports and advances the frame, so four paints move frame 3 to 5.
    EXPECT_EQ(alphaPasses, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(host.Take(),
              (Calls{"frame 3", "marker", "frame 4", "marker"}));
    EXPECT_EQ(m_app.m_currentFrame, 5);
}
