// The library preview is paused when the graph, the project tree or the layers pane takes the
// keyboard focus, and the focus stays where it went; Project Settings pauses it before its
// dialog opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>
#include <optional>
#include <utility>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/hierarchy/EditTreeCtrl.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayersView.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"

namespace
{
class MainWindowPreviewPauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        // A preview that runs until it is paused.
        m_window->frame->SetPreviewHooks(
            [this] {
                ++m_suspendCalls;
                return std::exchange(m_previewRunning, false);
            },
            [] { return std::optional<unsigned>(); }, [] {});
        CMainFrame& window = *m_window->frame;
        ShowMainFrame(window, false);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kWindowWaitMs));
        // The stage takes the window's first focus and pauses the preview too; the test counts
        // the panes' pauses.
        m_suspendCalls = 0;
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CMainWindow> m_window;
    int m_suspendCalls = 0;
    bool m_previewRunning = true;
};

TEST_F(MainWindowPreviewPauseTest, FocusInAPanePausesThePreviewAndStaysThere)
{
    QWidget* const panes[] = {&m_window->panes.Graph(), &m_window->panes.Hierarchy().Tree(),
                              &m_window->layers.Layers()};
    int calls = 0;
    for (QWidget* pane : panes)
    {
        m_window->frame->FrameEdit()->setFocus();
        m_previewRunning = true;
        pane->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), pane) << pane->metaObject()->className();
        EXPECT_EQ(m_suspendCalls, ++calls) << pane->metaObject()->className();
        EXPECT_FALSE(m_previewRunning);
    }
}

// The dialog is modal: a preview still playing behind it would go on drawing and stepping its
// simulation for as long as the dialog is open.
TEST_F(MainWindowPreviewPauseTest, ProjectSettingsPausesThePreviewBeforeItsDialogOpens)
{
    CMainFrame& frame = *m_window->frame;
    QWidget* const button = frame.MainToolBar()->widgetForAction(frame.ProjectSettingsActions().front());
    ASSERT_TRUE(button && button->isEnabled());
    m_window->layers.Layers().setFocus();
    m_previewRunning = true;

    std::optional<bool> runningUnderDialog;
    QWidget* focusUnderDialog = nullptr;
    QTimer closeDialog;
    QObject::connect(&closeDialog, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || runningUnderDialog)
            return;
        runningUnderDialog = m_previewRunning;
        focusUnderDialog = frame.focusWidget();
        dialog->reject();
    });
    closeDialog.start(50);
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, button->mapTo(&frame, button->rect().center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningUnderDialog.has_value(); }, kWindowWaitMs))
        << "the Project Settings dialog did not open";
    closeDialog.stop();
    EXPECT_FALSE(*runningUnderDialog) << "the library preview plays on behind the dialog";
    EXPECT_EQ(focusUnderDialog, m_window->view) << "the paused preview does not hand the focus to the stage";
}
} // namespace
