#include "mainwnd/playback/PlaybackTimer.h"

#include "mainwnd/frame/StageViewLink.h"
#include "mainwnd/playback/PlaybackPacing.h"
#include "platform/clock/Clock.h"

#include <algorithm>
#include <cstdint>

CPlaybackTimer::CPlaybackTimer(std::function<int()> frameRate, QObject* parent)
    : QObject(parent), m_frameRate(std::move(frameRate))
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
    m_dueMs = CurrentClock().Milliseconds();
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
    const std::uint32_t startMs = CurrentClock().Milliseconds();
    // Every tick advances the simulation, even when a system repaint is pending: a pending
    // repaint would otherwise turn the played frame into a fill.
    m_stage->SetNeedsFullRedraw();
    if (m_stage->IsRecording())
        m_stage->SampleRecordedPosition();
    m_stage->RepaintNow();
    if (!m_running)
        return;
    // The stage's paint time leaves out what the window system does with the frame after it, so
    // the whole tick counts, and so does the time the tick started late: ticks keep to the frame
    // times whenever the work fits.
    const std::uint32_t nowMs = CurrentClock().Milliseconds();
    const auto lateMs = static_cast<std::int32_t>(startMs - m_dueMs);
    const auto spentMs = static_cast<std::int32_t>(nowMs - startMs);
    const int costMs = std::max(m_stage->LastPaintMs(), spentMs) + std::max(0, lateMs);
    const int delayMs = PlaybackSleepMs(m_frameRate(), costMs);
    // The next tick is due a frame time after this one was, also after a frame that ran long, so
    // that the next frames make up for it; more than a frame behind, the pacing starts afresh.
    const int frameMs = PlaybackSleepMs(m_frameRate(), 0);
    m_dueMs += static_cast<std::uint32_t>(frameMs);
    if (static_cast<std::int32_t>(nowMs - m_dueMs) > frameMs)
        m_dueMs = nowMs + static_cast<std::uint32_t>(delayMs);
    m_timer.start(delayMs);
}
