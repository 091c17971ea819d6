/*
 * Tests the point and gradient clipboard held on the application object. CopySelectedPoint and
 * CopyGradient fill it from a strip and record in m_clipboardIsColor whether that strip was a
 * colour or a transparency one. CanPasteSelectedPoint and CanPasteGradient compare that kind with
 * the target strip's, and the paste calls then write into the target. The fixture gives a
 * two-point colour strip and a three-point transparency strip, each 200 pixels wide.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "editors/properties/GradientClipboard.h"
#include "editors/properties/pages/colours/GradientStripTesting.h"
#include "model/project/GlintmoteApp.h"

using ::testing::ElementsAre;

namespace
{

// Packs the three channels into one array so a single EXPECT_EQ compares a whole colour.
std::array<int, 3> Rgb(const CColorPoint& point)
{
    return {point.m_red, point.m_green, point.m_blue};
}

class GradientClipboard : public ::testing::Test
{
protected:
    CGlintmoteApp m_app;
    // Colour points at 0.0 and 0.4; the 0.4 point is the orange copied and pasted below.
    CGradientStripPoints m_colors = MakeStrip(200, {{0.0f, 10, 20, 30}, {0.4f, 200, 150, 90}});
    // The trailing 1 is the alpha mode, so this strip's points are greys with the alpha in every
    // channel.
    CGradientStripPoints m_alphas = MakeStrip(200, {{0.0f, 255, 255, 255}, {0.3f, 64, 64, 64}, {0.9f, 8, 8, 8}}, 1);
};

} // namespace

TEST_F(GradientClipboard, CopySelectedFromATransparencyStripHoldsItsAlphaGreyAtZero)
{
    // Index 1 is the 0.3 point, whose grey is 64.
    m_alphas.m_selected = 1;
    CopySelectedPoint(m_app, m_alphas);
    ASSERT_TRUE(m_app.m_pointClipboard);
    EXPECT_EQ(Rgb(*m_app.m_pointClipboard), (std::array<int, 3>{64, 64, 64}));
    // The point keeps its channels but not its 0.3 position; a paste takes its position from the
    // target instead.
    EXPECT_EQ(m_app.m_pointClipboard->m_position, 0.0f);
    // Zero records a copy taken from a transparency strip.
    EXPECT_EQ(m_app.m_clipboardIsColor, 0);
}

TEST_F(GradientClipboard, PastesGoOnlyToAStripOfTheKindCopiedFrom)
{
    // With nothing copied yet, neither paste is allowed.
    EXPECT_FALSE(CanPasteSelectedPoint(m_app, m_colors));
    EXPECT_FALSE(CanPasteGradient(m_app, m_colors));

    CopySelectedPoint(m_app, m_alphas);
    CopyGradient(m_app, m_alphas);
    EXPECT_FALSE(CanPasteSelectedPoint(m_app, m_colors));
    EXPECT_FALSE(CanPasteGradient(m_app, m_colors));
    EXPECT_TRUE(CanPasteSelectedPoint(m_app, m_alphas));
    EXPECT_TRUE(CanPasteGradient(m_app, m_alphas));

    // This gradient copy from the colour strip also resets the kind that point pastes are checked
    // against.
    CopyGradient(m_app, m_colors);
    EXPECT_TRUE(CanPasteGradient(m_app, m_colors));
    EXPECT_FALSE(CanPasteGradient(m_app, m_alphas));
    // The held point was copied from a transparency strip and is now of the other kind.
    EXPECT_FALSE(CanPasteSelectedPoint(m_app, m_alphas));
}

TEST_F(GradientClipboard, APastedColourGradientReplacesThePointsAndSelectsPointZero)
{
    CopyGradient(m_app, m_colors);
    CGradientStripPoints target = MakeStrip(200, {{0.0f, 1, 2, 3}, {0.5f, 4, 5, 6}, {0.8f, 7, 8, 9}});
    // Index 2 would be past the end once the two copied points replace the three.
    target.m_selected = 2;
    PasteGradient(m_app, target);
    EXPECT_THAT(Positions(target), ElementsAre(0.0f, 0.4f));
    EXPECT_EQ(Rgb(target.m_points[1]), (std::array<int, 3>{200, 150, 90}));
    EXPECT_EQ(target.m_selected, 0);
}

TEST_F(GradientClipboard, APastedPointKeepsTheTargetsPosition)
{
    // Selects the orange point at 0.4.
    m_colors.m_selected = 1;
    CopySelectedPoint(m_app, m_colors);
    CGradientStripPoints target = MakeStrip(200, {{0.0f, 1, 2, 3}, {0.7f, 4, 5, 6}});
    target.m_selected = 1;
    PasteSelectedPoint(m_app, target);
    EXPECT_EQ(Rgb(target.m_points[1]), (std::array<int, 3>{200, 150, 90}));
    EXPECT_FLOAT_EQ(target.m_points[1].m_position, 0.7f);
}
