// The main frame's saved layout and its close.
#include "mainwnd/frame/MainFrame.h"

#include <QCloseEvent>
#include <QSplitter>
#include <QToolBar>

#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "platform/settings/SettingsStore.h"

namespace
{
const char* const kToolbarSection = "Toolbars";
const char* const kToolbarStateKey = "state";
constexpr int kMaximisedShowCmd = 3;

// Sets the size of the splitter's first pane and gives the rest to the second.
void SetFirstSize(QSplitter* splitter, int first)
{
    QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    splitter->setSizes({first, std::max(0, total - first)});
}
}

bool CMainFrame::RestorePaneLayout(const CScreenLimits& screen)
{
    const CPaneLayout layout = ReadPaneLayout(m_settings, screen);
    m_allFloating = layout.allFloating;
    if (layout.firstRun) {
        setGeometry(0, 0, 800, 600);
        for (QToolBar* bar : {m_mainToolBar, m_nudgeBar, m_playbackBar})
            bar->show();
    } else {
        setGeometry(layout.x1, layout.y1, layout.x2 - layout.x1, layout.y2 - layout.y1);
        if (layout.showCmd == kMaximisedShowCmd)
            setWindowState(Qt::WindowMaximized);
    }
    if (!m_allFloating) {
        m_restoredPaneSizes = layout;
        ApplyPaneSizes();
    }
    return layout.firstRun;
}

void CMainFrame::ApplyPaneSizes()
{
    if (!m_restoredPaneSizes)
        return;
    const CPaneLayout& layout = *m_restoredPaneSizes;
    const int rightWidth = m_mainSplitter->sizes().value(2);
    m_mainSplitter->setSizes({layout.leftPanesWidth, layout.upperMiddlePaneWidth, rightWidth});
    SetFirstSize(m_leftSplitter, layout.upperLeftPaneHeight);
    SetFirstSize(m_middleSplitter, layout.upperMiddlePaneHeight);
    SetFirstSize(m_rightSplitter, layout.upperRightPaneHeight);
}

void CMainFrame::SavePaneLayout()
{
    CPaneLayout layout;
    const QRect normal = normalGeometry();
    layout.showCmd = isMaximized() ? kMaximisedShowCmd : 1;
    layout.x1 = normal.left();
    layout.y1 = normal.top();
    layout.x2 = normal.left() + normal.width();
    layout.y2 = normal.top() + normal.height();
    layout.leftPanesWidth = m_mainSplitter->sizes().value(0);
    layout.upperMiddlePaneWidth = m_mainSplitter->sizes().value(1);
    layout.upperLeftPaneHeight = m_leftSplitter->sizes().value(0);
    layout.upperMiddlePaneHeight = m_middleSplitter->sizes().value(0);
    layout.upperRightPaneHeight = m_rightSplitter->sizes().value(0);
    m_allFloating = m_mainToolBar->isFloating() && m_nudgeBar->isFloating() && m_playbackBar->isFloating();
    layout.allFloating = m_allFloating;
    WritePaneLayout(m_settings, layout);
}

bool CMainFrame::RestoreToolbarState()
{
    const std::string saved = m_settings.GetString(kToolbarSection, kToolbarStateKey, "");
    if (saved.empty())
        return false;
    return restoreState(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

void CMainFrame::SaveOnClose()
{
    m_settings.WriteString(kToolbarSection, kToolbarStateKey, saveState().toBase64().toStdString());
    SavePaneLayout();
    m_settings.WriteInt("Settings", "useHWOpenGL", m_useHWOpenGL);
    m_app.SaveSettings();
    m_settings.Sync();
    if (m_libraryModified && m_hooks.saveLibrary)
        m_hooks.saveLibrary();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Nothing is saved or stopped until the close is certain: a Cancel leaves the window as it was.
    if (m_document && !m_document->SaveModified()) {
        event->ignore();
        return;
    }
    m_playback.Stop();
    m_frameRateTimer.stop();
    m_commandStateTimer.stop();
    SaveOnClose();
    if (m_hooks.releaseGraphics)
        m_hooks.releaseGraphics();
    event->accept();
}
