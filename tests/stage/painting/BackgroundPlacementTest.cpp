// Where the background picture is drawn from and which of its pixels, and how it is cut into
// tiles.
#include "stage/painting/BackgroundPlacement.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "model/layers/Layer.h"
#include "stage/painting/StagePaintView.h"
#include "tests/model/EmitterFixture.h"

namespace
{

constexpr int kWidth = 150;
constexpr int kHeight = 140;

std::array<std::uint8_t, 4> PixelValue(int x, int y)
{
    return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 7 + y * 3),
            static_cast<std::uint8_t>(255 - ((x + y) & 127))};
}

std::vector<std::uint8_t> Picture(int width, int height)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (std::uint8_t byte : PixelValue(x, y))
                pixels.push_back(byte);
    return pixels;
}

std::array<std::uint8_t, 4> Texel(const std::vector<std::uint8_t>& tile, int texelsPerRow, int tx, int ty)
{
    const std::size_t at = (static_cast<std::size_t>(ty) * texelsPerRow + tx) * 4;
    return {tile[at], tile[at + 1], tile[at + 2], tile[at + 3]};
}

class BackgroundPlacementTest : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_layer.m_imageWidth = kWidth;
        m_layer.m_imageHeight = kHeight;
        m_layer.m_imagePixels = Picture(kWidth, kHeight);
        // A 200 x 160 client at zoom 1 with a stage of the same size: centre (100, 80).
        SetView(200, 160, 1.0f);
    }

    void SetView(int clientWidth, int clientHeight, float zoom)
    {
        m_view.zoom = zoom;
        m_view.placement = ComputeStagePlacement(clientWidth, clientHeight, zoom, 200, 160);
    }

    CLayer m_layer;
    CStagePaintView m_view;
};

constexpr std::array<std::uint8_t, 4> kTransparent{0, 0, 0, 0};

} // namespace

TEST_F(BackgroundPlacementTest, ThePictureIsCentredWithItsFirstRowAtTheRasterPosition)
{
    CBackgroundPixelBlock block;
    ASSERT_TRUE(BackgroundPixelBlock(m_layer, m_view, block));
    // x0 = 100 - 75, y0 = 70 - 1 + 80.
    EXPECT_EQ(block.rasterX, 25);
    EXPECT_EQ(block.rasterY, 149);
    EXPECT_EQ(block.skipPixels, 0);
    EXPECT_EQ(block.skipRows, 0);
    EXPECT_EQ(block.width, kWidth);
    EXPECT_EQ(block.height, kHeight);
    EXPECT_EQ(block.rowLength, kWidth);
    EXPECT_EQ(block.pixels, m_layer.m_imagePixels.data());
    EXPECT_EQ(block.pixelZoom, 1.0f);
}

TEST_F(BackgroundPlacementTest, PixelsLeftOfTheWindowAndRowsBelowItAreSkipped)
{
    struct CCase
    {
        float scrollX;
        float scrollY;
        int skipPixels;
        int skipRows;
    };
    const CCase cases[] = {
        // trunc(30.7) = 30 >= x0 = 25: skip 30 - 25 + 1.
        {30.7f, 0.0f, 6, 0},
        // The window's bottom at 160 + trunc(-20.5) = 140 <= y0 = 149: skip 149 - 140 + 1.
        {0.0f, -20.5f, 0, 10},
        // x0 = 25 = trunc(25.2): the raster position moves one pixel in.
        {25.2f, 0.0f, 1, 0},
        {-3.0f, 3.0f, 0, 0},
    };
    for (const CCase& c : cases)
    {
        m_view.scrollX = c.scrollX;
        m_view.scrollY = c.scrollY;
        CBackgroundPixelBlock block;
        ASSERT_TRUE(BackgroundPixelBlock(m_layer, m_view, block)) << c.scrollX << ", " << c.scrollY;
        EXPECT_EQ(block.skipPixels, c.skipPixels) << c.scrollX << ", " << c.scrollY;
        EXPECT_EQ(block.skipRows, c.skipRows) << c.scrollX << ", " << c.scrollY;
        EXPECT_EQ(block.rasterX, 25 + c.skipPixels);
        EXPECT_EQ(block.rasterY, 149 - c.skipRows);
        EXPECT_EQ(block.width, kWidth - c.skipPixels);
        EXPECT_EQ(block.height, kHeight - c.skipRows);
        EXPECT_EQ(block.rowLength, kWidth);
    }

    m_view.scrollX = 200.0f;
    CBackgroundPixelBlock block;
    EXPECT_FALSE(BackgroundPixelBlock(m_layer, m_view, block)) << "nothing of the picture is visible";
    m_view.scrollX = 0.0f;
    m_layer.m_imagePixels.resize(16);
    EXPECT_FALSE(BackgroundPixelBlock(m_layer, m_view, block)) << "fewer pixels than the size says";
}

TEST_F(BackgroundPlacementTest, BelowZoomOneSoftwareOpenGLDrawsTheZoomedCopyMadeForThatZoom)
{
    // Client 200 x 160 at zoom 0.5 shows 400 x 320 stage units: centre (200, 160).
    SetView(200, 160, 0.5f);
    m_view.hardwareGL = false;
    m_layer.ScaleBackgroundImage(0.5f);
    ASSERT_EQ(m_layer.m_scaledWidth, 75);
    ASSERT_EQ(m_layer.m_scaledHeight, 70);

    CBackgroundPixelBlock block;
    ASSERT_TRUE(BackgroundPixelBlock(m_layer, m_view, block));
    EXPECT_EQ(block.pixels, m_layer.m_scaledPixels.data());
    EXPECT_EQ(block.rowLength, 75);
    EXPECT_EQ(block.width, 75);
    EXPECT_EQ(block.height, 70);
    EXPECT_EQ(block.pixelZoom, 1.0f);
    EXPECT_EQ(block.rasterX, 125);
    EXPECT_EQ(block.rasterY, 229);

    // A copy made for another zoom is not drawn: the picture itself, zoomed by OpenGL.
    m_layer.ScaleBackgroundImage(0.25f);
    ASSERT_TRUE(BackgroundPixelBlock(m_layer, m_view, block));
    EXPECT_EQ(block.pixels, m_layer.m_imagePixels.data());
    EXPECT_EQ(block.pixelZoom, 0.5f);
    EXPECT_EQ(block.width, kWidth);

    m_layer.ScaleBackgroundImage(0.5f);
    m_view.hardwareGL = true;
    ASSERT_TRUE(BackgroundPixelBlock(m_layer, m_view, block));
    EXPECT_EQ(block.pixels, m_layer.m_imagePixels.data());
    EXPECT_EQ(block.pixelZoom, 0.5f);
}

TEST_F(BackgroundPlacementTest, EdgeTilesArePaddedWithTransparentTexels)
{
    const CTileGrid grid = BackgroundTileGrid(kWidth, kHeight);
    EXPECT_EQ(grid.columns, 2);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(BackgroundTileGrid(128, 256).columns, 1);
    EXPECT_EQ(BackgroundTileGrid(128, 256).rows, 2);
    EXPECT_EQ(BackgroundTileGrid(129, 1).columns, 2);

    const auto* pixels = m_layer.m_imagePixels.data();
    // Tile (row 0, column 1) covers columns 128 to 149: 22 texels of each row.
    const std::vector<std::uint8_t> right = CutBackgroundTile(pixels, kWidth, kHeight, 0, 1, {});
    ASSERT_EQ(right.size(), 128u * 128u * 4u);
    EXPECT_EQ(Texel(right, 128, 0, 0), PixelValue(128, 0));
    EXPECT_EQ(Texel(right, 128, 21, 127), PixelValue(149, 127));
    EXPECT_EQ(Texel(right, 128, 22, 0), kTransparent);
    EXPECT_EQ(Texel(right, 128, 127, 127), kTransparent);

    // Tile (row 1, column 0) covers rows 128 to 139.
    const std::vector<std::uint8_t> top = CutBackgroundTile(pixels, kWidth, kHeight, 1, 0, {});
    EXPECT_EQ(Texel(top, 128, 5, 11), PixelValue(5, 139));
    EXPECT_EQ(Texel(top, 128, 5, 12), kTransparent);
}

TEST_F(BackgroundPlacementTest, HalfResolutionTakesEverySecondPixelOfEverySecondRow)
{
    const auto* pixels = m_layer.m_imagePixels.data();
    const std::vector<std::uint8_t> tile = CutBackgroundTile(pixels, kWidth, kHeight, 0, 1, {true, false});
    ASSERT_EQ(tile.size(), 64u * 64u * 4u);
    EXPECT_EQ(Texel(tile, 64, 3, 2), PixelValue(128 + 6, 4));
    // Column 128 + 2 x 10 = 148 is the last one inside the picture.
    EXPECT_EQ(Texel(tile, 64, 10, 63), PixelValue(148, 126));
    EXPECT_EQ(Texel(tile, 64, 11, 0), kTransparent);
}

TEST_F(BackgroundPlacementTest, GreyTilesHoldTheLuminanceAndTheAlpha)
{
    const std::vector<std::uint8_t> picture{100, 200, 50, 77, 255, 255, 255, 255};
    const std::vector<std::uint8_t> tile = CutBackgroundTile(picture.data(), 2, 1, 0, 0, {false, true});
    ASSERT_EQ(tile.size(), 128u * 128u * 2u);
    // trunc(0.59 x 200 + 0.30 x 100 + 0.11 x 50) = trunc(153.5).
    EXPECT_EQ(tile[0], 153);
    EXPECT_EQ(tile[1], 77);
    EXPECT_EQ(tile[2], 255);
    EXPECT_EQ(tile[3], 255);
    EXPECT_EQ(tile[4], 0);
    EXPECT_EQ(tile[5], 0);
}
