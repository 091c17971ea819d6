/*
 * Drives one preview window's OpenGL drawing. While playing, paintGL steps and draws the emitter
 * one frame, records what the framebuffer now holds and averages the paint time. While paused or
 * not ready, it repaints the preview colour with a saved copy of the last frame. That copy is read
 * back on the first paused paint or before a resize replaces the framebuffer, and it is drawn only
 * while the preview colour still matches. Textures are built in the window's context once both the
 * context and m_ready exist, whichever comes last. Left-button presses and moves drag the emitter.
 */
#include "editors/previews/EmitterPreviewWnd.h"

#include <GL/gl.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cstdint>

#include "editors/previews/PreviewPlayback.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/StageCursors.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "stage/view/OpenGLRenderer.h"

namespace
{
// Scales a byte channel into the unit range glClearColor takes: 255 gives about 1.0.
constexpr float kByteToUnit = 0.003921569f;

void ClearTo(const CRgbColor& colour)
{
    glClearColor(static_cast<float>(colour.red) * kByteToUnit, static_cast<float>(colour.green) * kByteToUnit,
                 static_cast<float>(colour.blue) * kByteToUnit, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
} // namespace

CEmitterPreviewWnd::CEmitterPreviewWnd(CGlintmoteApp& app, std::function<int()> motionBlurFrames, QWidget* parent)
    : QOpenGLWidget(parent), m_app(app), m_motionBlurFrames(std::move(motionBlurFrames))
{
    setFormat(StageSurfaceFormat());
    // A paused paint finds the last frame still in the framebuffer.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
}

CEmitterPreviewWnd::~CEmitterPreviewWnd() = default;

int CEmitterPreviewWnd::StartFrameOf(const CEmitter* emitter)
{
    return PreviewStartFrame(emitter);
}

void CEmitterPreviewWnd::SetupProjection()
{
    // The scene size comes first because both the centring and ApplyProjection read it; without a
    // context only the sizes and the emitter change, and resizeGL applies the projection later.
    UpdateSceneSize();
    if (m_emitter != nullptr)
    {
        m_emitter->m_x = m_emitter->m_prevX = static_cast<float>(m_sceneWidth / 2);
        m_emitter->m_y = m_emitter->m_prevY = static_cast<float>(m_sceneHeight / 2);
    }
    if (MakeCurrent())
    {
        ApplyProjection();
        DoneCurrent();
    }
}

void CEmitterPreviewWnd::BuildTextures()
{
    if (!MakeCurrent())
        return;
    BuildTexturesInContext();
    DoneCurrent();
}

bool CEmitterPreviewWnd::MakeCurrent()
{
    if (!isValid())
        return false;
    makeCurrent();
    return true;
}

void CEmitterPreviewWnd::DoneCurrent()
{
    doneCurrent();
}

void CEmitterPreviewWnd::initializeGL()
{
    // A new context draws into a new framebuffer.
    m_framebufferHoldsFrame = false;
    m_texturesPending = true;
    if (m_ready)
        BuildTexturesInContext();
}

void CEmitterPreviewWnd::resizeEvent(QResizeEvent* event)
{
    // The base class makes the framebuffer anew: a paused preview keeps its frame first.
    if (m_paused && m_framebufferHoldsFrame && MakeCurrent())
    {
        KeepDrawnFrame();
        DoneCurrent();
    }
    // Before the base class, which calls resizeGL once the context exists.
    UpdateSceneSize();
    QOpenGLWidget::resizeEvent(event);
}

void CEmitterPreviewWnd::resizeGL(int, int)
{
    ApplyProjection();
}

void CEmitterPreviewWnd::paintGL()
{
    if (m_ready && m_texturesPending)
        BuildTexturesInContext();
    if (m_paused || !m_ready)
    {
        PaintPaused();
        return;
    }
    // The unsigned millisecond difference stays correct even if the clock wraps between the two
    // reads.
    const std::uint32_t start = CurrentClock().Milliseconds();
    ClearTo(m_app.m_previewColor);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    if (m_emitter != nullptr && m_emitter->m_emitterType != nullptr)
    {
        m_emitter->EvaluateAtFrame(m_frame, 0, 1.0f);
        m_emitter->StepParticles(1);
        DrawPreviewParticles(m_app, *m_emitter, m_motionBlur != 0, m_motionBlurFrames ? m_motionBlurFrames() : 1);
    }
    ++m_framesDrawn;
    AdvancePreviewFrame(m_emitter, m_frame, m_repeatSeconds, m_app.m_frameRate);
    MakeFramebufferOpaque();
    m_framebufferHoldsFrame = true;
    m_drawnSize = FramebufferSize();
    m_drawnColour = m_app.m_previewColor;
    // A newly drawn frame makes any kept copy stale; the framebuffer itself now holds the frame.
    m_keptFrame = QImage();
    const std::uint32_t end = CurrentClock().Milliseconds();
    // Half the old average plus half this paint: 10 ms before and 20 ms now give 15.
    m_lastPaintMs = ((end - start) + m_lastPaintMs) / 2;
}

void CEmitterPreviewWnd::enterEvent(QEnterEvent* event)
{
    // The cursors are loaded after the main window and its panes are made.
    setCursor(m_app.m_cursors[StageCursor::Place]);
    QOpenGLWidget::enterEvent(event);
}

void CEmitterPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    // Only a left press with an emitter starts a drag; m_dragging then stays set until the left
    // button is released.
    if (event->button() != Qt::LeftButton || m_emitter == nullptr)
        return;
    const QPoint pos = event->position().toPoint();
    PressPreviewEmitter(*m_emitter, pos.x(), pos.y(), m_zoom, m_frame);
    m_dragging = 1;
}

void CEmitterPreviewWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || m_emitter == nullptr)
        return;
    const QPoint pos = event->position().toPoint();
    DragPreviewEmitter(*m_emitter, pos.x(), pos.y(), m_zoom);
}

void CEmitterPreviewWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = 0;
}

void CEmitterPreviewWnd::UpdateSceneSize()
{
    const CPreviewScene scene = ZoomedScene(width(), height(), m_zoom);
    m_sceneWidth = scene.width;
    m_sceneHeight = scene.height;
}

void CEmitterPreviewWnd::ApplyProjection()
{
    const QSize size = FramebufferSize();
    glViewport(0, 0, size.width(), size.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Left 0, right sceneWidth, bottom sceneHeight, top 0: scene y grows downward, and at zoom 2 a
    // 400-pixel-wide window shows a 200-unit scene, each unit two pixels wide.
    glOrtho(0.0, m_sceneWidth, m_sceneHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CEmitterPreviewWnd::BuildTexturesInContext()
{
    m_texturesPending = false;
    // m_libraryTextures picks the set; clearing the pending flag first keeps paintGL from building
    // again.
    if (m_libraryTextures)
        m_app.BuildLibraryTextures();
    else
        m_app.BuildProjectTextures();
}

void CEmitterPreviewWnd::PaintPaused()
{
    // Only the first paused paint after a drawn frame reads it back; later paused paints reuse
    // m_keptFrame.
    if (m_framebufferHoldsFrame && m_ready)
        KeepDrawnFrame();
    ClearTo(m_app.m_previewColor);
    // After a colour change while paused, only the plain colour shows, not a frame drawn on
    // another colour.
    if (m_ready && !m_keptFrame.isNull() && m_keptColour == m_app.m_previewColor)
        DrawKeptFrame();
    MakeFramebufferOpaque();
}

void CEmitterPreviewWnd::KeepDrawnFrame()
{
    m_framebufferHoldsFrame = false;
    QImage bottomUp(m_drawnSize, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The read uses the drawn size, not the current one, because before a resize the framebuffer
    // still has its old size; glReadPixels returns the bottom row first, so mirrored() turns the
    // image top-down.
    glReadPixels(0, 0, bottomUp.width(), bottomUp.height(), GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.bits());
    m_keptFrame = bottomUp.mirrored();
    m_keptColour = m_drawnColour;
}

void CEmitterPreviewWnd::DrawKeptFrame()
{
    const QSize target = FramebufferSize();
    // Clips to what both sizes allow: a 400x300 kept frame in a 300x400 framebuffer draws 300x300,
    // placed at y 100 in these bottom-up coordinates.
    const int width = std::min(m_keptFrame.width(), target.width());
    const int height = std::min(m_keptFrame.height(), target.height());
    if (width <= 0 || height <= 0)
        return;
    // Crops from the top left, then flips back to the bottom-up row order glDrawPixels reads.
    const QImage bottomUp = m_keptFrame.copy(0, 0, width, height).mirrored();
    // Every state changed below is pushed and popped, so ApplyProjection's matrices and the blend
    // setting remain for later paints.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, target.width(), target.height());
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, target.width(), 0.0, target.height(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelZoom(1.0f, 1.0f);
    // The frame's top row at the window's top.
    glRasterPos2i(0, target.height() - height);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.constBits());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

QSize CEmitterPreviewWnd::FramebufferSize() const
{
    const qreal ratio = devicePixelRatioF();
    // Logical size times the device pixel ratio, rounded: 200x100 at ratio 1.5 gives 300x150.
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}
