#pragma once

// What the main frame needs of the stage view: the playback pacing repaints it, the frame
// counter moves it to another frame, the status bar reads its counts.

class QWidget;

class CStageViewLink
{
public:
    virtual ~CStageViewLink() = default;

    // The widget that goes into the stage pane.
    virtual QWidget* Widget() = 0;

    // The next paint advances the simulation instead of only filling the view.
    virtual void SetNeedsFullRedraw() = 0;
    // The next stopped paint re-picks the background frames.
    virtual void SetRefreshBackgrounds() = 0;
    // Repaints the view at once; the paint may run inside the call or only after it returns.
    virtual void RepaintNow() = 0;
    // How long the last paint took.
    virtual int LastPaintMs() const = 0;
    // Frames drawn since the last call; the count starts again at 0.
    virtual unsigned TakeFramesDrawn() = 0;

    // Mouse recording: every played frame samples the cursor into the recorded position.
    virtual bool IsRecording() const = 0;
    virtual void SampleRecordedPosition() = 0;
    // Output to files runs.
    virtual bool IsWritingOutput() const = 0;
    // The frame where playback last started.
    virtual int PlayStartFrame() const = 0;

    // The current frame jumped to `frame`: evaluates every layer and its objects at it, sets
    // their previous positions to their current ones and leaves the shown particles to CatchUp.
    virtual void EvaluateAtFrame(int frame) = 0;
    // Before the repaint that shows a new frame: the re-simulation from frame 0 that a frame
    // jump, play start or a resize while playing left, under its progress dialog.
    virtual void CatchUp() = 0;
    // Long simulation work runs: only its dialog takes input; nothing may replace, edit or move
    // the project until it has ended.
    virtual bool IsCatchingUp() const = 0;
    // Live particles of every emitter of every layer.
    virtual int CountLiveParticles() const = 0;
};
