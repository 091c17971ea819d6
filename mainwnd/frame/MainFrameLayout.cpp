// The main frame's saved layout and its close.
#include "mainwnd/frame/MainFrame.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QSplitter>
#include <QToolBar>
#include <algorithm>
#include <numeric>

#include "mainwnd/frame/FloatingToolBars.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "platform/settings/SettingsStore.h"

namespace
{
const char* const kToolbarSection = "Toolbars";
const char* const kToolbarStateKey = "state";
constexpr int kMaximisedShowCmd = 3;

// Sets the sizes of the splitter's panes but the last, held to the splitter's room with the
// pane at `kept` served first, and gives the last what is left.
void SetLeadingSizes(QSplitter* splitter, const QList<int>& leading, int kept = 0)
{
    const QList<int> current = splitter->sizes();
    const int room = std::accumulate(current.begin(), current.end(), 0);
    // A splitter without room yet scales the sizes to the room it gets.
    splitter->setSizes(room > 0 ? FitPaneSizes(leading, room, kept) : leading + QList<int>{0});
}
}

bool CMainFrame::RestorePaneLayout(const CScreenLimits& screen)
{
    const CPaneLayout layout = ReadPaneLayout(m_settings, screen);
    m_allFloating = layout.allFloating;
    m_firstRun = layout.firstRun;
    // The saved corner is the frame's, title bar included: move() places the frame while the
    // native window does not exist yet (setGeometry() would place the client area there and push
    // the title bar off the screen). The saved size is the client area's.
    if (layout.firstRun) {
        resize(800, 600);
        move(0, 0);
        for (QToolBar* bar : {m_mainToolBar, m_nudgeBar, m_playbackBar})
            bar->show();
    } else {
        resize(layout.x2 - layout.x1, layout.y2 - layout.y1);
        move(layout.x1, layout.y1);
    }
    // With all the toolbars floating the panes get their sizes all the same.
    m_restoredPaneSizes = layout;
    ApplyPaneSizes();
    return layout.firstRun;
}

void CMainFrame::ShowRestored()
{
    if (!m_restoredPaneSizes || m_restoredPaneSizes->showCmd != kMaximisedShowCmd)
    {
        show();
        return;
    }
    // A window that opens maximised has no normal place of its own until it is first shown
    // normal; till then the saved one stays.
    const CPaneLayout& layout = *m_restoredPaneSizes;
    m_unshownNormalPlace = QRect(layout.x1, layout.y1, layout.x2 - layout.x1, layout.y2 - layout.y1);
    showMaximized();
}

void CMainFrame::ApplyRestoredPaneSizes()
{
    ApplyPaneSizes();
    // A maximised window is shown at its normal size first; the sizes are for the size that the
    // window manager gives it next.
    if (m_restoredPaneSizes && m_restoredPaneSizes->showCmd != kMaximisedShowCmd)
        m_restoredPaneSizes.reset();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Sizes still kept after the first show are a maximised window's, which grows now.
    if (!m_shown || !m_restoredPaneSizes)
        return;
    ApplyPaneSizes();
    m_restoredPaneSizes.reset();
}

void CMainFrame::ApplyPaneSizes()
{
    if (!m_restoredPaneSizes)
        return;
    const CPaneLayout& layout = *m_restoredPaneSizes;
    constexpr int kStageColumn = 1;
    SetLeadingSizes(m_mainSplitter, {layout.leftPanesWidth, layout.upperMiddlePaneWidth}, kStageColumn);
    SetLeadingSizes(m_leftSplitter, {layout.upperLeftPaneHeight});
    SetLeadingSizes(m_middleSplitter, {layout.upperMiddlePaneHeight});
    SetLeadingSizes(m_rightSplitter, {layout.upperRightPaneHeight});
}

void CMainFrame::SavePaneLayout()
{
    CPaneLayout layout;
    // The saved place: the frame's corner with the client area's size.
    QRect normal = m_unshownNormalPlace.value_or(normalGeometry());
    // The frame lies around the client area by the same margins whether maximised or not.
    if (!m_unshownNormalPlace)
        normal.moveTopLeft(normal.topLeft() - (geometry().topLeft() - frameGeometry().topLeft()));
    layout.showCmd = isMaximized() ? kMaximisedShowCmd : 1;
    layout.x1 = normal.x();
    layout.y1 = normal.y();
    layout.x2 = normal.x() + normal.width();
    layout.y2 = normal.y() + normal.height();
    layout.leftPanesWidth = m_mainSplitter->sizes().value(0);
    layout.upperMiddlePaneWidth = m_mainSplitter->sizes().value(1);
    layout.upperLeftPaneHeight = m_leftSplitter->sizes().value(0);
    layout.upperMiddlePaneHeight = m_middleSplitter->sizes().value(0);
    layout.upperRightPaneHeight = m_rightSplitter->sizes().value(0);
    m_allFloating = m_floatingBars->IsFloating(m_mainToolBar) && m_floatingBars->IsFloating(m_nudgeBar) &&
                    m_floatingBars->IsFloating(m_playbackBar);
    layout.allFloating = m_allFloating;
    WritePaneLayout(m_settings, layout);
}

void CMainFrame::RestoreToolbars()
{
    if (m_firstRun || !RestoreToolbarState()) {
        for (QToolBar* bar : {m_mainToolBar, m_nudgeBar, m_playbackBar})
            bar->show();
        return;
    }
    m_floatingBars->Restore(m_settings, kToolbarSection);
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
    m_floatingBars->Save(m_settings, kToolbarSection);
    SavePaneLayout();
    m_settings.WriteInt("Settings", "useHWOpenGL", m_useHWOpenGL);
    m_app.SaveSettings();
    m_settings.Sync();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_hooks.stopSimulationWork && m_hooks.stopSimulationWork([this] { close(); })) {
        event->ignore();
        return;
    }
    // A mouse edit half done is neither saved nor left running behind the question: it is
    // cancelled as a right click cancels it.
    RunHook(m_hooks.cancelMouseEdit);
    // Nothing is saved or stopped until the close is certain: a Cancel leaves the window as it was.
    m_closing = true;
    if (m_document && !m_document->SaveModified()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // The library goes before the settings: a Save Library As at this point gives them its new
    // name and folder.
    if (m_libraryModified && m_hooks.saveLibrary && !m_hooks.saveLibrary()) {
        m_closing = false;
        event->ignore();
        return;
    }
    m_playback.Stop();
    m_frameRateTimer.stop();
    m_commandStateTimer.stop();
    SaveOnClose();
    if (m_hooks.shutDownPreview)
        m_hooks.shutDownPreview();
    if (m_hooks.releaseGraphics)
        m_hooks.releaseGraphics();
    event->accept();
    emit Closed();
}
