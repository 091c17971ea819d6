// The stage painter's procedures: what each kind of paint simulates and asks to draw, in order.
#include "stage/painting/StagePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "model/emitters/SimulationWork.h"
#include "model/project/StageContent.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieWriter.h"
#include "stage/painting/PaintPlan.h"
#include "stage/painting/StageDrawing.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/StagePaintView.h"
#include "tests/stage/painting/LayerFixture.h"

namespace
{

using Calls = std::vector<std::string>;

// Any image other than Colour prints as alpha, the name the recorded calls use for the second
// image.
std::string ImageName(PaintImage image)
{
    return image == PaintImage::Colour ? "colour" : "alpha";
}

// Records each drawing call as one string, in call order, so a test can compare a whole frame's
// drawing with a list. It draws nothing.
class CRecordingDrawing : public CStageDrawing
{
public:
    void BeginFrame() override { m_calls.push_back("begin"); }
    void Clear(PaintImage image, const CRgbColor& c) override
    {
        // The three channels are joined by commas, so the fixture's background {10, 20, 30}
        // records as clear colour 10,20,30.
        m_calls.push_back("clear " + ImageName(image) + " " + std::to_string(c.red) + "," + std::to_string(c.green) +
                          "," + std::to_string(c.blue));
    }
    // Only the red channel is recorded; the tests expect 128 in stopped frames and 64 in played
    // ones.
    void DrawStageBorder(const CRgbColor& colour) override { m_calls.push_back("border " + std::to_string(colour.red)); }
    void SetClipPlanes(bool enabled) override { m_calls.push_back(enabled ? "clip on" : "clip off"); }
    void DrawBackground(CLayer& layer) override { m_calls.push_back("background " + layer.m_name); }
    void BeginStencil(CLayer& layer) override { m_calls.push_back("stencil " + layer.m_name); }
    void EndStencil() override { m_calls.push_back("end stencil"); }
    void DrawParticles(CEmitter& emitter, PaintImage image, bool motionBlur) override
    {
        m_calls.push_back("particles " + emitter.m_name + " " + ImageName(image) + (motionBlur ? " blur" : ""));
    }
    void DrawDeflectorLines(const CDeflector& deflector) override { m_calls.push_back("lines " + deflector.m_name); }
    void DrawBlockerImage(CBlocker& blocker, PaintImage image) override
    {
        m_calls.push_back("blocker " + blocker.m_name + " " + ImageName(image));
    }
    void DrawOutline(const CEmitter& emitter, bool current) override { Outline(emitter.m_name, current); }
    void DrawOutline(const CDeflector& deflector, bool current) override { Outline(deflector.m_name, current); }
    void DrawOutline(const CBlocker& blocker, bool current) override { Outline(blocker.m_name, current); }
    void DrawLayerOffsetPath(const CLayer& layer) override { m_calls.push_back("offset path " + layer.m_name); }
    void DrawLayerGizmo(const CLayer& layer) override { m_calls.push_back("gizmo " + layer.m_name); }
    // The band's rectangle is not recorded, only the layer that asked for it.
    void DrawRubberBand(const CLayer& layer, const CStageRect&) override
    {
        m_calls.push_back("rubber band " + layer.m_name);
    }

    Calls m_calls;

private:
    void Outline(const std::string& name, bool current)
    {
        m_calls.push_back("outline " + name + (current ? " current" : ""));
    }
};

// Loading gives the layer a 2 x 2 picture; a movie frame is the one of the current frame.
class CRecordingServices : public CStagePaintServices
{
public:
    void LoadBackgroundFrame(const std::string& path, CLayer& layer) override
    {
        m_calls.push_back("load " + path);
        layer.m_imageWidth = 2;
        layer.m_imageHeight = 2;
        // The 16 values cover the 2 x 2 picture just set, 16 / (2 x 2) = 4 per pixel, so the layer
        // holds a picture after every load.
        layer.m_imagePixels.assign(16, 200);
        layer.m_imageLoaded = 1;
    }
    void LoadAviFrame(CLayer& layer) override
    {
        // The frame in the record is the app's current frame at the moment of the call. The movie
        // test shows the painter sets it to 4 for this call while the view is at frame 130.
        const int frame = layer.m_app->m_currentFrame;
        m_calls.push_back("load movie frame of " + layer.m_name + " at " + std::to_string(frame));
        // Frames since the layer's start, never below 0: frame 4 with start 2 gives index 2, and
        // frame 0 gives 0.
        layer.m_imageIndex = std::max(frame - layer.m_imageStartFrame, 0);
        layer.m_imageLoaded = 1;
    }
    void RefreshLayersPane() override { m_calls.push_back("refresh layers pane"); }

    Calls m_calls;
};

// Counts the steps of simulation work.
class CCountingWatcher final : public CSimulationWatcher
{
public:
    void BeginWork() override {}
    void EndWork() override {}
    // Counts each call and always lets the work go on; the step argument is not used.
    bool ContinueWork(int) override
    {
        ++m_steps;
        return true;
    }

    int m_steps = 0;
};

class StagePainterTest : public LayerFixture
{
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        m_app.m_bgColor = {10, 20, 30};
        m_app.m_currentFrame = 10;
        // A 320 x 240 client at zoom 1 around a 320 x 240 stage, so the stage fills the view.
        m_view.placement = ComputeStagePlacement(320, 240, 1.0f, 320, 240);

        CLayer& first = AddLayer("L0");
        // Emitter 0 of L0 is the mouse emitter, which puts a and b at indices 1 and 2 and L1's c
        // at index 0. Emitter(layer, i) uses these indices.
        AddMouseEmitter(first);
        AddEmitter(first, "a", 9001, -40.0f, -20.0f);
        AddEmitter(first, "b", 77, 30.0f, -10.0f);
        // Only floor d is marked visible; played frames draw its lines, and e's never appear.
        AddFloor(first, "d").m_visible = 1;
        AddBlocker(first, "k");
        // L0 starts with a loaded 2 x 2 picture that is shown as its background.
        first.m_imageWidth = 2;
        first.m_imageHeight = 2;
        first.m_imagePixels.assign(16, 100);
        first.m_imageLoaded = 1;
        first.m_showBackground = 1;

        CLayer& second = AddLayer("L1");
        AddEmitter(second, "c", 5, 0.0f, 0.0f);
        AddFloor(second, "e");

        // The layers move out of the fixture's list into the content; Layer and Emitter read the
        // content from here on.
        m_content.m_layers = std::move(m_layers);
        m_content.m_currentLayer = 0;
    }

    CLayer& Layer(std::size_t i) { return *m_content.m_layers[i]; }
    CEmitter& Emitter(std::size_t layer, std::size_t i) { return *Layer(layer).m_emitters[i]; }

    void Paint(const CPaintState& state)
    {
        m_drawing.m_calls.clear();
        // Only the drawing record is emptied for each paint. The services record runs on across
        // paints until a test clears it, which the movie test relies on. A new painter is built
        // for each paint over the same app, content and view.
        CStagePainter(m_app, m_content, m_view, m_drawing, m_services).PaintFrame(PlanPaint(state));
    }

    static CPaintState Stopped()
    {
        // Ready to draw with nothing else set: not playing, so nothing is stepped.
        CPaintState state;
        state.openGLReady = true;
        state.hasContext = true;
        return state;
    }

    static CPaintState Playing()
    {
        CPaintState state = Stopped();
        state.playing = true;
        // Without a full redraw a played paint only clears, as AFillOnlyPaintClearsAndNothingElse
        // shows.
        state.needsFullRedraw = true;
        return state;
    }

    static CPaintState AlphaPass()
    {
        CPaintState state = Playing();
        // Output is running with alpha saved, and this paint is the alpha pass.
        state.outputRunning = true;
        state.saveAlpha = true;
        state.alphaPass = true;
        return state;
    }

    CStageContent m_content;
    CStagePaintView m_view;
    CRecordingDrawing m_drawing;
    CRecordingServices m_services;
};

} // namespace

TEST_F(StagePainterTest, AStoppedFrameDrawsTheParticlesAsTheyAreAndOutlinesEachLayerInsideTheClipPlanes)
{
    m_view.showParticles = true;
    // Particles that no re-simulation from frame 0 would give.
    for (int step = 0; step < 4; ++step)
        for (const auto& [layer, emitter] : {std::pair{0, 1}, {0, 2}, {1, 0}})
        {
            // Four steps at frames 0 to 3 for a, b and c leave particles that re-simulating to
            // frame 10 would not give. An unchanged bit pattern afterwards therefore shows the
            // paint stepped nothing.
            Emitter(layer, emitter).EvaluateAtFrame(step, 1, 1.0f);
            Emitter(layer, emitter).StepParticles(3);
        }
    const auto first = ParticleBits(Layer(0));
    const auto second = ParticleBits(Layer(1));
    CCountingWatcher watcher;
    // The watcher is attached only around the paint and cleared after it, so the app keeps no
    // pointer to this local watcher.
    m_app.m_simulationWatcher = &watcher;
    Paint(Stopped());
    m_app.m_simulationWatcher = nullptr;
    // Per layer the order is clip on, background if shown, particles, end stencil, blocker and
    // clip off, then the outlines. L0 is current, so its outlines carry current, and the mouse
    // emitter gets none.
    const Calls expected{
        "begin", "clear colour 10,20,30", "border 128",
        "clip on", "background L0", "particles a colour", "particles b colour", "end stencil", "blocker k colour",
        "clip off", "outline a current", "outline b current", "outline d current", "outline k current",
        "clip on", "particles c colour", "end stencil", "clip off", "outline c", "outline e",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_EQ(watcher.m_steps, 0) << "a paint simulates nothing";
    EXPECT_EQ(ParticleBits(Layer(0)), first);
    EXPECT_EQ(ParticleBits(Layer(1)), second);
    EXPECT_TRUE(Emitter(0, 0).m_particles.empty()) << "the mouse emitter is left alone";
    EXPECT_EQ(m_app.m_currentFrame, 10);
    EXPECT_FALSE(m_view.refreshBackgrounds);
}

TEST_F(StagePainterTest, WithoutShowParticlesAStoppedFrameNeitherSimulatesNorDrawsParticlesOrBlockers)
{
    // With showParticles left off no layer draws particles or blockers; hiding L1's objects also
    // drops outlines c and e.
    Layer(1).m_showObjects = 0;
    Paint(Stopped());
    const Calls expected{
        "begin", "clear colour 10,20,30", "border 128",
        "clip on", "background L0", "end stencil", "clip off",
        "outline a current", "outline b current", "outline d current", "outline k current",
        "clip on", "end stencil", "clip off",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_EQ(LiveParticles(Emitter(0, 1)), 0);
}

TEST_F(StagePainterTest, AStencilLayerMasksItsParticlesFromItsStartFrameAndItsPictureIsNotDrawn)
{
    m_view.showParticles = true;
    Layer(0).m_useAsStencil = 1;
    Layer(0).m_colorKeysOn = 1;
    // The start frame equals the current frame 10, so the picture is in force as a mask.
    Layer(0).m_imageStartFrame = 10;
    Paint(Stopped());
    const Calls firstLayer{"clip on", "stencil L0", "particles a colour", "particles b colour", "end stencil"};
    // Offset 3 skips begin, clear and border; stencil L0 takes the place of background L0.
    EXPECT_TRUE(std::equal(firstLayer.begin(), firstLayer.end(), m_drawing.m_calls.begin() + 3));

    Layer(0).m_imageStartFrame = 11;
    Paint(Stopped());
    // Index 3 is clip on and index 4 is already the particles, so neither stencil nor background
    // is drawn.
    EXPECT_EQ(m_drawing.m_calls[4], "particles a colour") << "before its start frame the picture masks nothing";
}

TEST_F(StagePainterTest, OverlaysFollowTheLayersAndTheLayerModesHideTheOutlines)
{
    // All objects on top moves every outline after the last layer; with L1 hidden only L0's four
    // remain.
    m_view.allObjectsOnTop = true;
    Layer(1).m_showObjects = 0;
    Paint(Stopped());
    const Calls onTop{
        "begin", "clear colour 10,20,30", "border 128",
        "clip on", "background L0", "end stencil", "clip off",
        "clip on", "end stencil", "clip off",
        "outline a current", "outline b current", "outline d current", "outline k current",
    };
    EXPECT_EQ(m_drawing.m_calls, onTop);

    m_view.layerOffsetMode = true;
    m_view.layerAngleMode = true;
    m_view.rubberBand = true;
    // With L1 current, its offset path, its gizmo inside the clip planes and its rubber band are
    // drawn, and no outlines at all.
    m_content.m_currentLayer = 1;
    Paint(Stopped());
    const Calls layerModes{
        "begin", "clear colour 10,20,30", "border 128",
        "clip on", "background L0", "end stencil", "clip off",
        "clip on", "end stencil", "clip off",
        "offset path L1", "clip on", "gizmo L1", "clip off", "rubber band L1",
    };
    EXPECT_EQ(m_drawing.m_calls, layerModes);
}

TEST_F(StagePainterTest, APlayedFrameStepsEveryEmitterOnceAndMovesTheLayer)
{
    // A key of 40 at frame 20; the played frame 10 sets the offset to 20, half of it.
    Layer(0).SetOffsetKey(20, 40.0f, 0.0f);
    Paint(Playing());
    // Played frames drop the clip planes and outlines, draw floor d's lines and record the border
    // as 64.
    const Calls expected{
        "begin", "clear colour 10,20,30", "border 64",
        "background L0", "particles a colour", "particles b colour", "end stencil", "lines d", "blocker k colour",
        "particles c colour", "end stencil",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_FLOAT_EQ(Layer(0).m_offsetX, 20.0f);
    // No motion blur, so the blur step stays 0.
    EXPECT_EQ(m_app.m_motionBlurStep, 0.0f);

    for (const auto& [layer, emitter] : {std::pair{0, 1}, {0, 2}, {1, 0}})
        EXPECT_GT(LiveParticles(Emitter(layer, emitter)), 0) << layer << ", " << emitter;
    EXPECT_TRUE(Emitter(0, 0).m_particles.empty());
    EXPECT_EQ(m_app.m_currentFrame, 10) << "advancing the frame is the view's, after the capture";
}

TEST_F(StagePainterTest, TheAlphaPassDrawsTheAlphaImageOfTheFrameWithoutSteppingOrBackground)
{
    // A first played paint steps and moves the layer; its state is kept for comparison after the
    // alpha pass.
    Layer(0).SetOffsetKey(20, 40.0f, 0.0f);
    Paint(Playing());
    const auto stepped = ParticleBits(Layer(0));
    const float offset = Layer(0).m_offsetX;

    Paint(AlphaPass());
    // The alpha pass clears to black and draws particles and blocker in alpha only, without
    // background or floor lines.
    const Calls expected{
        "begin", "clear alpha 0,0,0", "border 64",
        "particles a alpha", "particles b alpha", "end stencil", "blocker k alpha",
        "particles c alpha", "end stencil",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_EQ(ParticleBits(Layer(0)), stepped);
    EXPECT_EQ(Layer(0).m_offsetX, offset);
}

TEST_F(StagePainterTest, ThePlayedFrameAfterACatchUpDrawsTheLayersWithoutAStep)
{
    // L1's particles are off, so its frame draws only end stencil.
    Layer(1).m_showParticles = 0;
    Paint(Playing());
    const auto first = ParticleBits(Layer(0));
    const auto second = ParticleBits(Layer(1));
    // A caught-up frame is drawn once without a step, and the watcher confirms that no simulation
    // work runs.
    m_view.frameCaughtUp = true;
    CCountingWatcher watcher;
    m_app.m_simulationWatcher = &watcher;
    Paint(Playing());
    m_app.m_simulationWatcher = nullptr;
    const Calls expected{
        "begin", "clear colour 10,20,30", "border 64",
        "background L0", "particles a colour", "particles b colour", "end stencil", "lines d", "blocker k colour",
        "end stencil",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_EQ(watcher.m_steps, 0);
    EXPECT_EQ(ParticleBits(Layer(0)), first);
    EXPECT_EQ(ParticleBits(Layer(1)), second);
    // The painter clears the mark after using it.
    EXPECT_FALSE(m_view.frameCaughtUp);

    // The next played frame steps again, in either procedure.
    Paint(Playing());
    EXPECT_NE(ParticleBits(Layer(0)), first);
    const auto stepped = ParticleBits(Layer(0));
    m_view.frameCaughtUp = true;
    // The motion blur procedure also honours the mark: one paint without a step, then the next one
    // steps.
    CPaintState blurred = Playing();
    blurred.motionBlur = true;
    Paint(blurred);
    EXPECT_EQ(ParticleBits(Layer(0)), stepped) << "motion blur";
    Paint(blurred);
    EXPECT_NE(ParticleBits(Layer(0)), stepped) << "motion blur";
}

TEST_F(StagePainterTest, AMotionBlurredOutputFrameDrawsColourAndAlphaImagesTogether)
{
    CPaintState state = AlphaPass();
    state.motionBlur = true;
    // Five blur frames give a blur step of 1 / 5, and one pass is counted after this paint.
    state.motionBlurFrames = 5;
    Paint(state);
    // Both images are cleared first. Each emitter and blocker then draws colour followed by alpha,
    // with the particles marked blur.
    const Calls expected{
        "begin", "clear colour 10,20,30", "clear alpha 0,0,0", "border 64",
        "background L0", "particles a colour blur", "particles a alpha blur", "particles b colour blur",
        "particles b alpha blur", "end stencil", "lines d", "blocker k colour", "blocker k alpha",
        "particles c colour blur", "particles c alpha blur", "end stencil",
    };
    EXPECT_EQ(m_drawing.m_calls, expected);
    EXPECT_EQ(m_app.m_motionBlurStep, static_cast<float>(1.0 / 5.0));
    EXPECT_EQ(m_view.motionBlurPass, 1);
    EXPECT_GT(LiveParticles(Emitter(0, 1)), 0);
}

TEST_F(StagePainterTest, AFillOnlyPaintClearsAndNothingElse)
{
    CPaintState state = Playing();
    // No full redraw: only begin and clear, and no emitter gains particles.
    state.needsFullRedraw = false;
    Paint(state);
    EXPECT_EQ(m_drawing.m_calls, (Calls{"begin", "clear colour 10,20,30"}));
    EXPECT_EQ(LiveParticles(Emitter(0, 1)), 0);
}

TEST_F(StagePainterTest, RecordingKeysTheRecordedEmitterOfTheCurrentLayerAtThePlayedFrame)
{
    m_view.recording = true;
    m_view.recordX = 17;
    m_view.recordY = -23;
    // The recorded emitter is b while the selection is a, at index 1, so the key must go to the
    // recorded one.
    m_view.recordEmitter = &Emitter(0, 2);
    m_content.m_selEmitter = 1;
    Paint(Playing());
    // The key is at frame 10, the played frame, with the recorded 17, -23.
    const CKey* key = Emitter(0, 2).FindPositionKey(10);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_x, 17.0f);
    EXPECT_EQ(key->m_y, -23.0f);
    EXPECT_EQ(Emitter(0, 1).FindPositionKey(10), nullptr) << "the selection does not record";
    EXPECT_EQ(Emitter(1, 0).FindPositionKey(10), nullptr) << "only the current layer records";
}

TEST_F(StagePainterTest, ASequenceLoadsTheFrameOfTheCurrentFrameWhenFramesAreRePicked)
{
    CLayer& layer = Layer(0);
    // The services only record the path, folder and file joined by /, so the folder need not
    // exist.
    layer.m_imageFolder = "/nowhere";
    layer.m_imageFiles = {"f0.png", "f1.png", "f2.png"};
    layer.m_imageCount = 3;
    layer.m_imageIndex = 0;
    layer.m_imageLoaded = 0;
    layer.m_imagePixels.clear();
    CBlocker& blocker = *layer.m_blockers[0];
    // Frame 1 picks the second of the three files.
    m_app.m_currentFrame = 1;

    // The layers pane shows the new frame's thumbnail.
    Paint(Stopped());
    EXPECT_EQ(m_services.m_calls, (Calls{"load /nowhere/f1.png", "refresh layers pane"}));
    EXPECT_EQ(layer.m_imageIndex, 1);
    EXPECT_EQ(layer.m_stencilChanged, 1);
    // The load refreshes the pane through the services, and the view's refresh mark ends cleared.
    EXPECT_FALSE(m_view.refreshLayersPane);
    EXPECT_TRUE(blocker.HasImage()) << "the blocker over the new picture is rebuilt";
    // Index 4 comes after begin, clear, border and clip on.
    EXPECT_EQ(m_drawing.m_calls[4], "background L0");

    // The refresh mark is used up: the next stopped paint keeps the frame it has.
    m_services.m_calls.clear();
    m_app.m_currentFrame = 2;
    Paint(Stopped());
    EXPECT_TRUE(m_services.m_calls.empty());

    // A changed alpha mode reloads the picture already held, f1, although frame 2 is current, and
    // the flag is cleared.
    layer.m_alphaModeChanged = 1;
    Paint(Stopped());
    EXPECT_EQ(m_services.m_calls, (Calls{"load /nowhere/f1.png", "refresh layers pane"}));
    EXPECT_EQ(layer.m_alphaModeChanged, 0);

    // Playing re-picks every frame, without refreshing the layers pane; past the end the last
    // picture stays.
    m_services.m_calls.clear();
    Paint(Playing());
    m_app.m_currentFrame = 7;
    Paint(Playing());
    // Frame 2 loads f2. Frame 7 lies past the three files, so it keeps index 2 and loads nothing
    // again.
    EXPECT_EQ(m_services.m_calls, (Calls{"load /nowhere/f2.png"}));
    EXPECT_FALSE(m_view.refreshLayersPane);
}

TEST_F(StagePainterTest, AMovieLoadsTheFrameOfTheCurrentFrameAndPastItsEndHoldsItsLastFrame)
{
    // Writes a 3-frame 4 x 4 movie, every byte 99, into a temporary folder. The inner block ends
    // the writer before the reader opens the file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("clip.avi").toStdString();
    {
        CMovieWriterSettings settings;
        settings.width = 4;
        settings.height = 4;
        CMovieWriter writer;
        ASSERT_TRUE(writer.Open(path, settings));
        const auto rowBytes = static_cast<std::size_t>(CMovieWriter::RowBytes(settings.layout, 4));
        const std::vector<std::uint8_t> frame(rowBytes * 4, 99);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writer.WriteFrame(frame.data()));
    }
    CLayer& layer = Layer(0);
    layer.m_aviReader = std::make_unique<CMovieReader>();
    ASSERT_TRUE(layer.m_aviReader->Open(path));
    ASSERT_EQ(layer.m_aviReader->FrameCount(), 3);
    // One image from a movie starting at frame 2, so frames 2, 3 and 4 show movie frames 0, 1 and
    // 2.
    layer.m_imageCount = 1;
    layer.m_imageStartFrame = 2;
    // A thumbnail already exists, so stopped paints need not build one.
    layer.m_combinedPixels.assign(16, 1);

    // Frames 2 to 4 show the movie: every paint loads the frame, playing or stopped.
    m_app.m_currentFrame = 4;
    Paint(Stopped());
    Paint(Playing());
    // The stopped paint loads and refreshes the pane; the played one loads again without
    // refreshing.
    EXPECT_EQ(m_services.m_calls,
              (Calls{"load movie frame of L0 at 4", "refresh layers pane", "load movie frame of L0 at 4"}));
    EXPECT_EQ(layer.m_stencilChanged, 1);

    m_services.m_calls.clear();
    m_app.m_currentFrame = 5;
    Paint(Stopped());
    Paint(Playing());
    // Frame 5 is past the end, and index 2 is already held.
    EXPECT_TRUE(m_services.m_calls.empty()) << "the last frame is in the layer already";

    // Reached from an earlier frame, past the end loads the last frame, once, stopped or playing.
    struct CJump
    {
        const char* name;
        CPaintState paint;
        Calls loads;
    };
    const CJump jumps[] = {
        {"stopped", Stopped(), {"load movie frame of L0 at 4", "refresh layers pane"}},
        {"playing", Playing(), {"load movie frame of L0 at 4"}},
    };
    for (const CJump& jump : jumps)
    {
        SCOPED_TRACE(jump.name);
        // Frame 2 comes first so that the layer holds movie frame 0.
        m_app.m_currentFrame = 2;
        Paint(jump.paint);
        ASSERT_EQ(layer.m_imageIndex, 0);
        m_services.m_calls.clear();
        // Past the end the load is made as at frame 4, the last movie frame (start 2 plus index
        // 2). Two paints load once, and the app's frame reads 130 again afterwards.
        m_app.m_currentFrame = 130;
        Paint(jump.paint);
        Paint(jump.paint);
        EXPECT_EQ(m_services.m_calls, jump.loads);
        EXPECT_EQ(m_app.m_currentFrame, 130);
        EXPECT_EQ(layer.m_imageIndex, 2);
    }

    // Without the hold the background ends with the movie: nothing is loaded for it.
    layer.m_holdLastImage = 0;
    // Without the hold, frame 7 past the end loads nothing, whether stopped or playing.
    m_app.m_currentFrame = 2;
    Paint(Stopped());
    m_services.m_calls.clear();
    m_app.m_currentFrame = 7;
    Paint(Stopped());
    Paint(Playing());
    EXPECT_TRUE(m_services.m_calls.empty());

    // A layer without a thumbnail gets it from the first frame while stopped; held, the last
    // frame follows.
    layer.m_combinedPixels.clear();
    // With no thumbnail, a played paint does not build one.
    Paint(Playing());
    EXPECT_TRUE(m_services.m_calls.empty());
    // Stopped, it loads at frame 0 for the thumbnail; the index clamps to 0 because 0 - 2 is
    // negative.
    Paint(Stopped());
    EXPECT_EQ(m_services.m_calls, (Calls{"load movie frame of L0 at 0", "refresh layers pane"}))
        << "the thumbnail comes from the first frame";
    layer.m_combinedPixels.clear();
    layer.m_holdLastImage = 1;
    m_services.m_calls.clear();
    Paint(Stopped());
    // Held, the thumbnail load at frame 0 is followed by the last frame at 4 and one pane refresh,
    // and frame 7 is restored.
    EXPECT_EQ(m_services.m_calls,
              (Calls{"load movie frame of L0 at 0", "load movie frame of L0 at 4", "refresh layers pane"}));
    EXPECT_EQ(m_app.m_currentFrame, 7);
}
