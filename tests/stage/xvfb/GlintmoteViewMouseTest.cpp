// The stage widget hands its mouse events to mouse editing: presses, drags with and without a
// button, releases, double clicks, right clicks and the keys held with them, through the window
// system's own event path.
#include "tests/stage/xvfb/StageViewFixture.h"

#include "model/layers/Deflector.h"

#include <QToolTip>

namespace
{

class CCountingEditorHost : public CStageEditorHost
{
public:
    void OnEmitterProperties() override { ++m_properties; }
    int m_properties = 0;
};

class GlintmoteViewMouseTest : public StageViewFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ShowView(m_host)); }

    CCountingEditorHost m_host;
};

TEST_F(GlintmoteViewMouseTest, PressDragAndReleaseMoveAnEmitter)
{
    CEmitter& emitter = AddEmitter(0.0f, 0.0f);
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(2, 1));
    QTest::mouseMove(Window(), At(22, 11));
    QTest::mouseMove(Window(), At(32, 21));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(32, 21));
    EXPECT_EQ(30.0f, emitter.m_x);
    EXPECT_EQ(20.0f, emitter.m_y);
    EXPECT_FALSE(m_view.State().m_mouseDown);
}

TEST_F(GlintmoteViewMouseTest, CtrlAddsToTheSelectionAndShiftDoesWhatAltDoes)
{
    CEmitter& first = AddEmitter(0.0f, 0.0f);
    CEmitter& second = AddEmitter(60.0f, 0.0f);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(0, 0));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At(60, 0));
    EXPECT_EQ(1, first.m_selected);
    EXPECT_EQ(1, second.m_selected);
    EXPECT_EQ(1, m_view.Content().m_selEmitter);

    // Alt on a Point emitter's centre switches its key between straight and smooth handles, and
    // so does Shift; with Ctrl as well the selection stays.
    CKey& key = *second.m_positionKeys.front();
    ASSERT_EQ(1, key.m_linear);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::AltModifier, At(60, 0));
    EXPECT_EQ(0, key.m_linear);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At(60, 0));
    EXPECT_EQ(1, key.m_linear);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(0, 0));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, At(60, 0));
    EXPECT_EQ(0, key.m_linear);
    EXPECT_EQ(1, first.m_selected);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, At(60, 0));
    EXPECT_EQ(0, key.m_linear);
}

// Shift breaks a key's handles and switches an ellipse's circle as Alt does, and the tip over
// each such handle says so; elsewhere the stage shows no tip.
TEST_F(GlintmoteViewMouseTest, ShiftStandsInForAltOnEveryHandleAndTheTipNamesBoth)
{
    m_view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view, kWindowWaitMs));
    CEmitter& point = AddEmitter(-120.0f, 0.0f);
    CEmitter& ellipse = AddEmitter(0.0f, 0.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_circle = 0;
    ellipse.m_radiusX = 60.0f;
    ellipse.m_radiusY = 30.0f;
    // A curved key at the current frame whose out-handle lies 40 below it.
    CEmitter& path = AddEmitter(120.0f, -60.0f);
    path.SetPositionKey(10, 120.0f, 40.0f);
    CKey& curved = *path.m_positionKeys.front();
    curved.m_linear = 0;
    curved.m_curved = 1;
    curved.m_outX = 0.0f;
    curved.m_outY = 40.0f;

    const auto tipAt = [&](QPoint at, int waitMs) {
        // From a bare spot, so that a tip shown before goes first.
        QTest::mouseMove(Window(), At(-180, 120));
        QTest::qWaitFor([] { return !QToolTip::isVisible(); }, kWindowWaitMs);
        QTest::mouseMove(Window(), at);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, waitMs) ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(At(-120, 0), kWindowWaitMs), "Alt+click or Shift+click: Curved");
    EXPECT_EQ(tipAt(At(60, 0), kWindowWaitMs), "Alt+click or Shift+click: circle on or off");
    EXPECT_EQ(tipAt(At(0, 30), kWindowWaitMs), "Alt+click or Shift+click: circle on or off");
    EXPECT_EQ(tipAt(At(120, -20), kWindowWaitMs), "Alt+drag or Shift+drag: break the handles");
    // Well past the delay after which a tip shows.
    EXPECT_EQ(tipAt(At(0, 0), 2000), "");

    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At(-120, 0));
    EXPECT_EQ(0, point.m_positionKeys.front()->m_linear);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At(60, 0));
    EXPECT_EQ(1, ellipse.m_circle);
    EXPECT_EQ(60.0f, ellipse.m_radiusY);
    EXPECT_FALSE(m_view.State().m_editModes.sizingRadiusX);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At(120, -20));
    EXPECT_EQ(0, curved.m_curved);
}

TEST_F(GlintmoteViewMouseTest, DoubleClickIsNotAlsoASecondPressAndRightClickCancels)
{
    m_view.State().m_selectMode = false;
    m_app.m_addDeflectorMode = 1;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(0, 0));
    ASSERT_EQ(1u, Layer().m_deflectors.size());
    const CDeflector& deflector = *Layer().m_deflectors.front();
    // The follower moves with no button held.
    QTest::mouseMove(Window(), At(40, 0));
    EXPECT_EQ(40.0f, deflector.m_points[1]->m_x);
    // The double click's first press appends a point, its second press is the double click,
    // which takes the follower away.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(40, 0));
    EXPECT_FALSE(m_view.State().m_editModes.addingPoints);
    EXPECT_EQ(2u, deflector.m_points.size());

    // A new deflector cancelled at once is deleted.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, At(0, 80));
    ASSERT_EQ(2u, Layer().m_deflectors.size());
    QTest::mouseClick(Window(), Qt::RightButton, {}, At(10, 80));
    EXPECT_EQ(1u, Layer().m_deflectors.size());
    EXPECT_FALSE(m_view.State().m_editModes.addingPoints);
}

TEST_F(GlintmoteViewMouseTest, DoubleClickOnAnEmitterOpensItsProperties)
{
    AddEmitter(0.0f, 0.0f);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(1, 1));
    EXPECT_EQ(1, m_host.m_properties);
    EXPECT_EQ(0, m_view.Content().m_selEmitter);
}

} // namespace
