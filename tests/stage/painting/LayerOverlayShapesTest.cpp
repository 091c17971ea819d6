// The layer offset path's points and frame marker, the gizmo's line and the two point tables.
#include "stage/painting/LayerOverlayShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "model/keys/Key.h"

namespace
{

CKeyTrack Keys(std::initializer_list<std::tuple<int, float, float>> keys)
{
    CKeyTrack track;
    for (const auto& [frame, x, y] : keys)
    {
        auto key = std::make_unique<CKey>();
        key->m_frame = frame;
        key->m_x = x;
        key->m_y = y;
        track.push_back(std::move(key));
    }
    return track;
}

} // namespace

TEST(LayerOverlayShapesTest, ThePathRunsFromTheFirstKeyToTheKeyAfterTheCurrentFrame)
{
    // Keys at frames 0, 4 and 10; the current frame 2 lies between the first two.
    const CKeyTrack keys = Keys({{0, 10.0f, 20.0f}, {4, 30.0f, 0.0f}, {10, 30.0f, 60.0f}});
    COffsetPathShape shape;
    ASSERT_TRUE(LayerOffsetPathShape(keys, 2, shape));
    EXPECT_EQ(shape.origin, (COverlayPoint{10.0f, 20.0f}));
    const std::vector<COverlayPoint> keyPoints{{10.0f, 20.0f}, {30.0f, 0.0f}};
    EXPECT_EQ(shape.keyPoints, keyPoints);
    const std::vector<COverlayPoint> framePoints{{15.0f, 15.0f}, {20.0f, 10.0f}, {25.0f, 5.0f}};
    EXPECT_EQ(shape.framePoints, framePoints);
    EXPECT_EQ(shape.marker, (COverlayPoint{20.0f, 10.0f}));

    // Frame 7 lies in the second segment: all three keys, the points of frames 1-3 and 5-9.
    ASSERT_TRUE(LayerOffsetPathShape(keys, 7, shape));
    EXPECT_EQ(shape.keyPoints.size(), 3u);
    EXPECT_EQ(shape.framePoints.size(), 8u);
    EXPECT_EQ(shape.marker, (COverlayPoint{30.0f, 30.0f}));
}

TEST(LayerOverlayShapesTest, TheMarkerSitsOnAKeyAtItsFrameAndOnTheLastPointBetweenKeysBeyondThePath)
{
    const CKeyTrack keys = Keys({{0, 0.0f, 0.0f}, {4, 40.0f, 0.0f}, {8, 40.0f, 40.0f}});
    COffsetPathShape shape;
    ASSERT_TRUE(LayerOffsetPathShape(keys, 4, shape));
    EXPECT_EQ(shape.marker, (COverlayPoint{40.0f, 0.0f}));
    EXPECT_EQ(shape.keyPoints.size(), 3u) << "the key after the current frame's key is drawn";

    ASSERT_TRUE(LayerOffsetPathShape(keys, 0, shape));
    EXPECT_EQ(shape.marker, (COverlayPoint{0.0f, 0.0f}));

    // Beyond the last key: the point of frame 7, 3/4 of the way from (40, 0) to (40, 40).
    ASSERT_TRUE(LayerOffsetPathShape(keys, 50, shape));
    EXPECT_EQ(shape.marker, (COverlayPoint{40.0f, 30.0f}));
    EXPECT_EQ(shape.framePoints.size(), 6u);

    // Keys on neighbouring frames leave the last segment without points: the marker stays on
    // frame 1's point, halfway to the second key.
    const CKeyTrack close = Keys({{0, 0.0f, 0.0f}, {2, 10.0f, 20.0f}, {3, 50.0f, 50.0f}});
    ASSERT_TRUE(LayerOffsetPathShape(close, 9, shape));
    EXPECT_EQ(shape.marker, (COverlayPoint{5.0f, 10.0f}));

    const CKeyTrack single = Keys({{0, 5.0f, -5.0f}});
    ASSERT_TRUE(LayerOffsetPathShape(single, 12, shape));
    EXPECT_EQ(shape.marker, (COverlayPoint{5.0f, -5.0f}));
    EXPECT_TRUE(shape.framePoints.empty());

    EXPECT_FALSE(LayerOffsetPathShape(CKeyTrack{}, 0, shape));
}

TEST(LayerOverlayShapesTest, TheGizmoLineFollowsTheAngleWithItsOwnDegreeFactor)
{
    // 90 degrees: a = -90 x 6.28 / 360 = -1.57 radians (6.28, not 2 pi); L = 1.7 x 160 = 272.
    const COverlayPoint end = LayerGizmoLineEnd(90.0f, 160, 120);
    EXPECT_NEAR(end.x, 272.0 * std::cos(-1.57), 1e-3);
    EXPECT_NEAR(end.y, 272.0 * std::sin(-1.57), 1e-3);
    // A portrait stage: the half height decides the length.
    const COverlayPoint up = LayerGizmoLineEnd(0.0f, 100, 200);
    EXPECT_FLOAT_EQ(up.x, 340.0f);
    EXPECT_FLOAT_EQ(up.y, 0.0f);
}

TEST(LayerOverlayShapesTest, ThePointTablesHoldDistinctPointsOfTheirShapes)
{
    const std::set<std::pair<int, int>> marker(kFrameMarkerPoints.begin(), kFrameMarkerPoints.end());
    EXPECT_EQ(marker.size(), 44u);
    // The ring's sides and the four arrow tips.
    for (const auto& point : {std::pair{-3, 2}, {3, -2}, {-2, -3}, {2, 3}, {-7, 0}, {7, 0}, {0, 7}, {0, -7}})
        EXPECT_EQ(marker.count(point), 1u) << point.first << ", " << point.second;
    EXPECT_EQ(kFrameMarkerPoints.back(), (std::pair{-1, -6}));

    const std::set<std::pair<int, int>> hub(kGizmoHubPoints.begin(), kGizmoHubPoints.end());
    EXPECT_EQ(hub.size(), 32u);
    EXPECT_EQ(kGizmoHubPoints.front(), (std::pair{-2, -1}));
    EXPECT_EQ(kGizmoHubPoints[12], (std::pair{-4, 1}));
    EXPECT_EQ(kGizmoHubPoints.back(), (std::pair{0, -6}));
}
