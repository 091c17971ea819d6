/*
 * Drives CFrameObjectCommands through delete, delete key, tab selection, key jumps, nudge and move
 * against the editor fixture's model. CCommandsHost passes object deletions to the fixture's undo
 * views, so the model really changes and undo entries are recorded, and it notes shape-item
 * updates. CCommandViews records the frame numbers shown, the stage redraws and the cursor warps.
 * Each test builds objects on the fixture's layer, selects them through Select, calls a command,
 * then checks the objects, the selection indexes, the recorded entries and the noted calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mainwnd/frame/FrameCommandRules.h"
#include "mainwnd/frame/FrameObjectCommands.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/PropertyIds.h"
#include "tests/stage/editing/EditorFixture.h"

namespace
{

// Hands the frame's deletions to the model's own and notes the tree updates.
class CCommandsHost : public CRecordingEditorHost
{
public:
    // views is held by reference, so the fixture's views must outlive the host.
    CCommandsHost(CUndoOperations& undo, CUndoViews& views) : CRecordingEditorHost(undo), m_views(views) {}

    void DeleteCurrentEmitter(int updateTree) override { m_views.DeleteCurrentEmitter(updateTree); }
    void DeleteCurrentDeflector(int updateTree) override { m_views.DeleteCurrentDeflector(updateTree); }
    void DeleteCurrentBlocker(int updateTree) override { m_views.DeleteCurrentBlocker(updateTree); }
    // Noted as "emitter items <index>" so a test can find it with TreeCalled.
    void UpdateEmitterShapeItems(int index) override { m_calls.push_back("emitter items " + std::to_string(index)); }

    CUndoViews& m_views;
};

class CCommandViews : public CFrameCommandViews
{
public:
    // Every shown frame is appended in order; for example, the key-jump test sees 30, 12, 0.
    void ShowFrameNumber(int frame) override { m_shownFrames.push_back(frame); }
    void RedrawStage() override { ++m_redraws; }
    void WarpCursor(CStagePoint client) override { m_cursor = client; }

    std::vector<int> m_shownFrames;
    int m_redraws = 0;
    CStagePoint m_cursor;
};

class FrameObjectCommandsTest : public EditorFixture
{
protected:
    // Adds an emitter at (x, y) to the fixture's layer and points it at the fixture's app before
    // any command reads it.
    CEmitter& Emitter(float x, float y)
    {
        CEmitter& emitter = AddEmitter(Layer(), x, y);
        emitter.m_app = &m_app;
        return emitter;
    }

    void SelectEmitters(const std::vector<int>& indexes) { Select(Layer().m_emitters, indexes, 0); }
    void SelectDeflectors(const std::vector<int>& indexes) { Select(Layer().m_deflectors, indexes, 1); }
    void SelectBlockers(const std::vector<int>& indexes) { Select(Layer().m_blockers, indexes, 2); }

    template <class Object>
    void Select(std::vector<std::unique_ptr<Object>>& objects, const std::vector<int>& indexes, int kind)
    {
        // Clears the flag on every object of that kind first, so the given indexes become the
        // whole selection.
        for (auto& object : objects)
            object->m_selected = 0;
        for (int index : indexes)
            objects[static_cast<std::size_t>(index)]->m_selected = 1;
        // The first index leads: it goes into the content's and the layer's index for its kind,
        // the other two kinds get -1, and an empty list leaves -1 everywhere.
        const int lead = indexes.empty() ? -1 : indexes.front();
        Content().m_selEmitter = kind == 0 ? lead : -1;
        Content().m_selDeflector = kind == 1 ? lead : -1;
        Content().m_selBlocker = kind == 2 ? lead : -1;
        Layer().m_selectedEmitter = Content().m_selEmitter;
        Layer().m_selectedDeflector = Content().m_selDeflector;
        Layer().m_selectedBlocker = Content().m_selBlocker;
    }

    bool TreeCalled(const std::string& call) const
    {
        const auto& calls = m_commandsHost.m_calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // Starts at index 1 because the layer already holds an emitter at index 0 before a test adds
    // any; emitters added by tests begin at 1.
    std::vector<float> EmitterXs()
    {
        std::vector<float> xs;
        for (std::size_t i = 1; i < Layer().m_emitters.size(); ++i)
            xs.push_back(Layer().m_emitters[i]->m_x);
        return xs;
    }

    // Base-class members are built before these, and m_commands is declared last because it takes
    // the host and the views.
    CCommandsHost m_commandsHost{m_records, m_views};
    CCommandViews m_commandViews;
    CFrameObjectCommands m_commands{m_app, m_state, m_editor, m_commandsHost, m_commandViews};
};

TEST_F(FrameObjectCommandsTest, DeletingTheNextToLastPointOfALineLeavesAPointEmitterWhereThatPointWasDrawn)
{
    // Position keys at frame 0 (50, 20) and frame 10 (70, 40), angle 90; deleting the selected
    // point 0 leaves the single line point (10, 5).
    CEmitter& emitter = Emitter(50.0f, 20.0f);
    emitter.SetPositionKey(10, 70.0f, 40.0f);
    emitter.m_shape = EMITTER_SHAPE_LINE;
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(-10.0f, 0.0f));
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(10.0f, 5.0f));
    emitter.SetTrackKey(0, PROP_ANGLE, 90.0f);
    emitter.m_angle = 90.0f;
    emitter.m_selectedPoint = 0;
    SelectEmitters({1});

    m_commands.Delete();

    // Turned by 90 degrees, (10, 5) is drawn at (5, -10) from the emitter's place.
    ASSERT_EQ(Layer().m_emitters.size(), 2u);
    EXPECT_EQ(emitter.m_shape, EMITTER_SHAPE_POINT);
    EXPECT_EQ(emitter.m_selectedPoint, -1);
    ASSERT_EQ(emitter.m_positionKeys.size(), 2u);
    // Both keys shift by the same (5, -10): 50+5=55 and 20-10=10, 70+5=75 and 40-10=30, so the
    // path keeps its shape.
    EXPECT_NEAR(emitter.m_positionKeys[0]->m_x, 55.0f, 1e-4);
    EXPECT_NEAR(emitter.m_positionKeys[0]->m_y, 10.0f, 1e-4);
    EXPECT_NEAR(emitter.m_positionKeys[1]->m_x, 75.0f, 1e-4);
    EXPECT_NEAR(emitter.m_positionKeys[1]->m_y, 30.0f, 1e-4);
    EXPECT_NEAR(emitter.m_x, 55.0f, 1e-4);
    EXPECT_NEAR(emitter.m_y, 10.0f, 1e-4);
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"2 1 1", "3 1 1"}));
    EXPECT_TRUE(TreeCalled("emitter items 1"));
}

TEST_F(FrameObjectCommandsTest, DeletingAPointThatTheShapeCannotLoseDeletesTheObject)
{
    struct Case
    {
        const char* name;
        int deflectorPoints;
        int blockerPoints;
        std::size_t deflectorsLeft;
        std::size_t blockersLeft;
        std::size_t pointsLeft;
    };
    // From the cases, a deflector keeps at least two points and a blocker at least three; deleting
    // a point from one already at that minimum removes the whole object.
    const Case cases[] = {
        {"deflector of 3", 3, 0, 1, 0, 2},
        {"deflector of 2", 2, 0, 0, 0, 0},
        {"blocker of 4", 0, 4, 0, 1, 3},
        {"blocker of 3", 0, 3, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both lists are cleared each round, so the new object always sits at index 0.
        Layer().m_deflectors.clear();
        Layer().m_blockers.clear();
        if (c.deflectorPoints)
        {
            CDeflector& deflector = AddDeflector(Layer(), 0.0f, 0.0f);
            if (c.deflectorPoints == 3)
                deflector.m_points.push_back(std::make_unique<CEPoint>(0.0f, 30.0f));
            // With point 1 selected, Delete takes that point, as the rows with points left show.
            deflector.m_selectedPoint = 1;
            SelectDeflectors({0});
        }
        else
        {
            CBlocker& blocker = AddBlocker(Layer(), 0.0f, 0.0f);
            if (c.blockerPoints == 4)
                blocker.m_points.push_back(std::make_unique<CEPoint>(-10.0f, 10.0f));
            blocker.m_selectedPoint = 1;
            SelectBlockers({0});
        }

        m_commands.Delete();

        EXPECT_EQ(Layer().m_deflectors.size(), c.deflectorsLeft);
        EXPECT_EQ(Layer().m_blockers.size(), c.blockersLeft);
        if (!Layer().m_deflectors.empty())
        {
            EXPECT_EQ(Layer().m_deflectors[0]->m_points.size(), c.pointsLeft);
        }
        if (!Layer().m_blockers.empty())
        {
            EXPECT_EQ(Layer().m_blockers[0]->m_points.size(), c.pointsLeft);
        }
    }
}

TEST_F(FrameObjectCommandsTest, AdjacentSelectedEmittersAllGoAndUndoPutsThemBackInOrder)
{
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
        Emitter(x, 0.0f);
    SelectEmitters({1, 2, 3});

    // Emitters 1 to 3 go; the one at x 40 moves to index 1 and takes the selection, and one entry
    // is recorded per deleted emitter.
    m_commands.Delete();

    EXPECT_EQ(EmitterXs(), (std::vector<float>{40.0f}));
    EXPECT_EQ(Content().m_selEmitter, 1);
    EXPECT_EQ(Layer().m_selectedEmitter, 1);
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"1 1 1", "1 1 0", "1 1 0"}));

    // A single undo brings all three back in their old order.
    m_undo.Undo();
    EXPECT_EQ(EmitterXs(), (std::vector<float>{10.0f, 20.0f, 30.0f, 40.0f}));
}

TEST_F(FrameObjectCommandsTest, AfterTheLastDeflectorTheSelectionFallsToEmitterOneElseToBlockerZero)
{
    Emitter(10.0f, 0.0f);
    AddDeflector(Layer(), 0.0f, 0.0f);
    SelectDeflectors({0});
    // With no deflector left, the selection falls to emitter 1 when there is one.
    m_commands.Delete();
    EXPECT_EQ(Content().m_selEmitter, 1);
    EXPECT_EQ(Content().m_selDeflector, -1);
    EXPECT_EQ(Content().m_selBlocker, -1);

    // resize(1) keeps only the emitter at index 0, so the fallback goes on to blocker 0.
    Layer().m_emitters.resize(1);
    AddDeflector(Layer(), 0.0f, 0.0f);
    AddBlocker(Layer(), 0.0f, 0.0f);
    SelectDeflectors({0});
    m_commands.Delete();
    EXPECT_EQ(Content().m_selEmitter, -1);
    EXPECT_EQ(Content().m_selDeflector, -1);
    EXPECT_EQ(Content().m_selBlocker, 0);
    EXPECT_EQ(Layer().m_selectedBlocker, 0);
}

TEST_F(FrameObjectCommandsTest, DeleteKeyLeavesFrameZeroAndALoneKeyAndMovesTheLastKeyToFrameZero)
{
    CEmitter& lone = Emitter(10.0f, 0.0f);
    SelectEmitters({1});
    // A lone key is kept, both at frame 0 and when it sits at the current frame 5.
    m_commands.DeleteKey();
    m_app.m_currentFrame = 5;
    lone.m_positionKeys.front()->m_frame = 5;
    m_commands.DeleteKey();
    EXPECT_EQ(lone.m_positionKeys.size(), 1u);

    CEmitter& emitter = Emitter(20.0f, 0.0f);
    emitter.m_positionKeys.front()->m_frame = 5;
    emitter.SetPositionKey(10, 60.0f, 8.0f);
    m_app.m_currentFrame = 0;
    SelectEmitters({2});
    // With keys at frames 5 and 10, frame 0 holds no key, so nothing changes and nothing is
    // recorded.
    m_commands.DeleteKey();
    EXPECT_EQ(emitter.m_positionKeys.size(), 2u);
    EXPECT_TRUE(m_records.m_records.empty());

    m_app.m_currentFrame = 5;
    // Deleting the key at frame 5 leaves the frame-10 key, which moves to frame 0 and sets the
    // position to x 60, while the current frame stays 5.
    m_commands.DeleteKey();
    ASSERT_EQ(emitter.m_positionKeys.size(), 1u);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_frame, 0);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_x, 60.0f);
    EXPECT_EQ(emitter.m_x, 60.0f);
    EXPECT_EQ(m_app.m_currentFrame, 5);
    EXPECT_EQ(m_records.m_records, (std::vector<std::string>{"2 2 1", "3 2 1"}));
}

TEST_F(FrameObjectCommandsTest, TabWrapsThroughTheObjectsAndThroughTheLeadsPoints)
{
    Emitter(10.0f, 0.0f);
    SelectEmitters({1});
    // With a single emitter, Tab stays on it.
    m_commands.SelectNext(1);
    EXPECT_EQ(Content().m_selEmitter, 1);

    Emitter(20.0f, 0.0f);
    Emitter(30.0f, 0.0f);
    SelectEmitters({3});
    // From the last emitter, 3, Tab wraps to 1, skipping index 0 and moving the selected flag;
    // direction -1 wraps back to 3.
    m_commands.SelectNext(1);
    EXPECT_EQ(Content().m_selEmitter, 1);
    EXPECT_EQ(Layer().m_selectedEmitter, 1);
    EXPECT_TRUE(Layer().m_emitters[1]->m_selected);
    EXPECT_FALSE(Layer().m_emitters[3]->m_selected);
    m_commands.SelectNext(-1);
    EXPECT_EQ(Content().m_selEmitter, 3);

    CDeflector& deflector = AddDeflector(Layer(), 0.0f, 0.0f);
    deflector.m_points.push_back(std::make_unique<CEPoint>(0.0f, 30.0f));
    deflector.m_selectedPoint = 2;
    SelectDeflectors({0});
    // When the lead has a selected point, Tab walks its points instead: from point 2 of three it
    // wraps to 0, and back again.
    m_commands.SelectNext(1);
    EXPECT_EQ(deflector.m_selectedPoint, 0);
    m_commands.SelectNext(-1);
    EXPECT_EQ(deflector.m_selectedPoint, 2);
    EXPECT_TRUE(TreeCalled("select 0 55"));
}

TEST_F(FrameObjectCommandsTest, KeyJumpsGoToTheNeighbouringKeyFrames)
{
    CEmitter& emitter = Emitter(10.0f, 0.0f);
    emitter.SetPositionKey(12, 0.0f, 0.0f);
    emitter.SetPositionKey(30, 0.0f, 0.0f);
    SelectEmitters({1});
    m_app.m_currentFrame = 12;
    // Keys at frames 0, 12 and 30; a forward jump from the last key stays put and shows no frame,
    // so three frames are shown for four jumps.
    m_commands.JumpToKey(true);
    EXPECT_EQ(m_app.m_currentFrame, 30);
    m_commands.JumpToKey(true);
    EXPECT_EQ(m_app.m_currentFrame, 30);
    m_commands.JumpToKey(false);
    EXPECT_EQ(m_app.m_currentFrame, 12);
    m_commands.JumpToKey(false);
    EXPECT_EQ(m_app.m_currentFrame, 0);
    EXPECT_EQ(m_commandViews.m_shownFrames, (std::vector<int>{30, 12, 0}));
}

TEST_F(FrameObjectCommandsTest, NudgeUpKeysTheFrameAndWithCtrlMovesTheWholePath)
{
    CEmitter& emitter = Emitter(10.0f, 20.0f);
    emitter.SetPositionKey(10, 30.0f, 40.0f);
    SelectEmitters({1});
    m_app.m_currentFrame = 5;
    emitter.EvaluateAtFrame(5, 1, 1.0f);
    const float x = emitter.m_x;
    const float y = emitter.m_y;

    // Nudging up at frame 5, between the keys at 0 and 10, inserts a key at frame 5 holding the
    // shown position moved up by 1.
    m_commands.Nudge(0, -1, false);
    EXPECT_EQ(emitter.m_y, y - 1.0f);
    ASSERT_EQ(emitter.m_positionKeys.size(), 3u);
    EXPECT_EQ(emitter.m_positionKeys[1]->m_frame, 5);
    EXPECT_EQ(emitter.m_positionKeys[1]->m_y, y - 1.0f);

    m_app.m_currentFrame = 7;
    // With Ctrl, every key moves up by 1: 20 to 19, y-1 to y-2 and 40 to 39, and x is left alone.
    m_commands.Nudge(0, -1, true);
    ASSERT_EQ(emitter.m_positionKeys.size(), 3u);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_y, 19.0f);
    EXPECT_EQ(emitter.m_positionKeys[1]->m_y, y - 2.0f);
    EXPECT_EQ(emitter.m_positionKeys[2]->m_y, 39.0f);
    EXPECT_EQ(emitter.m_positionKeys[2]->m_x, 30.0f);
    EXPECT_EQ(emitter.m_x, x);
}

TEST_F(FrameObjectCommandsTest, MoveFollowsTheMouseAndARightClickPutsTheObjectBack)
{
    CEmitter& emitter = Emitter(10.0f, 20.0f);
    Emitter(-50.0f, -40.0f);
    SelectEmitters({1});
    Layer().m_offsetX = 30.0f;
    Layer().m_offsetY = -10.0f;

    m_commands.Move();
    EXPECT_TRUE(m_state.m_editModes.moveMode);
    // The emitter is drawn at (10 + 30, 20 - 10) on the stage.
    EXPECT_EQ(m_commandViews.m_cursor.x, 240);
    EXPECT_EQ(m_commandViews.m_cursor.y, 160);
    // The cursor sits on the emitter, which follows it one for one.
    Hover(60, 0);
    EXPECT_EQ(emitter.m_x, 30.0f);
    EXPECT_EQ(emitter.m_y, 10.0f);

    // The right click returns the first key to (10, 20) and ends move mode.
    EXPECT_TRUE(RightClick(60, 0));
    EXPECT_EQ(emitter.m_positionKeys.front()->m_x, 10.0f);
    EXPECT_EQ(emitter.m_positionKeys.front()->m_y, 20.0f);
    EXPECT_FALSE(m_state.m_editModes.moveMode);
}

TEST_F(FrameObjectCommandsTest, MoveOfAPointStartsFromThePointAndARightClickRestoresIt)
{
    CDeflector& deflector = AddDeflector(Layer(), 100.0f, 50.0f);
    deflector.m_app = &m_app;
    deflector.m_selectedPoint = 1;
    SelectDeflectors({0});

    m_commands.Move();
    EXPECT_TRUE(m_state.m_editModes.movingPoint);
    EXPECT_EQ(m_commandViews.m_cursor.x, 320);
    EXPECT_EQ(m_commandViews.m_cursor.y, 200);
    // The point follows the hover relative to the deflector's place: (130-100, 60-50) = (30, 10);
    // the right click restores its starting (20, 0).
    Hover(130, 60);
    EXPECT_EQ(deflector.m_points[1]->m_x, 30.0f);
    EXPECT_EQ(deflector.m_points[1]->m_y, 10.0f);

    EXPECT_TRUE(RightClick(130, 60));
    EXPECT_EQ(deflector.m_points[1]->m_x, 20.0f);
    EXPECT_EQ(deflector.m_points[1]->m_y, 0.0f);
    EXPECT_FALSE(m_state.m_editModes.movingPoint);
}

TEST_F(FrameObjectCommandsTest, DeleteAndTabDoNothingWhileMoveModeRuns)
{
    CEmitter& moved = Emitter(10.0f, 20.0f);
    CEmitter& other = Emitter(-50.0f, -40.0f);
    SelectEmitters({1});
    m_commands.Move();

    // While move mode runs, Delete and Tab are ignored: the emitters and the selection stay as
    // they were.
    m_commands.Delete();
    m_commands.SelectNext(1);
    EXPECT_EQ(Layer().m_emitters.size(), 3u);
    EXPECT_EQ(Content().m_selEmitter, 1);

    Hover(60, 0);
    // The click ends the move; with no layer offset, the emitter lands at the hovered x of 60.
    Click(60, 0);
    EXPECT_EQ(moved.m_x, 60.0f);
    EXPECT_EQ(other.m_x, -50.0f);
    EXPECT_EQ(other.m_y, -40.0f);
    // Undo puts a restored copy in the moved emitter's place.
    m_undo.Undo();
    EXPECT_EQ(Layer().m_emitters[1]->m_x, 10.0f);
    EXPECT_EQ(Layer().m_emitters[1]->m_y, 20.0f);
}

} // namespace
