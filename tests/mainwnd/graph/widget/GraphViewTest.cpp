/*
 * Checks the graph pane, which holds the graph, a vertical value scroll bar and a horizontal frame
 * scroll bar. The fixture attaches the view to the fixture's stage and undo record, gives it a
 * 12-pixel strip for each bar and shows it. Each test targets a track, drives a bar with slider
 * actions, and checks that the model's axis origin and the bar's range and position stay in step.
 * The value bar is mirrored, so its top shows the highest values. Dialog tests answer the modal
 * scale dialog from a zero-delay timer, because opening it blocks until it closes.
 */
#include "../GraphFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>

#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphView.h"
#include "mainwnd/graph/ScaleGraphPointsDlg.h"
#include "model/project/UndoHistory.h"

namespace
{

class GraphViewTest : public GraphFixture
{
protected:
    void SetUp() override
    {
        GraphFixture::SetUp();
        m_view.AttachStage(&m_stage, &m_undo);
        // The extra 12 pixels on each axis leave room for the value bar at the left and the frame
        // bar at the bottom, as GraphAndBarsShareThePane checks.
        m_view.resize(kWidth + 12, kHeight + 12);
        m_view.show();
    }

    // Points the graph at a track, as the project tree does.
    CDataTrack& Show(int id, std::vector<std::pair<int, float>> keys)
    {
        CDataTrack& track = Target(id, std::move(keys));
        // Re-shows both bars after the target changes, so the value bar's range and position match
        // the new track when the tests read them.
        m_view.ShowScrollBars(true, true);
        return track;
    }

    CGraphModel& Model() { return m_view.Graph().Model(); }
    QScrollBar& ValueBar() { return *m_view.ValueBar(); }

    QImage Rendered()
    {
        // Filling with black first means that a white pixel can only come from the view's own
        // painting.
        QImage image(m_view.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        m_view.render(&image);
        return image;
    }

    // The value bar's position for the graph's origin and visible extent: the top of the
    // bar shows the highest values.
    int ExpectedValuePosition()
    {
        // The position is minimum plus maximum minus origin. With origin 0 and a page of 300, the
        // range is -2000..1700 and the position is -300. Origin -10 gives -290, one step nearer
        // the bottom end.
        const int page = Model().m_topValue - Model().m_axes.m_valueOrigin;
        return -2000 - page + 2000 - Model().m_axes.m_valueOrigin;
    }

    CGraphView m_view{m_app, m_host};
};

TEST_F(GraphViewTest, GraphAndBarsShareThePane)
{
    // The graph sits right of the value bar, which spans the full height including the corner; the
    // frame bar lies under the graph.
    EXPECT_EQ(m_view.Graph().geometry(), QRect(12, 0, kWidth, kHeight));
    EXPECT_EQ(ValueBar().geometry(), QRect(0, 0, 12, kHeight + 12));
    EXPECT_EQ(m_view.FrameBar()->geometry(), QRect(12, kHeight, kWidth, 12));
    EXPECT_TRUE(ValueBar().isHidden());
    EXPECT_FALSE(m_view.FrameBar()->isHidden());
    // The hidden bar's strip is white.
    const QImage image = Rendered();
    // (5, 5) falls in the hidden value bar's strip, and (5, kHeight + 5) falls in the corner below
    // it.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, kHeight + 5), QColor(Qt::white));
}

TEST_F(GraphViewTest, SignedValueBarScrollsByLinesAndByTheReleasedThumb)
{
    Show(11, {{0, 0.0f}});
    ASSERT_FALSE(ValueBar().isHidden());
    const int page = Model().m_topValue - Model().m_axes.m_valueOrigin;
    // The range runs from -2000 to 2000 less one page, so the thumb's page covers exactly the
    // visible values.
    EXPECT_EQ(ValueBar().minimum(), -2000);
    EXPECT_EQ(ValueBar().maximum(), 2000 - page);
    EXPECT_EQ(ValueBar().pageStep(), page);
    EXPECT_EQ(ValueBar().value(), ExpectedValuePosition());

    // The arrow at the bottom: one value step down.
    ValueBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // A single step moves the origin down by one value step, 10 here.
    EXPECT_EQ(Model().m_axes.m_valueOrigin, -10);
    EXPECT_EQ(ValueBar().value(), ExpectedValuePosition());

    // Dragging the thumb scrolls nothing until it is released.
    ValueBar().setSliderDown(true);
    ValueBar().setSliderPosition(2000 - page);
    EXPECT_EQ(Model().m_axes.m_valueOrigin, -10);
    ValueBar().setSliderDown(false);
    // On release the position is rounded down to tens, mirrored back and truncated to tens. With a
    // page of 305, position 1695 becomes 1690, then 2000 - 1690 - 305 - 2000 = -1995, which gives
    // -1990.
    EXPECT_EQ(Model().m_axes.m_valueOrigin, (2000 - ((2000 - page) / 10) * 10 - page - 2000) / 10 * 10);
    EXPECT_EQ(ValueBar().value(), ExpectedValuePosition());

    // At the bottom the arrow stops at -2000.
    for (int i = 0; i < 3; ++i)
        ValueBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Further steps stop at the range's end instead of passing -2000.
    EXPECT_EQ(Model().m_axes.m_valueOrigin, -2000);
    EXPECT_EQ(ValueBar().value(), ValueBar().maximum());
}

TEST_F(GraphViewTest, WheelOverTheBarsDoesNothing)
{
    Show(11, {{0, 0.0f}});
    const int position = ValueBar().value();
    // A single wheel notch downwards (delta -120) at a point inside the value bar.
    QWheelEvent wheel(QPointF(5, 5), m_view.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&ValueBar(), &wheel);
    EXPECT_EQ(ValueBar().value(), position);
    // The graph does not scroll either.
    EXPECT_EQ(Model().m_axes.m_valueOrigin, 0);
}

TEST_F(GraphViewTest, ValueBarHidesWhenTheWholeRangeIsVisible)
{
    Show(2, {{0, 1.0f}});
    ASSERT_FALSE(ValueBar().isHidden());
    // Zoomed out to step 100 at 1.3 / 8 pixels a unit, 2000 units take 325 pixels.
    m_view.resize(kWidth + 12, 400);
    Model().m_valueStep = 100;
    Model().m_axes.m_valueScale = 1.3f / 8;
    m_view.ShowScrollBars(true, true);
    // The top reaches 2000, the end of the axis, so one page covers the whole range and the bar
    // hides.
    EXPECT_EQ(Model().m_topValue, 2000);
    EXPECT_TRUE(ValueBar().isHidden());
    EXPECT_EQ(Rendered().pixelColor(5, 5), QColor(Qt::white));
}

// Zoomed in to step 5 at 2.6 pixels a unit: the values whose lines fit above the baseline
// (height less one and a half text heights) are visible.
TEST_F(GraphViewTest, ValueBarFollowsTheOriginResetOfAShorterAxis)
{
    Model().m_valueStep = 5;
    Model().m_axes.m_valueScale = 2.6f;
    Show(2, {{0, 1.0f}});
    Model().m_axes.m_valueOrigin = 300;
    m_view.ShowScrollBars(true, true);

    const int textHeight = QFontMetrics(m_view.Graph().font()).height();
    const int baseline = kHeight - textHeight / 2 - textHeight;
    int visible = 0;
    // Finds the largest multiple of 5 whose line still lies at or below the top edge. For a
    // baseline of 200, 75 × 2.6 = 195 fits and 80 × 2.6 = 208 does not, so visible is 75.
    while (baseline - static_cast<int>(static_cast<float>(visible + 5) * 2.6f) >= 0)
        visible += 5;
    // Under 100, the shorter axis still needs the bar.
    ASSERT_LT(visible, 100);

    // Visibility's axis ends at 100: the paint puts the origin back to 0, and the bar shows
    // 0 to `visible` of 0 to 100.
    Target(9, {{0, 0.5f}});
    QImage graph(m_view.Graph().size(), QImage::Format_RGB32);
    m_view.Graph().render(&graph);
    EXPECT_EQ(Model().m_axes.m_valueOrigin, 0);
    EXPECT_FALSE(ValueBar().isHidden());
    EXPECT_EQ(ValueBar().pageStep(), visible);
    // Minimum 0, maximum 100 - visible and origin 0 give a position at the maximum.
    EXPECT_EQ(ValueBar().value(), 0 - visible + 100 - 0);
}

TEST_F(GraphViewTest, FrameBarPagesRightWithoutEnd)
{
    Show(0, {{0, 1.0f}});
    QScrollBar& bar = *m_view.FrameBar();
    const int page = Model().m_framePage;
    for (int i = 0; i < 8; ++i)
        bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Each page step adds one page to the frame origin, and there is no right end.
    EXPECT_EQ(Model().m_axes.m_frameOrigin, 8 * page);
    EXPECT_EQ(bar.value(), 8 * page);
    EXPECT_EQ(bar.pageStep(), page);
    // The maximum grows so that the new position stays in range.
    EXPECT_GE(bar.maximum(), 8 * page);
}

TEST_F(GraphViewTest, ScaleAsksAndScalesTheKeysWithAnUndoPair)
{
    CDataTrack& track = Show(2, {{0, 1.0f}, {3, 2.0f}, {4, 3.0f}, {5, 4.0f}});
    // The dialog's checks and answers run from a zero-delay timer that fires inside the modal
    // dialog's event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CScaleGraphPointsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Scale Graph Points");
        EXPECT_TRUE(dialog->ValuesBox()->isChecked());
        EXPECT_EQ(dialog->PercentSpin()->value(), 100);
        dialog->FramesBox()->click();
        dialog->PercentSpin()->setValue(50);
        dialog->accept();
    });
    // Emitting the graph's scale request opens the dialog and blocks until the timer's code
    // accepts it.
    emit m_view.Graph().scaleRequested();
    // With frames chosen at 50%, only the keys' frames move, and each value stays with its key.
    EXPECT_EQ(Keys(track), (std::vector<std::pair<int, float>>{{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 4.0f}}));
    // One before/after pair of undo records wraps the whole change.
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    // The dialog's choice is kept in the model and offered again next time, as the second dialog
    // checks.
    EXPECT_EQ(Model().m_scalePercent, 50);
    EXPECT_EQ(Model().m_scaleValues, 0);

    // Cancel keeps the keys and the last choice.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CScaleGraphPointsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->FramesBox()->isChecked());
        EXPECT_EQ(dialog->PercentSpin()->value(), 50);
        dialog->reject();
    });
    m_view.OnScale();
    // Rejecting leaves the keys as they were and adds no undo record.
    EXPECT_EQ(track[3]->m_frame, 3);
    EXPECT_EQ(m_undo.m_kinds.size(), 2u);
}

TEST_F(GraphViewTest, HierarchyResetsTheValueScroll)
{
    Show(11, {{0, 0.0f}});
    ValueBar().triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_NE(Model().m_axes.m_valueOrigin, 0);
    // Resetting puts the origin back to 0, and ShowScrollBars(false, false) then hides both bars.
    m_view.ResetValueScroll();
    m_view.ShowScrollBars(false, false);
    EXPECT_EQ(Model().m_axes.m_valueOrigin, 0);
    EXPECT_TRUE(ValueBar().isHidden());
    EXPECT_TRUE(m_view.FrameBar()->isHidden());
}

} // namespace
