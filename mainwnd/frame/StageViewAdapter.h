#pragma once

// Joins the stage view and the main frame both ways: the frame's playback pacing, frame counter
// and status bar reach the view through CStageViewLink, and the view's requests of the window
// around it reach the frame through CStageViewHost. Play on the Playback bar toggles the view's
// playback. The view goes into the frame's stage pane.

#include "mainwnd/frame/StageViewLink.h"
#include "stage/view/StageViewHost.h"

class CDocumentController;
class CGlintmoteView;
class CMainFrame;
class CProjectPanes;

class CStageViewAdapter final : public CStageViewLink, public CStageViewHost
{
public:
    // The start-up file opens through `document` (none: it is not opened).
    CStageViewAdapter(CGlintmoteView& view, CMainFrame& frame, CDocumentController* document);
    CStageViewAdapter(const CStageViewAdapter&) = delete;
    CStageViewAdapter& operator=(const CStageViewAdapter&) = delete;

    // The tree and the graph, once they are in their panes.
    void SetPanes(CProjectPanes* panes) { m_panes = panes; }

    // CStageViewLink
    QWidget* Widget() override;
    void SetNeedsFullRedraw() override;
    void SetRefreshBackgrounds() override;
    void RepaintNow() override;
    int LastPaintMs() const override;
    unsigned TakeFramesDrawn() override;
    bool IsRecording() const override;
    void SampleRecordedPosition() override;
    bool IsWritingOutput() const override;
    int PlayStartFrame() const override;
    void EvaluateAtFrame(int frame) override;
    void CatchUp() override;
    bool IsCatchingUp() const override;
    int CountLiveParticles() const override;

    // CStageViewHost
    void ShowFrameNumber(int frame) override;
    std::string WindowTitle() const override;
    void SetWindowTitle(const std::string& title) override;
    void SuspendPlayback() override;
    void ResumePlayback() override;
    void PlaybackStopped() override;
    void RedrawGraphFrameMarker() override;
    void RefreshLayersPane() override;
    void ShowStatusMessage(const std::string& text) override;
    bool PaneDragUnderWay() const override;
    void OutputRunningChanged(bool running) override;
    void ShowOutputProgress(int frame, int startFrame, int endFrame) override;
    void MarkProjectModified() override;
    void StageStarted() override;
    void SimulationWorkChanged() override;
    void OpenStartupFile(const std::string& path) override;

    // Play on the Playback bar, and the start and stop of mouse recording: the view's playback
    // with the bar's button following it.
    void TogglePlayback();

private:
    CGlintmoteView& m_view;
    CMainFrame& m_frame;
    CDocumentController* m_document;
    CProjectPanes* m_panes = nullptr;
};
