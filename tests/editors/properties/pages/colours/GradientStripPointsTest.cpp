/*
 * Tests CGradientStripPoints, the model behind a gradient strip, where a click at pixel x means
 * position x / m_width. SelectOrInsertAt either selects a marker near the click or inserts a new
 * point, and returns true only when it inserted. MoveSelected and insertion both keep a gap of
 * 0.05 to neighbouring points, and point 0 stays fixed at 0.0. LoadPoints and StorePoints carry a
 * particle type's colour or alpha points in and out, and LinkAlphaToColor builds alpha points from
 * colour points.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "editors/properties/GradientStripPoints.h"
#include "editors/properties/pages/colours/GradientStripTesting.h"
#include "model/keys/AlphaPoint.h"
#include "model/library/EmParticleType.h"

using ::testing::ElementsAre;
using ::testing::FloatEq;

namespace
{

// 200 pixels: point 0 dark blue at 0.0, point 1 orange at 0.5 (pixel 100).
CGradientStripPoints TwoPointStrip()
{
    return MakeStrip(200, {{0.0f, 10, 20, 30}, {0.5f, 200, 100, 50}});
}

} // namespace

// Point 1 sits at pixel 100, so clicks from 96 to 105 select it.
TEST(GradientStripPoints, ClicksNearAMarkerSelectItFromFourLeftToFiveRight)
{
    struct Case
    {
        int x;
        int selected;
    };
    // Point 0 counts as pixel 1, so its zone runs from -3 to 6.
    for (const Case& c : {Case{96, 1}, Case{105, 1}, Case{100, 1}, Case{0, 0}, Case{6, 0}})
    {
        CGradientStripPoints strip = TwoPointStrip();
        // Starts with the other point selected, so each case proves the click changed the
        // selection.
        strip.m_selected = 1 - c.selected;
        // False means nothing was inserted, which the size check confirms.
        EXPECT_FALSE(strip.SelectOrInsertAt(c.x)) << c.x;
        EXPECT_EQ(strip.m_selected, c.selected) << c.x;
        EXPECT_EQ(strip.m_points.size(), 2u) << c.x;
    }
}

TEST(GradientStripPoints, AClickOnAnEmptyStretchInsertsACopyOfThePointToItsLeft)
{
    CGradientStripPoints strip = TwoPointStrip();
    // Pixel 60 is position 0.3, outside both marker zones and more than 0.05 from 0.0 and 0.5, so
    // a point is inserted.
    EXPECT_TRUE(strip.SelectOrInsertAt(60));
    ASSERT_EQ(strip.m_points.size(), 3u);
    // The new point goes between the two old ones, keeping the points in position order, and
    // becomes the selection.
    EXPECT_EQ(strip.m_selected, 1);
    const CColorPoint& left = strip.m_points[1];
    EXPECT_EQ((std::array<int, 3>{left.m_red, left.m_green, left.m_blue}), (std::array<int, 3>{10, 20, 30}));
    EXPECT_FLOAT_EQ(left.m_position, 60.0f / 200.0f);

    // Pixel 150 is 0.75, right of the last point at 0.5, now index 2, so the new point is appended
    // at index 3 with orange.
    EXPECT_TRUE(strip.SelectOrInsertAt(150));
    ASSERT_EQ(strip.m_points.size(), 4u);
    EXPECT_EQ(strip.m_selected, 3);
    const CColorPoint& right = strip.m_points[3];
    EXPECT_EQ((std::array<int, 3>{right.m_red, right.m_green, right.m_blue}), (std::array<int, 3>{200, 100, 50}));
    EXPECT_FLOAT_EQ(right.m_position, 150.0f / 200.0f);
}

TEST(GradientStripPoints, AnInsertionCloserThanTheGapToANeighbourIsRefused)
{
    // Just outside the marker zones of 0.0 and 0.5, but within 0.05 of them.
    for (int x : {7, 95, 106, 109})
    {
        CGradientStripPoints strip = TwoPointStrip();
        // Positions 0.035, 0.475, 0.53 and 0.545 all fall within 0.05 of an existing point.
        EXPECT_FALSE(strip.SelectOrInsertAt(x)) << x;
        EXPECT_THAT(Positions(strip), ElementsAre(0.0f, 0.5f)) << x;
        // The selection stays at 0 when the insertion is refused.
        EXPECT_EQ(strip.m_selected, 0) << x;
    }
    // Clicks 6 px apart on a 300-px strip: the second one would land 0.02 after the first.
    CGradientStripPoints strip = MakeStrip(300, {{0.0f, 0, 0, 0}, {1.0f, 255, 255, 255}});
    EXPECT_TRUE(strip.SelectOrInsertAt(150));
    // 156 / 300 = 0.52, only 0.02 after the point just added at 0.5.
    EXPECT_FALSE(strip.SelectOrInsertAt(156));
    EXPECT_THAT(Positions(strip), ElementsAre(0.0f, 0.5f, 1.0f));
}

TEST(GradientStripPoints, APointSqueezedBetweenCloseNeighboursStaysInOrder)
{
    // Points closer than the gap, as older files and strips hold them.
    for (int x : {0, 140, 156, 161, 299})
    {
        // Keeping 0.05 from both neighbours would need a position of at least 0.55 and at most
        // 0.49; for every drag tried the point stays at 0.52.
        CGradientStripPoints strip = MakeStrip(300, {{0.0f, 0, 0, 0}, {0.50f, 1, 1, 1}, {0.52f, 2, 2, 2},
                                                     {0.54f, 3, 3, 3}, {1.0f, 4, 4, 4}});
        strip.m_selected = 2;
        strip.MoveSelected(x);
        EXPECT_THAT(Positions(strip), ElementsAre(0.0f, 0.50f, 0.52f, 0.54f, 1.0f)) << x;
    }
}

TEST(GradientStripPoints, AMovedPointKeepsTheGapToItsNeighboursAndStaysWithinOne)
{
    struct Case
    {
        int selected;
        int x;
        float position;
    };
    // Points 0.0, 0.4 and 0.8 on 200 pixels.
    for (const Case& c : {Case{1, 10, float(0.0f + 0.05)}, Case{1, 190, float(0.8f - 0.05)}, Case{1, 120, 0.6f},
                          Case{2, 90, float(0.4f + 0.05)}, Case{2, 300, 1.0f}, Case{2, 180, 0.9f}})
    {
        CGradientStripPoints strip = MakeStrip(200, {{0.0f, 0, 0, 0}, {0.4f, 1, 1, 1}, {0.8f, 2, 2, 2}});
        strip.m_selected = c.selected;
        strip.MoveSelected(c.x);
        EXPECT_FLOAT_EQ(strip.m_points[c.selected].m_position, c.position) << c.selected << " " << c.x;
    }
}

TEST(GradientStripPoints, PointZeroNeverMovesAndCannotBeDeleted)
{
    CGradientStripPoints strip = TwoPointStrip();
    strip.m_selected = 0;
    // Pixel 80 would be 0.4, but point 0 stays at 0.0.
    strip.MoveSelected(80);
    EXPECT_FALSE(strip.DeleteSelected());
    EXPECT_THAT(Positions(strip), ElementsAre(0.0f, 0.5f));
}

TEST(GradientStripPoints, DeletingTheLastPointSelectsTheNewLast)
{
    CGradientStripPoints strip = MakeStrip(200, {{0.0f, 0, 0, 0}, {0.4f, 1, 1, 1}, {0.8f, 2, 2, 2}});
    strip.m_selected = 2;
    EXPECT_TRUE(strip.DeleteSelected());
    EXPECT_THAT(Positions(strip), ElementsAre(0.0f, 0.4f));
    // The selection steps back to the index that is now last.
    EXPECT_EQ(strip.m_selected, 1);
}

TEST(GradientStripPoints, MirrorReversesColoursAndGapsUpToTheLastPoint)
{
    CGradientStripPoints strip = MakeStrip(200, {{0.0f, 255, 0, 0}, {0.2f, 0, 255, 0}, {0.8f, 0, 0, 255}});
    // The gaps 0.2 and 0.6 are reversed over the span 0.0..0.8, giving 0.0, 0.6 and 0.8, and the
    // colours are reversed with them.
    strip.Mirror();
    EXPECT_THAT(Positions(strip), ElementsAre(0.0f, FloatEq(0.6f), FloatEq(0.8f)));
    const auto rgb = [&](int i) {
        const CColorPoint& p = strip.m_points[i];
        return std::array<int, 3>{p.m_red, p.m_green, p.m_blue};
    };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(rgb(1), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(rgb(2), (std::array<int, 3>{255, 0, 0}));
}

TEST(GradientStripPoints, ATransparencyStripCarriesItsAlphaInAllThreeBytesAndStoresItBack)
{
    CEmParticleType type;
    // Removes the type's existing alpha points so only the two below take part.
    type.m_alphaPoints.clear();
    for (auto [alpha, position] : {std::pair{17, 0.0f}, std::pair{200, 0.6f}})
        type.m_alphaPoints.emplace_back(std::make_unique<CAlphaPoint>(alpha))->m_position = position;
    CGradientStripPoints strip;
    // The alpha mode must be set before LoadPoints, so the strip reads the type's alpha points as
    // greys.
    strip.m_alphaMode = 1;
    strip.LoadPoints(type);
    ASSERT_EQ(strip.m_points.size(), 2u);
    EXPECT_EQ((std::array<int, 3>{strip.m_points[1].m_red, strip.m_points[1].m_green, strip.m_points[1].m_blue}),
              (std::array<int, 3>{200, 200, 200}));

    strip.m_selected = 1;
    strip.SetSelectedAlpha(90);
    // Writes the strip back: point 0 keeps 17, point 1 takes 90 and keeps its 0.6 position.
    strip.StorePoints(type);
    ASSERT_EQ(type.m_alphaPoints.size(), 2u);
    EXPECT_EQ(type.m_alphaPoints[0]->m_alpha, 17);
    EXPECT_EQ(type.m_alphaPoints[1]->m_alpha, 90);
    EXPECT_FLOAT_EQ(type.m_alphaPoints[1]->m_position, 0.6f);
}

TEST(GradientStripPoints, LinkedTransparencyTakesEachColoursLargestByteAndItsRepeats)
{
    CEmParticleType type;
    type.m_colorPoints.clear();
    type.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(10, 200, 30))->m_position = 0.0f;
    type.m_colorPoints.emplace_back(std::make_unique<CColorPoint>(90, 20, 250))->m_position = 0.7f;
    type.m_colorCycles = 4;
    type.m_alphaCycles = 1;

    // With the link off, the alpha cycles are left at 1.
    type.m_linkAlphaToColor = 0;
    LinkAlphaToColor(type);
    EXPECT_EQ(type.m_alphaCycles, 1);

    type.m_linkAlphaToColor = 1;
    // With the link on, each colour point's largest byte becomes an alpha: max(10, 200, 30) = 200
    // and max(90, 20, 250) = 250. The positions are copied, and the colour cycles (4) replace the
    // alpha cycles.
    LinkAlphaToColor(type);
    ASSERT_EQ(type.m_alphaPoints.size(), 2u);
    EXPECT_EQ(type.m_alphaPoints[0]->m_alpha, 200);
    EXPECT_EQ(type.m_alphaPoints[1]->m_alpha, 250);
    EXPECT_FLOAT_EQ(type.m_alphaPoints[1]->m_position, 0.7f);
    EXPECT_EQ(type.m_alphaCycles, 4);
}
