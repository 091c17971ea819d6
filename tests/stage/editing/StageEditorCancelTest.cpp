// The right-click cancels of point moves, move mode and sizing: what they put back, which keys
// they delete and the undo group they drop.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "model/keys/PropertyIds.h"

namespace
{

// Fixture for the cancel tests; each test builds its own objects on Layer() and reads results
// through the helpers below.
class StageEditorCancelTest : public EditorFixture
{
protected:
    // A deflector at (0, 0) whose point 1 at (20, 0) is keyed at frame 0.
    CDeflector& AddKeyedDeflector()
    {
        CDeflector& deflector = AddDeflector(Layer(), 0.0f, 0.0f);
        // The frame-0 key on point 1 is the one key that exists before any gesture, so any other
        // frame in the point's key list was made by the gesture under test.
        deflector.m_points[1]->SetKey(0, 20.0f, 0.0f);
        return deflector;
    }

    // Lists the frames of the point's keys in stored order, so one comparison checks the whole key
    // list, e.g. {0, 3} after a move at frame 3.
    static std::vector<int> PointKeyFrames(const CEPoint& point)
    {
        std::vector<int> frames;
        for (const auto& key : point.m_keys)
            frames.push_back(key->m_frame);
        return frames;
    }
};

TEST_F(StageEditorCancelTest, PointMoveCancelDeletesTheKeyTheMoveCreated)
{
    CDeflector& deflector = AddKeyedDeflector();
    const CEPoint& point = *deflector.m_points[1];
    // Frame 3 has no key on the point yet, so the drag below must create one.
    m_app.m_currentFrame = 3;
    Press(20, 0);
    Drag(25, 8);
    // Before the cancel the drag has already keyed frame 3 beside frame 0.
    EXPECT_EQ((std::vector<int>{0, 3}), PointKeyFrames(point));
    // The right-click must return true while the point move is under way.
    EXPECT_TRUE(RightClick(25, 8));
    EXPECT_FALSE(m_state.m_editModes.movingPoint);
    EXPECT_EQ((std::vector<int>{0}), PointKeyFrames(point));
    EXPECT_EQ(20.0f, point.m_x);
    EXPECT_EQ(0.0f, point.m_y);
    // Only the gesture's first record and then its drop appear, so the history stays empty, as the
    // next line checks.
    EXPECT_EQ((std::vector<std::string>{"6 0 1", "drop deflectors"}), m_records.m_records);
    EXPECT_EQ(0, History().EntryCount());
}

TEST_F(StageEditorCancelTest, PointMoveCancelAfterAFinishedMoveKeepsTheKeyThatWasThere)
{
    CDeflector& deflector = AddKeyedDeflector();
    const CEPoint& point = *deflector.m_points[1];
    m_app.m_currentFrame = 3;
    // The first move creates the key at frame 3 and is finished.
    Press(20, 0);
    Drag(25, 8);
    // The release ends the first move, which leaves two history entries.
    Release(25, 8);
    // The second one only moves it, so its cancel puts it back.
    Press(25, 8);
    Drag(30, 9);
    EXPECT_TRUE(RightClick(30, 9));
    // ASSERT stops the test here if the list is not {0, 3}, so m_keys[1] below is in range.
    ASSERT_EQ((std::vector<int>{0, 3}), PointKeyFrames(point));
    // The cancel puts the frame-3 key back where the first move left it, (25, 8), not back at the
    // frame-0 position (20, 0).
    EXPECT_EQ(25.0f, point.m_keys[1]->m_x);
    EXPECT_EQ(8.0f, point.m_keys[1]->m_y);
    EXPECT_EQ(20.0f, point.m_keys[0]->m_x);
    // The finished first move's two entries remain and the cancelled second move adds none.
    EXPECT_EQ(2, History().EntryCount());
}

TEST_F(StageEditorCancelTest, MoveModeCancelDeletesExactlyTheKeysTheMoveCreated)
{
    CEmitter& lead = AddEmitter(Layer(), 0.0f, 0.0f);
    lead.SetPositionKey(5, 0.0f, 0.0f);
    CEmitter& other = AddEmitter(Layer(), 50.0f, 0.0f);
    CEmitter& third = AddEmitter(Layer(), 0.0f, 50.0f);
    third.SetPositionKey(5, 0.0f, 50.0f);
    for (CEmitter* emitter : {&lead, &other, &third})
        emitter->m_selected = 1;
    Content().m_selEmitter = 1;
    m_app.m_currentFrame = 5;
    // The Move command records the selection, then starts move mode.
    m_undo.PushEmitterUndo(lead, UNDO_EMITTER_BEFORE, 1, 1);
    m_undo.PushEmitterUndo(other, UNDO_EMITTER_BEFORE, 2, 0);
    m_undo.PushEmitterUndo(third, UNDO_EMITTER_BEFORE, 3, 0);
    // Move mode is anchored at (0, 0), so each hover moves the selection by the mouse's offset
    // from there.
    m_editor.BeginMoveMode(At(0, 0));

    // The hover to (10, 4) shifts all three by (10, 4): lead x 0 to 10, other x 50 to 60, third y
    // 50 to 54.
    Hover(10, 4);
    EXPECT_EQ(10.0f, lead.FindPositionKey(5)->m_x);
    EXPECT_EQ(60.0f, other.FindPositionKey(5)->m_x);
    EXPECT_EQ(54.0f, third.FindPositionKey(5)->m_y);
    EXPECT_TRUE(RightClick(10, 4));
    EXPECT_FALSE(m_state.m_editModes.moveMode);
    // The lead's and the third's keys were there: back by the lead's move. The other's key was
    // made by the move: gone.
    ASSERT_EQ(2u, lead.m_positionKeys.size());
    EXPECT_EQ(0.0f, lead.FindPositionKey(5)->m_x);
    EXPECT_EQ(0.0f, lead.m_x);
    // The other emitter had no frame-5 key before the move, so the cancel deletes it and its
    // position returns to x 50.
    EXPECT_EQ(nullptr, other.FindPositionKey(5));
    EXPECT_EQ(50.0f, other.m_x);
    ASSERT_NE(nullptr, third.FindPositionKey(5));
    EXPECT_EQ(0.0f, third.FindPositionKey(5)->m_x);
    EXPECT_EQ(50.0f, third.FindPositionKey(5)->m_y);
    // The before entries pushed through m_undo are dropped with the cancel, so the history is
    // empty.
    EXPECT_EQ(0, History().EntryCount());
}

TEST_F(StageEditorCancelTest, MoveModeEndsAtTheNextClickWithOneAfterGroup)
{
    CEmitter& lead = AddEmitter(Layer(), 0.0f, 0.0f);
    lead.m_selected = 1;
    Content().m_selEmitter = 1;
    m_undo.PushEmitterUndo(lead, UNDO_EMITTER_BEFORE, 1, 1);
    m_editor.BeginMoveMode(At(3, 3));
    Hover(13, 3);
    // The hover from (3, 3) to (13, 3) moved the lead by 10 in x, and the click ends move mode
    // there.
    Click(13, 3);
    EXPECT_FALSE(m_state.m_editModes.moveMode);
    EXPECT_EQ(10.0f, lead.m_x);
    // After the click, a hover to (40, 40) leaves x at 10: the mode no longer follows the mouse.
    Hover(40, 40);
    EXPECT_EQ(10.0f, lead.m_x);
    // The click adds only this one record; the before entry pushed directly through m_undo is not
    // among m_records.
    EXPECT_EQ((std::vector<std::string>{"3 1 1"}), m_records.m_records);
    EXPECT_EQ(2, History().EntryCount());
}

TEST_F(StageEditorCancelTest, SizingCancelPutsTheRadiiBackAndDeletesTheKeyItMade)
{
    CEmitter& emitter = AddEmitter(Layer(), 0.0f, 0.0f);
    emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
    emitter.m_circle = 0;
    emitter.m_radiusX = 30.0f;
    emitter.m_radiusY = 20.0f;
    // Clearing first leaves the X-radius track with the single frame-0 key set next, so a key
    // count of 2 means sizing added exactly one.
    emitter.m_tracks[PROP_RADIUS_X].clear();
    SetValueKey(emitter.m_tracks[PROP_RADIUS_X], 0, 30.0f);
    m_app.m_currentFrame = 6;
    // (30, 0) is the X handle: the centre (0, 0) plus radiusX 30 along x. A click there starts
    // sizing X only.
    Click(30, 0);
    EXPECT_TRUE(m_state.m_editModes.sizingRadiusX);
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusY);
    // The hover to (45, 0) sets radiusX to 45 and keys frame 6 on the X track.
    Hover(45, 0);
    EXPECT_EQ(45.0f, emitter.m_radiusX);
    EXPECT_EQ(2u, emitter.m_tracks[PROP_RADIUS_X].size());
    EXPECT_TRUE(RightClick(45, 0));
    EXPECT_EQ(30.0f, emitter.m_radiusX);
    EXPECT_EQ(20.0f, emitter.m_radiusY);
    EXPECT_EQ(1u, emitter.m_tracks[PROP_RADIUS_X].size());
    EXPECT_FALSE(m_state.m_editModes.sizingRadiusX);
    EXPECT_EQ((std::vector<std::string>{"2 1 1", "drop emitters"}), m_records.m_records);
    EXPECT_EQ(0, History().EntryCount());
}

TEST_F(StageEditorCancelTest, NothingFollowsTheMouseAfterACancelMadeWithTheButtonHeld)
{
    // A point move of the deflector, and a sizing of the ellipse started by a press.
    CDeflector& deflector = AddKeyedDeflector();
    CEmitter& ellipse = AddEmitter(Layer(), 0.0f, -80.0f);
    ellipse.m_shape = EMITTER_SHAPE_ELLIPSE;
    ellipse.m_circle = 0;
    ellipse.m_radiusX = 30.0f;
    ellipse.m_radiusY = 20.0f;
    struct Case
    {
        CStagePoint press;
        std::string record;
        std::string drop;
    };
    // Each case gives the press point on the handle or point, the gesture's first record, and the
    // drop that its cancel must add.
    for (const Case& gesture : {Case{{20, 0}, "6 0 1", "drop deflectors"}, Case{{30, -80}, "2 1 1", "drop emitters"}})
    {
        // The records are cleared so each case is compared on its own.
        m_records.m_records.clear();
        Press(gesture.press.x, gesture.press.y);
        Drag(gesture.press.x + 5, gesture.press.y + 8);
        EXPECT_TRUE(RightClick(gesture.press.x + 5, gesture.press.y + 8));
        // This drag comes after the cancel with the button still down; it must neither restart the
        // gesture nor move anything.
        Drag(gesture.press.x + 15, gesture.press.y + 12);
        Release(gesture.press.x + 15, gesture.press.y + 12);
        EXPECT_FALSE(m_state.m_editModes.movingPoint || m_state.m_editModes.sizingRadiusX);
        EXPECT_EQ((std::vector<std::string>{gesture.record, gesture.drop}), m_records.m_records);
    }
    EXPECT_EQ(20.0f, deflector.m_points[1]->m_x);
    EXPECT_EQ(0.0f, deflector.m_points[1]->m_y);
    EXPECT_EQ(0.0f, deflector.m_x);
    EXPECT_EQ(30.0f, ellipse.m_radiusX);
    EXPECT_EQ(20.0f, ellipse.m_radiusY);
    EXPECT_EQ(0.0f, ellipse.m_x);
    EXPECT_EQ(-80.0f, ellipse.m_y);
    EXPECT_EQ(0, History().EntryCount());
}

} // namespace
