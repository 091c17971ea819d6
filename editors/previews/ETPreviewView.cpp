/*
 * Runs the library preview pane. A child preview window fills the pane, and a redraw timer paces
 * its paints from the pane's first show. Suspending stops the timer and pauses the window.
 * Resuming builds the library textures when needed, reloads the selected library emitter and
 * restarts the timer, unless the project is playing or the timer was stopped for good. A resume
 * follows when the focus reaches the pane from outside its preview and the library pane, or when
 * playback stops while the focus is there.
 */
#include "editors/previews/ETPreviewView.h"

#include <QApplication>
#include <QContextMenuEvent>

#include "editors/previews/EmitterPreviewWnd.h"
#include "editors/previews/LibraryEmitterLoading.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"

CETPreviewView::CETPreviewView(CGlintmoteApp& app, std::function<int()> motionBlurFrames, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_preview(new CEmitterPreviewWnd(app, std::move(motionBlurFrames), this)),
      m_emitter(std::make_unique<CEmitter>(static_cast<float>(width() / 2), static_cast<float>(height() / 2))),
      m_controls(app, *m_preview),
      m_timer(app, *m_preview)
{
    setFocusPolicy(Qt::ClickFocus);
    m_preview->hide();
    connect(qApp, &QApplication::focusChanged, this, &CETPreviewView::OnFocusChanged);
}

CETPreviewView::~CETPreviewView()
{
    // The application's focus notifications still arrive while the window goes.
    disconnect(qApp, &QApplication::focusChanged, this, &CETPreviewView::OnFocusChanged);
}

int CETPreviewView::SuspendPreview()
{
    // Returns 0 when there is nothing to stop, so a caller resumes only what it suspended.
    if (!m_timerExists || m_suspended)
        return 0;
    m_timer.Stop();
    m_suspended = 1;
    m_preview->m_paused = 1;
    return 1;
}

void CETPreviewView::ResumePreview()
{
    if (m_app.m_playing || !m_timerExists)
        return;
    // The flag is set even when no context exists yet, since the preview's initializeGL builds the
    // textures its m_libraryTextures selects once m_ready is set.
    if (!m_app.m_previewOwnsTextures)
    {
        // Without a context yet the preview builds them when it makes one.
        if (m_preview->MakeCurrent())
        {
            m_app.BuildLibraryTextures();
            m_preview->DoneCurrent();
        }
        m_app.m_previewOwnsTextures = 1;
    }
    // An emitter that was not loaded may name a library emitter type that is gone.
    m_preview->m_emitter = LoadLibraryEmitter() ? m_emitter.get() : nullptr;
    m_timer.Start();
    m_suspended = 0;
    m_preview->m_paused = 0;
}

bool CETPreviewView::LoadLibraryEmitter()
{
    if (m_app.m_selectedLibraryEmitter == -1)
        return false;
    return LoadLibraryEmitterInto(m_app, *m_emitter, m_app.m_selectedLibraryFolder, m_app.m_selectedLibraryEmitter);
}

void CETPreviewView::PlaybackStopped()
{
    // Once the stop has run its course: it moves to the frame reached, which pauses the preview.
    QMetaObject::invokeMethod(this, &CETPreviewView::ResumeWhereFocused, Qt::QueuedConnection);
}

void CETPreviewView::ResumeWhereFocused()
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on the preview child counts too, because isAncestorOf covers it.
    if (focus && (focus == this || isAncestorOf(focus) || IsInLibraryPane(focus)))
        ResumePreview();
}

void CETPreviewView::StopPreviewThread()
{
    m_timer.Stop();
    m_timerExists = false;
}

void CETPreviewView::ShutDownPreview()
{
    m_preview->m_ready = 0;
    m_preview->m_paused = 1;
    StopPreviewThread();
}

unsigned CETPreviewView::TakeFramesDrawn()
{
    const int drawn = m_preview->m_framesDrawn;
    m_preview->m_framesDrawn = 0;
    return static_cast<unsigned>(drawn);
}

void CETPreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_firstPaint)
        return;
    // Only the first show places the preview and creates the repaints; later shows change nothing
    // here.
    m_firstPaint = 0;
    m_preview->setGeometry(rect());
    m_preview->m_ready = 1;
    m_preview->show();
    m_timerExists = true;
    ResumePreview();
}

void CETPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_preview->setGeometry(rect());
    m_preview->SetupProjection();
    const int sceneWidth = m_preview->m_sceneWidth;
    const int sceneHeight = m_preview->m_sceneHeight;
    // m_emitter is centred here even when the preview holds no emitter, which SetupProjection
    // skips; a 301-unit-wide scene puts it at 150.
    m_emitter->m_x = m_emitter->m_prevX = static_cast<float>(sceneWidth / 2);
    m_emitter->m_y = m_emitter->m_prevY = static_cast<float>(sceneHeight / 2);
    m_controls.MakeBorderLayer(sceneWidth, sceneHeight);
    // MakeBorderLayer repoints only the preview's emitter, which is null after a failed load, so
    // the pane's own emitter is given the new layer here.
    m_emitter->m_layer = m_controls.Layer();
}

void CETPreviewView::contextMenuEvent(QContextMenuEvent* event)
{
    m_controls.ExecMenu(event->globalPos());
}

void CETPreviewView::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (now != this)
        return;
    if (old == m_preview || IsInLibraryPane(old))
        return;
    ResumePreview();
}

bool CETPreviewView::IsInLibraryPane(const QWidget* widget) const
{
    // The QPointer reads null once the library pane is destroyed, which makes this false.
    return m_libraryPane && widget != nullptr && (widget == m_libraryPane || m_libraryPane->isAncestorOf(widget));
}
