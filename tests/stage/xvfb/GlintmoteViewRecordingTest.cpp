// Mouse recording on the stage widget: the clicks through the window system, and each played
// frame keyed where the pointer is.
#include "tests/stage/xvfb/StageViewFixture.h"

#include <QCursor>

namespace
{

class CPlayingEditorHost : public CStageEditorHost
{
public:
    // The view is kept so that the clicks that start and end recording toggle real playback.
    explicit CPlayingEditorHost(CGlintmoteView& view) : m_view(view) {}
    void TogglePlayback() override { m_view.TogglePlayback(); }
    // Records each start frame in place of smoothing, for the check at the end.
    void SmoothRecordedPath(CEmitter&, int startFrame) override { m_smoothedFrom.push_back(startFrame); }

    CGlintmoteView& m_view;
    std::vector<int> m_smoothedFrom;
};

class GlintmoteViewRecordingTest : public StageViewFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowView(m_host)); }

    // The playback tick: the pointer is sampled, then the played frame is painted.
    void Tick(int x, int y)
    {
        QCursor::setPos(m_view.mapToGlobal(At(x, y)));
        // If the window system does not move the pointer, the sample would read a wrong position.
        ASSERT_EQ(m_view.mapFromGlobal(QCursor::pos()), At(x, y)) << "the pointer did not move";
        // The pointer is sampled before the paint, and the full-redraw mark makes the repaint
        // paint the next frame rather than only fill.
        m_view.SampleRecordedPosition();
        m_view.RequestFullRedraw();
        m_view.repaint();
        QCoreApplication::processEvents();
    }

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
    // Answers with Ok the prompt that RecordPosition may show through the scripted interface.
    m_ui.QueueAnswer(Answer::Ok);
    m_view.RecordPosition();
    ASSERT_TRUE(m_view.State().m_paint.recording);

    // This click starts playback and keys the start frame at the clicked point.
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
        // Each frame is noted before its tick, since the tick's paint moves on to the next frame.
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
    // Three ticks key start, start + 1 and start + 2; the first overwrites the key the click made.
    EXPECT_EQ(played.back().first, start + 2) << "one key per played frame";

    // The final click stops playback and recording and asks the host to smooth from the start
    // frame.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(60, -15));
    EXPECT_FALSE(m_app.m_playing);
    EXPECT_FALSE(m_view.State().m_paint.recording);
    EXPECT_EQ(m_host.m_smoothedFrom, std::vector<int>{start});
}
