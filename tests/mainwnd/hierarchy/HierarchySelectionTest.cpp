/*
 * Checks ResolveTreeSelection, which turns a path of tree item codes into a CTreeSelection. The
 * path starts with the layer index. The selection names the layer, the object, the graph property
 * and its keys, the scroll bars and the over-life view change. On the base fixture's project,
 * codes 1 to 5 are emitters, and 10000 plus i is deflector i or, below an emitter, particle type
 * i. 20000 plus i is blocker i, 30000 the points folder, 30001 plus i point i, and 40000 and 50000
 * the layer's Offset and Angle.
 */
#include <gtest/gtest.h>

#include "mainwnd/hierarchy/HierarchySelection.h"
#include "tests/mainwnd/hierarchy/HierarchyProjectFixture.h"

namespace
{

class HierarchySelectionTest : public HierarchyProjectFixture
{
protected:
    CTreeSelection Resolve(const std::vector<int>& codes) { return ResolveTreeSelection(m_stage.m_layers, codes); }
    // Ground's emitter by index, 0 being the mouse emitter.
    CEmitter& Emitter(int index) { return *Layer(0).m_emitters[index]; }
};

TEST_F(HierarchySelectionTest, TargetsPerItem)
{
    CEmParticleType& smoke = *m_emitterType.m_particleTypes[1];
    struct Case
    {
        std::vector<int> codes;
        int id;
        // Expected keys; {} is the empty CGraphKeys, used by the rows that have no graph target.
        CGraphKeys keys;
        int emitter, deflector, blocker;
        bool vertical, horizontal;
        OverLifeViewChange overLife;
    };
    using O = OverLifeViewChange;
    // Each row gives the code path, then the expected property id, keys, emitter, deflector and
    // blocker index (-1 for none), vertical and horizontal bar and over-life change. Only the
    // particle type rows under {0, 5, 10001} begin the over-life view, and the last of them, 117,
    // also hides the horizontal bar.
    const Case cases[] = {
        {{0, 40000}, 51, &Layer(0).m_offsetKeys, -1, -1, -1, false, true, O::Keep},
        {{0, 50000}, 52, &Layer(0).m_angleKeys, -1, -1, -1, true, true, O::Keep},
        {{0, 3}, 50, &Emitter(3).m_positionKeys, 3, -1, -1, false, true, O::Keep},
        {{0, 10002}, 50, &Layer(0).m_deflectors[2]->m_positionKeys, -1, 2, -1, false, true, O::Keep},
        {{0, 20000}, 50, &Layer(0).m_blockers[0]->m_positionKeys, -1, -1, 0, false, true, O::Keep},
        {{0, 4, 16}, 16, &Emitter(4).m_tracks[16], 4, -1, -1, true, true, O::End},
        {{0, 4, 13}, 13, &Emitter(4).m_tracks[13], 4, -1, -1, false, true, O::End},
        {{0, 4, 10001}, -1, {}, 4, -1, -1, false, true, O::Keep},
        {{0, 2, 30000}, -1, {}, 2, -1, -1, false, true, O::Keep},
        {{0, 10001, 20}, 20, &Layer(0).m_deflectors[1]->m_activeKeys, -1, 1, -1, false, true, O::End},
        {{0, 10001, 21}, 21, &Layer(0).m_deflectors[1]->m_angleKeys, -1, 1, -1, true, true, O::End},
        {{0, 20000, 30}, 30, &Layer(0).m_blockers[0]->m_activeKeys, -1, -1, 0, false, true, O::End},
        {{0, 20000, 31}, 31, &Layer(0).m_blockers[0]->m_angleKeys, -1, -1, 0, true, true, O::End},
        {{0, 20000, 30000}, 30000, {}, -1, -1, 0, true, true, O::End},
        {{0, 2, 30000, 30002}, 55, &Emitter(2).m_linePoints[1]->m_keys, 2, -1, -1, false, true, O::End},
        {{0, 10000, 30000, 30001}, 55, &Layer(0).m_deflectors[0]->m_points[0]->m_keys, -1, 0, -1, false, true,
         O::End},
        {{0, 5, 10001, 102}, 102, smoke.ValueTrack(102), 5, -1, -1, false, true, O::Begin},
        {{0, 5, 10001, 116}, 116, smoke.ValueTrack(116), 5, -1, -1, false, true, O::Begin},
        {{0, 5, 10001, 117}, 117, smoke.OverLifeCurve(117), 5, -1, -1, false, false, O::Begin},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.codes));
        const CTreeSelection s = Resolve(c.codes);
        EXPECT_EQ(s.layer, 0);
        EXPECT_EQ(s.graphPropertyId, c.id);
        EXPECT_TRUE(s.graphKeys == c.keys);
        EXPECT_EQ(s.emitter, c.emitter);
        EXPECT_EQ(s.deflector, c.deflector);
        EXPECT_EQ(s.blocker, c.blocker);
        EXPECT_EQ(s.showVerticalBar, c.vertical);
        EXPECT_EQ(s.showHorizontalBar, c.horizontal);
        EXPECT_EQ(s.overLife, c.overLife);
        // Only ids 117 to 122 reset the value scroll; among these cases only the last row, 117,
        // falls in that range.
        EXPECT_EQ(s.resetValueScroll, c.id >= 117 && c.id <= 122);
    }
}

TEST_F(HierarchySelectionTest, LayerModesOnlyWhenTheLayerHoldsStageObjects)
{
    const CTreeSelection groundOffset = Resolve({0, 40000});
    EXPECT_TRUE(groundOffset.layerOffsetMode);
    EXPECT_FALSE(groundOffset.layerAngleMode);
    EXPECT_TRUE(Resolve({0, 50000}).layerAngleMode);

    // Only the mouse emitter: the keys are edited in the graph, the layer does not move whole.
    const CTreeSelection skyOffset = Resolve({1, 40000});
    EXPECT_EQ(skyOffset.graphPropertyId, 51);
    EXPECT_TRUE(skyOffset.graphKeys == CGraphKeys(&Layer(1).m_offsetKeys));
    EXPECT_FALSE(skyOffset.layerOffsetMode);
    EXPECT_FALSE(Resolve({1, 50000}).layerAngleMode);

    // A blocker with no points is enough to make Sky a layer that holds stage objects.
    AddPolyline<CBlocker>(Layer(1).m_blockers, Layer(1), "B", 0);
    EXPECT_TRUE(Resolve({1, 40000}).layerOffsetMode);
}

TEST_F(HierarchySelectionTest, LayerItemHidesTheVerticalBarAndAsksForTheObjectItem)
{
    // A bare layer path selects the layer but no object; selectLayerObject tells the view to move
    // on to an object item.
    const CTreeSelection s = Resolve({1});
    EXPECT_EQ(s.layer, 1);
    EXPECT_TRUE(s.selectLayerObject);
    EXPECT_EQ(s.graphPropertyId, -1);
    EXPECT_FALSE(HasGraphKeys(s.graphKeys));
    EXPECT_FALSE(s.showVerticalBar);
    EXPECT_FALSE(s.HasObject());
}

TEST_F(HierarchySelectionTest, PointItemNamesTheCurrentPoint)
{
    // Point codes start at 30001, so 30003 is point index 2 and 30001 point index 0.
    EXPECT_EQ(Resolve({0, 20000, 30000, 30003}).currentPoint, 2);
    EXPECT_EQ(Resolve({0, 2, 30000, 30001}).currentPoint, 0);
}

TEST_F(HierarchySelectionTest, CodesOfMissingObjectsGiveNoTarget)
{
    // Each path names something the project lacks: layer 7, emitter 9, deflector 3, Rope's fourth
    // point, particle type 2 and blocker 1.
    for (const std::vector<int>& codes : std::vector<std::vector<int>>{
             {7}, {0, 9}, {0, 10003}, {0, 2, 30000, 30004}, {0, 5, 10002, 102}, {0, 20001, 30}})
    {
        const CTreeSelection s = Resolve(codes);
        EXPECT_EQ(s.graphPropertyId, -1) << ::testing::PrintToString(codes);
        EXPECT_FALSE(HasGraphKeys(s.graphKeys)) << ::testing::PrintToString(codes);
    }
}

} // namespace
