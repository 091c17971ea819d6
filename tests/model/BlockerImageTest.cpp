// The blocker's image: bounds, the background copy under the box (clipped to the background's
// block on a rotated layer), the polygon's coverage in the alpha bytes, the size limit and the
// scaled copy.
#include <gtest/gtest.h>

#include <array>

#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

class BlockerImageTest : public ::testing::Test
{
protected:
    BlockerImageTest()
    {
        m_app.m_bgColor = {1, 2, 3};
        m_blocker.m_layer = &m_layer;
        m_blocker.m_bgLayer = &m_layer;
    }

    void AddPoints(std::initializer_list<std::pair<float, float>> points)
    {
        for (const auto& [x, y] : points)
            m_blocker.m_points.push_back(std::make_unique<CEPoint>(x, y));
    }

    // Byte `channel` of image pixel (x, y), y counted from the top row (row m_imageHeight from
    // the bottom) as the coverage counts it.
    int Byte(int x, int y, int channel) const
    {
        const std::size_t pixel = static_cast<std::size_t>(m_blocker.m_imageHeight - y) * m_blocker.m_imageWidth + x;
        return m_blocker.m_imagePixels.at(pixel * 4 + channel);
    }
    int Alpha(int x, int y) const { return Byte(x, y, 3); }

    // A background of w x h pixels whose red and green bytes give the column and the row
    // (counted from the bottom) of each pixel.
    void GiveLayerBackground(int w, int h)
    {
        m_layer.m_imageWidth = w;
        m_layer.m_imageHeight = h;
        m_layer.m_imageLoaded = 1;
        m_layer.m_showBackground = 1;
        m_layer.m_imagePixels.clear();
        for (int row = 0; row < h; ++row)
        {
            for (int column = 0; column < w; ++column)
            {
                const std::array<std::uint8_t, 4> pixel{static_cast<std::uint8_t>(10 * column),
                                                        static_cast<std::uint8_t>(10 * row), 200, 255};
                m_layer.m_imagePixels.insert(m_layer.m_imagePixels.end(), pixel.begin(), pixel.end());
            }
        }
        m_layer.m_imagePixels.shrink_to_fit();
    }

    CGlintmoteApp m_app;
    CLayer m_layer;
    CBlocker m_blocker;
};

} // namespace

TEST_F(BlockerImageTest, BoundsCoverTheRotatedPolygon)
{
    m_blocker.m_x = 10.0f;
    m_blocker.m_y = 20.0f;
    m_layer.m_angle = 60.0f;
    m_blocker.m_angle = 30.0f; // 90 in all: (x, y) turns to (y, -x)
    AddPoints({{0.5f, 0.5f}, {6.5f, 0.5f}, {6.5f, 3.5f}});
    m_blocker.UpdateBounds();
    EXPECT_EQ(m_blocker.m_minX, 10);
    EXPECT_EQ(m_blocker.m_maxX, 14);
    EXPECT_EQ(m_blocker.m_minY, 13);
    EXPECT_EQ(m_blocker.m_maxY, 19);
    EXPECT_EQ(m_blocker.m_imageWidth, 4);
    EXPECT_EQ(m_blocker.m_imageHeight, 6);
}

// The row pass shades steep edges in their boundary column, the column pass shallow edges in
// their boundary row; a vertical left or horizontal upper edge gets 255, a vertical right or
// horizontal lower edge 0.
TEST_F(BlockerImageTest, SquareCoverageIsFullInsideAndEmptyOnTheFarSides)
{
    AddPoints({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}});
    m_blocker.UpdateBounds();
    ASSERT_EQ(m_blocker.m_imageWidth, 11);
    ASSERT_EQ(m_blocker.m_imageHeight, 10);
    m_blocker.m_imagePixels.assign(11 * 11 * 4, 0);
    ASSERT_EQ(m_blocker.FillCoverage(0, 0), 1);
    for (int y = 0; y <= 10; ++y)
    {
        for (int x = 0; x <= 10; ++x)
        {
            int expected = x < 9 && y < 10 ? 255 : 0;
            if (x == 9 && y == 0)
                expected = 255; // the upper edge's row, written by the column pass
            EXPECT_EQ(Alpha(x, y), expected) << x << ", " << y;
        }
    }
}

// A U whose notch opens downwards: its rows below the bar hold two spans, the left leg two
// columns wide and the right leg three, both with their right boundary column at 0.
TEST_F(BlockerImageTest, ConcaveCoverageFillsEverySpanOfARow)
{
    AddPoints({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {6.0f, 10.0f}, {6.0f, 4.0f}, {3.0f, 4.0f},
               {3.0f, 10.0f}, {0.0f, 10.0f}});
    m_blocker.UpdateBounds();
    ASSERT_EQ(m_blocker.m_imageWidth, 11);
    ASSERT_EQ(m_blocker.m_imageHeight, 10);
    m_blocker.m_imagePixels.assign(11 * 11 * 4, 0);
    ASSERT_EQ(m_blocker.FillCoverage(0, 0), 1);
    const char* const expected[11] = {
        "##########.", // the upper edge's row: the column pass also gives column 9 255
        "#########..", "#########..", "#########..",
        "##....###..", "##....###..", "##....###..", "##....###..", "##....###..", "##....###..",
        "...........",
    };
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            EXPECT_EQ(Alpha(x, y), expected[y][x] == '#' ? 255 : 0) << x << ", " << y;
}

TEST_F(BlockerImageTest, SlantedEdgeGetsPartialAlpha)
{
    // A vertical left edge, a lower edge and a steep slant from (0, 0) to (2, 4).
    AddPoints({{0.0f, 0.0f}, {0.0f, 4.0f}, {2.0f, 4.0f}});
    m_blocker.UpdateBounds();
    ASSERT_EQ(m_blocker.m_imageWidth, 3);
    ASSERT_EQ(m_blocker.m_imageHeight, 4);
    m_blocker.m_imagePixels.assign(3 * 5 * 4, 0);
    ASSERT_EQ(m_blocker.FillCoverage(0, 0), 1);
    const int expected[5][3] = {{0, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 128, 0}, {0, 0, 0}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Alpha(x, y), expected[y][x]) << x << ", " << y;
}

TEST_F(BlockerImageTest, FewerThanThreePointsCoverNothing)
{
    AddPoints({{0.0f, 0.0f}, {10.0f, 10.0f}});
    m_blocker.RebuildImage();
    ASSERT_TRUE(m_blocker.HasImage());
    for (std::size_t i = 3; i < m_blocker.m_imagePixels.size(); i += 4)
        ASSERT_EQ(m_blocker.m_imagePixels[i], 0) << i / 4;
}

TEST_F(BlockerImageTest, WithoutABackgroundThePolygonShowsTheProjectColour)
{
    AddPoints({{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}});
    m_blocker.RebuildImage();
    ASSERT_TRUE(m_blocker.HasImage());
    EXPECT_EQ(m_blocker.m_imagePixels.size(), static_cast<std::size_t>(11 * 11 * 4));
    EXPECT_EQ(Alpha(4, 4), 255);
    EXPECT_EQ((std::array{Byte(4, 4, 0), Byte(4, 4, 1), Byte(4, 4, 2)}), (std::array{1, 2, 3}));

    // A project file may hold components outside a byte: the nearest byte, not the low eight bits.
    m_app.m_bgColor = {-1, 256, 1000};
    m_blocker.RebuildImage();
    EXPECT_EQ((std::array{Byte(4, 4, 0), Byte(4, 4, 1), Byte(4, 4, 2)}), (std::array{0, 255, 255}));
}

TEST_F(BlockerImageTest, CopiesTheBackgroundUnderTheBox)
{
    GiveLayerBackground(20, 20);
    m_layer.m_offsetX = 2.0f;
    m_layer.m_offsetY = -1.0f;
    m_blocker.m_x = 3.0f;
    m_blocker.m_y = 4.0f;
    AddPoints({{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}});
    m_blocker.RebuildImage();
    ASSERT_TRUE(m_blocker.HasImage());
    // Box columns 0..5 and rows 1..6 of the layer. The offset, rounded by adding 0.5 and
    // truncating (-1 gives 0), places them at background columns 12..17 and rows (from the
    // bottom) 8..3.
    ASSERT_EQ(m_blocker.m_minX, 0);
    ASSERT_EQ(m_blocker.m_minY, 1);
    ASSERT_EQ(m_blocker.m_imageHeight, 5);
    for (int y = 0; y <= m_blocker.m_imageHeight; ++y)
    {
        for (int x = 0; x < m_blocker.m_imageWidth; ++x)
        {
            EXPECT_EQ(Byte(x, y, 0), 10 * (12 + x)) << x << ", " << y;
            EXPECT_EQ(Byte(x, y, 1), 10 * (8 - y)) << x << ", " << y;
        }
    }
}

// On a layer turned half round the box is placed through the turned offset; the parts of the
// box past the background's right and top edges keep the project colour and nothing is read
// outside the background's block.
TEST_F(BlockerImageTest, BackgroundCopyIsClippedToTheBlockOnARotatedLayer)
{
    GiveLayerBackground(8, 8);
    m_layer.m_angle = 180.0f;
    m_blocker.m_x = -3.0f;
    m_blocker.m_y = 3.0f;
    AddPoints({{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}});
    m_blocker.RebuildImage();
    ASSERT_TRUE(m_blocker.HasImage());
    ASSERT_EQ(m_blocker.m_imageWidth, 6);
    ASSERT_EQ(m_blocker.m_imageHeight, 5);
    // The box starts at background column 5, row 3 (from the bottom).
    for (int row = 0; row <= 5; ++row)
    {
        for (int x = 0; x < 6; ++x)
        {
            const int y = 5 - row;
            const bool onBackground = 5 + x < 8 && 3 + row < 8;
            const std::array<int, 3> expected = onBackground ? std::array{10 * (5 + x), 10 * (3 + row), 200}
                                                             : std::array{1, 2, 3};
            EXPECT_EQ((std::array{Byte(x, y, 0), Byte(x, y, 1), Byte(x, y, 2)}), expected) << x << ", " << row;
        }
    }
}

TEST_F(BlockerImageTest, HiddenOrMismatchedBackgroundsAreNotCopied)
{
    GiveLayerBackground(20, 20);
    AddPoints({{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}});
    m_layer.m_showBackground = 0;
    m_blocker.RebuildImage();
    EXPECT_EQ(Byte(2, 2, 0), 1);

    m_layer.m_showBackground = 1;
    m_layer.m_imagePixels.resize(10);
    m_blocker.RebuildImage();
    EXPECT_EQ(Byte(2, 2, 0), 1);
}

TEST_F(BlockerImageTest, NoImageWithoutALayerOrArea)
{
    AddPoints({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}});
    m_blocker.RebuildImage();
    ASSERT_TRUE(m_blocker.HasImage());

    m_blocker.m_points[1]->m_y = 10.0f;
    m_blocker.m_points[0]->m_y = 10.0f;
    m_blocker.RebuildImage();
    EXPECT_EQ(m_blocker.m_imageHeight, 0);
    EXPECT_FALSE(m_blocker.HasImage()) << "the old pixels would not fit the new box";

    m_blocker.m_points[0]->m_y = 0.0f;
    m_blocker.m_bgLayer = nullptr;
    m_blocker.RebuildImage();
    EXPECT_FALSE(m_blocker.HasImage());
}

TEST_F(BlockerImageTest, AnAbsurdSizeIsRefusedAndReportedOnce)
{
    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    AddPoints({{0.0f, 0.0f}, {40000.0f, 0.0f}, {0.0f, 10.0f}});
    m_blocker.RebuildImage();
    m_blocker.RebuildImage();
    EXPECT_FALSE(m_blocker.HasImage());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"error creating blocker DIB"});

    m_blocker.m_points[1]->m_x = 10.0f;
    m_blocker.RebuildImage();
    EXPECT_TRUE(m_blocker.HasImage());
    m_blocker.m_points[1]->m_x = 40000.0f;
    m_blocker.RebuildImage();
    EXPECT_EQ(ui.Texts().size(), 2u) << "reported again after an image was made";
}

TEST_F(BlockerImageTest, ScaledCopyLeavesOutTheTopRow)
{
    AddPoints({{0.0f, 0.0f}, {9.0f, 0.0f}, {9.0f, 20.0f}, {0.0f, 20.0f}});
    m_blocker.RebuildImage();
    ASSERT_EQ(m_blocker.m_imageWidth, 10);
    ASSERT_EQ(m_blocker.m_imageHeight, 20);
    m_blocker.BuildScaledImage(0.5f);
    EXPECT_EQ(m_blocker.m_scaledWidth, 5);
    EXPECT_EQ(m_blocker.m_scaledHeight, 10);
    EXPECT_EQ(m_blocker.m_scaledZoom, 0.5f);
    ASSERT_EQ(m_blocker.m_scaledPixels.size(), static_cast<std::size_t>(5 * 10 * 4));
    EXPECT_EQ(m_blocker.m_scaledPixels[4 * (5 * 5 + 2) + 3], 255) << "inside the polygon";

    m_blocker.BuildScaledImage(0.05f);
    EXPECT_TRUE(m_blocker.m_scaledPixels.empty()) << "no pixel wide";
    m_blocker.BuildScaledImage(0.5f);
    m_blocker.RebuildImage();
    EXPECT_TRUE(m_blocker.m_scaledPixels.empty()) << "a rebuild drops the old copy";
}
