/*
 * Drives CPlaybackPacing from a single-shot QTimer. Start arms the timer at 0 ms, so the first
 * tick runs on the next turn of the event loop. Each Tick then paints the stage and re-arms the
 * timer with the pacing's next delay.
 */
#include "mainwnd/playback/PlaybackTimer.h"

#include "mainwnd/frame/StageViewLink.h"
#include "platform/clock/Clock.h"

CPlaybackTimer::CPlaybackTimer(std::function<int()> frameRate, std::function<bool()> pastLastFrame, QObject* parent)
    : QObject(parent), m_frameRate(std::move(frameRate)), m_pastLastFrame(std::move(pastLastFrame))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CPlaybackTimer::Tick);
}

void CPlaybackTimer::Start()
{
    if (m_running)
        return;
    m_running = true;
    m_pacing.Start(CurrentClock().Milliseconds(), m_frameRate());
    m_timer.start(0);
}

void CPlaybackTimer::Stop()
{
    m_running = false;
    m_timer.stop();
}

void CPlaybackTimer::Tick()
{
    if (!m_running || !m_stage)
        return;
    // Checked before painting, so a frame past the last is never drawn; the signal is emitted
    // after the timer has stopped.
    if (m_pastLastFrame && m_pastLastFrame()) {
        Stop();
        emit LastFrameReached();
        return;
    }
    // Every tick advances the simulation, even when a system repaint is pending: a pending
    // repaint would otherwise turn the played frame into a fill.
    m_stage->SetNeedsFullRedraw();
    if (m_stage->IsRecording())
        m_stage->SampleRecordedPosition();
    m_stage->CatchUp();
    m_stage->RepaintNow();
    // The paint may have called Stop; checking again keeps a stopped timer from being re-armed.
    if (!m_running)
        return;
    m_timer.start(m_pacing.NextDelayMs(CurrentClock().Milliseconds(), m_frameRate()));
}
