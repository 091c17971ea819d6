#pragma once

// A window that plays one emitter on its own, away from the stage: each paint steps the
// emitter's particles by one project frame and draws them in the window's own OpenGL context
// (in the program's share group), restarting the emitter once its keys have played out plus the
// repeat time. The user drags the emitter with the left button. Its owner (the library preview
// pane or the Emitter Properties dialog) paces the repaints with a CPreviewRedrawTimer.

#include <QImage>
#include <QOpenGLWidget>
#include <QSize>

#include <functional>

#include "model/project/AppSettings.h"

class CEmitter;
class CGlintmoteApp;

class CEmitterPreviewWnd : public QOpenGLWidget
{
    Q_OBJECT

public:
    // `motionBlurFrames` gives the stage's motion-blur frames, read at each blurred paint.
    CEmitterPreviewWnd(CGlintmoteApp& app, std::function<int()> motionBlurFrames, QWidget* parent = nullptr);
    ~CEmitterPreviewWnd() override;

    // After a zoom change: the scene is the window's size divided by m_zoom (truncated), the
    // projection shows it, and the emitter moves to the scene's centre (integer halves).
    void SetupProjection();
    // Builds the shape textures (library or project by m_libraryTextures) with this window's
    // context current; nothing before the context exists.
    void BuildTextures();
    // Makes the window's context current for work outside a paint; false when it has none yet.
    bool MakeCurrent();
    void DoneCurrent();

    // The first Active key's frame minus 30, at least 0; 0 without an emitter.
    static int StartFrameOf(const CEmitter* emitter);

    CEmitter* m_emitter = nullptr;
    int m_dragging = 0;
    // Set by the owner once it has placed the window; until then nothing is built.
    int m_ready = 0;
    // While set a paint steps nothing: it shows the last frame drawn, or the preview colour alone.
    int m_paused = 1;
    // 1: the library's shape textures are built in the context; 0: the project's.
    int m_libraryTextures = 1;
    int m_motionBlur = 0;
    int m_sceneWidth = 0;
    int m_sceneHeight = 0;
    int m_frame = 0;
    // Paints that drew a frame; read and reset by the frame-rate displays.
    int m_framesDrawn = 0;
    // Running average of the milliseconds one paint takes.
    unsigned m_lastPaintMs = 0;
    int m_repeatSeconds = 2;
    float m_zoom = 1.0f;

protected:
    void initializeGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // m_sceneWidth and m_sceneHeight for the window's size and m_zoom.
    void UpdateSceneSize();
    // Viewport over the window, the scene shown with y growing downwards; needs the context current.
    void ApplyProjection();
    void BuildTexturesInContext();
    // A paused paint: the preview colour, with the kept frame at the top left while the colour
    // is the one it was drawn on.
    void PaintPaused();
    // Reads the last frame drawn from the framebuffer, which must still hold it and be bound.
    void KeepDrawnFrame();
    void DrawKeptFrame();
    QSize FramebufferSize() const;

    CGlintmoteApp& m_app;
    std::function<int()> m_motionBlurFrames;
    // The context came before the owner set m_ready: the textures are built at the first paint after.
    bool m_texturesPending = false;
    // The framebuffer holds the last frame drawn, m_drawnSize and m_drawnColour are its size and
    // the preview colour it was drawn on; a paused paint or a resize reads it into m_keptFrame
    // before anything else is drawn there.
    bool m_framebufferHoldsFrame = false;
    QSize m_drawnSize;
    CRgbColor m_drawnColour;
    QImage m_keptFrame;
    CRgbColor m_keptColour;
};
