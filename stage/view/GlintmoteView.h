#pragma once

// The stage: the single view of the project. It owns the project's layers and stage values (its
// state's CStageContent), places the stage in its client area, zooms and scrolls, shows the
// stage cursors, switches playback and Show Particles, and paints every frame with the stage
// painter in its own OpenGL context, which shares its textures with every other OpenGL window of
// the program. Sizes are device pixels: at zoom 1 a stage pixel is a pixel of the screen.
//
// The colour image of a frame is the widget's own framebuffer; the alpha image of output with
// Save Alpha is a second framebuffer object of the same size. Both keep their content between
// paints, so the stencil masks drawn into them stay valid.

#include <QOpenGLWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "stage/painting/PaintMessages.h"
#include "stage/backgrounds/BackgroundFrames.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/gl/GlStageDrawing.h"
#include "stage/output/OutputStage.h"
#include "stage/editing/StageClipboard.h"
#include "stage/editing/StageContextMenu.h"
#include "stage/editing/StageEditor.h"
#include "stage/view/CatchUpProgress.h"
#include "stage/view/StageViewHost.h"
#include "stage/view/StageViewState.h"

class CGlintmoteApp;
class CSaveOutput;
class QOpenGLFramebufferObject;

class CGlintmoteView final : public QOpenGLWidget,
                             private CPaintTargets,
                             private CStagePaintServices,
                             private COutputStage,
                             private CStageEditorWindow
{
    Q_OBJECT

public:
    explicit CGlintmoteView(CGlintmoteApp& app, QWidget* parent = nullptr);
    ~CGlintmoteView() override;
    CGlintmoteView(const CGlintmoteView&) = delete;
    CGlintmoteView& operator=(const CGlintmoteView&) = delete;

    // The main window around the stage (not owned).
    void SetHost(CStageViewHost& host);
    // The loading of background frames (pictures of a layer's sequence, frames of its movie) and
    // the layers pane's refresh (not owned). Until one is set no background frame is loaded and
    // the host refreshes the layers pane.
    void SetPaintServices(CStagePaintServices& services);

    CStageViewState& State() override { return m_state; }
    // Mouse editing; its host is the main window's (not owned), none until set.
    CStageEditor& Editor() { return m_editor; }
    void SetEditorHost(CStageEditorHost& host)
    {
        m_editorHost = &host;
        m_editor.SetHost(host);
        m_clipboard.SetHost(host);
    }
    CStageContent& Content() { return m_state.m_content; }

    // After a new or loaded project or a new stage size: the stage is placed again and drawn fully.
    void PlaceStage();
    // A repaint that draws the whole stage: while playing, the one that advances a frame.
    void RequestFullRedraw();

    // The commands of the stage's background menu. Zoom and Scroll arm the drags that mouse
    // editing carries out.
    void OnZoom();
    void OnScroll();
    void OnZoom100();
    void OnScrollRecenter();
    void OnZoomToFit();

    // The clipboard commands; Paste at the click places the objects at the last right click.
    // Cut and Paste do nothing while a mouse edit waits for the click that ends it.
    void OnEditCopy() { m_clipboard.Copy(); }
    void OnEditCut();
    void OnEditPaste();
    void OnContextPaste() { m_clipboard.PasteAtClick(); }
    const CStageClipboard& Clipboard() const { return m_clipboard; }
    // The command of a context menu's item.
    void RunStageCommand(StageCommand command);

    // Play start re-simulates the layers at the first frame before the first played frame.
    void TogglePlayback() override;
    // Turned on, the shown layers are re-simulated at the current frame before the paint.
    void ToggleShowParticles();
    // Before the paint that shows a new frame: the re-simulation from frame 0 that a frame jump,
    // Show Particles, play start or a resize while playing asked for, under the progress dialog.
    // Painting never re-simulates; it draws what this left.
    void CatchUp();
    // Every edit of the project reports itself here. While stopped, the shown particles are then
    // simulated again once the edit has returned, and drawn: during a drag only while a
    // re-simulation takes less than a frame, else once the drag has ended.
    void ProjectChanged();
    // Layers' particles were shown or hidden: a layer whose particles were hidden at the last
    // re-simulation is simulated the same way before it is drawn.
    void ShownLayersChanged();
    // Long simulation work runs (a catch-up, a preload), or the stage has yet to stop at the frame
    // that a Cancel of it reached: only the work's dialog takes input meanwhile.
    bool IsCatchingUp() const { return m_catchUpProgress.IsWorking() || m_stopAfterCancelPending; }

    // The Record Position command of the object menus: arms or disarms mouse recording of the
    // selected emitter.
    void RecordPosition();
    // The playback tick's sample of the cursor while recording is armed, taken where the pointer
    // is now and mapped to the current layer like a click.
    void SampleRecordedPosition();

    // Puts the pointer on the client point (device pixels), where the platform lets a program
    // move it.
    void WarpCursor(CStagePoint client) override;
    // Shows the cursor of the stage's modes; call after changing one.
    void ChooseCursor() override;
    // Shows the zoom cursor labelled with the text (at most 31 characters), in place of the
    // labelled cursor shown before.
    void ShowLabeledCursor(const std::string& label) override;
    // Drops the labelled cursor; while it is shown the plain zoom cursor takes its place.
    void RemoveLabeledCursor() override;

    // The layer's background picture as 128 x 128 tile textures, with the "HW BgHalfResTextures"
    // and "HW BgGreyTextures" options, and their removal.
    void BuildBackgroundTextures(CLayer& layer);
    void FreeBackgroundTextures(CLayer& layer);

    // The OpenGL renderer and version, for the user's information; empty before the first show.
    const std::string& RendererDescription() const { return m_rendererDescription; }
    // Hardware OpenGL draws the stage (not Mesa's software rasterizer).
    bool HardwareGL() const { return m_state.m_paint.hardwareGL; }
    // The alpha image of output with Save Alpha; null until a paint has drawn into one.
    QOpenGLFramebufferObject* AlphaImage() const { return m_alphaImage.get(); }

    // --- Save Output ---
    // The main frame's Save Output command: starts writing output, or asks whether to stop it.
    void SaveOutput(bool askToStop);
    bool IsWritingOutput() const { return m_state.m_paint.outputRunning; }
    // The option dialogs of output (not owned); the Qt dialogs until others are set.
    void SetOutputDialogs(COutputDialogs& dialogs);

    // Long simulation work: its progress dialog while one is shown (null otherwise).
    QProgressDialog* CatchUpDialog() const { return m_catchUpProgress.Dialog(); }
    // Stops long simulation work under way as its Cancel does and runs `afterwards` once the
    // stage has stopped at its frame; false (and nothing runs) when no such work runs.
    bool StopSimulationWork(std::function<void()> afterwards);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    // Tool tips: the Alt gestures of the handle under the pointer.
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Mouse editing: the events go to the editor as client points in device pixels.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // CPaintTargets
    void Bind(PaintImage image) override;
    // CStagePaintServices, until others are set: frames come from the background loaders.
    CBackgroundFrameContext BackgroundFrameContext();
    void LoadBackgroundFrame(const std::string& path, CLayer& layer) override;
    void LoadAviFrame(CLayer& layer) override;
    // Once a file: in the status bar while playing, in a message box after the paint when stopped.
    void ReportUnreadableFrame(const CUnreadableFrame& frame);
    void RefreshLayersPane() override;
    // COutputStage
    CStageViewHost& Host() override { return *m_host; }
    void ReadImage(PaintImage image, int x, int y, int width, int height, int bytesPerPixel,
                   std::uint8_t* pixels) override;
    void RunAfterPaint(std::function<void()> work) override;
    // CStageEditorWindow. Qt grabs the mouse itself while a button is held.
    void RepaintNow() override;
    void ShowHeldScrollCursor() override;
    void ShowContextMenu(const CStageMenu& menu, CStagePoint client) override;
    QPoint ClientToGlobal(CStagePoint client) const;

    QSize DeviceSize() const;
    CStagePoint ClientPoint(const QPointF& position) const;
    // Runs `work` with the stage's context current: made current for it outside a paint, as it
    // is inside one.
    template <typename Work>
    void WithContext(Work work);
    void RunStartupActions();
    // The messages held during a paint or a catch-up are shown once it has returned.
    void ShowHeldMessagesLater();
    // A Cancel of long simulation work: playback (or output) stops at the frame reached, and
    // Show Particles goes off so that the stage does not simulate the same work again.
    void StopAtCancelledFrame(int frame);
    // The framebuffer objects of this context go with it.
    void ReleaseContextResources();
    void ScheduleCatchUpAfterChange();
    // The re-simulation that changes left, then a full redraw; held back while other simulation
    // work runs or a drag that it would slow down goes on.
    void CatchUpAfterChange();
    bool DragUnderWay() const;
    int FrameMs() const;

    CGlintmoteApp& m_app;
    CStageViewState m_state;
    CStageViewHost m_noHost;
    CStageViewHost* m_host = &m_noHost;
    CStagePaintServices* m_services = this;
    CStageEditor m_editor;
    CStageEditorHost m_noEditorHost;
    CStageEditorHost* m_editorHost = &m_noEditorHost;
    CStageClipboard m_clipboard{m_app, m_state, m_editor.m_rightClickPoint};
    CGlStageDrawing m_drawing;
    CDeferredMessages m_deferredMessages;
    std::unique_ptr<QOpenGLFramebufferObject> m_alphaImage;
    CQtOutputDialogs m_qtOutputDialogs{this};
    std::unique_ptr<CSaveOutput> m_output;
    std::string m_rendererDescription;
    std::optional<QCursor> m_labelCursor;
    bool m_labelCursorShown = false;
    CCatchUpProgress m_catchUpProgress{m_app, *this};
    std::function<void()> m_afterStoppedWork;
    // Long simulation work was cancelled; the stage has yet to stop at its frame.
    bool m_stopAfterCancelPending = false;
    // A paint is under way; the events that long simulation work lets through may ask for another.
    bool m_painting = false;
    bool m_catchUpAfterChangeQueued = false;
    // Tries the held-back re-simulation again.
    QTimer m_catchUpRetry;
};
