// Output frames' pixels: movie byte order, the colour image joined with the alpha image, and
// read-back blocks turned into pictures.
#include "stage/output/OutputPixels.h"

#include <gtest/gtest.h>

#include <vector>

TEST(OutputPixels, UnpremultiplyTakesColourDrawnOverBlackBackToItsOwnValue)
{
    struct Case
    {
        int byte;
        int alpha;
        int expected;
    };
    const Case cases[] = {
        {100, 0, 100},   // no coverage: the byte stays
        {100, 128, 199}, // 100 x 255 / 128 = 199.2
        {200, 100, 255}, // 510 is held at 255
        {0, 50, 0},
        {255, 255, 255},
        {64, 255, 64},
        {1, 3, 85},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unpremultiply(std::uint8_t(c.byte), std::uint8_t(c.alpha)), c.expected) << c.byte << " " << c.alpha;
}

TEST(OutputPixels, CombiningPutsTheAlphaInTheFourthByteAndUnpremultipliesUnlessBlackIsKept)
{
    const std::vector<std::uint8_t> colour{100, 50, 10, 77, 30, 60, 90, 77, 200, 100, 0, 77};
    const std::vector<std::uint8_t> alpha{128, 0, 100};

    std::vector<std::uint8_t> pixels = colour;
    CombineColourAndAlpha(pixels.data(), alpha.data(), 3, false);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{199, 99, 19, 128, 30, 60, 90, 0, 255, 255, 0, 100}));

    pixels = colour;
    CombineColourAndAlpha(pixels.data(), alpha.data(), 3, true);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{100, 50, 10, 128, 30, 60, 90, 0, 200, 100, 0, 100}));
}

TEST(OutputPixels, MovieFramesHoldBlueGreenRed)
{
    std::vector<std::uint8_t> pixels{1, 2, 3, 4, 5, 6};
    SwapRedAndBlue(pixels.data(), 2, 3);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4}));
    std::vector<std::uint8_t> rgba{1, 2, 3, 4};
    SwapRedAndBlue(rgba.data(), 1, 4);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{3, 2, 1, 4}));
}

TEST(OutputPixels, AReadBackBlockBecomesATopDownPictureTrimmedToTheOutputWidth)
{
    // 4 pixels a row (padded from 3), 2 rows, bottom row first: pixel (x, row) = (10 x + row, ...).
    std::vector<std::uint8_t> block;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
            block.insert(block.end(), {std::uint8_t(10 * x + row), std::uint8_t(100 + x), std::uint8_t(200 + row)});
    const CImage picture = PictureFromReadBack(block, 4, 3, 2, 3);
    ASSERT_EQ(picture.Width(), 3);
    ASSERT_EQ(picture.Height(), 2);
    // The top row of the picture is the block's last row.
    EXPECT_EQ(picture.Pixel(0, 0), (CRgba{1, 100, 201, 255}));
    EXPECT_EQ(picture.Pixel(2, 0), (CRgba{21, 102, 201, 255}));
    EXPECT_EQ(picture.Pixel(2, 1), (CRgba{20, 102, 200, 255}));

    const std::vector<std::uint8_t> rgba{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const CImage withAlpha = PictureFromReadBack(rgba, 4, 1, 1, 4);
    EXPECT_EQ(withAlpha.Pixel(0, 0), (CRgba{1, 2, 3, 4}));
}
