#include "GraphFixture.h"

#include "model/keys/PropertyIds.h"
#include "model/project/UndoHistory.h"

namespace
{

using KeyList = std::vector<std::pair<int, float>>;

// A y above the baseline on no key of the tracks below.
constexpr int kEmptyY = 60;

// Adds a drag helper and the value-to-row mapping on top of the fixture's layout.
class GraphEditingTest : public GraphFixture
{
protected:
    // Press on the key's point, move the pointer, release.
    void Drag(int fromX, int fromY, int toX, int toY, bool ctrl = false)
    {
        m_model.ButtonDown(fromX, fromY, ctrl);
        m_model.MouseMove(toX, toY);
        m_model.ButtonUp();
    }
    // 1.3 pixels per shown unit above the baseline, truncated toward zero; for track 0 a stored
    // 1.0 shows as 100, so YOfValue(100.0f) is the row of its keys, 130 pixels above the baseline.
    int YOfValue(float display) const { return kBaseline - static_cast<int>(display * 1.3f); }
};

TEST_F(GraphEditingTest, DraggedFramesStayBetweenTheNeighbours)
{
    const int row = YOfValue(100.0f);
    CDataTrack& forward = Target(0, {{0, 1.0f}, {10, 1.0f}, {20, 1.0f}});
    Drag(XOfFrame(10), row, XOfFrame(25), row);
    // Dragged to frame 25, the middle key stops at 19, one frame before its right neighbour at 20.
    EXPECT_EQ(forward[1]->m_frame, 19);

    CDataTrack& back = Target(0, {{0, 1.0f}, {10, 1.0f}, {20, 1.0f}});
    Drag(XOfFrame(20), row, XOfFrame(5), row);
    // Dragged to frame 5, the last key stops at 11, one frame after its left neighbour at 10.
    EXPECT_EQ(back[2]->m_frame, 11);
    // The first key of a value track keeps its frame and changes its value only.
    Drag(XOfFrame(0), row, XOfFrame(5), YOfValue(50.0f));
    EXPECT_EQ(back[0]->m_frame, 0);
    // The row of shown value 50 stores 0.5 on this track.
    EXPECT_FLOAT_EQ(back[0]->m_value, 0.5f);
}

TEST_F(GraphEditingTest, FirstActiveKeyMovesUpToTheNextKey)
{
    CDataTrack& track = Target(13, {{0, 1.0f}, {10, 0.0f}});
    // The row is read from the curve, since an on/off track does not show its values on YOfValue's
    // rows.
    const int row = m_model.CurvePoints(m_model.TargetCurve())[0].y;
    Drag(XOfFrame(0), row, XOfFrame(30), row);
    // Unlike the first key of a value track, this one moves in frame, stopping at 9, one before
    // the next key.
    EXPECT_EQ(Keys(track), (KeyList{{9, 1.0f}, {10, 0.0f}}));
}

TEST_F(GraphEditingTest, DraggedValuesStayWithinTheirBounds)
{
    // Emission Angle is signed: down to -2000 (k = 1).
    CDataTrack& angle = Target(11, {{0, -1990.0f}});
    // With the origin at -2000, the key at -1990 shows 10 units up, 13 pixels above the baseline,
    // where the press picks it.
    m_model.m_axes.m_valueOrigin = -2000;
    Layout();
    Drag(XOfFrame(0), kBaseline - 13, XOfFrame(0), kBaseline + 50);
    // Pulled 50 pixels below the baseline, the value stops at the bottom bound rather than going
    // under it.
    EXPECT_EQ(angle[0]->m_value, -2000.0f);

    // Life: at most 2000 x 0.01.
    CDataTrack& life = Target(0, {{0, 19.9f}});
    m_model.m_axes.m_valueOrigin = 1990;
    Layout();
    Drag(XOfFrame(0), kBaseline, XOfFrame(0), 0);
    // With the origin at 1990 the key at 19.9 sits on the baseline; dragged to the top row it
    // stops at 20.0.
    EXPECT_FLOAT_EQ(life[0]->m_value, 20.0f);
}

TEST_F(GraphEditingTest, CtrlDragMovesEveryKeyBySameChange)
{
    CDataTrack& track = Target(0, {{0, 0.5f}, {10, 1.0f}, {20, 0.8f}});
    // Key 1 (frame 10, value 100) moved to frame 15, value 120.
    Drag(XOfFrame(10), YOfValue(100.0f), XOfFrame(15), YOfValue(120.0f), true);
    KeyList keys = Keys(track);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, 0);
    EXPECT_EQ(keys[1].first, 15);
    EXPECT_EQ(keys[2].first, 25);
    EXPECT_NEAR(keys[0].second, 0.7f, 1e-5f);
    EXPECT_NEAR(keys[1].second, 1.2f, 1e-5f);
    EXPECT_NEAR(keys[2].second, 1.0f, 1e-5f);

    // Far left and high: the keys run into the first key, which keeps its frame, and into the
    // top value, and stay in order.
    Drag(XOfFrame(15), YOfValue(120.0f), XOfFrame(2), -3000, true);
    keys = Keys(track);
    EXPECT_EQ(keys[0].first, 0);
    EXPECT_EQ(keys[1].first, 2);
    EXPECT_EQ(keys[2].first, 12);
    for (const auto& key : keys)
        EXPECT_EQ(key.second, 20.0f);
}

TEST_F(GraphEditingTest, CtrlDragKeepsTheSpacingOfTheGroup)
{
    const int row = YOfValue(100.0f);
    CDataTrack& track = Target(0, {{0, 1.0f}, {10, 1.0f}, {12, 1.0f}, {14, 1.0f}});
    Drag(XOfFrame(10), row, XOfFrame(20), row, true);
    // The pressed key goes from 10 to 20 and the two after it follow, keeping the gaps of 2.
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {20, 1.0f}, {22, 1.0f}, {24, 1.0f}}));
    // Left, past the first key: the group stops with its first moving key one frame after it.
    Drag(XOfFrame(22), row, XOfFrame(1), row, true);
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {1, 1.0f}, {3, 1.0f}, {5, 1.0f}}));

    // Auto-scroll to the right moves the group a frame step at a time, still as one.
    Target(0, {{0, 1.0f}, {10, 1.0f}, {12, 1.0f}, {14, 1.0f}});
    m_model.ButtonDown(XOfFrame(12), row, true);
    // The pointer sits 30 pixels past the right edge; only the ticks scroll, each moving the group
    // along.
    m_model.MouseMove(kWidth + 30, row);
    m_model.AutoScrollTick();
    m_model.AutoScrollTick();
    m_model.ButtonUp();
    const KeyList keys = Keys(track);
    EXPECT_EQ(keys[0].first, 0);
    EXPECT_EQ(keys[2].first - keys[1].first, 2);
    EXPECT_EQ(keys[3].first - keys[2].first, 2);
    // After two ticks the group lies past frame 150 and its gaps are still 2.
    EXPECT_GT(keys[1].first, 150);
}

TEST_F(GraphEditingTest, CtrlDragOverTheLifeKeepsTheSpacingOfTheInnerKeys)
{
    COverLifeCurve curve;
    for (float position : {0.0f, 0.3f, 0.4f, 0.5f, 1.0f})
    {
        curve.push_back(std::make_unique<CDataOverLifeKey>(1.0f));
        curve.back()->m_position = position;
    }
    // Property 118 is given an over-life curve, whose key positions run from 0 to 1.
    m_app.m_graphPropertyId = 118;
    m_app.m_graphKeys = &curve;
    Layout();
    const CGraphPoint key = m_model.CurvePoints(m_model.TargetCurve())[1];
    // Far right: the last inner key stops one spacing (0.01) before the fixed last key.
    Drag(key.x, key.y, kWidth - 1, key.y, true);
    EXPECT_FLOAT_EQ(curve[0]->m_position, 0.0f);
    // The inner keys keep their 0.1 spacing: the last stops at 0.99, one step of 0.01 before the
    // fixed key at 1, so the others land at 0.89 and 0.79.
    EXPECT_NEAR(curve[1]->m_position, 0.79f, 1e-5f);
    EXPECT_NEAR(curve[2]->m_position, 0.89f, 1e-5f);
    EXPECT_NEAR(curve[3]->m_position, 0.99f, 1e-5f);
    EXPECT_FLOAT_EQ(curve[4]->m_position, 1.0f);
}

TEST_F(GraphEditingTest, AStraightVerticalDragKeepsTheKeysFrame)
{
    for (int frame = 1; frame < 100; ++frame)
    {
        CDataTrack& track = Target(0, {{0, 1.0f}, {frame, 1.0f}, {200, 1.0f}});
        const CGraphPoint key = m_model.CurvePoints(m_model.TargetCurve())[1];
        // 13 pixels up is 10 shown units, turning 1.0 into 1.1, for every key frame from 1 to 99.
        Drag(key.x, key.y, key.x, key.y - 13);
        EXPECT_EQ(track[1]->m_frame, frame);
        EXPECT_FLOAT_EQ(track[1]->m_value, 1.1f) << frame;
    }
    // Zoomed out to 0.55 pixels a frame, several frames share a pixel.
    m_model.Zoom(GraphZoom::FrameOut);
    m_model.Zoom(GraphZoom::FrameOut);
    for (int frame = 10; frame < 100; ++frame)
    {
        CDataTrack& track = Target(0, {{0, 1.0f}, {frame, 1.0f}, {200, 1.0f}});
        const CGraphPoint key = m_model.CurvePoints(m_model.TargetCurve())[1];
        m_model.ButtonDown(key.x, key.y, false);
        // The key must be picked before the move, so a wrong frame after it cannot come from
        // pressing some other key.
        ASSERT_EQ(m_model.m_selectedKey, 1);
        m_model.MouseMove(key.x, key.y - 13);
        m_model.ButtonUp();
        EXPECT_EQ(track[1]->m_frame, frame);
    }
}

TEST_F(GraphEditingTest, ActiveInsertionAndDeletionKeepOnOffAlternating)
{
    CDataTrack& track = Target(13, {{0, 1.0f}, {20, 0.0f}});
    const int row = m_model.CurvePoints(m_model.TargetCurve())[0].y;
    // A click 20 pixels above the first key's row at frame 10 inserts a key there.
    m_model.ButtonDown(XOfFrame(10), row - 20, false);
    m_model.ButtonUp();
    // The new key is off and the key after it flips from 0 to 1, so on and off still alternate.
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {10, 0.0f}, {20, 1.0f}}));
    EXPECT_EQ(m_model.m_selectedKey, 1);
    m_model.DeletePoint();
    // Deleting it flips the later key back, leaving the track as it was.
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {20, 0.0f}}));
}

TEST_F(GraphEditingTest, ActiveInsertionAtAKeysFrameSelectsTheKey)
{
    CDataTrack& track = Target(13, {{0, 1.0f}, {10, 0.0f}});
    m_model.Zoom(GraphZoom::FrameIn);  // 4.4 pixels a frame: x 40 is frame 0, 6 pixels off key 0
    m_model.m_selectedKey = 1;
    // The press falls within reach of key 0, so it selects that key instead of inserting, and
    // records no undo.
    m_model.ButtonDown(40, 10, false);
    m_model.ButtonUp();
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {10, 0.0f}}));
    EXPECT_EQ(m_model.m_selectedKey, 0);
    EXPECT_TRUE(m_undo.m_kinds.empty());
}

TEST_F(GraphEditingTest, DeleteNeedsARealKeyOtherThanTheFirst)
{
    CKeyTrack emptyPath;
    m_app.m_graphPropertyId = 50;
    m_app.m_graphKeys = &emptyPath;
    Layout();
    // An empty path has no key 0, so there is nothing to delete.
    m_model.m_selectedKey = 0;
    EXPECT_FALSE(m_model.CanDelete());
    m_model.DeletePoint();
    EXPECT_TRUE(m_undo.m_kinds.empty());

    CDataTrack& track = Target(0, {{0, 1.0f}, {10, 2.0f}});
    m_model.m_selectedKey = 0;
    // The first key of a value track cannot be deleted, the second can.
    EXPECT_FALSE(m_model.CanDelete());
    m_model.m_selectedKey = 1;
    EXPECT_TRUE(m_model.CanDelete());

    COverLifeCurve curve;
    for (float position : {0.0f, 0.5f, 1.0f})
    {
        curve.push_back(std::make_unique<CDataOverLifeKey>(1.0f));
        curve.back()->m_position = position;
    }
    m_app.m_graphPropertyId = 117;
    m_app.m_graphKeys = &curve;
    Layout();
    m_model.m_selectedKey = 2;
    // On an over-life curve the last key, at position 1, cannot be deleted either; a middle one
    // can.
    EXPECT_FALSE(m_model.CanDelete());
    m_model.m_selectedKey = 1;
    EXPECT_TRUE(m_model.CanDelete());
    (void)track;
}

TEST_F(GraphEditingTest, ATargetOfAnotherKeyClassIsLeftAlone)
{
    CDataTrack track;
    track.push_back(std::make_unique<CDataKey>(1.0f));
    m_app.m_graphPropertyId = PROP_POSITION;
    m_app.m_graphKeys = &track;
    Layout();
    // A data track given to the position property is not the key class the graph expects, so the
    // model shows no keys.
    EXPECT_EQ(m_model.m_mode, GRAPH_NO_KEYS);
    m_model.ButtonDown(XOfFrame(10), kEmptyY, false);
    m_model.ButtonUp();
    m_model.Reset();
    m_model.CreateReference(0);
    // Neither the click nor Reset nor CreateReference(0) changes such a track or records undo.
    EXPECT_EQ(track.size(), 1u);
    EXPECT_TRUE(m_undo.m_kinds.empty());
}

TEST_F(GraphEditingTest, OverLifeInsertionStaysInsideTheLife)
{
    COverLifeCurve curve;
    for (float position : {0.0f, 1.0f})
    {
        curve.push_back(std::make_unique<CDataOverLifeKey>(1.0f));
        curve.back()->m_position = position;
    }
    m_app.m_graphPropertyId = 117;
    m_app.m_graphKeys = &curve;
    Layout();
    // x = width: the life position 366 / 356 lies beyond 1.
    m_model.ButtonDown(kWidth, kEmptyY, false);
    m_model.ButtonUp();
    ASSERT_EQ(curve.size(), 3u);
    // The new key is put inside the life, before the fixed key at 1, and selected.
    EXPECT_LT(curve[1]->m_position, 1.0f);
    EXPECT_FLOAT_EQ(curve[2]->m_position, 1.0f);
    EXPECT_EQ(m_model.m_selectedKey, 1);
}

struct ResetCase
{
    // The property id and the one value at frame 0 that Reset is expected to leave.
    int id;
    float value;
};

TEST_F(GraphEditingTest, ResetLeavesTheDefaultKeys)
{
    const ResetCase cases[] = {{12, 360.0f}, {11, 0.0f}, {15, 50.0f}, {13, 1.0f}, {0, 1.0f},
                               {104, 0.0f},  {107, 0.5f}, {101, 3.0f}, {115, 0.0f}};
    for (const ResetCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        CDataTrack& track = Target(c.id, {{0, 7.0f}, {10, 8.0f}});
        m_model.m_selectedKey = 1;
        m_model.Reset();
        EXPECT_EQ(Keys(track), (KeyList{{0, c.value}}));
        // Reset leaves a single key, so the selection goes back to key 0.
        EXPECT_EQ(m_model.m_selectedKey, 0);
    }

    COverLifeCurve weight;
    weight.push_back(std::make_unique<CDataOverLifeKey>(0.3f));
    m_app.m_graphPropertyId = 119;
    m_app.m_graphKeys = &weight;
    Layout();
    m_model.Reset();
    // The weight curve resets to two keys, at positions 0 and 1, both 2.0.
    ASSERT_EQ(weight.size(), 2u);
    EXPECT_EQ(weight[0]->m_position, 0.0f);
    EXPECT_EQ(weight[1]->m_position, 1.0f);
    EXPECT_EQ(weight[0]->m_value, 2.0f);
    EXPECT_EQ(weight[1]->m_value, 2.0f);

    CKeyTrack offset;
    m_app.m_graphPropertyId = 51;
    m_app.m_graphKeys = &offset;
    Layout();
    m_model.Reset();
    ASSERT_EQ(offset.size(), 1u);
    // The offset path resets to one curved key.
    EXPECT_EQ(offset[0]->m_curved, 1);
}

TEST_F(GraphEditingTest, ZoomStepsAndScales)
{
    Target(0, {{0, 1.0f}});
    m_model.Zoom(GraphZoom::ValueIn);
    EXPECT_EQ(m_model.m_valueStep, 5);
    // One step in doubles the value scale from 1.3 to 2.6 and halves the step to 5, which is as
    // far in as it goes.
    EXPECT_FLOAT_EQ(m_model.m_axes.m_valueScale, 2.6f);
    EXPECT_FALSE(m_model.CanZoom(GraphZoom::ValueIn));

    std::vector<int> outSteps;
    for (int i = 0; i < 5; ++i)
    {
        m_model.Zoom(GraphZoom::ValueOut);
        outSteps.push_back(m_model.m_valueStep);
    }
    // The steps go 10, 20, 50, 100 and stop at 100; the scale ends at 1.3 / 8.
    EXPECT_EQ(outSteps, (std::vector<int>{10, 20, 50, 100, 100}));
    EXPECT_FLOAT_EQ(m_model.m_axes.m_valueScale, 1.3f / 8.0f);

    std::vector<int> inSteps;
    for (int i = 0; i < 5; ++i)
    {
        m_model.Zoom(GraphZoom::FrameIn);
        inSteps.push_back(m_model.m_frameStep);
    }
    // The frame step stays 5 however far in the zoom goes.
    EXPECT_EQ(inSteps, (std::vector<int>{5, 5, 5, 5, 5}));
    m_model.Zoom(GraphZoom::FrameOut);
    m_model.Zoom(GraphZoom::FrameOut);
    m_model.Zoom(GraphZoom::FrameOut);
    EXPECT_EQ(m_model.m_frameStep, 50);
    // Three steps out reach a step of 50 and 2.2 / 4 = 0.55 pixels a frame.
    EXPECT_FLOAT_EQ(m_model.m_axes.m_frameScale, 2.2f / 4.0f);

    Target(100, {{0, 1.0f}});
    // Property 100 does not zoom its values out at all.
    EXPECT_FALSE(m_model.CanZoom(GraphZoom::ValueOut));
}

TEST_F(GraphEditingTest, UndoPairsOfDragsClicksInsertionsAndTypedValues)
{
    Target(0, {{0, 1.0f}, {10, 1.0f}});
    const int row = YOfValue(100.0f);
    // A click on a key without a move records nothing.
    m_model.ButtonDown(XOfFrame(10), row, false);
    m_model.ButtonUp();
    EXPECT_TRUE(m_undo.m_kinds.empty());
    EXPECT_EQ(m_model.m_selectedKey, 1);

    // A drag: one pair, however many moves.
    m_model.ButtonDown(XOfFrame(10), row, false);
    m_model.MouseMove(XOfFrame(12), row);
    m_model.MouseMove(XOfFrame(14), row);
    m_model.ButtonUp();
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));

    // An insertion by click, moved before the release: one pair.
    m_undo.m_kinds.clear();
    m_model.ButtonDown(XOfFrame(30), kEmptyY, false);
    m_model.MouseMove(XOfFrame(31), kEmptyY);
    m_model.ButtonUp();
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));

    // A typed value, then a drag: each its own pair.
    m_undo.m_kinds.clear();
    // Typed at frame 40, the value 150 adds a key there, which is the last point of the curve.
    CFixedNumber number(150);
    m_app.m_currentFrame = 40;
    m_model.EnterValue(number);
    const auto typedKey = m_model.CurvePoints(m_model.TargetCurve()).back();
    m_model.ButtonDown(typedKey.x, typedKey.y, false);
    m_model.MouseMove(typedKey.x + 10, typedKey.y);
    m_model.ButtonUp();
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER, UNDO_EMITTER_BEFORE,
                                                UNDO_EMITTER_AFTER}));
    // The edits also marked the project modified through the host.
    EXPECT_GT(m_host.m_modifiedMarks, 0);
}

TEST_F(GraphEditingTest, AnEmbeddedGraphRecordsNoUndoForInsertions)
{
    m_model.m_embedded = 1;
    CDataTrack& values = Target(0, {{0, 1.0f}});
    m_model.ButtonDown(XOfFrame(30), kEmptyY, false);
    m_model.MouseMove(XOfFrame(32), kEmptyY);
    m_model.ButtonUp();
    // The insertion happened, though the embedded graph did not record it.
    EXPECT_EQ(values.size(), 2u);

    COverLifeCurve curve;
    for (float position : {0.0f, 1.0f})
    {
        curve.push_back(std::make_unique<CDataOverLifeKey>(1.0f));
        curve.back()->m_position = position;
    }
    m_app.m_graphPropertyId = 118;
    m_app.m_graphKeys = &curve;
    Layout();
    m_model.ButtonDown(kWidth / 2, kEmptyY, false);
    m_model.ButtonUp();
    EXPECT_EQ(curve.size(), 3u);
    // Neither insertion left an undo entry.
    EXPECT_TRUE(m_undo.m_kinds.empty());
}

TEST_F(GraphEditingTest, LayerModesRecordTheLayer)
{
    m_app.m_graphPropertyId = 52;
    m_app.m_graphKeys = &m_stage.m_layers[0]->m_angleKeys;
    m_stage.m_layers[0]->m_angleKeys.clear();
    m_stage.m_layers[0]->m_angleKeys.push_back(std::make_unique<CDataKey>(0.0f));
    Layout();
    m_model.ButtonDown(XOfFrame(10), kEmptyY, false);
    m_model.ButtonUp();
    // A layer property is bracketed with the layer's own pair of undo kinds, not the emitter's.
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_LAYER_BEFORE, UNDO_LAYER_AFTER}));
    EXPECT_EQ(m_stage.m_layers[0]->m_angleKeys.size(), 2u);
}

TEST_F(GraphEditingTest, LayerKeysOfALayerWithoutStageObjectsAreRecordedAndShown)
{
    // The tree leaves the stage's layer modes off for a layer without stage objects.
    CLayer& layer = *m_stage.m_layers[0];
    layer.m_emitters.clear();
    m_stage.m_selEmitter = -1;
    layer.m_angleKeys.clear();
    layer.m_angleKeys.push_back(std::make_unique<CDataKey>(0.0f));
    m_app.m_graphPropertyId = 52;
    m_app.m_graphKeys = &layer.m_angleKeys;
    Layout();
    CFixedNumber angle(45);
    m_model.EnterValue(angle);
    // The typed 45 shows in the layer's angle at once, and the stage is repainted once.
    EXPECT_FLOAT_EQ(layer.m_angle, 45.0f);
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_LAYER_BEFORE, UNDO_LAYER_AFTER}));
    EXPECT_EQ(m_host.m_stageRepaints, 1);

    m_undo.m_kinds.clear();
    layer.m_offsetKeys.clear();
    m_app.m_graphPropertyId = 51;
    m_app.m_graphKeys = &layer.m_offsetKeys;
    Layout();
    m_model.Reset();
    ASSERT_EQ(layer.m_offsetKeys.size(), 1u);
    EXPECT_EQ(layer.m_offsetKeys[0]->m_curved, 1);
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_LAYER_BEFORE, UNDO_LAYER_AFTER}));
    // Reset of the offset path is recorded the same way and repaints a second time.
    EXPECT_EQ(m_host.m_stageRepaints, 2);
}

TEST_F(GraphEditingTest, MirrorSwapsPairsUpToTheMiddleAndFlipInvertsValues)
{
    COverLifeCurve curve;
    const float positions[] = {0.0f, 0.2f, 0.7f, 1.0f};
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i)
    {
        curve.push_back(std::make_unique<CDataOverLifeKey>(values[i]));
        curve.back()->m_position = positions[i];
    }
    m_app.m_graphPropertyId = 118;
    m_app.m_graphKeys = &curve;
    Layout();
    m_model.Mirror();
    const float mirroredValues[] = {0.4f, 0.3f, 0.2f, 0.1f};
    const float mirroredPositions[] = {0.0f, 1.0f - 0.7f, 1.0f - 0.2f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(curve[i]->m_value, mirroredValues[i]) << i;
        EXPECT_FLOAT_EQ(curve[i]->m_position, mirroredPositions[i]) << i;
    }
    // Values swap end for end and inner positions become 1 minus their mirror partner's: 0.7 gives
    // 0.3 and 0.2 gives 0.8, while 0 and 1 stay put.
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));

    curve.push_back(std::make_unique<CDataOverLifeKey>(0.5f));
    curve.back()->m_position = 1.0f;
    // The curve now holds positions 0, 0.3, 0.8, 0.9 and 1, with 0.5 as the new last value.
    curve[3]->m_position = 0.9f;
    m_model.Mirror();  // five keys: the middle one's position becomes 1 minus itself
    EXPECT_FLOAT_EQ(curve[2]->m_position, 1.0f - 0.8f);
    EXPECT_FLOAT_EQ(curve[0]->m_value, 0.5f);

    m_model.Flip();
    // Flip turns the first value, 0.5, into 1.5.
    EXPECT_FLOAT_EQ(curve[0]->m_value, 1.5f);
}

TEST_F(GraphEditingTest, ScrubAutoScrollsFromTheTimerWithThePointerOutside)
{
    Target(0, {{0, 1.0f}});
    m_model.ButtonDown(XOfFrame(10), kBaseline + 5, false);
    // A press below the baseline scrubs: the current frame jumps to the one under the pointer.
    EXPECT_EQ(m_app.m_currentFrame, 10);
    m_model.MouseMove(kWidth + 30, kBaseline + 5);
    EXPECT_EQ(m_model.AutoScrollDirection(), GraphAutoScroll::FramesRight);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 0);  // the move itself does not scroll
    m_model.AutoScrollTick();
    m_model.AutoScrollTick();
    // Each tick moves the origin 10 frames, so two ticks give 20.
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 20);
    // The frame at the right edge: position 20 + trunc(366 / 2.2) = 186, frame 185.
    EXPECT_EQ(m_app.m_currentFrame, 185);
    m_model.MouseMove(XOfFrame(5), kBaseline + 5);
    EXPECT_EQ(m_model.AutoScrollDirection(), GraphAutoScroll::None);
    m_model.MouseMove(0, kBaseline + 5);
    // At x 0 the pointer asks for scrolling to the left.
    EXPECT_EQ(m_model.AutoScrollDirection(), GraphAutoScroll::FramesLeft);
    m_model.AutoScrollTick();
    m_model.AutoScrollTick();
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 0);
    // Two ticks bring the origin back to 0, and since it can go no lower the scroll stops.
    EXPECT_EQ(m_model.AutoScrollDirection(), GraphAutoScroll::None);
    m_model.ButtonUp();
}

TEST_F(GraphEditingTest, WheelScrollsValuesOnlyOnValueCurves)
{
    Target(0, {{0, 1.0f}});
    m_model.Wheel(60, false);
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, 0);
    m_model.Wheel(60, false);
    // The first 60 does nothing and the second brings the total to 120, which scrolls the values
    // 10.
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, 10);
    m_model.Wheel(120, true);
    // With the flag set, a wheel of 120 scrolls the frames by 10 instead.
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 10);

    Target(100, {{0, 1.0f}});
    m_model.Wheel(-120, false);
    // On property 100 the wheel leaves the value origin where it was.
    EXPECT_EQ(m_model.m_axes.m_valueOrigin, 10);
}

TEST_F(GraphEditingTest, GoToFrameScrollsTheFrameIntoView)
{
    Target(0, {{0, 1.0f}});
    CFixedNumber frame(300);
    m_model.EnterFrame(frame);
    // The host receives the typed number itself, 300, while the graph goes to frame 299.
    EXPECT_EQ(m_host.m_enteredNumbers, (std::vector<int>{300}));
    // 299 is beyond origin 0 + page 160: 10 + 299 - 160 = 149, truncated to 140.
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 140);
    CFixedNumber early(100);
    m_model.EnterFrame(early);
    // Frame 99 lies left of origin 140, so the view scrolls back to 80.
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 80);
}

TEST_F(GraphEditingTest, GoToFrameStopsAtTheFrameCountersLastFrame)
{
    Target(0, {{0, 1.0f}});
    // The frame counter shows frames 1 ... 32767.
    CFixedNumber far(65000);
    m_model.EnterFrame(far);
    // The number shown is held at 32767, the counter's last frame.
    EXPECT_EQ(m_host.m_enteredNumbers, (std::vector<int>{32767}));

    m_model.m_embedded = 1;
    m_model.EnterFrame(far);
    // An embedded graph sets the current frame itself, one below the counter's number, as 300 gave
    // frame 299 above.
    EXPECT_EQ(m_app.m_currentFrame, 32766);
}

} // namespace
