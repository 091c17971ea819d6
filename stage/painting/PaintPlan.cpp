/*
 * Turns a CPaintState into a CPaintPlan in two stages. FrameKind picks the kind of paint, and
 * PlanImages chooses which images that kind clears and draws. PlanPaint then fills in the
 * per-frame actions for the rendered kinds. The blur weight and the paint-time average are plain
 * arithmetic that the view uses alongside the plan.
 */
#include "stage/painting/PaintPlan.h"

#include <algorithm>

namespace
{

constexpr CRgbColor kStoppedBorder{128, 128, 128};
constexpr CRgbColor kPlayingBorder{64, 64, 64};

PaintKind FrameKind(const CPaintState& state)
{
    // Start-up switches playback off and has opened its file by the time the frame is decided.
    const bool playing = state.playing && !state.startupPending;
    const bool opening = state.openingStartupFile && !state.startupPending;
    const bool hasContext = state.hasContext || state.firstPaint;
    // A playing paint without needsFullRedraw only fills: playing=true, startupPending=false,
    // needsFullRedraw=false gives FillOnly.
    if (!hasContext || opening || (playing && !state.needsFullRedraw))
        return PaintKind::FillOnly;
    if (!playing)
        return PaintKind::Stopped;
    return state.motionBlur ? PaintKind::PlayingMotionBlur : PaintKind::Playing;
}

void PlanImages(const CPaintState& state, CPaintPlan& plan)
{
    const bool alphaImage = state.outputRunning && state.saveAlpha;
    switch (plan.kind)
    {
    case PaintKind::Nothing:
        break;
    case PaintKind::FillOnly:
    case PaintKind::Stopped:
        plan.colourClear = ClearColour::Background;
        plan.drawsColour = plan.kind == PaintKind::Stopped;
        break;
    case PaintKind::Playing:
        // An alpha pass happens only when output saves alpha. It then draws only into the alpha
        // image, which is cleared to black, and leaves the colour image uncleared.
        plan.alphaPass = alphaImage && state.alphaPass;
        plan.drawsColour = !plan.alphaPass;
        plan.drawsAlpha = plan.alphaPass;
        if (plan.alphaPass)
            plan.alphaClear = ClearColour::Black;
        else
            plan.colourClear = ClearColour::Background;
        break;
    case PaintKind::PlayingMotionBlur:
        plan.colourClear = ClearColour::Background;
        plan.drawsColour = true;
        plan.drawsAlpha = alphaImage;
        plan.alphaClear = alphaImage ? ClearColour::Black : ClearColour::None;
        break;
    }
}

} // namespace

CPaintPlan PlanPaint(const CPaintState& state)
{
    CPaintPlan plan;
    if (!state.openGLReady)
        return plan;
    plan.runFirstPaint = state.firstPaint;
    plan.runStartup = state.startupPending;
    plan.kind = FrameKind(state);
    PlanImages(state, plan);
    if (plan.kind == PaintKind::FillOnly)
        return plan;

    const bool playing = plan.kind != PaintKind::Stopped;
    plan.rendersFrame = true;
    plan.borderColour = playing ? kPlayingBorder : kStoppedBorder;
    plan.countFrameDrawn = playing;
    // The border is dropped only for a playing paint during output at a zoom below 1.
    plan.drawBorder = !(playing && state.outputRunning && state.zoom < 1.0f);
    if (playing)
    {
        plan.setsMotionBlurWeight = true;
        plan.motionBlurWeight = state.motionBlur ? MotionBlurWeight(state.motionBlurFrames) : 0.0f;
        // The alpha pass repeats the frame just drawn in colour, so only the colour paint advances
        // the frame.
        plan.advanceFrame = !plan.alphaPass;
        plan.captureOutput = state.outputRunning;
    }
    plan.drawOverlays = !playing;
    // Without motion blur, output with Save Alpha alternates colour and alpha paints, and this
    // flag makes the view flip between them.
    plan.toggleAlphaPass = state.outputRunning && state.saveAlpha && !state.motionBlur;
    return plan;
}

float MotionBlurWeight(int motionBlurFrames)
{
    // For example, 4 frames give 0.25, and 0 or a negative count gives 1.
    return static_cast<float>(1.0 / std::max(motionBlurFrames, 1));
}

int AveragePaintMs(int previousAverageMs, std::uint32_t elapsedMs)
{
    // For example, a previous average of 20 and 31 elapsed give 51 / 2 = 25.
    return static_cast<int>((elapsedMs + static_cast<std::uint32_t>(previousAverageMs)) / 2u);
}
