#pragma once

// What the stage asks of the main window around it. The main window connects itself with
// CGlintmoteView::SetHost; every hook is optional, and without a main window nothing happens.

#include <string>

class CStageViewHost
{
public:
    virtual ~CStageViewHost() = default;

    // The playback bar shows the frame (counted from 0; the bar shows it plus one).
    virtual void ShowFrameNumber(int /*frame*/) {}
    // The main window's title, saved while playing and put back at the stop.
    virtual std::string WindowTitle() const { return {}; }
    virtual void SetWindowTitle(const std::string& /*title*/) {}
    // The playback pacing: stopped and counted, and started again when the count falls to 0.
    virtual void SuspendPlayback() {}
    virtual void ResumePlayback() {}
    // Playback has stopped (by Stop, at the end of an output or by a Cancel) and the frame box
    // shows the frame it stopped at.
    virtual void PlaybackStopped() {}
    // After every played frame: the graph redraws its frame marker.
    virtual void RedrawGraphFrameMarker() {}
    // Save Output started or ended (by the user, after the last frame or after a failure): while
    // it runs the Save Output button shows its stop picture.
    virtual void OutputRunningChanged(bool /*running*/) {}
    // While Save Output runs, once a frame: the frame being written (counted from 0) of the
    // range, for the status bar.
    virtual void ShowOutputProgress(int /*frame*/, int /*startFrame*/, int /*endFrame*/) {}
    // A value saved with the project changed here (the output range): the document is modified.
    virtual void MarkProjectModified() {}
    // A background frame was loaded while stopped: the layers pane shows the new thumbnail.
    virtual void RefreshLayersPane() {}
    // A report that must not stop playback, in the status bar.
    virtual void ShowStatusMessage(const std::string& /*text*/) {}
    // Long simulation work has run long enough to show the window busy, or has ended: the
    // commands that cannot run meanwhile turn grey, or come back.
    virtual void SimulationWorkChanged() {}
    // A drag with a button held runs in another pane (the graph's keys).
    virtual bool PaneDragUnderWay() const { return false; }
    // The stage took the focus: the library preview stops redrawing.
    virtual void SuspendPreview() {}
    // Once, after the stage's first paint: the layers pane and the hierarchy fill, the library
    // preview takes the focus.
    virtual void StageStarted() {}
    // Then the project named on the command line is opened (never "-").
    virtual void OpenStartupFile(const std::string& /*path*/) {}
};
