#include "stage/view/CatchUpProgress.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"

namespace
{

constexpr std::uint32_t kWaitCursorMs = 100;
constexpr std::uint32_t kDialogMs = 1000;
// Often enough for the dialog and the window to answer at once, seldom enough to cost nothing.
constexpr std::uint32_t kEventsEveryMs = 40;

} // namespace

CCatchUpProgress::CCatchUpProgress(CGlintmoteApp& app, QWidget& window) : m_app(app), m_window(window)
{
}

CCatchUpProgress::~CCatchUpProgress() = default;

QProgressDialog* CCatchUpProgress::Dialog() const
{
    return m_dialog.get();
}

void CCatchUpProgress::BeginWork()
{
    m_heldKeys.BeginWork();
    if (m_depth++ > 0)
        return;
    m_startMs = CurrentClock().Milliseconds();
    m_stopRequested = false;
    m_stopped = false;
    m_reachedFrame = 0;
}

void CCatchUpProgress::EndWork()
{
    if (--m_depth > 0)
    {
        m_heldKeys.EndWork();
        return;
    }
    m_heldKeys.LetKeysTo(nullptr);
    m_inputOnlyToDialog.reset();
    m_dialog.reset();
    m_waitCursor.reset();
    // The stage stops at the frame reached before the keys typed meanwhile act.
    if (m_stopped && m_cancelled)
        m_cancelled(m_reachedFrame);
    m_heldKeys.EndWork();
    if (std::exchange(m_shownBusy, false) && m_busyChanged)
        m_busyChanged();
}

bool CCatchUpProgress::StopWork()
{
    if (m_depth == 0)
        return false;
    m_stopRequested = true;
    return true;
}

bool CCatchUpProgress::ContinueWork(int frame)
{
    return ContinueWorkAt({frame, frame});
}

bool CCatchUpProgress::ContinueWorkAt(const CWorkProgress& progress)
{
    if (m_stopped)
        return false;
    if (m_stopRequested)
    {
        m_stopped = true;
        m_reachedFrame = progress.frame;
        return false;
    }
    const std::uint32_t now = CurrentClock().Milliseconds();
    const std::uint32_t elapsed = now - m_startMs;
    if (elapsed < kWaitCursorMs)
        return true;
    if (!m_waitCursor)
    {
        m_waitCursor.emplace();
        m_shownBusy = true;
        if (m_busyChanged)
            m_busyChanged();
        m_lastEventsMs = now - kEventsEveryMs;
    }
    if (elapsed >= kDialogMs && !m_dialog)
    {
        m_dialog = std::make_unique<QProgressDialog>(&m_window);
        m_dialog->setWindowTitle("Sparvane");
        m_dialog->setCancelButtonText("Cancel");
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_lastEventsMs = now - kEventsEveryMs;
    }
    if (now - m_lastEventsMs >= kEventsEveryMs)
    {
        if (m_dialog)
        {
            if (!m_inputOnlyToDialog)
                ShowDialog();
            ShowProgress(progress);
        }
        LetEventsThrough(m_dialog != nullptr);
        m_lastEventsMs = CurrentClock().Milliseconds();
    }
    if (m_dialog && (m_dialog->wasCanceled() || m_stopRequested))
    {
        m_stopped = true;
        m_reachedFrame = progress.frame;
        return false;
    }
    return true;
}

void CCatchUpProgress::ShowDialog()
{
    m_dialog->show();
    m_heldKeys.LetKeysTo(m_dialog->windowHandle());
    // A file dropped on the main window meanwhile waits there for the work's end.
    m_inputOnlyToDialog.emplace(*m_dialog, m_window.window());
    // The work may run inside a paint of the whole window, which has cleared the parts it had
    // yet to draw after the stage (the menu bar among them): they are drawn again among the
    // events, not left blank on the screen until the work ends.
    m_window.window()->update();
}

void CCatchUpProgress::ShowProgress(const CWorkProgress& progress)
{
    // The bar counts the frames of a catch-up, or the steps of a preload.
    const bool preloading = progress.preloadSteps > 0;
    const int total = preloading ? progress.preloadSteps
                                 : static_cast<int>(std::min<std::int64_t>(std::int64_t{progress.lastFrame} + 1,
                                                                           std::numeric_limits<int>::max()));
    const int done = preloading ? progress.preloadStepsDone : progress.frame;
    m_dialog->setRange(0, std::max(total, 1));
    m_dialog->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (preloading)
        m_dialog->setLabelText(QString("Preloading the particles at frame %1: step %2 of %3...")
                                   .arg(std::int64_t{progress.frame} + 1)
                                   .arg(std::int64_t{progress.preloadStepsDone} + 1)
                                   .arg(progress.preloadSteps));
    else
        m_dialog->setLabelText(
            QString("Simulating the particles at frame %1...").arg(std::int64_t{progress.frame} + 1));
}

void CCatchUpProgress::LetEventsThrough(bool userInput)
{
    const KitRandom kitRandom = m_app.m_kitRandom;
    const CRand cRand = m_app.m_cRand;
    const int currentFrame = m_app.m_currentFrame;
    const float motionBlurStep = m_app.m_motionBlurStep;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::X11ExcludeTimers;
    if (!userInput)
        flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
    m_app.m_kitRandom = kitRandom;
    m_app.m_cRand = cRand;
    m_app.m_currentFrame = currentFrame;
    m_app.m_motionBlurStep = motionBlurStep;
    if (m_afterEvents)
        m_afterEvents();
}
