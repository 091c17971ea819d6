// The stage's placement in the view, its projection and clip planes, Zoom to Fit and the view's
// whole-number rotation.
#include "stage/painting/StageGeometry.h"

#include <gtest/gtest.h>

namespace
{

// a x + b y + d for a plane (z = 0): a point is kept when this is 0 or more.
double PlaneSide(const std::array<double, 4>& plane, double x, double y)
{
    // plane[2] is the z coefficient; every point tested lies in z = 0, so only x, y and the
    // constant term decide the side.
    return plane[0] * x + plane[1] * y + plane[3];
}

} // namespace

TEST(StageGeometryTest, ZoomToFitFillsTheWindowLeavingTheMarginOfZoom105)
{
    // 672 / 1.05 = 640 and 504 / 1.05 = 480: twice the stage on both axes.
    EXPECT_EQ(ZoomToFit(672, 504, 320, 240, 1.0f), 2.0f);
    // 1000 / 1.05 = 952 (of 320: 2.975) and 400 / 1.05 = 380 (of 240: 1.5833): the height decides.
    EXPECT_EQ(ZoomToFit(1000, 400, 320, 240, 1.0f), 380.0f / 240.0f);
}

TEST(StageGeometryTest, ZoomToFitOfAWindowSmallerThanTheStageIsAFractionNotZero)
{
    // 300 / 1.05 = 285 and 200 / 1.05 = 190: whole-number division gave 0 on both axes.
    EXPECT_EQ(ZoomToFit(300, 200, 320, 240, 1.0f), 190.0f / 240.0f);
    EXPECT_EQ(ZoomToFit(100, 100, 640, 480, 1.0f), 95.0f / 640.0f);
}

TEST(StageGeometryTest, ZoomToFitKeepsTheZoomWhenNothingCanFit)
{
    // An empty window fits nothing, so the zoom passed in, 1.5, comes back.
    EXPECT_EQ(ZoomToFit(0, 0, 320, 240, 1.5f), 1.5f);
    // 1 / 1.05 = 0.95 truncates to 0, so no width fits and the 0.75 passed in comes back
    // unchanged.
    EXPECT_EQ(ZoomToFit(1, 500, 320, 240, 0.75f), 0.75f);
    // A stage 0 wide gives no ratio to take, so the zoom passed in is returned.
    EXPECT_EQ(ZoomToFit(672, 504, 0, 240, 0.5f), 0.5f);
}

TEST(StageGeometryTest, TheStageIsCentredInTheVisibleAreaOfTheZoomedClient)
{
    // 800 / 2 = 400 and 600 / 2 = 300 are the visible area. Its centre 200, 150 less the half
    // stage 160, 120 gives the corner 40, 30, and the centre plus the half gives 360, 270.
    const CStagePlacement even = ComputeStagePlacement(800, 600, 2.0f, 320, 240);
    EXPECT_EQ(even.visibleWidth, 400);
    EXPECT_EQ(even.visibleHeight, 300);
    EXPECT_EQ(even.centerX, 200);
    EXPECT_EQ(even.centerY, 150);
    EXPECT_EQ(even.halfStageWidth, 160);
    EXPECT_EQ(even.halfStageHeight, 120);
    EXPECT_EQ(even.stageRect.left, 40);
    EXPECT_EQ(even.stageRect.top, 30);
    EXPECT_EQ(even.stageRect.right, 360);
    EXPECT_EQ(even.stageRect.bottom, 270);

    // 801 / 1.5 = 534, 601 / 1.5 = 400.67 -> 400; odd stage sizes keep their whole width.
    const CStagePlacement odd = ComputeStagePlacement(801, 601, 1.5f, 321, 241);
    // Centre 534 / 2 = 267 less 321 / 2 = 160 gives left 107. Right is left plus the whole 321,
    // which is 428, not 267 + 160 = 427. Likewise the bottom is 80 + 241 = 321.
    EXPECT_EQ(odd.visibleWidth, 534);
    EXPECT_EQ(odd.visibleHeight, 400);
    EXPECT_EQ(odd.centerX, 267);
    EXPECT_EQ(odd.centerY, 200);
    EXPECT_EQ(odd.stageRect.left, 107);
    EXPECT_EQ(odd.stageRect.top, 80);
    EXPECT_EQ(odd.stageRect.right, 428);
    EXPECT_EQ(odd.stageRect.bottom, 321);
}

TEST(StageGeometryTest, TheProjectionShowsTheScrolledVisibleAreaWithYGrowingDownwards)
{
    const CStagePlacement placement = ComputeStagePlacement(800, 600, 2.0f, 320, 240);
    // Left and top are the scroll values -12.5 and 7.25. Right and bottom add the visible 400 and
    // 300, so top stays the smaller value and y grows downwards.
    const CStageProjection projection = StageProjection(placement, -12.5f, 7.25f);
    EXPECT_EQ(projection.left, -12.5);
    EXPECT_EQ(projection.right, 387.5);
    EXPECT_EQ(projection.top, 7.25);
    EXPECT_EQ(projection.bottom, 307.25);
}

TEST(StageGeometryTest, TheClipPlanesKeepTheStageAndTheRowAboveIt)
{
    const CStageRect stage{40, 30, 360, 270};
    // Plane 0 keeps y >= 29, one row above the top of 30. Plane 1 keeps y <= 269, a row inside the
    // bottom of 270. Planes 2 and 3 keep 40 <= x <= 360, the right edge itself included.
    const CClipPlanes planes = StageClipPlanes(stage);
    EXPECT_EQ(planes[0], (std::array<double, 4>{0.0, 1.0, 0.0, -29.0}));
    EXPECT_EQ(planes[1], (std::array<double, 4>{0.0, -1.0, 0.0, 269.0}));
    EXPECT_EQ(planes[2], (std::array<double, 4>{1.0, 0.0, 0.0, -40.0}));
    EXPECT_EQ(planes[3], (std::array<double, 4>{-1.0, 0.0, 0.0, 360.0}));

    const auto inside = [&](double x, double y) {
        for (const auto& plane : planes)
        {
            if (PlaneSide(plane, x, y) < 0.0)
                return false;
        }
        return true;
    };
    // The corners give exactly 0 on their planes and count as kept; half a pixel beyond any side
    // gives -0.5 on that plane.
    EXPECT_TRUE(inside(40.0, 29.0));
    EXPECT_TRUE(inside(360.0, 269.0));
    EXPECT_FALSE(inside(40.0, 28.5));
    EXPECT_FALSE(inside(200.0, 269.5));
    EXPECT_FALSE(inside(39.5, 100.0));
    EXPECT_FALSE(inside(360.5, 100.0));
}

TEST(StageGeometryTest, RotatePointTurnsBothCoordinatesFromTheGivenOnesAndTruncatesTowardsZero)
{
    struct CCase
    {
        int x;
        int y;
        float degrees;
        int rx;
        int ry;
    };
    const CCase cases[] = {
        // cos 30 = 0.866, sin 30 = 0.5: x' = 8.66 + 2.5 = 11.16, y' = 4.33 - 5 = -0.67 (not -1,
        // and not 4.33 - 5.58 from the new x).
        {10, 5, 30.0f, 11, 0},
        // x' = 70.71 - 35.36 = 35.36, y' = -35.36 - 70.71 = -106.07.
        {100, -50, 45.0f, 35, -106},
        // cos -60 = 0.5, sin -60 = -0.866: x' = -3.5 - 2.6 = -6.1, y' = 1.5 - 6.06 = -4.56.
        {-7, 3, -60.0f, -6, -4},
        {25, -9, 0.0f, 25, -9},
    };
    for (const CCase& c : cases)
    {
        int x = c.x;
        int y = c.y;
        // RotatePoint writes both results back into x and y, so the case keeps its input for the
        // failure message.
        RotatePoint(x, y, c.degrees);
        EXPECT_EQ(x, c.rx) << c.x << ", " << c.y << " by " << c.degrees;
        EXPECT_EQ(y, c.ry) << c.x << ", " << c.y << " by " << c.degrees;
    }
}
