// The current tree item's object is replaced or deleted: the graph never keeps keys of an object
// that is gone, and the tree stays on an item that exists.

#include <gtest/gtest.h>

#include "mainwnd/hierarchy/HierarchyCodes.h"
#include "model/keys/PropertyIds.h"
#include "tests/mainwnd/hierarchy/HierarchyViewFixture.h"

namespace
{

class HierarchyCurrentItemTest : public HierarchyViewFixture
{
protected:
    void SetUp() override
    {
        HierarchyViewFixture::SetUp();
        m_view->RebuildTree();
    }
    void Choose(const std::vector<int>& codes)
    {
        QTreeWidgetItem* item = Item(codes);
        ASSERT_NE(item, nullptr) << ::testing::PrintToString(codes);
        Tree().setCurrentItem(item);
    }
    std::vector<int> CurrentCodes() { return CHierarchyView::CodesOf(Tree().currentItem()); }

    // Puts a new emitter in the place of emitter `index`, as the undo walk does; the old one
    // is handed back so that the test can still compare addresses with it.
    std::unique_ptr<CEmitter> ReplaceEmitter(int index)
    {
        CLayer& ground = Layer(0);
        const CEmitter& old = *ground.m_emitters[index];
        auto copy = std::make_unique<CEmitter>(0.0f, 0.0f);
        copy->m_name = old.m_name;
        copy->m_shape = old.m_shape;
        copy->m_circle = old.m_circle;
        copy->m_selectedPoint = old.m_selectedPoint;
        copy->m_emitterType = old.m_emitterType;
        copy->m_layer = &ground;
        for (const auto& point : old.m_linePoints)
            copy->m_linePoints.push_back(std::make_unique<CEPoint>(point->m_x, point->m_y));
        std::swap(copy, ground.m_emitters[index]);
        return copy;
    }
};

// After undo the current item is chosen again although it is the same item: the graph's keys
// must be those of the object now in the layer.
TEST_F(HierarchyCurrentItemTest, ChoosingTheCurrentItemAgainAppliesItToTheReplacedObject)
{
    struct Case
    {
        std::vector<int> codes;
        int propertyId;
    };
    const Case cases[] = {
        {{0, 4}, -1},
        {{0, 4, PROP_RADIUS_Y}, PROP_RADIUS_Y},
        {{0, 2, HIER_POINTS_FOLDER, HIER_POINT_BASE + 2}, PROP_POINT_POSITION},
    };
    for (const Case& c : cases)
    {
        Choose(c.codes);
        const int index = c.codes[1];
        const std::unique_ptr<CEmitter> old = ReplaceEmitter(index);
        const CEmitter& now = *Layer(0).m_emitters[index];
        m_view->SelectObjectItem(0, c.propertyId);
        EXPECT_EQ(CurrentCodes(), c.codes);
        CGraphKeys expected;
        if (c.propertyId == -1)
            expected = const_cast<CKeyTrack*>(&now.m_positionKeys);
        else if (c.propertyId == PROP_RADIUS_Y)
            expected = const_cast<CDataTrack*>(&now.m_tracks[PROP_RADIUS_Y]);
        else
            expected = const_cast<CPointTrack*>(&now.m_linePoints[2]->m_keys);
        EXPECT_TRUE(m_app.m_graphKeys == expected) << ::testing::PrintToString(c.codes);
    }
}

TEST_F(HierarchyCurrentItemTest, DeletingTheCurrentPointMovesTheTreeAndTheGraphToTheNextPoint)
{
    CEmitter& rope = *Layer(0).m_emitters[2];
    Choose({0, 2, HIER_POINTS_FOLDER, HIER_POINT_BASE + 1});
    ASSERT_EQ(rope.m_selectedPoint, 1);
    // Delete removes the point and keeps the selection on the point taking its place.
    const std::unique_ptr<CEPoint> gone = std::move(rope.m_linePoints[1]);
    rope.m_linePoints.erase(rope.m_linePoints.begin() + 1);
    m_view->UpdateEmitterShapeItems(rope);
    EXPECT_EQ(CurrentCodes(), (std::vector<int>{0, 2, HIER_POINTS_FOLDER, HIER_POINT_BASE + 1}));
    EXPECT_TRUE(m_app.m_graphKeys == CGraphKeys(&rope.m_linePoints[1]->m_keys));
    EXPECT_EQ(m_app.m_graphPropertyId, PROP_POINT_POSITION);
}

TEST_F(HierarchyCurrentItemTest, ALineLeftWithOnePointLeavesNoPointInTheGraph)
{
    CEmitter& rope = *Layer(0).m_emitters[2];
    Choose({0, 2, HIER_POINTS_FOLDER, HIER_POINT_BASE + 2});
    std::vector<std::unique_ptr<CEPoint>> gone = std::move(rope.m_linePoints);
    rope.m_linePoints.clear();
    rope.m_shape = EMITTER_SHAPE_POINT;
    rope.m_selectedPoint = -1;
    m_view->UpdateEmitterShapeItems(rope);
    EXPECT_EQ(Item({0, 2, HIER_POINTS_FOLDER}), nullptr);
    ASSERT_NE(Tree().currentItem(), nullptr);
    EXPECT_EQ(CurrentCodes().at(1), 2);
    for (const auto& point : gone)
        EXPECT_FALSE(m_app.m_graphKeys == CGraphKeys(&point->m_keys));
}

TEST_F(HierarchyCurrentItemTest, DeletingTheObjectOfTheCurrentItemClearsTheGraphFirst)
{
    struct Case
    {
        std::vector<int> codes;
        void (CHierarchyView::*remove)(int);
        int index;
    };
    const Case cases[] = {
        {{0, 3, 10001, PROP_PT_LIFE}, &CHierarchyView::DeleteEmitterItem, 3},
        {{0, 10001}, &CHierarchyView::DeleteDeflectorItem, 1},
        {{0, 20000, HIER_POINTS_FOLDER, HIER_POINT_BASE + 2}, &CHierarchyView::DeleteBlockerItem, 0},
    };
    for (const Case& c : cases)
    {
        Choose(c.codes);
        ASSERT_TRUE(HasGraphKeys(m_app.m_graphKeys));
        (m_view.get()->*c.remove)(c.index);
        EXPECT_FALSE(HasGraphKeys(m_app.m_graphKeys)) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(m_app.m_graphPropertyId, -1);
        ASSERT_NE(Tree().currentItem(), nullptr);
        EXPECT_EQ(CurrentCodes(), std::vector<int>{0});
    }
}

TEST_F(HierarchyCurrentItemTest, RebuildingTheCurrentEmitterKeepsTheItemOnTheNewEmitter)
{
    Choose({0, 3, PROP_ANGLE});
    const std::unique_ptr<CEmitter> old = ReplaceEmitter(3);
    const CEmitter& now = *Layer(0).m_emitters[3];
    m_view->RebuildEmitterItem(3, now);
    EXPECT_EQ(CurrentCodes(), (std::vector<int>{0, 3, PROP_ANGLE}));
    EXPECT_TRUE(m_app.m_graphKeys == CGraphKeys(const_cast<CDataTrack*>(&now.m_tracks[PROP_ANGLE])));
}

// A deleted item that does not hold the current one leaves the tree and the graph alone.
TEST_F(HierarchyCurrentItemTest, DeletingAnotherObjectKeepsTheGraph)
{
    Choose({0, 4, PROP_ANGLE});
    const CGraphKeys before = m_app.m_graphKeys;
    m_view->DeleteDeflectorItem(1);
    EXPECT_TRUE(m_app.m_graphKeys == before);
    EXPECT_EQ(CurrentCodes(), (std::vector<int>{0, 4, PROP_ANGLE}));
}

} // namespace
