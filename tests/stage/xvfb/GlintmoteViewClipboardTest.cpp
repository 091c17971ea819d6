// The stage widget's clipboard keys and a paste at the point of a right click, through the
// window system's own event path.
#include "stage/view/GlintmoteView.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QTest>

#include <memory>

#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/UndoViews.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/WindowWaits.h"

namespace
{

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;

// Deletes as the main frame does, without a project tree.
class CDeletingHost : public CStageEditorHost
{
public:
    explicit CDeletingHost(CUndoViews& views) : m_views(views) {}
    void DeleteCurrentEmitter(int updateTree) override { m_views.DeleteCurrentEmitter(updateTree); }

    CUndoViews& m_views;
};

class GlintmoteViewClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.LoadCursors();
        m_view.SetEditorHost(m_host);
        m_view.resize(kClientWidth, kClientHeight);
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, kWindowWaitMs));
        ASSERT_TRUE(m_view.context() != nullptr && m_view.context()->isValid()) << "no OpenGL context";
        ASSERT_EQ(m_view.devicePixelRatio(), 1);
        m_view.repaint();
        ASSERT_FALSE(m_view.Content().m_layers.empty());
        m_view.State().m_selectMode = true;
    }

    CLayer& Layer() { return *m_view.Content().m_layers.front(); }

    // A selected Point emitter keyed at frame 0 where it stands.
    CEmitter& AddSelectedEmitter(float x, float y)
    {
        auto emitter = std::make_unique<CEmitter>(x, y);
        emitter->m_shape = EMITTER_SHAPE_POINT;
        emitter->m_emitterType = &m_type;
        emitter->m_layer = &Layer();
        emitter->SetPositionKey(0, x, y);
        emitter->m_selected = 1;
        Layer().m_emitters.push_back(std::move(emitter));
        m_view.Content().m_selEmitter = static_cast<int>(Layer().m_emitters.size()) - 1;
        return *Layer().m_emitters.back();
    }

    static QPoint At(int x, int y) { return {kClientWidth / 2 + x, kClientHeight / 2 + y}; }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CEmitterType m_type;
    CGlintmoteView m_view{m_app};
    CModelUndoViews m_views{m_app, m_view.Content()};
    CDeletingHost m_host{m_views};
};

TEST_F(GlintmoteViewClipboardTest, CopiedObjectsPasteAtTheRightClick)
{
    AddSelectedEmitter(10.0f, 20.0f).m_name = "Glow";
    QTest::keyClick(&m_view, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(m_view.Clipboard().HoldsEmitters());

    QTest::mouseClick(m_view.windowHandle(), Qt::RightButton, {}, At(60, -40));
    m_view.OnContextPaste();
    const CEmitter& pasted = *Layer().m_emitters.back();
    EXPECT_EQ(pasted.m_name, "Glow 1");
    ASSERT_FALSE(pasted.m_positionKeys.empty());
    EXPECT_EQ(pasted.m_positionKeys.front()->m_x, 60.0f);
    EXPECT_EQ(pasted.m_positionKeys.front()->m_y, -40.0f);
}

TEST_F(GlintmoteViewClipboardTest, ShiftDeleteCutsAndShiftInsertPastes)
{
    AddSelectedEmitter(10.0f, 20.0f).m_name = "Glow";
    const std::size_t withEmitter = Layer().m_emitters.size();
    QTest::keyClick(&m_view, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(m_view.Clipboard().HoldsEmitters());
    EXPECT_EQ(Layer().m_emitters.size(), withEmitter - 1);
    QTest::keyClick(&m_view, Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(Layer().m_emitters.size(), withEmitter);
    EXPECT_EQ(Layer().m_emitters.back()->m_name, "Glow");
}

} // namespace
