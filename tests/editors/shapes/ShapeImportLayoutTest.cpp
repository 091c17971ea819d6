#include <gtest/gtest.h>

#include "editors/shapes/ShapeImportLayout.h"
#include "mainwnd/dialogs/MovieFramesDlg.h"

namespace
{
TEST(ShapeImportLayoutTest, SizeListsStopAtThePictureAndTheTextureLimit)
{
    const CShapeSizeLists lists = ShapeSizeLists(300, 200, 1024);
    EXPECT_EQ(lists.widths, (std::vector<int>{16, 32, 64, 128, 256}));
    EXPECT_EQ(lists.heights, (std::vector<int>{16, 32, 64, 128}));

    // The lists end with the first side whose double exceeds the limit.
    EXPECT_EQ(ShapeSizeLists(5000, 5000, 1024).widths, (std::vector<int>{16, 32, 64, 128, 256, 512, 1024}));
    EXPECT_EQ(ShapeSizeLists(5000, 5000, 300).widths, (std::vector<int>{16, 32, 64, 128, 256}));

    const CShapeSizeLists tiny = ShapeSizeLists(10, 10, 1024);
    EXPECT_TRUE(tiny.widths.empty());
    EXPECT_TRUE(tiny.heights.empty());
}

TEST(ShapeImportLayoutTest, DisplaySizes)
{
    EXPECT_EQ(ShapeDisplaySize(512, 512, true), (CDisplaySize{256, 256}));
    EXPECT_EQ(ShapeDisplaySize(64, 32, false), (CDisplaySize{64, 32}));
    // 512 x 128 fitted: 256 wide, 256 / 4 high.
    EXPECT_EQ(ShapeDisplaySize(512, 128, true), (CDisplaySize{256, 64}));
    // Upright: 100 x 300 fitted, 256 / 3 = 85.33 wide.
    EXPECT_EQ(ShapeDisplaySize(100, 300, true), (CDisplaySize{85, 256}));
    EXPECT_EQ(CropDisplaySize(640, 480), (CDisplaySize{256, 192}));
}

TEST(ShapeImportLayoutTest, CropRectangleFollowsThePointWithinThePicture)
{
    const CDisplaySize display{256, 192};
    // Scale 256 / 640 = 0.4: 64 picture pixels are 25.6, shown as 26.
    const CCropPlacement centred = PlaceCrop(640, 480, 64, 64, display, 100, 100);
    EXPECT_EQ(centred.onDisplay, (CImageRect{87, 87, 26, 26}));
    // 100 / 0.4 = 250, less half the crop.
    EXPECT_EQ(centred.inPicture, (CImageRect{218, 218, 64, 64}));

    const CCropPlacement corner = PlaceCrop(640, 480, 64, 64, display, 0, 0);
    EXPECT_EQ(corner.onDisplay, (CImageRect{0, 0, 26, 26}));
    // The centre raised to 13: trunc(13 / 0.4 + 0.5) - 32.
    EXPECT_EQ(corner.inPicture, (CImageRect{1, 1, 64, 64}));

    const CCropPlacement far = PlaceCrop(640, 480, 64, 64, display, 500, 500);
    // The centre lowered to 256 - 13 and 192 - 13.
    EXPECT_EQ(far.onDisplay, (CImageRect{230, 166, 26, 26}));
    // trunc(243 / 0.4 + 0.5) - 32 = 576; trunc(179 / 0.4 + 0.5) - 32 = 416.
    EXPECT_EQ(far.inPicture, (CImageRect{576, 416, 64, 64}));
}

TEST(ShapeImportLayoutTest, CropNeverStartsBeforeOrEndsPastAWidePicture)
{
    // 700 x 300: scale 256 / 700; a 128-pixel crop is 47 display pixels. Rounding the display
    // centre back to the picture gave -1 at the left and 573 + 128 = 701 at the right.
    const CDisplaySize display = CropDisplaySize(700, 300);
    const CCropPlacement left = PlaceCrop(700, 300, 128, 64, display, 0, 50);
    EXPECT_EQ(left.inPicture.left, 0);
    const CCropPlacement right = PlaceCrop(700, 300, 128, 64, display, 400, 50);
    EXPECT_EQ(right.inPicture.left, 700 - 128);
    const CCropPlacement bottom = PlaceCrop(700, 300, 128, 64, display, 50, 400);
    EXPECT_LE(bottom.inPicture.top + 64, 300);
    EXPECT_GE(bottom.inPicture.top, 0);
}

TEST(ShapeImportLayoutTest, KeptFramesAndTheirSize)
{
    EXPECT_EQ(ShapeFramesSummary(100, 8192), "Shape contains 100 frames  ( 800 KB)");
    EXPECT_EQ(KeptFrameCount(100, 3), 34);
    EXPECT_EQ(ShapeFramesSummary(34, 8192), "Shape contains 34 frames  ( 272 KB)");
    EXPECT_EQ(KeptFrameCount(7, 1), 7);
    EXPECT_EQ(KeptFrameCount(1, 5), 1);
    // 2048 x 2048 colour at 6 bytes a pixel, 300 frames: 24576 KB each, beyond 32 bits in bytes.
    EXPECT_EQ(ShapeFramesSummary(300, 6 * 2048 * 2048), "Shape contains 300 frames  ( 7372800 KB)");
}
} // namespace
