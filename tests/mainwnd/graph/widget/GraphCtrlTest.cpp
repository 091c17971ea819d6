#include "../GraphFixture.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

#include "mainwnd/graph/GraphCtrl.h"
#include "model/project/UndoHistory.h"
#include "support/MenuMnemonics.h"

namespace
{

class GraphCtrlTest : public GraphFixture
{
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        m_ctrl.Model().AttachStage(&m_stage, &m_undo);
        m_ctrl.resize(kWidth, kHeight);
    }

    QImage Rendered()
    {
        QImage image(m_ctrl.size(), QImage::Format_RGB32);
        m_ctrl.render(&image);
        return image;
    }

    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(type, QPointF(pos), m_ctrl.mapToGlobal(QPointF(pos)), button, buttons, modifiers);
        QApplication::sendEvent(&m_ctrl, &event);
    }

    CGraphCtrl m_ctrl{m_app, m_host};
};

// The context menu, right-clicked through the control's window in each mode (the over-life mode
// adds Mirror and Flip), gives each entry of a menu its own mnemonic letter.
TEST_F(GraphCtrlTest, NoTwoEntriesOfTheContextMenuShareAMnemonicInAnyMode)
{
    m_ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ctrl));
    Emitter().SetPositionKey(0, 0.0f, 0.0f);
    COverLifeCurve overLife;
    for (float position : {0.0f, 1.0f})
    {
        overLife.push_back(std::make_unique<CDataOverLifeKey>(1.0f));
        overLife.back()->m_position = position;
    }
    CPointTrack pointKeys;
    pointKeys.push_back(std::make_unique<CPointKey>());
    const struct
    {
        const char* mode;
        int id;
        CGraphKeys keys;
    } modes[] = {{"value curve", 0, {}},
                 {"stepped curve", 104, {}},
                 {"on/off row", 13, {}},
                 {"position row", 50, &Emitter().m_positionKeys},
                 {"over life", 118, &overLife},
                 {"point row", 55, &pointKeys}};
    for (const auto& mode : modes)
    {
        Target(mode.id, {{0, 0.5f}, {10, 1.0f}});
        if (!std::holds_alternative<std::monostate>(mode.keys))
            m_app.m_graphKeys = mode.keys;
        m_ctrl.repaint();
        ASSERT_EQ(m_ctrl.Model().IsOverLifeMode(), mode.id == 118) << mode.mode;
        const QStringList entries =
            RightClickAndCheckMnemonics(m_ctrl.windowHandle(), QPoint(kWidth - 20, 20), mode.mode);
        EXPECT_EQ(entries.contains("&Flip"), mode.id == 118) << mode.mode;
    }
}

TEST_F(GraphCtrlTest, DrawsGridKeysAndTheCurrentFrameLine)
{
    Target(12, {{0, 0.0f}, {9, 10.0f}});
    m_ctrl.Model().m_selectedKey = 1;
    m_app.m_currentFrame = 19;
    const QImage image = Rendered();
    const int baseline = m_ctrl.Model().Axes().m_baseline;

    // The selected key at frame 9, value 10: a red square around (56, baseline - 13).
    EXPECT_EQ(image.pixelColor(54, baseline - 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(58, baseline - 11), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(57, baseline - 12), QColor(Qt::white));
    // Key 0 in black at the plot's left edge on the baseline.
    EXPECT_EQ(image.pixelColor(36, baseline - 2), QColor(Qt::black));
    // The last value runs on to the right edge.
    EXPECT_EQ(image.pixelColor(kWidth - 5, baseline - 13), QColor(Qt::black));
    // The grid line of frame label "100" (position 100: 34 + 220) near the top.
    EXPECT_EQ(image.pixelColor(254, 1), QColor(235, 235, 235));
    // The current frame 19 is position 20: 34 + 44.
    EXPECT_EQ(image.pixelColor(78, 1), QColor(255, 0, 0));
}

TEST_F(GraphCtrlTest, EmbeddedControlWithoutTargetIsWhite)
{
    m_ctrl.Model().m_embedded = 1;
    const QImage image = Rendered();
    for (QPoint p : {QPoint(34, 1), QPoint(56, 1), QPoint(200, 100)})
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::white));
}

TEST_F(GraphCtrlTest, PlaybackMarkerRedrawsTheColumnsFromTheCache)
{
    Target(0, {{0, 0.5f}});
    m_app.m_currentFrame = 9;
    QImage image = Rendered();
    EXPECT_EQ(image.pixelColor(56, 1), QColor(255, 0, 0));

    // The next frame: the old column shows the grid again, the new one the line.
    m_app.m_currentFrame = 10;
    m_ctrl.DrawFrameMarker();
    const int newX = 34 + 24; // position 11: 24.2 pixels
    image = QImage(m_ctrl.size(), QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The region's top left lands at the target offset.
    m_ctrl.render(&image, QPoint(56, 0), QRegion(56, 0, 1, 20) + QRegion(newX, 0, 1, 20));
    EXPECT_EQ(image.pixelColor(56, 1), QColor(235, 235, 235));
    EXPECT_EQ(image.pixelColor(newX, 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(57, 1), QColor(Qt::blue));
}

TEST_F(GraphCtrlTest, BreakTicksAreDrawnOnAReferenceOfOffsetKeys)
{
    CKeyTrack& offset = m_stage.m_layers[0]->m_offsetKeys;
    offset.clear();
    for (int frame : {0, 40})
    {
        offset.push_back(std::make_unique<CKey>());
        offset.back()->m_frame = frame;
        offset.back()->m_curved = frame == 40 ? 1 : 0;
    }
    m_app.m_graphPropertyId = 51;
    m_app.m_graphKeys = &offset;
    Rendered();
    m_ctrl.Model().CreateReference(0);
    // The edited keys move on without the Break flag.
    offset[1]->m_frame = 60;
    offset[1]->m_curved = 0;
    const QImage image = Rendered();
    const auto references = m_ctrl.Model().ShownReferences();
    ASSERT_EQ(references.size(), 1u);
    const CGraphPoint key = m_ctrl.Model().CurvePoints(references[0])[1];
    // The tick runs 5 pixels above and below the key's square (2 pixels).
    EXPECT_EQ(image.pixelColor(key.x, key.y - 4), QColor(190, 190, 220));
    EXPECT_EQ(image.pixelColor(key.x, key.y + 4), QColor(190, 190, 220));
}

// The runs of columns holding a dark pixel between rows top and bottom.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x)
    {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = image.pixelColor(x, y).lightness() < 128;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

TEST_F(GraphCtrlTest, FrameLabelsNeitherTouchNorRunPastTheEdges)
{
    Target(0, {{0, 1.0f}});
    m_app.m_currentFrame = 0;
    for (int origin : {990, 9990})
    {
        SCOPED_TRACE(origin);
        m_ctrl.Model().m_axes.m_frameOrigin = origin;
        const QImage image = Rendered();
        const auto runs = InkRuns(image, m_ctrl.Model().m_labelRowY + 1, kHeight);
        ASSERT_FALSE(runs.empty());
        // Each run is one label, at most five digits wide; none starts or ends at an edge.
        const int fiveDigits = QFontMetrics(m_ctrl.font()).horizontalAdvance(QStringLiteral("00000"));
        for (const auto& run : runs)
            EXPECT_LE(run.second - run.first, fiveDigits) << run.first;
        EXPECT_GT(runs.front().first, 0);
        EXPECT_LT(runs.back().second, kWidth - 1);
    }
}

TEST_F(GraphCtrlTest, SignedStepLabelsFitLeftOfTheGrid)
{
    Target(104, {{0, 0.0f}});
    const QImage image = Rendered();
    for (int y = 0; y < m_ctrl.Model().m_labelRowY; ++y)
        EXPECT_EQ(image.pixelColor(0, y), QColor(Qt::white)) << y;
    // "+ max" and "- max" are both drawn, at the top and bottom lines.
    const auto& grid = m_ctrl.Model().ValueGrid();
    for (const CGraphGridLine* line : {&grid.front(), &grid.back()})
    {
        const auto runs = InkRuns(image, line->pixel - 3, line->pixel + 3);
        ASSERT_FALSE(runs.empty()) << line->label;
        EXPECT_LT(runs.front().first, kGraphValueLabelRight / 2) << line->label;
    }
}

TEST_F(GraphCtrlTest, CtrlDragWithMouseEventsMovesAllKeysWithOneUndoPair)
{
    CDataTrack& track = Target(0, {{0, 0.5f}, {10, 1.0f}});
    m_ctrl.render(&*std::make_unique<QImage>(m_ctrl.size(), QImage::Format_RGB32));
    const auto point = m_ctrl.Model().CurvePoints(m_ctrl.Model().TargetCurve())[1];
    const QPoint press(point.x, point.y);
    const QPoint to(XOfFrame(20), point.y);
    Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(track[1]->m_frame, 20);
    EXPECT_NEAR(track[0]->m_value, 0.5f, 1e-5f);
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
}

TEST_F(GraphCtrlTest, ScrubbingPastTheRightEdgeScrollsFromTheTimerWithoutMovingTheCursor)
{
    Target(0, {{0, 0.5f}});
    m_ctrl.render(&*std::make_unique<QImage>(m_ctrl.size(), QImage::Format_RGB32));
    const int below = m_ctrl.Model().Axes().m_baseline + 3;
    const QPoint cursor = QCursor::pos();
    Mouse(QEvent::MouseButtonPress, QPoint(XOfFrame(10), below), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Mouse(QEvent::MouseMove, QPoint(kWidth + 20, below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // The move handler returns at once; the scrolling comes from the timer.
    EXPECT_EQ(m_ctrl.Model().m_axes.m_frameOrigin, 0);
    QElapsedTimer clock;
    clock.start();
    while (m_ctrl.Model().m_axes.m_frameOrigin < 30 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(m_ctrl.Model().m_axes.m_frameOrigin, 30);
    EXPECT_EQ(QCursor::pos(), cursor);
    Mouse(QEvent::MouseButtonRelease, QPoint(kWidth + 20, below), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    const int origin = m_ctrl.Model().m_axes.m_frameOrigin;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 60);
    EXPECT_EQ(m_ctrl.Model().m_axes.m_frameOrigin, origin);
}

} // namespace
