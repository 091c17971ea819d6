// Mouse recording on the stage widget: the clicks through the window system, and each played
// frame keyed where the pointer is.
#include "stage/view/GlintmoteView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QOpenGLContext>
#include <QTest>

#include <memory>

#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/WindowWaits.h"

namespace
{

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;

class CPlayingEditorHost : public CStageEditorHost
{
public:
    explicit CPlayingEditorHost(CGlintmoteView& view) : m_view(view) {}
    void TogglePlayback() override { m_view.TogglePlayback(); }
    void SmoothRecordedPath(CEmitter&, int startFrame) override { m_smoothedFrom.push_back(startFrame); }

    CGlintmoteView& m_view;
    std::vector<int> m_smoothedFrom;
};

class GlintmoteViewRecordingTest : public ::testing::Test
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
        // The first paint runs the start-up actions after it.
        m_view.repaint();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m_view.Content().m_layers.empty());
        m_view.State().m_selectMode = true;
    }

    CLayer& Layer() { return *m_view.Content().m_layers.front(); }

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

    // The window point of the stage point (x, y): the client area is centred on the stage.
    static QPoint At(int x, int y) { return {kClientWidth / 2 + x, kClientHeight / 2 + y}; }
    QWindow* Window() { return m_view.windowHandle(); }

    // The playback tick: the pointer is sampled, then the played frame is painted.
    void Tick(int x, int y)
    {
        QCursor::setPos(m_view.mapToGlobal(At(x, y)));
        ASSERT_EQ(m_view.mapFromGlobal(QCursor::pos()), At(x, y)) << "the pointer did not move";
        m_view.SampleRecordedPosition();
        m_view.RequestFullRedraw();
        m_view.repaint();
        QCoreApplication::processEvents();
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
    CEmitterType m_type;
    CGlintmoteView m_view{m_app};
    CPlayingEditorHost m_host{m_view};
};

} // namespace

TEST_F(GlintmoteViewRecordingTest, EachPlayedFrameIsKeyedWhereThePointerIs)
{
    CEmitter& emitter = AddEmitter(0.0f, 0.0f);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(0, 0));
    const int selected = m_view.Content().m_selEmitter;
    ASSERT_GE(selected, 0);
    ASSERT_EQ(Layer().m_emitters[static_cast<std::size_t>(selected)].get(), &emitter);
    m_ui.QueueAnswer(Answer::Ok);
    m_view.RecordPosition();
    ASSERT_TRUE(m_view.State().m_paint.recording);

    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(30, 20));
    ASSERT_TRUE(m_app.m_playing);
    const int start = m_app.m_currentFrame;
    const CKey* first = emitter.FindPositionKey(start);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_x, 30.0f);
    EXPECT_EQ(first->m_y, 20.0f);

    std::vector<std::pair<int, QPoint>> played;
    for (const QPoint& pointer : {QPoint(-10, 5), QPoint(-25, 40), QPoint(60, -15)})
    {
        played.emplace_back(m_app.m_currentFrame, pointer);
        Tick(pointer.x(), pointer.y());
    }
    for (const auto& [frame, pointer] : played)
    {
        SCOPED_TRACE(frame);
        const CKey* key = emitter.FindPositionKey(frame);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_x, static_cast<float>(pointer.x()));
        EXPECT_EQ(key->m_y, static_cast<float>(pointer.y()));
    }
    EXPECT_EQ(played.back().first, start + 2) << "one key per played frame";

    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(60, -15));
    EXPECT_FALSE(m_app.m_playing);
    EXPECT_FALSE(m_view.State().m_paint.recording);
    EXPECT_EQ(m_host.m_smoothedFrom, std::vector<int>{start});
}
