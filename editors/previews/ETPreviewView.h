#pragma once

// The main window's library preview pane: plays the library emitter selected in the library
// pane in a preview window over the whole pane, inside a border that particles bounce off when
// Edges is on. Other panes and commands pause it before they change the project; it plays again
// when it takes the focus.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "editors/previews/PreviewControls.h"
#include "editors/previews/PreviewRedrawTimer.h"

class CEmitter;
class CEmitterPreviewWnd;
class CGlintmoteApp;

class CETPreviewView : public QWidget
{
    Q_OBJECT

public:
    // `motionBlurFrames` gives the stage's motion-blur frames.
    CETPreviewView(CGlintmoteApp& app, std::function<int()> motionBlurFrames, QWidget* parent = nullptr);
    ~CETPreviewView() override;

    // Focus that comes from the library pane (or a widget inside it, such as its tree) does not
    // reload the preview: the library pane loads the emitter it selects itself.
    void SetLibraryPane(QWidget* libraryPane) { m_libraryPane = libraryPane; }

    // Stops the repaints and pauses the preview; 1 when they ran, else 0.
    int SuspendPreview();
    // Unless the project plays: builds the library textures when the preview lost them, loads
    // the selected library emitter and plays it.
    void ResumePreview();
    // Makes the pane's emitter the selected library emitter; false, with the emitter as it was,
    // when none is selected or the selection names none.
    bool LoadLibraryEmitter();
    // The project's playback has stopped: the preview plays again when the keyboard is in this
    // pane or in the library pane, where gaining the focus would have resumed it had the project
    // not been playing.
    void PlaybackStopped();
    // Ends the repaints for good: suspending and resuming do nothing from now on.
    void StopPreviewThread();
    // At close, before the OpenGL resources are freed.
    void ShutDownPreview();
    // Frames the preview drew since the last call.
    unsigned TakeFramesDrawn();

    CEmitterPreviewWnd& Preview() { return *m_preview; }
    CPreviewControls& Controls() { return m_controls; }
    CEmitter& Emitter() { return *m_emitter; }
    bool IsPlaying() const { return m_timerExists && m_suspended == 0; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    bool IsInLibraryPane(const QWidget* widget) const;
    void ResumeWhereFocused();

    CGlintmoteApp& m_app;
    CEmitterPreviewWnd* m_preview;
    std::unique_ptr<CEmitter> m_emitter;
    CPreviewControls m_controls;
    CPreviewRedrawTimer m_timer;
    QPointer<QWidget> m_libraryPane;
    // The repaints exist from the first show to StopPreviewThread.
    bool m_timerExists = false;
    int m_suspended = 1;
    int m_firstPaint = 1;
};
