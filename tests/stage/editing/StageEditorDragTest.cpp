// Drags of objects, key handles and points, the layer offset and angle modes and the zoom and
// scroll drags, with the undo entries each records.
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"

namespace
{

// Window that logs each cursor and mouse-capture call as a string in call order, so a test can
// compare the whole sequence.
class CRecordingWindow : public CStageEditorWindow
{
public:
    void ShowLabeledCursor(const std::string& label) override { m_calls.push_back("label " + label); }
    void RemoveLabeledCursor() override { m_calls.push_back("unlabel"); }
    void ShowHeldScrollCursor() override { m_calls.push_back("held scroll"); }
    void CaptureMouse() override { m_calls.push_back("capture"); }
    void ReleaseMouse() override { m_calls.push_back("release"); }

    std::vector<std::string> m_calls;
};

class StageEditorDragTest : public EditorFixture
{
protected:
    // The base SetUp runs first, and then the recorder is attached, so every test's editor reports
    // its cursor and capture calls to m_window.
    void SetUp() override
    {
        EditorFixture::SetUp();
        m_editor.SetWindow(m_window);
    }

    CRecordingWindow m_window;
};

TEST_F(StageEditorDragTest, DragKeysTheCurrentFrameOnceAndUndoesAsOneStep)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    m_app.m_currentFrame = 10;
    // The press at (2, 1) hits the emitter at the origin. The two drags move it by (40, 25) in
    // total, yet frame 10 is keyed only once, and the drag adds one record pair.
    Press(2, 1);
    Drag(32, 21);
    Drag(42, 26);
    Release(42, 26);
    EXPECT_EQ(40.0f, emitter.m_x);
    EXPECT_EQ(25.0f, emitter.m_y);
    ASSERT_EQ(2u, emitter.m_positionKeys.size());
    EXPECT_EQ(0.0f, emitter.m_positionKeys[0]->m_x);
    EXPECT_EQ(10, emitter.m_positionKeys[1]->m_frame);
    EXPECT_EQ(40.0f, emitter.m_positionKeys[1]->m_x);
    EXPECT_EQ(25.0f, emitter.m_positionKeys[1]->m_y);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);

    // After Undo the emitter is read anew from the layer. Index 1 is used because index 0 holds
    // the mouse emitter.
    m_undo.Undo();
    const CEmitter& restored = *Layer().m_emitters[1];
    EXPECT_EQ(1u, restored.m_positionKeys.size());
    EXPECT_EQ(0.0f, restored.m_x);
}

TEST_F(StageEditorDragTest, CtrlDragShiftsEveryKeyOfEverySelectedObjectByTheSameAmount)
{
    CEmitter& lead = AddEmitter(Layer(), 0.0f, 0.0f);
    lead.SetPositionKey(20, 60.0f, 0.0f);
    lead.m_x = 30.0f;
    CEmitter& other = AddEmitter(Layer(), 100.0f, 100.0f);
    other.m_selected = 1;
    m_app.m_currentFrame = 10;

    // With Ctrl, the drag of (5, -5) shifts every key: the lead's keys at (0, 0) and (60, 0) go to
    // (5, -5) and (65, -5), and the other selected emitter's one key goes from (100, 100) to (105,
    // 95).
    Press(30, 0, MOUSE_CONTROL);
    Drag(35, -5, MOUSE_CONTROL);
    Release(35, -5, MOUSE_CONTROL);
    ASSERT_EQ(2u, lead.m_positionKeys.size());
    EXPECT_EQ(5.0f, lead.m_positionKeys[0]->m_x);
    EXPECT_EQ(-5.0f, lead.m_positionKeys[0]->m_y);
    EXPECT_EQ(65.0f, lead.m_positionKeys[1]->m_x);
    EXPECT_EQ(-5.0f, lead.m_positionKeys[1]->m_y);
    EXPECT_EQ(35.0f, lead.m_x);
    ASSERT_EQ(1u, other.m_positionKeys.size());
    EXPECT_EQ(105.0f, other.m_positionKeys[0]->m_x);
    EXPECT_EQ(95.0f, other.m_positionKeys[0]->m_y);
    EXPECT_EQ(105.0f, other.m_x);
    EXPECT_EQ(95.0f, other.m_y);
    // One group for the whole selection, before and after.
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "2 2 0", "3 1 1", "3 2 0"}), m_records.m_records);
}

TEST_F(StageEditorDragTest, TheMouseEmitterIsNeverMoved)
{
    // Index 0 of the layer's emitters is the mouse emitter; it is selected here and sits under the
    // press at (0, 0).
    CEmitter& mouse = *Layer().m_emitters[0];
    mouse.m_selected = 1;
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    // The press at (0, 0) is over both emitters. The records show that only emitter 1 is recorded,
    // and it ends at x 20 while the mouse emitter stays at the origin.
    Press(0, 0, MOUSE_CONTROL);
    Drag(10, 10, MOUSE_CONTROL);
    Drag(20, 10);
    Release(20, 10);
    EXPECT_EQ(20.0f, emitter.m_x);
    EXPECT_EQ(0.0f, mouse.m_x);
    EXPECT_EQ(0.0f, mouse.m_y);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);
}

TEST_F(StageEditorDragTest, HandleDragPutsTheHandleUnderTheMouseAndMirrorsACurvedKey)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.SetPositionKey(10, 40.0f, 0.0f);
    CKey& key = *emitter.m_positionKeys[0];
    key.m_linear = 0;
    key.m_curved = 1;
    key.m_inX = -20.0f;
    key.m_inY = 0.0f;
    key.m_outX = 20.0f;
    key.m_outY = 0.0f;
    // A stale selected point, as Make Ellipse or Make Point leave it: no point move starts.
    emitter.m_selectedPoint = 1;

    // (-20, 0) is the key's in handle, 20 left of the key at the origin. Dragging it to (-20, 10)
    // sets the in handle to (-20, 10), and the curved key mirrors the out handle to (20, -10).
    Press(-20, 0);
    Drag(-20, 10);
    Release(-20, 10);
    EXPECT_EQ(-20.0f, key.m_inX);
    EXPECT_EQ(10.0f, key.m_inY);
    EXPECT_EQ(20.0f, key.m_outX);
    EXPECT_EQ(-10.0f, key.m_outY);
    EXPECT_EQ(0.0f, emitter.m_x);
    EXPECT_FALSE(m_state.m_editModes.movingPoint);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1"}), m_records.m_records);
}

// The frame-5 key is neither linear nor curved, so a drag of its in handle changes only that
// handle.
TEST_F(StageEditorDragTest, HandleDragOfAnObjectWithAPointSelectedMovesOnlyTheHandle)
{
    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 50.0f);
    deflector.SetPositionKey(5, 0.0f, 50.0f);
    deflector.SetPositionKey(10, 40.0f, 50.0f);
    CKey& key = *deflector.FindPositionKey(5);
    key.m_linear = 0;
    key.m_curved = 0;
    key.m_inX = 0.0f;
    key.m_inY = -20.0f;
    key.m_outX = 0.0f;
    key.m_outY = 20.0f;
    // Point 1 was chosen by an earlier click.
    deflector.m_selectedPoint = 1;
    m_app.m_currentFrame = 5;

    // (0, 30) is the in handle: the key at (0, 50) plus (0, -20). Dragging to (10, 30) sets the in
    // handle to (10, -20), and the out handle stays at (0, 20).
    Press(0, 30);
    Drag(10, 30);
    Release(10, 30);
    EXPECT_EQ(10.0f, key.m_inX);
    EXPECT_EQ(-20.0f, key.m_inY);
    EXPECT_EQ(20.0f, key.m_outY);
    EXPECT_EQ(20.0f, deflector.m_points[1]->m_x);
    EXPECT_EQ(0.0f, deflector.m_points[1]->m_y);
    EXPECT_FALSE(m_state.m_editModes.movingPoint);
    EXPECT_EQ((std::vector<std::string>{"6 0 1", "7 0 1"}), m_records.m_records);
    EXPECT_EQ(2, History().EntryCount());
}

TEST_F(StageEditorDragTest, PointDragMovesThePointInTheObjectsTurnedFrame)
{
    CDeflector& deflector = AddDeflector(Layer(), 10.0f, 0.0f);
    deflector.m_angle = 90.0f;
    deflector.m_points[1]->SetKey(0, 20.0f, 0.0f);
    // The point (20, 0) turned by 90 degrees lies at (0, -20) from the deflector.
    Press(10, -20);
    EXPECT_EQ(1, deflector.m_selectedPoint);
    // The drag goes 10 further out along the turned axis, so in the deflector's own frame the
    // point goes from (20, 0) to (30, 0); EXPECT_NEAR allows for rounding in the turn.
    Drag(10, -30);
    EXPECT_TRUE(m_state.m_editModes.movingPoint);
    Release(10, -30);
    EXPECT_NEAR(30.0f, deflector.m_points[1]->m_x, 1e-4);
    EXPECT_NEAR(0.0f, deflector.m_points[1]->m_y, 1e-4);
    EXPECT_EQ((std::vector<std::string>{"6 0 1", "7 0 1"}), m_records.m_records);
}

TEST_F(StageEditorDragTest, AltOnARadiusHandleSwitchesTheCircleAndItsOtherRadiusTrack)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
    emitter.m_circle = 0;
    emitter.m_radiusX = 30.0f;
    emitter.m_radiusY = 20.0f;
    CDataTrack& radiusX = emitter.m_tracks[PROP_RADIUS_X];
    CDataTrack& radiusY = emitter.m_tracks[PROP_RADIUS_Y];
    radiusX.clear();
    SetValueKey(radiusX, 0, 30.0f);
    SetValueKey(radiusX, 10, 40.0f);
    radiusY.clear();
    SetValueKey(radiusY, 0, 20.0f);
    SetValueKey(radiusY, 5, 25.0f);

    // On from the Y handle: X takes Y's value and its track one key of it.
    Click(0, 20, MOUSE_ALT);
    EXPECT_EQ(1, emitter.m_circle);
    EXPECT_EQ(20.0f, emitter.m_radiusX);
    ASSERT_EQ(1u, radiusX.size());
    EXPECT_EQ(0, radiusX[0]->m_frame);
    EXPECT_EQ(20.0f, radiusX[0]->m_value);
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX || m_state.m_editModes.sizingRadiusY);

    // Off from the X handle: Y's track becomes a copy of X's.
    SetValueKey(radiusX, 8, 50.0f);
    // With the circle on, radiusX is 20, so the X handle is now at (20, 0).
    Click(20, 0, MOUSE_ALT);
    EXPECT_EQ(0, emitter.m_circle);
    ASSERT_EQ(2u, radiusY.size());
    EXPECT_EQ(8, radiusY[1]->m_frame);
    EXPECT_EQ(50.0f, radiusY[1]->m_value);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "3 1 1", "2 1 1", "3 1 1"}), m_records.m_records);
}

TEST_F(StageEditorDragTest, LayerOffsetAndAngleModesKeyTheCurrentLayer)
{
    CLayer& layer = Layer();
    m_app.m_currentFrame = 4;
    m_state.m_paint.layerOffsetMode = true;
    // In offset mode the drag keys frame 4, and the layer offset ends at the release point (35,
    // 45).
    Press(30, 40);
    Drag(35, 45);
    Release(35, 45);
    const CKey* offset = layer.FindOffsetKey(4);
    ASSERT_NE(nullptr, offset);
    EXPECT_EQ(35.0f, offset->m_x);
    EXPECT_EQ(45.0f, offset->m_y);
    // Not a Break key away from frame 0.
    EXPECT_EQ(0, offset->m_curved);
    EXPECT_EQ(35.0f, layer.m_offsetX);
    EXPECT_EQ(45.0f, layer.m_offsetY);

    // The angle mode reads the point unturned: -atan2(10, 10) is -45 degrees.
    m_state.m_paint.layerOffsetMode = false;
    m_state.m_paint.layerAngleMode = true;
    layer.m_angle = 30.0f;
    // The result is -45 even though the layer angle was set to 30 before the click, so the old
    // angle does not enter the key's value.
    Click(10, 10);
    const CDataKey* angle = FindKeyAt(layer.m_angleKeys, 4);
    ASSERT_NE(nullptr, angle);
    EXPECT_NEAR(-45.0f, angle->m_value, 1e-4);
    EXPECT_EQ((std::vector<std::string>{"12 0 1", "13 0 1", "12 0 1", "13 0 1"}), m_records.m_records);
}

TEST_F(StageEditorDragTest, ZoomAndScrollDragsEndAtButtonUpInTheLayerModes)
{
    const std::size_t offsetKeys = Layer().m_offsetKeys.size();
    const std::size_t angleKeys = Layer().m_angleKeys.size();
    for (const bool offsetMode : {true, false})
    {
        m_state.m_paint.layerOffsetMode = offsetMode;
        m_state.m_paint.layerAngleMode = !offsetMode;
        m_window.m_calls.clear();
        // The zoom drag is armed before the press, so the press starts a zoom drag even in a layer
        // mode. The calls must be capture, a label per zoom step, then unlabel and release.
        m_state.ArmZoomDrag();
        Press(0, 0);
        Drag(-160, 0);
        Release(-160, 0);
        EXPECT_FALSE(m_state.m_zoomDrag);
        EXPECT_EQ((std::vector<std::string>{"capture", "label 1.00", "label 0.36", "unlabel", "release"}),
                  m_window.m_calls);

        m_state.ArmScrollDrag();
        Press(100, 100);
        Drag(60, 120);
        Release(60, 120);
        EXPECT_FALSE(m_state.m_scrollDrag);
        EXPECT_FALSE(m_state.m_mouseDown);
        // Zoom is reset to 1 so the second pass starts from the same zoom and again shows "1.00"
        // first.
        m_state.m_paint.zoom = 1.0f;
    }
    // Neither drag keys the layer.
    EXPECT_TRUE(m_records.m_records.empty());
    EXPECT_EQ(offsetKeys, Layer().m_offsetKeys.size());
    EXPECT_EQ(angleKeys, Layer().m_angleKeys.size());
}

TEST_F(StageEditorDragTest, ZoomAndScrollDragsFollowTheMouseFromWhereTheyWereArmed)
{
    m_state.ArmZoomDrag();
    Press(0, 0);
    Drag(-160, 0);
    // Zoom is a float result, so it is compared within float tolerance: 0.36 after moving 160
    // left, 0.082 after 400.
    EXPECT_FLOAT_EQ(0.36f, m_state.m_paint.zoom);
    Drag(-400, 0);
    EXPECT_FLOAT_EQ(0.082f, m_state.m_paint.zoom);
    Release(-400, 0);
    EXPECT_FALSE(m_state.m_zoomDrag);
    EXPECT_EQ((std::vector<std::string>{"capture", "label 1.00", "label 0.36", "label 0.082", "unlabel", "release"}),
              m_window.m_calls);

    m_state.m_paint.zoom = 2.0f;
    m_state.m_paint.scrollX = 1.5f;
    m_state.ArmScrollDrag();
    Press(100, 100);
    // The mouse moves by (-40, +20) at zoom 2. Scroll moves opposite the mouse by the move divided
    // by the zoom: scrollX 1.5 + 40 / 2 = 21.5, and scrollY -20 / 2 = -10.
    Drag(60, 120);
    Release(60, 120);
    EXPECT_EQ(21.5f, m_state.m_paint.scrollX);
    EXPECT_EQ(-10.0f, m_state.m_paint.scrollY);
    EXPECT_FALSE(m_state.m_scrollDrag);
}

} // namespace
