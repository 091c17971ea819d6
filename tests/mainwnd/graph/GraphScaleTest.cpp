/*
 * Checks how ScaleKeys stretches a target's frames or values by a percentage. Frames keep their
 * order at least one frame apart, values stay within the property's axis, over-life positions stay
 * between the first and last key, and rows scale frames. Each scale is expected to push one before
 * and after undo pair, mark the project once and repaint the stage once. The second argument picks
 * values when true and frames when false, except for frames-only targets.
 */
#include "GraphFixture.h"

#include "model/keys/PropertyIds.h"
#include "model/project/UndoHistory.h"

namespace
{

using KeyList = std::vector<std::pair<int, float>>;

class GraphScaleTest : public GraphFixture
{
protected:
    // Points the graph at an over-life curve with keys (position, value).
    COverLifeCurve& OverLifeTarget(int id, std::vector<std::pair<float, float>> keys)
    {
        // The curve object is reused, so a reference taken from an earlier call sees the refilled
        // keys.
        m_curve.clear();
        for (auto [position, value] : keys)
        {
            m_curve.push_back(std::make_unique<CDataOverLifeKey>(value));
            m_curve.back()->m_position = position;
        }
        m_app.m_graphPropertyId = id;
        m_app.m_graphKeys = &m_curve;
        Layout();
        return m_curve;
    }

    COverLifeCurve m_curve;
};

TEST_F(GraphScaleTest, TheEditedObjectIsReEvaluatedAtTheCurrentFrame)
{
    Target(PROP_ANGLE, {{0, 40.0f}, {10, 80.0f}});
    m_app.m_currentFrame = 10;
    // Halving the values turns 80 at frame 10 into 40, and after one repaint the emitter's angle
    // already reads 40.
    m_model.ScaleKeys(50, true);
    EXPECT_FLOAT_EQ(Emitter().m_angle, 40.0f);
    EXPECT_EQ(m_host.m_stageRepaints, 1);
}

TEST_F(GraphScaleTest, FramesKeepTheirOrderOneFrameApart)
{
    CDataTrack& track = Target(2, {{0, 1.0f}, {3, 2.0f}, {4, 3.0f}, {5, 4.0f}});
    // 3 x 0.5 = 1.5 lands on frame 1, and 4 x 0.5 lands on 2.
    m_model.ScaleKeys(50, false);
    // 5 x 50 x 0.01 = 2 would meet its predecessor: it goes one frame past it.
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 4.0f}}));
    EXPECT_EQ(m_undo.m_kinds, (std::vector<int>{UNDO_EMITTER_BEFORE, UNDO_EMITTER_AFTER}));
    EXPECT_EQ(m_host.m_modifiedMarks, 1);
    EXPECT_EQ(m_host.m_stageRepaints, 1);

    // Ten times the squeezed frames 1, 2 and 3 gives 10, 20 and 30, and frame 0 stays put.
    m_model.ScaleKeys(1000, false);
    EXPECT_EQ(Keys(track), (KeyList{{0, 1.0f}, {10, 2.0f}, {20, 3.0f}, {30, 4.0f}}));
}

struct ValueScaleCase
{
    int id;
    int percent;
    KeyList before;
    KeyList after;
};

TEST_F(GraphScaleTest, ValuesStayInsideTheAxis)
{
    const ValueScaleCase cases[] = {
        // Size: k = 100 and range 2000, so the top is 20.
        {2, 1000, {{0, 1.0f}, {10, 5.0f}}, {{0, 10.0f}, {10, 20.0f}}},
        {2, 50, {{0, 1.0f}, {10, 5.0f}}, {{0, 0.5f}, {10, 2.5f}}},
        // Emission Angle is signed: it stops at -2000 as well as at 2000.
        {11, 1000, {{0, -300.0f}, {10, 150.0f}, {20, 300.0f}}, {{0, -2000.0f}, {10, 1500.0f}, {20, 2000.0f}}},
        // Emission Range tops out at 360.
        {12, 200, {{0, 100.0f}, {10, 200.0f}}, {{0, 200.0f}, {10, 360.0f}}},
        // Weight of a particle type: steps 0 and 30 are -1.5 and 1.5.
        {104, 200, {{0, -1.0f}, {10, 0.5f}, {20, 1.0f}}, {{0, -1.5f}, {10, 1.0f}, {20, 1.5f}}},
        // Number of a particle type: 0 to 30 steps of 3.
        {101, 1000, {{0, 2.0f}, {10, 30.0f}}, {{0, 20.0f}, {10, 90.0f}}},
    };
    for (const ValueScaleCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        CDataTrack& track = Target(c.id, c.before);
        // Target clears the track first, so each case scales only its own keys.
        m_model.ScaleKeys(c.percent, true);
        EXPECT_EQ(Keys(track), c.after);
    }
}

TEST_F(GraphScaleTest, LifePositionsStayBeforeTheLastKeyAndApart)
{
    COverLifeCurve& curve = OverLifeTarget(117, {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {1.0f, 1.0f}});
    // Doubling moves 0.3 to 0.6, while the end keys at 0 and 1 stay.
    m_model.ScaleKeys(200, false);
    ASSERT_EQ(curve.size(), 4u);
    EXPECT_FLOAT_EQ(curve[0]->m_position, 0.0f);
    EXPECT_FLOAT_EQ(curve[1]->m_position, 0.6f);
    // 1.2 would lie past the last key: it stays 0.01 before it.
    EXPECT_FLOAT_EQ(curve[2]->m_position, 0.99f);
    EXPECT_FLOAT_EQ(curve[3]->m_position, 1.0f);
    EXPECT_FLOAT_EQ(curve[2]->m_value, 1.0f);

    OverLifeTarget(117, {{0.0f, 1.0f}, {0.3f, 1.0f}, {0.6f, 1.0f}, {1.0f, 1.0f}});
    // 1% of 0.3 and 0.6 would be 0.003 and 0.006; instead each key sits 0.01 after the key before
    // it, at 0.01 and 0.02.
    m_model.ScaleKeys(1, false);
    EXPECT_FLOAT_EQ(curve[1]->m_position, 0.01f);
    EXPECT_FLOAT_EQ(curve[2]->m_position, 0.02f);
    EXPECT_FLOAT_EQ(curve[3]->m_position, 1.0f);
}

TEST_F(GraphScaleTest, LifeValuesStayBetweenZeroAndTwo)
{
    COverLifeCurve& curve = OverLifeTarget(118, {{0.0f, 1.0f}, {1.0f, 0.5f}});
    // Tripling gives 3 and 1.5; the 3 is held at 2, and the last key's position is left alone.
    m_model.ScaleKeys(300, true);
    EXPECT_FLOAT_EQ(curve[0]->m_value, 2.0f);
    EXPECT_FLOAT_EQ(curve[1]->m_value, 1.5f);
    EXPECT_FLOAT_EQ(curve[1]->m_position, 1.0f);
}

TEST_F(GraphScaleTest, RowsScaleTheirFramesWhateverTheChoice)
{
    CKeyTrack& path = Emitter().m_positionKeys;
    path.clear();
    for (int frame : {0, 10, 30})
    {
        path.push_back(std::make_unique<CKey>());
        path.back()->m_frame = frame;
    }
    m_app.m_graphPropertyId = PROP_POSITION;
    m_app.m_graphKeys = &path;
    Layout();
    EXPECT_TRUE(m_model.ScalesFramesOnly());
    // Although true asks for values, position keys have their frames halved: 10 becomes 5 and 30
    // becomes 15.
    m_model.ScaleKeys(50, true);
    EXPECT_EQ(path[1]->m_frame, 5);
    EXPECT_EQ(path[2]->m_frame, 15);

    Target(13, {{0, 1.0f}, {10, 0.0f}});
    EXPECT_TRUE(m_model.ScalesFramesOnly());
    Target(0, {{0, 1.0f}});
    EXPECT_FALSE(m_model.ScalesFramesOnly());
}

} // namespace
