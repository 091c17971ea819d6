// Where a background meets the stage: the part of the picture the stage shows, and the layers
// pane's thumbnail of it.
#include <gtest/gtest.h>

#include <memory>

#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/ImageOperations.h"
#include "stage/backgrounds/LayerThumbnail.h"
#include "stage/backgrounds/StageCrop.h"

namespace
{

// Each case keeps min(picture, stage) in each direction and offsets by half the excess, using
// integer division. For 400 x 300 on 320 x 240: (400 − 320) / 2 = 40 and (300 − 240) / 2 = 30. For
// height 301: 61 / 2 = 30. For 321 x 241: 1 / 2 = 0.
TEST(StageCropTest, CutsFromTheCentreToThePictureOrTheStageWhicheverIsSmaller)
{
    struct Case
    {
        int imageWidth, imageHeight, stageWidth, stageHeight;
        CImageRect crop;
    };
    const Case cases[] = {
        {400, 300, 320, 240, {40, 30, 320, 240}},
        {200, 100, 320, 240, {0, 0, 200, 100}},
        {400, 100, 320, 240, {40, 0, 320, 100}},
        {100, 301, 320, 240, {0, 30, 100, 240}},
        {321, 241, 320, 240, {0, 0, 320, 240}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageCropRect(c.imageWidth, c.imageHeight, c.stageWidth, c.stageHeight), c.crop)
            << c.imageWidth << " x " << c.imageHeight;
}

// The size fits the stage's shape into 56 x 42, rounding down as the 31.5 → 31 and 23.6 → 23 cases
// show. It never goes below 1: for 8192 x 2, 56 × 2 / 8192 rounds down to 0 and is raised to 1.
TEST(LayerThumbnailSizeTest, FiftySixWideOrFortyTwoHighNeverZero)
{
    struct Case
    {
        int stageWidth, stageHeight;
        CThumbnailSize size;
    };
    const Case cases[] = {
        {320, 240, {56, 42}},
        {1920, 1080, {56, 31}},  // 56 x 0.5625 = 31.5
        {240, 320, {31, 42}},    // 42 / 1.3333 = 31.5
        {1080, 1920, {23, 42}},  // 42 / 1.7778 = 23.6
        {500, 500, {42, 42}},
        {8192, 2, {56, 1}},
        {2, 8192, {1, 42}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerThumbnailSize(c.stageWidth, c.stageHeight), c.size) << c.stageWidth << " x " << c.stageHeight;
}

class LayerThumbnailTest : public ::testing::Test
{
protected:
    // Blue background, so any part of the thumbnail outside the picture reads as kBlue.
    LayerThumbnailTest() { m_app.m_bgColor = {0, 0, 255}; }

    // The thumbnail is stored bottom row first. Converting it first lets y count from the top.
    CRgba ThumbnailPixel(int x, int y) const
    {
        const CImage thumbnail =
            ImageFromBottomUpRows(m_layer->m_combinedWidth, m_layer->m_combinedHeight, m_layer->m_combinedPixels.data());
        return thumbnail.Pixel(x, y);
    }

    CGlintmoteApp m_app;
    std::unique_ptr<CLayer> m_layer = std::make_unique<CLayer>();
};

constexpr CRgba kRed{255, 0, 0, 255};
constexpr CRgba kGreen{0, 255, 0, 255};
constexpr CRgba kBlue{0, 0, 255, 255};

// 160 x 120 is half of the 320 x 240 stage. Samples lie just inside and just outside the picture's
// area so that both its placement and its scale are checked.
TEST_F(LayerThumbnailTest, SmallerPictureSitsCentredOnTheBackgroundColour)
{
    const CImage picture(160, 120, kRed);
    BuildLayerThumbnail(&picture, *m_layer, 320, 240);
    ASSERT_EQ(m_layer->m_combinedWidth, 56);
    ASSERT_EQ(m_layer->m_combinedHeight, 42);
    ASSERT_EQ(m_layer->m_combinedPixels.size(), 56u * 42u * 4u);
    // The picture covers 14..41 x 11..31 of the thumbnail.
    EXPECT_EQ(ThumbnailPixel(28, 21), kRed);
    EXPECT_EQ(ThumbnailPixel(16, 12), kRed);
    EXPECT_EQ(ThumbnailPixel(39, 29), kRed);
    EXPECT_EQ(ThumbnailPixel(2, 2), kBlue);
    EXPECT_EQ(ThumbnailPixel(53, 39), kBlue);
    EXPECT_EQ(ThumbnailPixel(28, 3), kBlue);
}

// 640 is cut to 320 columns, centred at 160..479, so the thumbnail's left edge is green and its
// right edge is red. At 120 of 240 rows, the picture leaves blue at both y = 2 and y = 39.
TEST_F(LayerThumbnailTest, WiderPictureLosesItsSidesAndLowerOneGetsBandsAbove)
{
    // Green on the left half, red on the right: the stage shows columns 160 to 479.
    CImage picture(640, 120, kGreen);
    PasteImage(picture, CImage(320, 120, kRed), 320, 0);
    BuildLayerThumbnail(&picture, *m_layer, 320, 240);
    EXPECT_EQ(ThumbnailPixel(5, 21), kGreen);
    EXPECT_EQ(ThumbnailPixel(50, 21), kRed);
    EXPECT_EQ(ThumbnailPixel(5, 2), kBlue);
    EXPECT_EQ(ThumbnailPixel(50, 39), kBlue);
}

// With no source, the layer's bottom-up pixels are used. Top rows are green and bottom rows red,
// which shows the rows were not read upside down.
TEST_F(LayerThumbnailTest, WithoutSourceTheLayersPixelsAreUsedBottomRowFirst)
{
    // Bottom half red, top half green, stored bottom row first.
    CImage picture(32, 24, kGreen);
    PasteImage(picture, CImage(32, 12, kRed), 0, 12);
    m_layer->m_imageWidth = 32;
    m_layer->m_imageHeight = 24;
    m_layer->m_imagePixels = BottomUpRows(picture);
    BuildLayerThumbnail(nullptr, *m_layer, 32, 24);
    EXPECT_EQ(ThumbnailPixel(28, 2), kGreen);
    EXPECT_EQ(ThumbnailPixel(28, 39), kRed);

    // A layer whose pixels do not match its size keeps its thumbnail.
    m_layer->m_imagePixels.resize(16);
    // 16 bytes is not 32 × 24 × 4, so the thumbnail is expected to stay byte for byte as it was.
    const std::vector<std::uint8_t> before = m_layer->m_combinedPixels;
    BuildLayerThumbnail(nullptr, *m_layer, 32, 24);
    EXPECT_EQ(m_layer->m_combinedPixels, before);
}

} // namespace
