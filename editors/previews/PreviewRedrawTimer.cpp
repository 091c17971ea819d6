/*
 * Repaints a preview at the project frame rate. The timer fires once, repaints when allowed, then
 * sets itself again with a fresh interval.
 */
#include "editors/previews/PreviewRedrawTimer.h"

#include <algorithm>

#include "editors/previews/EmitterPreviewWnd.h"
#include "model/project/GlintmoteApp.h"

int PreviewRedrawInterval(int framesPerSecond, unsigned lastPaintMs)
{
    const long long frameMs = 1000 / std::max(1, framesPerSecond);
    // The sum is done in long long, because int minus unsigned would wrap around. For example, at
    // 30 fps a frame is 33 ms, and a 40 ms paint gives -7, which is raised to 1.
    return static_cast<int>(std::max(1LL, frameMs - static_cast<long long>(lastPaintMs)));
}

CPreviewRedrawTimer::CPreviewRedrawTimer(CGlintmoteApp& app, CEmitterPreviewWnd& preview,
                                         std::function<bool()> redrawEnabled, QObject* parent)
    : QObject(parent), m_app(app), m_preview(preview), m_redrawEnabled(std::move(redrawEnabled))
{
    // Because the timer fires only once, each timeout can recompute the interval from the current
    // frame rate and paint time.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CPreviewRedrawTimer::OnTimeout);
}

void CPreviewRedrawTimer::Start()
{
    m_timer.start(PreviewRedrawInterval(m_app.m_frameRate, m_preview.m_lastPaintMs));
}

void CPreviewRedrawTimer::Stop()
{
    m_timer.stop();
}

bool CPreviewRedrawTimer::IsRunning() const
{
    return m_timer.isActive();
}

void CPreviewRedrawTimer::OnTimeout()
{
    if (!m_redrawEnabled || m_redrawEnabled())
        m_preview.repaint();
    // The timer is set again even when redraw is switched off, so it keeps asking until redraw is
    // on again.
    Start();
}
