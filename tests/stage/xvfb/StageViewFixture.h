#pragma once

// The stage widget shown at 400 x 300 client pixels under the test's X server, with a real
// OpenGL context, its first paint done and select mode on; the client area is centred on the
// stage, so the window point (200 + x, 150 + y) is the stage point (x, y).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QTest>

#include <memory>

#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "stage/view/GlintmoteView.h"
#include "support/WindowWaits.h"

class StageViewFixture : public ::testing::Test
{
protected:
    static constexpr int kClientWidth = 400;
    static constexpr int kClientHeight = 300;

    // Call from SetUp, wrapped in ASSERT_NO_FATAL_FAILURE.
    void ShowView(CStageEditorHost& host)
    {
        m_app.LoadCursors();
        m_view.SetEditorHost(host);
        m_view.resize(kClientWidth, kClientHeight);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view.context() != nullptr && m_view.context()->isValid()) << "no OpenGL context";
        ASSERT_EQ(m_view.devicePixelRatio(), 1);
        // The first paint runs the start-up actions after it.
        m_view.repaint();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m_view.Content().m_layers.empty());
        m_view.State().m_selectMode = true;
    }

    CLayer& Layer() { return *m_view.Content().m_layers.front(); }

    // A Point emitter keyed at frame 0 where it stands.
    CEmitter& AddEmitter(float x, float y)
    {
        auto emitter = std::make_unique<CEmitter>(x, y);
        emitter->m_shape = EMITTER_SHAPE_POINT;
        emitter->m_emitterType = &m_type;
        emitter->m_layer = &Layer();
        emitter->SetPositionKey(0, x, y);
        Layer().m_emitters.push_back(std::move(emitter));
        return *Layer().m_emitters.back();
    }

    static QPoint At(int x, int y) { return {kClientWidth / 2 + x, kClientHeight / 2 + y}; }
    QWindow* Window() { return m_view.windowHandle(); }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CEmitterType m_type;
    CGlintmoteView m_view{m_app};
};
