#include "stage/view/GlintmoteView.h"

#include <GL/gl.h>

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

#include "model/emitters/Emitter.h"
#include "model/emitters/SimulationWork.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/StageCursors.h"
#include "stage/output/SaveOutput.h"
#include "stage/painting/StagePainter.h"
#include "stage/painting/gl/GlBackground.h"
#include "stage/painting/gl/GlStageProjection.h"
#include "stage/view/CatchUpTimeLimit.h"
#include "stage/view/OpenGLRenderer.h"
#include "stage/view/StageClipboardKeys.h"

namespace
{

// The labelled cursor's text buffer holds 32 characters with the terminating zero.
constexpr std::size_t kLabelLength = 31;
// A handle takes clicks this many pixels around it at zoom 1.
constexpr int kTipReach = 9;
// How soon a re-simulation held back by a drag or by other work is tried again.
constexpr int kCatchUpRetryMs = 40;

// Shift counts as Alt too: many window managers take Alt+click and Alt+drag for themselves
// (and Super+drag), but leave Shift+click to the program, where it means nothing else.
unsigned MouseFlags(const QMouseEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    unsigned flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= MOUSE_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        flags |= MOUSE_RBUTTON;
    if (modifiers & (Qt::AltModifier | Qt::ShiftModifier))
        flags |= MOUSE_ALT;
    if (modifiers & Qt::ControlModifier)
        flags |= MOUSE_CONTROL;
    if (modifiers & Qt::ShiftModifier)
        flags |= MOUSE_SHIFT;
    return flags;
}

std::string GlString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

} // namespace

CGlintmoteView::CGlintmoteView(CGlintmoteApp& app, QWidget* parent)
    : QOpenGLWidget(parent), m_app(app), m_state(app), m_editor(app, m_state), m_drawing(m_state.m_paint, app, *this),
      m_output(std::make_unique<CSaveOutput>(app, static_cast<COutputStage&>(*this), m_qtOutputDialogs))
{
    m_editor.SetWindow(*this);
    m_clipboard.SetWindow(*this);
    m_editor.SetClipboard(m_clipboard);
    // The follow modes move with no button held.
    setMouseTracking(true);
    setFormat(StageSurfaceFormat());
    // The stencil masks and the last frame stay in the framebuffer between paints.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setFocusPolicy(Qt::ClickFocus);
    m_catchUpProgress.m_afterEvents = [this] {
        if (!m_painting)
            return;
        makeCurrent();
        m_drawing.BindAgain();
    };
    m_catchUpProgress.m_cancelled = [this](int frame) {
        m_stopAfterCancelPending = true;
        QMetaObject::invokeMethod(this, [this, frame] { StopAtCancelledFrame(frame); }, Qt::QueuedConnection);
    };
    m_catchUpProgress.m_busyChanged = [this] { m_host->SimulationWorkChanged(); };
    m_app.m_simulationWatcher = &m_catchUpProgress;
    m_catchUpRetry.setSingleShot(true);
    m_catchUpRetry.setInterval(kCatchUpRetryMs);
    connect(&m_catchUpRetry, &QTimer::timeout, this, &CGlintmoteView::CatchUpAfterChange);
}

CGlintmoteView::~CGlintmoteView()
{
    if (m_app.m_simulationWatcher == &m_catchUpProgress)
        m_app.m_simulationWatcher = nullptr;
    // A movie still being written is finished and kept.
    m_output.reset();
    if (!m_state.m_contextCreated)
        return;
    makeCurrent();
    for (auto& layer : m_state.m_content.m_layers)
        ::FreeBackgroundTextures(*layer);
    m_app.FreeProjectTextures();
    ReleaseContextResources();
    doneCurrent();
    m_app.m_openGLReady = 0;
    // The base class destroys the context after this object is gone.
    disconnect(context(), nullptr, this, nullptr);
}

void CGlintmoteView::SetHost(CStageViewHost& host)
{
    m_host = &host;
}

void CGlintmoteView::SetPaintServices(CStagePaintServices& services)
{
    m_services = &services;
}

void CGlintmoteView::SaveOutput(bool askToStop)
{
    m_output->SaveOutput(askToStop);
    RequestFullRedraw();
}

void CGlintmoteView::SetOutputDialogs(COutputDialogs& dialogs)
{
    m_output->SetDialogs(dialogs);
}

void CGlintmoteView::PlaceStage()
{
    m_state.PlaceStage();
    RequestFullRedraw();
}

void CGlintmoteView::RequestFullRedraw()
{
    m_state.m_needsFullRedraw = true;
    update();
}

void CGlintmoteView::RecordPosition()
{
    m_editor.RecordPosition();
    ChooseCursor();
}

void CGlintmoteView::SampleRecordedPosition()
{
    m_editor.SampleRecordedPosition(ClientPoint(mapFromGlobal(QCursor::pos())));
}

void CGlintmoteView::OnZoom()
{
    m_state.ArmZoomDrag();
    ChooseCursor();
}

void CGlintmoteView::OnScroll()
{
    m_state.ArmScrollDrag();
    ChooseCursor();
}

void CGlintmoteView::OnZoom100()
{
    m_state.ZoomTo100();
    update();
}

void CGlintmoteView::OnScrollRecenter()
{
    m_state.Recenter();
    update();
}

void CGlintmoteView::OnZoomToFit()
{
    m_state.ZoomToFit();
    update();
}

void CGlintmoteView::TogglePlayback()
{
    if (!m_app.m_playing && m_app.m_previewOwnsTextures && m_state.m_contextCreated)
    {
        // The library preview's textures belong to the share group: the stage's context frees them.
        WithContext([this] { m_app.FreeLibraryTextures(); });
        m_app.m_previewOwnsTextures = 0;
    }
    m_state.TogglePlayback(*m_host);
    if (m_app.m_playing)
        CatchUp();
}

void CGlintmoteView::ToggleShowParticles()
{
    m_state.ToggleShowParticles();
    CatchUp();
    update();
}

void CGlintmoteView::CatchUp()
{
    // After a Cancel nothing is simulated again until playback or output has stopped.
    if (IsCatchingUp())
        return;
    {
        // Reports of the work (a particle that found no memory) wait for its end, as a paint's
        // do: a message box would run the events the work keeps out, once for every particle.
        CPaintMessageScope messages(m_deferredMessages);
        m_state.CatchUp();
    }
    ShowHeldMessagesLater();
}

void CGlintmoteView::ProjectChanged()
{
    if (m_app.m_playing)
        return;
    m_state.FrameJumped();
    ScheduleCatchUpAfterChange();
}

void CGlintmoteView::ShownLayersChanged()
{
    if (!m_app.m_playing)
        ScheduleCatchUpAfterChange();
}

// Queued: the edit that reported the change finishes first, however many changes it reports.
void CGlintmoteView::ScheduleCatchUpAfterChange()
{
    if (std::exchange(m_catchUpAfterChangeQueued, true))
        return;
    QMetaObject::invokeMethod(this, &CGlintmoteView::CatchUpAfterChange, Qt::QueuedConnection);
}

void CGlintmoteView::CatchUpAfterChange()
{
    m_catchUpAfterChangeQueued = false;
    if (!m_state.ParticlesStale())
        return;
    const bool dragging = DragUnderWay();
    if (IsCatchingUp() || (dragging && m_state.m_lastCatchUpMs > FrameMs()))
    {
        m_catchUpRetry.start();
        return;
    }
    if (dragging)
    {
        CCatchUpTimeLimit limit(FrameMs());
        m_app.m_simulationWatcher = &limit;
        CatchUp();
        m_app.m_simulationWatcher = &m_catchUpProgress;
        if (limit.Stopped())
        {
            // The drag goes on from the objects where the user sees them; the particles the work
            // left are shown until the drag has ended and the whole re-simulation has run.
            m_state.PlaceEmittersAtCurrentFrame();
            m_state.FrameJumped();
            m_catchUpRetry.start();
        }
    }
    else
        CatchUp();
    RepaintNow();
}

bool CGlintmoteView::DragUnderWay() const
{
    return m_state.DragUnderWay() || m_host->PaneDragUnderWay();
}

int CGlintmoteView::FrameMs() const
{
    return 1000 / std::max(m_app.m_frameRate, 1);
}

void CGlintmoteView::ChooseCursor()
{
    setCursor(m_app.m_cursors[static_cast<std::size_t>(m_state.ChooseCursor())]);
    m_labelCursorShown = false;
}

void CGlintmoteView::ShowLabeledCursor(const std::string& label)
{
    m_labelCursor = m_app.m_labeledCursor.Build(label.substr(0, kLabelLength));
    m_labelCursorShown = m_labelCursor.has_value();
    if (m_labelCursor)
        setCursor(*m_labelCursor);
}

void CGlintmoteView::RemoveLabeledCursor()
{
    if (!m_labelCursor)
        return;
    if (m_labelCursorShown)
        setCursor(m_app.m_cursors[StageCursor::Zoom]);
    m_labelCursor.reset();
    m_labelCursorShown = false;
}

void CGlintmoteView::BuildBackgroundTextures(CLayer& layer)
{
    const CTileOptions options{m_app.m_hwBgHalfResTextures != 0, m_app.m_hwBgGreyTextures != 0};
    WithContext([&] { ::BuildBackgroundTextures(layer, options); });
}

void CGlintmoteView::FreeBackgroundTextures(CLayer& layer)
{
    WithContext([&] { ::FreeBackgroundTextures(layer); });
}

void CGlintmoteView::initializeGL()
{
    // A new context gets new framebuffers; the textures of the share group and the project's
    // stage size stay as they are.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseContextResources();
        doneCurrent();
        m_state.m_contextCreated = false;
    });
    const std::string renderer = GlString(GL_RENDERER);
    const bool software = IsSoftwareRenderer(renderer);
    m_rendererDescription = renderer + ", OpenGL " + GlString(GL_VERSION);
    qInfo().noquote() << "Stage drawn by" << (software ? "software" : "hardware")
                      << "OpenGL:" << QString::fromStdString(m_rendererDescription);
    m_state.m_paint.hardwareGL = !software;
    m_app.m_hwOpenGLPresent = software ? 0 : 1;
    if (m_app.m_maxTextureSize == -1)
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_app.m_maxTextureSize);
    m_app.BuildProjectTextures();
    m_drawing.ForgetStencilMasks();
    m_state.m_contextCreated = true;
    m_app.m_openGLReady = 1;
}

void CGlintmoteView::resizeGL(int, int)
{
    // Both framebuffers are made anew at the new size, without their stencil masks.
    m_alphaImage.reset();
    m_drawing.ForgetStencilMasks();
    const QSize device = DeviceSize();
    m_state.Resize(device.width(), device.height());
}

void CGlintmoteView::paintGL()
{
    // Asked for by the events let through during simulation work (a preload of this paint's
    // played frame, a catch-up): the stage is drawn once the work has ended. After a Cancel no
    // frame is simulated until playback or output has stopped.
    if (m_painting || IsCatchingUp())
        return;
    m_painting = true;
    {
        CPaintMessageScope messages(m_deferredMessages);
        const CPaintPlan plan = m_state.BeginPaint(*m_host);
        if (plan.runStartup)
            QMetaObject::invokeMethod(this, &CGlintmoteView::RunStartupActions, Qt::QueuedConnection);
        if (plan.kind != PaintKind::Nothing)
        {
            const std::uint32_t start = CurrentClock().Milliseconds();
            // Set every paint: nothing that borrowed the context in between can leave it wrong.
            ApplyStageProjection(m_state.m_paint.placement, m_state.m_paint.scrollX, m_state.m_paint.scrollY);
            {
                // One piece of work for all the layers: a Cancel stops the preloads of every one.
                CSimulationWork work(m_app);
                CStagePainter(m_app, m_state.m_content, m_state.m_paint, m_drawing, *m_services).PaintFrame(plan);
            }
            m_state.FinishPaint(plan, start, *m_host);
            // Save Output: the frame's images are written (the frame number has advanced), unless
            // its simulation was cut short; the output then stops.
            if (!m_catchUpProgress.WasStopped())
                m_output->CaptureFrame(plan);
            Bind(PaintImage::Colour);
            MakeFramebufferOpaque();
        }
    }
    m_painting = false;
    ShowHeldMessagesLater();
}

void CGlintmoteView::ShowHeldMessagesLater()
{
    if (m_deferredMessages.HasPending())
    {
        QMetaObject::invokeMethod(
            this, [this] { m_deferredMessages.ShowPending(CurrentUi()); }, Qt::QueuedConnection);
    }
}

void CGlintmoteView::enterEvent(QEnterEvent* event)
{
    ChooseCursor();
    QOpenGLWidget::enterEvent(event);
}

bool CGlintmoteView::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QOpenGLWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const std::string tip = m_editor.GestureTipAt(ClientPoint(help->pos()));
    if (tip.empty())
    {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip goes when the pointer leaves the handle's reach.
    const QRect handle(help->pos() - QPoint(kTipReach, kTipReach), QSize(2 * kTipReach + 1, 2 * kTipReach + 1));
    QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this, handle);
    return true;
}

void CGlintmoteView::focusInEvent(QFocusEvent* event)
{
    QOpenGLWidget::focusInEvent(event);
    m_host->SuspendPreview();
}

void CGlintmoteView::wheelEvent(QWheelEvent* event)
{
    // The wheel neither zooms nor scrolls the stage, nor reaches the windows around it.
    event->accept();
}

CStagePoint CGlintmoteView::ClientPoint(const QPointF& position) const
{
    const QPointF device = position * devicePixelRatio();
    return {static_cast<int>(device.x()), static_cast<int>(device.y())};
}

void CGlintmoteView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editor.OnLButtonDown(MouseFlags(*event), ClientPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_editor.OnRButtonDown(MouseFlags(*event), ClientPoint(event->position()));
    event->accept();
}

void CGlintmoteView::mouseMoveEvent(QMouseEvent* event)
{
    m_editor.OnMouseMove(MouseFlags(*event), ClientPoint(event->position()));
    event->accept();
}

void CGlintmoteView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editor.OnLButtonUp(MouseFlags(*event), ClientPoint(event->position()));
    event->accept();
}

// Widgets receive the second press of a double click only as the double click; unlike the base
// class, the stage does not take it for a press.
void CGlintmoteView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editor.OnLButtonDblClk(MouseFlags(*event), ClientPoint(event->position()));
    else if (event->button() == Qt::RightButton)
        m_editor.OnRButtonDown(MouseFlags(*event), ClientPoint(event->position()));
    event->accept();
}

// A mouse edit records its lead object when it ends: a cut would take that object away, a paste
// would make the copy the lead in its place.
void CGlintmoteView::OnEditCut()
{
    if (!m_state.m_editModes.Any())
        m_clipboard.Cut();
}

void CGlintmoteView::OnEditPaste()
{
    if (!m_state.m_editModes.Any())
        m_clipboard.Paste();
}

void CGlintmoteView::keyPressEvent(QKeyEvent* event)
{
    switch (ClipboardCommandForKey(event->key(), event->modifiers()))
    {
    case StageClipboardCommand::Copy:
        OnEditCopy();
        break;
    case StageClipboardCommand::Cut:
        OnEditCut();
        break;
    case StageClipboardCommand::Paste:
        OnEditPaste();
        break;
    case StageClipboardCommand::None:
        QOpenGLWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CGlintmoteView::RepaintNow()
{
    m_state.m_needsFullRedraw = true;
    repaint();
}

void CGlintmoteView::ShowHeldScrollCursor()
{
    setCursor(m_app.m_cursors[StageCursor::ScrollHeld]);
    m_labelCursorShown = false;
}

void CGlintmoteView::Bind(PaintImage image)
{
    if (image == PaintImage::Colour)
    {
        context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        return;
    }
    if (!m_alphaImage)
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setInternalTextureFormat(GL_RGBA8);
        m_alphaImage = std::make_unique<QOpenGLFramebufferObject>(DeviceSize(), format);
        m_drawing.ForgetStencilMasks();
    }
    m_alphaImage->bind();
}

void CGlintmoteView::ReadImage(PaintImage image, int x, int y, int width, int height, int bytesPerPixel,
                               std::uint8_t* pixels)
{
    Bind(image);
    const GLenum format = bytesPerPixel == 4 ? GL_RGBA : bytesPerPixel == 3 ? GL_RGB : GL_RED;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

void CGlintmoteView::RunAfterPaint(std::function<void()> work)
{
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// Background frames are loaded inside the paint, with the context current.
CBackgroundFrameContext CGlintmoteView::BackgroundFrameContext()
{
    CBackgroundFrameContext context;
    context.stageWidth = m_state.m_content.m_stageWidth;
    context.stageHeight = m_state.m_content.m_stageHeight;
    context.softwareOpenGL = !HardwareGL();
    context.zoom = m_state.m_paint.zoom;
    if (HardwareGL() && m_app.m_hwBgUseTextureRAM != 0)
    {
        const CTileOptions options{m_app.m_hwBgHalfResTextures != 0, m_app.m_hwBgGreyTextures != 0};
        context.buildTileTextures = [options](CLayer& layer) { ::BuildBackgroundTextures(layer, options); };
    }
    context.unreadable = [this](const CUnreadableFrame& frame) { ReportUnreadableFrame(frame); };
    return context;
}

void CGlintmoteView::LoadBackgroundFrame(const std::string& path, CLayer& layer)
{
    ::LoadBackgroundFrame(path, layer, BackgroundFrameContext());
}

void CGlintmoteView::LoadAviFrame(CLayer& layer)
{
    ::LoadAviFrame(layer, BackgroundFrameContext());
}

void CGlintmoteView::ReportUnreadableFrame(const CUnreadableFrame& frame)
{
    const std::optional<std::string> text = m_state.m_unreadableFrames.FirstReport(frame);
    if (!text)
        return;
    if (m_app.m_playing)
        m_host->ShowStatusMessage(*text);
    else
        CurrentUi().ShowMessage(*text, MessageIcon::Warning);
}

void CGlintmoteView::RefreshLayersPane()
{
    m_host->RefreshLayersPane();
}

QSize CGlintmoteView::DeviceSize() const
{
    return size() * devicePixelRatio();
}

template <typename Work>
void CGlintmoteView::WithContext(Work work)
{
    const bool current = context() != nullptr && QOpenGLContext::currentContext() == context();
    if (!current)
        makeCurrent();
    work();
    if (!current)
        doneCurrent();
}

void CGlintmoteView::RunStartupActions()
{
    m_state.RunStartupActions(*m_host);
    update();
}

void CGlintmoteView::StopAtCancelledFrame(int frame)
{
    // Playback and output stop where the work got to; stopped, the stage stays at the frame the
    // user chose.
    const bool moving = IsWritingOutput() || m_app.m_playing;
    // Stopping re-arms the preloads and moves to the frame; with Show Particles on meanwhile that
    // move places no emitter and so runs none of them, and no paint runs before the end.
    m_state.m_savedShowParticles = true;
    if (IsWritingOutput())
        m_output->Stop();
    else if (m_app.m_playing)
        m_editorHost->TogglePlayback();
    m_state.m_savedShowParticles = false;
    m_state.m_paint.showParticles = false;
    for (auto& layer : m_state.m_content.m_layers)
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
            layer->m_emitters[i]->m_preloadDone = 1;
    m_stopAfterCancelPending = false;
    // Show Particles is off now, so the move also places the objects at the frame: the work left
    // them where it got to.
    m_host->ShowFrameNumber(moving ? frame : m_app.m_currentFrame);
    RequestFullRedraw();
    if (auto afterwards = std::exchange(m_afterStoppedWork, nullptr))
        afterwards();
}

bool CGlintmoteView::StopSimulationWork(std::function<void()> afterwards)
{
    if (!m_catchUpProgress.StopWork())
        return false;
    m_afterStoppedWork = std::move(afterwards);
    return true;
}

void CGlintmoteView::ReleaseContextResources()
{
    m_alphaImage.reset();
}
