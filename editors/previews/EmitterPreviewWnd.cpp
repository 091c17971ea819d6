#include "editors/previews/EmitterPreviewWnd.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QResizeEvent>

#include <cstdint>

#include "editors/previews/PreviewPlayback.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "stage/view/OpenGLRenderer.h"

namespace
{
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
}

CEmitterPreviewWnd::~CEmitterPreviewWnd() = default;

int CEmitterPreviewWnd::StartFrameOf(const CEmitter* emitter)
{
    return PreviewStartFrame(emitter);
}

void CEmitterPreviewWnd::SetupProjection()
{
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
    BuildTexturesInContext();
}

void CEmitterPreviewWnd::resizeEvent(QResizeEvent* event)
{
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
    if (m_paused || !m_ready)
    {
        ClearTo(m_app.m_previewColor);
        MakeFramebufferOpaque();
        return;
    }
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
    const std::uint32_t end = CurrentClock().Milliseconds();
    m_lastPaintMs = ((end - start) + m_lastPaintMs) / 2;
}

void CEmitterPreviewWnd::mousePressEvent(QMouseEvent* event)
{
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
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, qRound(width() * ratio), qRound(height() * ratio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_sceneWidth, m_sceneHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CEmitterPreviewWnd::BuildTexturesInContext()
{
    if (m_libraryTextures)
        m_app.BuildLibraryTextures();
    else
        m_app.BuildProjectTextures();
}
