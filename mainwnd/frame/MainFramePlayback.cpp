// The main frame's playback side: pacing, the frame counter, the frame-rate display and the
// minimise warning.
#include "mainwnd/frame/MainFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "mainwnd/frame/StageViewLink.h"
#include "mainwnd/playback/FrameNumberText.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/Ui.h"

void CMainFrame::StartPlayback()
{
    m_playback.Start();
}

void CMainFrame::StopPlayback()
{
    m_playback.Stop();
}

void CMainFrame::SetFrameNumber(int frame)
{
    // The frame shown replaces a number typed that has yet to move.
    m_typedFrameWaits = false;
    m_frameTypingPause.stop();
    m_frameEdit->setText(QString::fromStdString(TextFromFrame(frame)));
    // A line edit given its own text again signals nothing, so the move is made here.
    OnFrameNumberChange();
}

int CMainFrame::GetFrameNumber() const
{
    return FrameFromText(m_frameEdit->text().toStdString());
}

void CMainFrame::OnFrameNumberChange()
{
    MoveToEditFrame(false);
}

void CMainFrame::MoveToEditFrame(bool typed)
{
    if (!m_stage)
        return;
    if (m_app.m_playing) {
        ShowParticleCount();
        return;
    }
    if (typed)
        PausePreview();
    else
        SuspendPreview();
    m_app.m_currentFrame = GetFrameNumber();
    m_stage->EvaluateAtFrame(m_app.m_currentFrame);
    m_stage->CatchUp();
    m_stage->SetRefreshBackgrounds();
    m_stage->SetNeedsFullRedraw();
    m_stage->RepaintNow();
    if (m_hooks.redrawGraph)
        m_hooks.redrawGraph();
    UpdateCommandStates();
}

void CMainFrame::ShowParticleCount()
{
    if (m_stage)
        m_particleCountPane->setText(QString::number(m_stage->CountLiveParticles()));
}

bool CMainFrame::IsCatchingUp() const
{
    return m_stage && m_stage->IsCatchingUp();
}

void CMainFrame::SuspendPreview()
{
    if (PausePreview() && m_stage && m_stage->Widget())
        m_stage->Widget()->setFocus();
}

bool CMainFrame::PausePreview()
{
    return m_hooks.suspendPreview && m_hooks.suspendPreview();
}

void CMainFrame::PlaybackStopped()
{
    if (m_hooks.playbackStopped)
        m_hooks.playbackStopped();
}

void CMainFrame::SetPreviewHooks(std::function<bool()> suspendPreview,
                                 std::function<std::optional<unsigned>()> takePreviewFramesDrawn,
                                 std::function<void()> shutDownPreview, std::function<void()> playbackStopped)
{
    m_hooks.suspendPreview = std::move(suspendPreview);
    m_hooks.takePreviewFramesDrawn = std::move(takePreviewFramesDrawn);
    m_hooks.shutDownPreview = std::move(shutDownPreview);
    m_hooks.playbackStopped = std::move(playbackStopped);
}

void CMainFrame::SetStageReady()
{
    m_stageReady = 1;
}

void CMainFrame::OnFrameRateTimer()
{
    std::optional<unsigned> framesDrawn;
    if (m_app.m_playing && m_stage)
        framesDrawn = m_stage->TakeFramesDrawn();
    else if (!m_app.m_playing && m_hooks.takePreviewFramesDrawn)
        framesDrawn = m_hooks.takePreviewFramesDrawn();
    const std::string text =
        m_frameRateMeter.Tick(CurrentClock().Milliseconds(), framesDrawn, m_app.m_frameRate);
    m_frameRatePane->setText(QString::fromStdString(text));
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Before the first show the splitters have no size of their own to share out.
    ApplyRestoredPaneSizes();
    m_frameRateMeter.Start(CurrentClock().Milliseconds());
    m_frameRateTimer.start();
    m_commandStateTimer.start();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_unshownNormalPlace.reset();
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool minimisedNow = isMinimized() && !(change->oldState() & Qt::WindowMinimized);
    if (minimisedNow && m_app.m_playing)
        CurrentUi().ShowMessage("Playback will stop while Sparvane is minimized.", MessageIcon::Warning);
}
