/*
 * Gives each derived test a fresh main window built on a settings file in a temporary folder;
 * SetUp fills m_frame and m_view, then waits until the stage is exposed, has a valid OpenGL
 * context, reports ready, and the frame is the active window.
 */
#pragma once

// A main window with the default library, shown and active, its stage drawn through OpenGL; the
// user interface's questions go to a scripted stand-in.

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "mainwnd/frame/CreateMainFrame.h"
#include "mainwnd/frame/MainWindow.h"
#include "model/project/GlintmoteApp.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "res/defaultlibrary/DefaultLibrary.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"

class CShownMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDefaultLibrary(m_app);
        m_app.LoadCursors();
        std::unique_ptr<CMainFrame> frame = CreateMainFrame(m_app, m_settings);
        ASSERT_TRUE(frame);
        m_window = std::make_unique<CMainWindow>(m_app, m_settings, std::move(frame));
        ShowMainFrame(*m_window->frame, false);
        m_frame = m_window->frame.get();
        m_view = m_window->view;
        // The OpenGL context is checked only once the stage is exposed; a failed wait or check
        // ends SetUp and the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view->context() != nullptr && m_view->context()->isValid()) << "no OpenGL context";
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->IsStageReady(); }, kWindowWaitMs));
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame, kWindowWaitMs));
    }

    // Declaration order matters: m_settings reads m_dir's path and m_uiScope binds m_ui, so each
    // follows what it uses, and m_window is destroyed before m_app and m_settings.
    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    std::unique_ptr<CMainWindow> m_window;
    // Pointers into m_window, null until SetUp sets them, valid only while m_window lives.
    CMainFrame* m_frame = nullptr;
    CGlintmoteView* m_view = nullptr;
};
