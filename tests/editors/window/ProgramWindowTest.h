#pragma once

// The program's window as the program builds it, its library preview and library pane included,
// shown and active; and the walk over the commands the user meets in it: the menus, the toolbars,
// the keys and the context menus that a right click opens.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include <memory>
#include <vector>

#include "editors/library/EmitterTypeView.h"
#include "editors/library/LibraryPaneLinks.h"
#include "editors/previews/ETPreviewView.h"
#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"

// A command as the user meets it: where (menu path, bar or key), the action, its prompt and
// whether it was enabled when the walk met it (a context menu's entries are gone once it closes).
struct CCommandEntry
{
    QString where;
    QAction* action = nullptr;
    QString prompt;
    bool enabled = false;
};

inline void CollectEntries(const QString& where, const QMenu& menu, std::vector<CCommandEntry>& entries)
{
    for (QAction* action : menu.actions())
    {
        if (action->isSeparator())
            continue;
        const QString path = where + " > " + action->text();
        if (action->menu())
            CollectEntries(path, *action->menu(), entries);
        else
            entries.push_back({path, action, action->statusTip(), action->isEnabled()});
    }
}

// The menu bar's entries, the toolbars' buttons and the window's keys.
inline std::vector<CCommandEntry> WindowCommands(const CMainFrame& frame)
{
    std::vector<CCommandEntry> entries;
    for (QAction* top : frame.menuBar()->actions())
        CollectEntries(top->text(), *top->menu(), entries);
    for (QToolBar* bar : {frame.MainToolBar(), frame.PlaybackBar(), frame.NudgeBar()})
        for (QAction* action : bar->actions())
            if (!action->isSeparator() && !qobject_cast<const QWidgetAction*>(action))
                entries.push_back({bar->windowTitle() + " > " + action->text(), action, action->statusTip(),
                                   action->isEnabled()});
    for (QAction* action : frame.actions())
        entries.push_back({"key " + action->shortcut().toString(), action, action->statusTip(), action->isEnabled()});
    return entries;
}

// Right-clicks the window at `point` and collects the entries of the menu that opens, those of
// its sub-menus included, then closes it; false when no menu opened.
inline bool RightClickAndCollect(QWindow* window, QPoint point, const QString& where,
                                 std::vector<CCommandEntry>& entries)
{
    bool opened = false;
    QTimer read;
    read.setSingleShot(true);
    QObject::connect(&read, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        opened = true;
        CollectEntries(where, *menu, entries);
        menu->close();
    });
    read.start(0);
    QTest::mouseClick(window, Qt::RightButton, {}, point);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << where.toStdString();
    return opened;
}

class CProgramWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowWindow()); }

    void ShowWindow()
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        m_frame = m_window->frame.get();
        m_view = m_window->view;
        CGlintmoteView& stage = *m_view;
        auto* preview = new CETPreviewView(m_app, [&stage] { return stage.Content().m_motionBlurFrames; });
        m_frame->SetPaneWidget(FramePane::Preview, preview);
        m_previewLink = std::make_unique<CPreviewPaneLink>(*preview, m_app);
        CLibraryPaneLinks links;
        links.preview = m_previewLink.get();
        links.libraryModified = &m_frame->m_libraryModified;
        m_library = new CEmitterTypeView(m_app, std::move(links));
        m_frame->SetPaneWidget(FramePane::Library, m_library);
        preview->SetLibraryPane(m_library);
        m_library->FillTree();
        ShowMainFrame(*m_frame, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->IsStageReady(); }, kWindowWaitMs));
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame, kWindowWaitMs));
    }

    QPoint InFrame(const QWidget* widget, QPoint point) const { return widget->mapTo(m_frame, point); }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CPreviewPaneLink> m_previewLink;
    std::unique_ptr<CMainWindow> m_window;
    CMainFrame* m_frame = nullptr;
    CGlintmoteView* m_view = nullptr;
    CEmitterTypeView* m_library = nullptr;
};
