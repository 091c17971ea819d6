#pragma once

// Paces playback on the GUI thread: each tick marks the stage for a full redraw, lets it run a
// re-simulation that a resize left pending, asks for its repaint at once and re-arms a
// single-shot precise timer for the next tick's due time (CPlaybackPacing), whether the paint ran
// inside the repaint call or runs after it. Times come from CurrentClock().

#include <QObject>
#include <QTimer>
#include <functional>

#include "mainwnd/playback/PlaybackPacing.h"

class CStageViewLink;

class CPlaybackTimer : public QObject
{
    Q_OBJECT

public:
    // frameRate gives the project's frame rate at each tick; pastLastFrame, when given, tells
    // at each tick whether the frame to be played lies past the last one that may be played.
    explicit CPlaybackTimer(std::function<int()> frameRate, std::function<bool()> pastLastFrame = {},
                            QObject* parent = nullptr);

    void SetStage(CStageViewLink* stage) { m_stage = stage; }

    // Start and stop may be called any number of times: the first start runs, the first stop
    // halts, and no tick paints after a stop (even one made from inside a tick's paint).
    void Start();
    void Stop();
    bool IsRunning() const { return m_running; }
    // The delay the timer was last armed with.
    int ArmedIntervalMs() const { return m_timer.interval(); }

signals:
    // A tick found the frame to be played past the last one; the timer has stopped.
    void LastFrameReached();

private:
    void Tick();

    std::function<int()> m_frameRate;
    std::function<bool()> m_pastLastFrame;
    CStageViewLink* m_stage = nullptr;
    QTimer m_timer;
    bool m_running = false;
    CPlaybackPacing m_pacing;
};
