// The paint plan: which paints render, fill or do nothing, which images they clear and draw, and
// what they advance.
#include "stage/painting/PaintPlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// OpenGL ready and a context, with every other field at CPaintState's default; on its own this
// plans a stopped frame.
CPaintState Ready()
{
    CPaintState state;
    state.openGLReady = true;
    state.hasContext = true;
    return state;
}

// A playing paint carrying the full-redraw mark, which is the paint that actually renders a
// playing frame.
CPaintState PlayingFrame()
{
    CPaintState state = Ready();
    state.playing = true;
    state.needsFullRedraw = true;
    return state;
}

} // namespace

TEST(PaintPlanTest, WithoutOpenGLNothingIsPaintedNotEvenTheFirstPaintsSetUp)
{
    CPaintState state = PlayingFrame();
    // No OpenGL overrides everything else, even a pending first paint and start-up.
    state.openGLReady = false;
    state.firstPaint = true;
    state.startupPending = true;
    const CPaintPlan plan = PlanPaint(state);
    EXPECT_EQ(plan.kind, PaintKind::Nothing);
    EXPECT_FALSE(plan.runFirstPaint);
    EXPECT_FALSE(plan.runStartup);
    EXPECT_EQ(plan.colourClear, ClearColour::None);
    EXPECT_FALSE(plan.rendersFrame);
}

TEST(PaintPlanTest, APlayingPaintWithoutTheFullRedrawMarkOnlyFills)
{
    CPaintState state = PlayingFrame();
    // Without the mark, even running output with saveAlpha set only fills the colour image.
    state.needsFullRedraw = false;
    state.outputRunning = true;
    state.saveAlpha = true;
    const CPaintPlan plan = PlanPaint(state);
    EXPECT_EQ(plan.kind, PaintKind::FillOnly);
    EXPECT_EQ(plan.colourClear, ClearColour::Background);
    EXPECT_EQ(plan.alphaClear, ClearColour::None);
    EXPECT_FALSE(plan.drawsColour);
    EXPECT_FALSE(plan.advanceFrame);
    EXPECT_FALSE(plan.captureOutput);
    EXPECT_FALSE(plan.toggleAlphaPass);
    EXPECT_FALSE(plan.countFrameDrawn);
    EXPECT_FALSE(plan.rendersFrame) << "the full-redraw mark stays for the thread's own repaint";
}

TEST(PaintPlanTest, WhileTheStartupProjectOpensOrWithoutAContextPaintsOnlyFill)
{
    CPaintState opening = Ready();
    opening.openingStartupFile = true;
    EXPECT_EQ(PlanPaint(opening).kind, PaintKind::FillOnly);

    CPaintState noContext = Ready();
    noContext.hasContext = false;
    EXPECT_EQ(PlanPaint(noContext).kind, PaintKind::FillOnly);
}

TEST(PaintPlanTest, TheFirstPaintSetsUpStartsUpAndRendersAStoppedFrame)
{
    // Before start-up the application reads as playing; start-up switches playback off.
    CPaintState state = Ready();
    // No context, yet the first paint still renders, whereas a later paint without a context only
    // fills.
    state.hasContext = false;
    state.firstPaint = true;
    state.startupPending = true;
    // Playing is set, but the plan is Stopped because start-up turns playback off.
    state.playing = true;
    const CPaintPlan plan = PlanPaint(state);
    EXPECT_TRUE(plan.runFirstPaint);
    EXPECT_TRUE(plan.runStartup);
    EXPECT_EQ(plan.kind, PaintKind::Stopped);
    EXPECT_EQ(plan.colourClear, ClearColour::Background);
    EXPECT_TRUE(plan.drawOverlays);
    EXPECT_FALSE(plan.advanceFrame);
}

TEST(PaintPlanTest, AStoppedFrameClearsTheColourImageDrawsTheGreyBorderAndTheOverlays)
{
    const CPaintPlan plan = PlanPaint(Ready());
    EXPECT_EQ(plan.kind, PaintKind::Stopped);
    EXPECT_EQ(plan.colourClear, ClearColour::Background);
    EXPECT_EQ(plan.alphaClear, ClearColour::None);
    EXPECT_TRUE(plan.drawsColour);
    EXPECT_FALSE(plan.drawsAlpha);
    EXPECT_TRUE(plan.drawBorder);
    // Stopped frames get the grey 128 border; playing frames get the darker 64, as the border
    // cases below show.
    EXPECT_EQ(plan.borderColour, (CRgbColor{128, 128, 128}));
    EXPECT_FALSE(plan.countFrameDrawn);
    EXPECT_FALSE(plan.setsMotionBlurWeight);
    EXPECT_FALSE(plan.advanceFrame);
    EXPECT_TRUE(plan.drawOverlays);
    EXPECT_TRUE(plan.rendersFrame);
}

TEST(PaintPlanTest, SaveAlphaWithoutBlurAlternatesColourAndAlphaPassesAndAdvancesOnTheColourPass)
{
    CPaintState state = PlayingFrame();
    state.outputRunning = true;
    state.saveAlpha = true;
    struct CPass
    {
        bool alphaPass;
        bool advance;
    };
    std::vector<CPass> passes;
    // Four paints in a row should go colour, alpha, colour, alpha, with the frame advancing only
    // on colour passes, so each frame gets both images before moving on.
    for (int paint = 0; paint < 4; ++paint)
    {
        const CPaintPlan plan = PlanPaint(state);
        ASSERT_EQ(plan.kind, PaintKind::Playing);
        passes.push_back({plan.alphaPass, plan.advanceFrame});
        EXPECT_EQ(plan.drawsColour, !plan.alphaPass);
        EXPECT_EQ(plan.drawsAlpha, plan.alphaPass);
        EXPECT_EQ(plan.colourClear, plan.alphaPass ? ClearColour::None : ClearColour::Background);
        EXPECT_EQ(plan.alphaClear, plan.alphaPass ? ClearColour::Black : ClearColour::None);
        EXPECT_TRUE(plan.captureOutput) << "both passes go to the output capture";
        ASSERT_TRUE(plan.toggleAlphaPass);
        // Flipped here as the caller does when toggleAlphaPass is set; the planner only reads the
        // flag.
        state.alphaPass = !state.alphaPass;
    }
    ASSERT_EQ(passes.size(), 4u);
    for (std::size_t i = 0; i < passes.size(); ++i)
    {
        const bool colourPass = i % 2 == 0;
        EXPECT_EQ(passes[i].alphaPass, !colourPass) << "paint " << i;
        EXPECT_EQ(passes[i].advance, colourPass) << "paint " << i;
    }
}

TEST(PaintPlanTest, MotionBlurWithSaveAlphaDrawsBothImagesInOnePaint)
{
    CPaintState state = PlayingFrame();
    state.motionBlur = true;
    state.outputRunning = true;
    state.saveAlpha = true;
    // A stale alpha-pass flag does not make a blurred paint an alpha pass.
    state.alphaPass = true;
    // Four blur frames give a weight of 1 / 4 = 0.25.
    state.motionBlurFrames = 4;
    // Blur draws both images in one paint, so there is nothing to alternate and no toggle.
    const CPaintPlan plan = PlanPaint(state);
    EXPECT_EQ(plan.kind, PaintKind::PlayingMotionBlur);
    EXPECT_EQ(plan.colourClear, ClearColour::Background);
    EXPECT_EQ(plan.alphaClear, ClearColour::Black);
    EXPECT_TRUE(plan.drawsColour);
    EXPECT_TRUE(plan.drawsAlpha);
    EXPECT_FALSE(plan.alphaPass);
    EXPECT_TRUE(plan.advanceFrame);
    EXPECT_FALSE(plan.toggleAlphaPass);
    EXPECT_TRUE(plan.setsMotionBlurWeight);
    EXPECT_EQ(plan.motionBlurWeight, 0.25f);
}

TEST(PaintPlanTest, PlayingWithoutOutputDrawsTheColourImageOnlyWhateverTheOutputFlagsSay)
{
    CPaintState state = PlayingFrame();
    state.saveAlpha = true;
    // Without outputRunning, saveAlpha and alphaPass are ignored.
    state.alphaPass = true;
    const CPaintPlan plan = PlanPaint(state);
    EXPECT_EQ(plan.kind, PaintKind::Playing);
    EXPECT_FALSE(plan.alphaPass);
    EXPECT_TRUE(plan.drawsColour);
    EXPECT_FALSE(plan.drawsAlpha);
    EXPECT_TRUE(plan.advanceFrame);
    EXPECT_FALSE(plan.captureOutput);
    EXPECT_FALSE(plan.toggleAlphaPass);
    EXPECT_TRUE(plan.setsMotionBlurWeight);
    EXPECT_EQ(plan.motionBlurWeight, 0.0f) << "no blur: the weight is cleared";
    EXPECT_TRUE(plan.countFrameDrawn);
}

TEST(PaintPlanTest, TheBorderIsLeftOutOnlyWhileOutputRunsBelowZoomOne)
{
    struct CCase
    {
        bool playing;
        bool output;
        float zoom;
        bool drawn;
        CRgbColor colour;
    };
    const CRgbColor grey{128, 128, 128};
    const CRgbColor dark{64, 64, 64};
    // Only the first case leaves the border out: playing, output running and zoom 0.5. Zoom
    // exactly 1.0 keeps it, and the colour depends on playing alone.
    const CCase cases[] = {
        {true, true, 0.5f, false, dark},
        {true, true, 1.0f, true, dark},
        {true, false, 0.5f, true, dark},
        {false, false, 0.5f, true, grey},
    };
    for (const CCase& c : cases)
    {
        CPaintState state = c.playing ? PlayingFrame() : Ready();
        state.outputRunning = c.output;
        state.zoom = c.zoom;
        const CPaintPlan plan = PlanPaint(state);
        EXPECT_EQ(plan.drawBorder, c.drawn) << c.playing << c.output << c.zoom;
        EXPECT_EQ(plan.borderColour, c.colour) << c.playing << c.output << c.zoom;
    }
}

TEST(PaintPlanTest, TheMotionBlurWeightIsOneOverTheFramesAndNeverADivisionByZero)
{
    // The weight is 1 / frames; zero or negative frame counts give 1 instead of a division.
    EXPECT_EQ(MotionBlurWeight(4), 0.25f);
    EXPECT_EQ(MotionBlurWeight(3), static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(MotionBlurWeight(1), 1.0f);
    EXPECT_EQ(MotionBlurWeight(0), 1.0f);
    EXPECT_EQ(MotionBlurWeight(-2), 1.0f);

    CPaintState state = PlayingFrame();
    state.motionBlur = true;
    state.motionBlurFrames = 0;
    // The same guard holds when the weight comes through PlanPaint.
    EXPECT_EQ(PlanPaint(state).motionBlurWeight, 1.0f);
}

TEST(PaintPlanTest, ThePaintTimeIsAveragedOverTwoPaints)
{
    // Integer mean of the two times, rounded down: (3 + 4) / 2 = 3.
    EXPECT_EQ(AveragePaintMs(10, 30), 20);
    EXPECT_EQ(AveragePaintMs(3, 4), 3);
    EXPECT_EQ(AveragePaintMs(0, 0), 0);
}
