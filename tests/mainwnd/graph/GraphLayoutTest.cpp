#include "GraphFixture.h"

#include <cmath>

#include "mainwnd/graph/GraphKeyAccess.h"

namespace
{

struct PropertyUnits
{
    int id;
    int mode;
    float k;
    bool isSigned;
    int range;
};

TEST(GraphUnitsTest, ModeUnitFactorSignAndRangeOfEveryId)
{
    const PropertyUnits table[] = {
        {0, 0, 100, false, 2000},  {1, 0, 100, false, 2000},  {8, 0, 100, false, 2000},
        {9, 0, 100, false, 100},   {10, 0, 100, false, 100},  {11, 0, 1, true, 2000},
        {12, 0, 1, false, 360},    {13, 3, 100, false, 2000}, {14, 0, 1, true, 2000},
        {15, 0, 1, false, 2000},   {16, 0, 1, false, 2000},   {20, 3, 100, false, 2000},
        {21, 0, 1, true, 2000},    {30, 3, 100, false, 2000}, {31, 0, 1, true, 2000},
        {50, 1, 100, false, 2000}, {51, 1, 100, false, 2000}, {52, 0, 1, true, 2000},
        {55, 5, 100, false, 2000}, {100, 2, 100, false, 2000}, {115, 2, 100, false, 2000},
        {116, 0, 100, false, 100}, {117, 4, 50, false, 2000}, {122, 4, 50, false, 2000},
        {17, -1, 100, false, 2000}, {53, -1, 100, false, 2000}, {123, -1, 100, false, 2000},
    };
    for (const PropertyUnits& row : table)
    {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(GraphModeOfProperty(row.id), row.mode);
        EXPECT_EQ(GraphUnitFactor(row.id), row.k);
        EXPECT_EQ(IsSignedGraphProperty(row.id), row.isSigned);
        EXPECT_EQ(GraphValueRange(row.id), row.range);
        EXPECT_EQ(GraphMinimumValue(row.id), row.isSigned ? -row.range : 0);
    }
}

TEST(GraphUnitsTest, ParticleStepUnitsAndSizeNames)
{
    const float units[] = {0.2f, 3, 1, 2, 0.1f, 20, 1, 1.0f / 15.0f, 0.5f, 4, 1, 2, 0.1f, 20, 1, 1.0f / 30.0f};
    for (int id = 100; id <= 115; ++id)
        EXPECT_EQ(ParticleStepUnit(id), units[id - 100]) << id;

    EXPECT_EQ(GraphPropertyName(15, nullptr), "Radius");
    EXPECT_EQ(GraphPropertyName(16, nullptr), "Y Radius");
    EXPECT_EQ(GraphPropertyName(13, nullptr), "Active");
    EXPECT_EQ(GraphPropertyName(104, nullptr), "Weight  P");
    EXPECT_EQ(GraphPropertyName(40, nullptr), "");
}

TEST_F(GraphFixture, SizeTrackNamesFollowTheSelectedEmittersShape)
{
    Target(0, {{0, 1.0f}});
    Emitter().m_shape = EMITTER_SHAPE_AREA;
    EXPECT_EQ(m_model.PropertyName(15), "Width");
    EXPECT_EQ(m_model.PropertyName(16), "Height");
    Emitter().m_shape = EMITTER_SHAPE_ELLIPSE;
    Emitter().m_circle = 1;
    EXPECT_EQ(m_model.PropertyName(15), "Radius");
    Emitter().m_circle = 0;
    EXPECT_EQ(m_model.PropertyName(15), "X Radius");
    Emitter().m_shape = EMITTER_SHAPE_LINE;
    EXPECT_EQ(m_model.PropertyName(16), "Y Radius");
}

TEST_F(GraphFixture, KeysArePlacedAtOneBasedFramePositionsAndFloatScaledValues)
{
    // Emission Range has k = 1: display value = stored value.
    Target(12, {{0, 0.0f}, {9, 10.0f}, {20, 100.0f}});
    const auto points = m_model.CurvePoints(m_model.TargetCurve());
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 34);
    EXPECT_EQ(points[0].y, kBaseline);
    // Frame 9 is position 10: 10 x 2.2 = 22 pixels right of the plot's edge.
    EXPECT_EQ(points[1].x, 56);
    // 10 x 1.3f is 13 in float (a double product would give 12.99999952 and truncate to 12).
    EXPECT_EQ(points[1].y, kBaseline - 13);
    // 21 x 2.2 = 46.2; 100 x 1.3 = 130.
    EXPECT_EQ(points[2].x, 34 + 46);
    EXPECT_EQ(points[2].y, kBaseline - 130);

    // The grid line labelled "10" is the key's line.
    const auto& grid = m_model.FrameGrid();
    ASSERT_GE(grid.size(), 2u);
    EXPECT_EQ(grid[0].label, "1");
    EXPECT_EQ(grid[0].pixel, 34);
    EXPECT_EQ(grid[1].label, "10");
    EXPECT_EQ(grid[1].pixel, 56);
}

// A file may hold key values far past the graph's range. They are shown a million pixels off the
// baseline at most, as the value curve and as the stepped curve (Velocity P, unit 2), and kept.
TEST_F(GraphFixture, KeysFarPastTheGraphsRangeAreShownFarOffThePlotAndKept)
{
    for (const int id : {12, 103})
    {
        SCOPED_TRACE(id);
        const CDataTrack& track = Target(id, {{0, 3.0e38f}, {9, -1.0e30f}, {20, 4.0f}});
        const auto points = m_model.CurvePoints(m_model.TargetCurve());
        ASSERT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].y, kBaseline - 1'000'000);
        EXPECT_EQ(points[1].y, kBaseline + 1'000'000);
        // Emission Range: 4 x 1.3 = 5.2 pixels; Velocity P: 2 steps of 1.3 x 3 = 7.8 pixels.
        EXPECT_EQ(points[2].y, kBaseline - (id == 12 ? 5 : 7));
        EXPECT_EQ(track[0]->m_value, 3.0e38f);
        EXPECT_EQ(track[1]->m_value, -1.0e30f);
    }
}

TEST_F(GraphFixture, FrameGridStopsAfterTheFirstLineOutsideAndTheRangeOnlyGrows)
{
    Target(0, {{0, 1.0f}});
    // Positions 0, 10, ... 170 lie at 34 + 22 p / 10; 170 gives 408 > 400, so 160 (386) is the last inside.
    const auto& grid = m_model.FrameGrid();
    EXPECT_EQ(grid.back().label, "170");
    EXPECT_EQ(m_model.m_framePage, 160);
    EXPECT_EQ(m_model.m_frameRange, 1000);

    m_model.m_axes.m_frameOrigin = 990;
    Layout();
    EXPECT_EQ(m_model.m_frameRange, 1150);
    m_model.m_axes.m_frameOrigin = 0;
    Layout();
    EXPECT_EQ(m_model.m_frameRange, 1150);
}

TEST_F(GraphFixture, ValueGridOfValueCurvesStepGridsAndLife)
{
    Target(0, {{0, 1.0f}});
    // Lines every 10 units, 13 pixels apart: 179 / 13 leaves 13 lines (0 to 130) on screen.
    const auto& values = m_model.ValueGrid();
    ASSERT_EQ(values.size(), 14u);
    EXPECT_EQ(values[13].label, "130");
    EXPECT_EQ(m_model.m_topValue, 130);

    Target(104, {{0, 0.0f}});
    std::vector<std::string> labels;
    for (const auto& line : m_model.ValueGrid())
        labels.push_back(line.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"- max", "", "", "", "", "0", "", "", "", "", "+ max"}));
    Target(100, {{0, 0.0f}});
    EXPECT_EQ(m_model.ValueGrid()[0].label, "min");
    EXPECT_EQ(m_model.ValueGrid()[5].label, "mid");
    EXPECT_EQ(m_model.ValueGrid()[10].label, "max");
}

TEST_F(GraphFixture, AReferenceOfAnotherUnitIsDrawnInItsOwnSteps)
{
    // A Weight P reference (signed, unit 0.1) on the Life graph, a property without a step unit.
    m_app.m_graphRefIds[0] = 104;
    m_model.m_refModes[0] = GRAPH_STEPPED_CURVE;
    auto key = std::make_unique<CDataKey>(0.5f);
    std::get<CDataTrack>(m_app.m_graphRefFrameKeys[0]).push_back(std::move(key));
    m_model.m_showRefA = 1;
    Target(0, {{0, 1.0f}});
    const auto references = m_model.ShownReferences();
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].signCorrection, 1);
    // 0.5 / 0.1 = 5 steps above its own zero at step 15: 20 steps of 1.3 x 3 pixels.
    EXPECT_EQ(m_model.CurvePoints(references[0])[0].y, kBaseline - 78);

    // On a Life P graph the same reference keeps its zero line at "mid".
    Target(100, {{0, 1.0f}});
    EXPECT_EQ(m_model.CurvePoints(m_model.ShownReferences()[0])[0].y, kBaseline - 78);
}

TEST_F(GraphFixture, AReferenceOfPositionKeysKeepsTheirClassAndFields)
{
    CKeyTrack& offset = m_stage.m_layers[0]->m_offsetKeys;
    offset.clear();
    for (int frame : {0, 12})
    {
        auto key = std::make_unique<CKey>();
        key->m_frame = frame;
        key->m_x = 3.0f + static_cast<float>(frame);
        key->m_y = 5.0f + static_cast<float>(frame);
        key->m_curved = frame == 12 ? 1 : 0;
        offset.push_back(std::move(key));
    }
    m_app.m_graphPropertyId = 51;
    m_app.m_graphKeys = &offset;
    Layout();
    m_model.CreateReference(1);
    offset[1]->m_frame = 20;

    const auto references = m_model.ShownReferences();
    ASSERT_EQ(references.size(), 1u);
    CKeyTrack* const* copy = std::get_if<CKeyTrack*>(&references[0].keys);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ((*copy)->size(), 2u);
    const CKey& key = *(**copy)[1];
    EXPECT_EQ(key.m_frame, 12);
    EXPECT_EQ(key.m_x, 15.0f);
    EXPECT_EQ(key.m_y, 17.0f);
    EXPECT_EQ(key.m_curved, 1);
    EXPECT_TRUE(m_model.CanShowReference(1));
    EXPECT_FALSE(m_model.CanShowReference(0));
}

TEST_F(GraphFixture, LifeAxisOfANarrowControlStaysFinite)
{
    COverLifeCurve curve;
    m_app.m_graphPropertyId = 117;
    m_app.m_graphKeys = &curve;
    for (int width : {44, 20})
    {
        m_model.UpdateLayout(width, kHeight, kTextHeight);
        EXPECT_TRUE(std::isfinite(m_model.Axes().XToLife(40))) << width;
    }
}

TEST_F(GraphFixture, PlaybackMarkerMovesByColumnsAndPagesAtTheRightEdge)
{
    Target(0, {{0, 1.0f}});
    m_app.m_currentFrame = 9;
    CGraphMarkerMove move = m_model.AdvanceFrameMarker();
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(move.newX, 56);
    EXPECT_EQ(move.oldX, 34 + 19); // frame 8 at position 9: 19.8 pixels

    // Frame 172 is position 173 at 380 pixels + 34 > 400: the graph pages to frame 170.
    m_app.m_currentFrame = 172;
    move = m_model.AdvanceFrameMarker();
    EXPECT_TRUE(move.paged);
    EXPECT_EQ(m_model.m_axes.m_frameOrigin, 170);
}

} // namespace
