/*
 * Queues the files that later starts hand over and opens them one at a time through the document
 * controller. Take brings the window forward and queues the file. The single-shot timer's slot
 * opens the front file, or retries while Open may not run, and restarts the timer for the rest.
 */
#include "mainwnd/frame/HandedOverFiles.h"

#include <QApplication>

#include "mainwnd/frame/MainFrame.h"
#include "platform/ui/DocumentController.h"

namespace
{
// How often a waiting file looks again whether Open may run.
constexpr int kRetryMs = 200;
} // namespace

CHandedOverFiles::CHandedOverFiles(CMainFrame& frame, CDocumentController& document)
    : m_frame(frame), m_document(document)
{
    m_retry.setSingleShot(true);
    // The one timer serves both the immediate start and the delayed retries.
    connect(&m_retry, &QTimer::timeout, this, &CHandedOverFiles::OpenWaitingFile);
}

bool CHandedOverFiles::TakesRequests() const
{
    return !m_frame.isHidden() && !m_frame.IsClosing();
}

void CHandedOverFiles::Take(const std::string& path)
{
    BringWindowToFront();
    if (!path.empty())
    {
        m_waiting.push_back(path);
        // Not from within the request's own handling: the open may ask questions.
        m_retry.start(0);
    }
}

void CHandedOverFiles::BringWindowToFront()
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    m_frame.setWindowState((m_frame.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_frame.show();
    m_frame.raise();
    m_frame.activateWindow();
}

bool CHandedOverFiles::OpenMayRun() const
{
    return m_frame.IsStageReady() && !m_frame.IsCatchingUp() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget() && m_frame.IsNewOrOpenEnabled();
}

void CHandedOverFiles::OpenWaitingFile()
{
    // A hidden window drops every waiting file instead of opening them.
    if (m_frame.isHidden())
    {
        m_waiting.clear();
        return;
    }
    if (m_waiting.empty())
        return;
    if (!OpenMayRun())
    {
        // While blocked, the check runs again every 200 ms and the queue keeps its order.
        m_retry.start(kRetryMs);
        return;
    }
    const std::string path = m_waiting.front();
    m_waiting.pop_front();
    m_document.Open(path);
    // Each further file opens on a later timer run, so one open ends, with any questions it asks,
    // before the next begins.
    if (!m_waiting.empty())
        m_retry.start(0);
}
