#pragma once

// Paces a preview's repaints on the GUI thread: a single-shot precise timer that repaints the
// window (when the owner's redraw switch is on) and re-arms itself with the frame time of the
// project frame rate less the window's average paint time.

#include <QObject>
#include <QTimer>

#include <functional>

class CEmitterPreviewWnd;
class CGlintmoteApp;

// max(1, 1000 / fps - lastPaintMs) in milliseconds, computed signed; fps below 1 counts as 1.
int PreviewRedrawInterval(int framesPerSecond, unsigned lastPaintMs);

class CPreviewRedrawTimer : public QObject
{
    Q_OBJECT

public:
    // `redrawEnabled` (may be empty: always on) is asked before every repaint.
    CPreviewRedrawTimer(CGlintmoteApp& app, CEmitterPreviewWnd& preview, std::function<bool()> redrawEnabled = {},
                        QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsRunning() const;

private:
    void OnTimeout();

    CGlintmoteApp& m_app;
    CEmitterPreviewWnd& m_preview;
    std::function<bool()> m_redrawEnabled;
    QTimer m_timer;
};
