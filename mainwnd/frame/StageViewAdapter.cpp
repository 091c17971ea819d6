/*
 * Forwards requests between the stage view and the main frame. Most methods pass straight through
 * to CGlintmoteView, its State() or CMainFrame. Those that touch the panes or the document do
 * nothing while those are null. The constructor registers the adapter with both sides and routes
 * the frame's PlayToggled signal to TogglePlayback. EvaluateAtFrame and CountLiveParticles walk
 * the view's content themselves.
 */
#include "mainwnd/frame/StageViewAdapter.h"


#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/frame/ProjectPanes.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphModel.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "platform/ui/DocumentController.h"
#include "stage/view/GlintmoteView.h"

CStageViewAdapter::CStageViewAdapter(CGlintmoteView& view, CMainFrame& frame, CDocumentController* document)
    : m_view(view), m_frame(frame), m_document(document)
{
    m_view.SetHost(*this);
    m_frame.SetStageView(this);
    // The view is the connection's context object, so Qt removes the connection once the view is
    // destroyed.
    QObject::connect(&m_frame, &CMainFrame::PlayToggled, &m_view, [this] { TogglePlayback(); });
}

QWidget* CStageViewAdapter::Widget()
{
    return &m_view;
}

void CStageViewAdapter::SetNeedsFullRedraw()
{
    m_view.State().m_needsFullRedraw = true;
}

void CStageViewAdapter::SetRefreshBackgrounds()
{
    m_view.State().m_paint.refreshBackgrounds = true;
}

void CStageViewAdapter::RepaintNow()
{
    m_view.repaint();
}

int CStageViewAdapter::LastPaintMs() const
{
    return m_view.State().m_lastPaintMs;
}

// Reads the counter and sets it back to 0, so each call reports only the frames drawn since the
// previous call.
unsigned CStageViewAdapter::TakeFramesDrawn()
{
    const int frames = m_view.State().m_framesDrawn;
    m_view.State().m_framesDrawn = 0;
    return static_cast<unsigned>(frames);
}

bool CStageViewAdapter::IsRecording() const
{
    return m_view.State().m_paint.recording;
}

void CStageViewAdapter::SampleRecordedPosition()
{
    m_view.SampleRecordedPosition();
}

bool CStageViewAdapter::IsWritingOutput() const
{
    return m_view.IsWritingOutput();
}

int CStageViewAdapter::PlayStartFrame() const
{
    return m_view.State().m_playStartFrame;
}

void CStageViewAdapter::EvaluateAtFrame(int frame)
{
    // FrameJumped runs before anything is evaluated. When Show Particles is on, emitters, blockers
    // and deflectors are not evaluated here, and only the layers' offsets and angles move.
    m_view.State().FrameJumped();
    // With Show Particles on, the objects are placed by the catch-up that follows.
    const bool evaluateObjects = !m_view.State().m_paint.showParticles;
    for (auto& layer : m_view.Content().m_layers) {
        layer->UpdateOffset(frame);
        layer->UpdateAngle(frame);
        // Only emitters from FirstStageEmitter onward are handled; the ones before it are left
        // untouched.
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i) {
            CEmitter& emitter = *layer->m_emitters[i];
            if (evaluateObjects)
                emitter.EvaluateAtFrame(frame, 1, 1.0f);
            // After the jump, each handled emitter's previous position equals its current one,
            // whether or not it was just evaluated.
            emitter.m_prevX = emitter.m_x;
            emitter.m_prevY = emitter.m_y;
        }
        if (!evaluateObjects)
            continue;
        for (auto& blocker : layer->m_blockers)
            blocker->EvaluateAtFrame(frame);
        for (auto& deflector : layer->m_deflectors)
            deflector->EvaluateAtFrame(frame);
    }
}

void CStageViewAdapter::CatchUp()
{
    m_view.CatchUp();
}

bool CStageViewAdapter::IsCatchingUp() const
{
    return m_view.IsCatchingUp();
}

// Counts particles of every emitter of every layer, including those before FirstStageEmitter. Only
// a life above zero counts, so a particle at exactly 0 is not live.
int CStageViewAdapter::CountLiveParticles() const
{
    int count = 0;
    for (const auto& layer : m_view.Content().m_layers)
        for (const auto& emitter : layer->m_emitters)
            for (const CParticle& particle : emitter->m_particles)
                count += particle.m_life > 0.0f ? 1 : 0;
    return count;
}

void CStageViewAdapter::ShowFrameNumber(int frame)
{
    m_frame.SetFrameNumber(frame);
}

std::string CStageViewAdapter::WindowTitle() const
{
    return m_frame.windowTitle().toStdString();
}

void CStageViewAdapter::SetWindowTitle(const std::string& title)
{
    m_frame.setWindowTitle(QString::fromStdString(title));
}

void CStageViewAdapter::SuspendPlayback()
{
    m_frame.StopPlayback();
}

void CStageViewAdapter::ResumePlayback()
{
    m_frame.StartPlayback();
}

void CStageViewAdapter::PlaybackStopped()
{
    m_frame.PlaybackStopped();
}

bool CStageViewAdapter::PaneDragUnderWay() const
{
    // A drag counts only while the graph's model reports a button down. Without panes this is
    // always false.
    return m_panes && m_panes->Graph().Model().m_buttonDown != 0;
}

void CStageViewAdapter::RedrawGraphFrameMarker()
{
    if (m_panes)
        m_panes->Graph().DrawFrameMarker();
}

void CStageViewAdapter::RefreshLayersPane()
{
    if (m_panes)
        m_panes->RefreshLayersPane();
}

void CStageViewAdapter::ShowStatusMessage(const std::string& text)
{
    m_frame.ShowStatusMessage(QString::fromStdString(text));
}

void CStageViewAdapter::OutputRunningChanged(bool running)
{
    m_frame.SetSaveOutputButtonStopImage(running);
}

void CStageViewAdapter::ShowOutputProgress(int frame, int startFrame, int endFrame)
{
    m_frame.ShowOutputProgress(frame, startFrame, endFrame);
}

void CStageViewAdapter::MarkProjectModified()
{
    if (m_document)
        m_document->SetModified(true);
}

void CStageViewAdapter::StageStarted()
{
    // The frame is told the stage is ready before the panes learn that the project was replaced.
    m_frame.SetStageReady();
    if (m_panes)
        m_panes->ProjectReplaced();
}

void CStageViewAdapter::SimulationWorkChanged()
{
    m_frame.UpdateCommandStates();
}

void CStageViewAdapter::OpenStartupFile(const std::string& path)
{
    if (m_document)
        m_document->Open(path);
}

// The play button's image follows the frame's playback state as read after the view toggles. The
// command states are then updated to match.
void CStageViewAdapter::TogglePlayback()
{
    m_view.TogglePlayback();
    m_frame.SetPlayButtonStopImage(m_frame.IsPlaybackRunning());
    m_frame.UpdateCommandStates();
}
