// Save Output's arithmetic: frame sizes, the read position, file names, picture settings by type,
// the Output options dialog's values and the progress title.
#include "stage/output/OutputFormulas.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(OutputSize, FollowsTheZoomRoundsMoviesToMultiplesOfFourAndKeepsAMinimum)
{
    struct Case
    {
        const char* what;
        COutputSizeRequest request;
        int width;
        int height;
    };
    const Case cases[] = {
        // Pictures keep any width; the read-back buffer is padded separately.
        {"picture 321 wide", {321, 240, 800, 600, 100, false}, 321, 240},
        {"picture at 50%", {321, 241, 800, 600, 50, false}, 160, 121},
        // 322 % 4 = 2: down to 320, height trunc(240 x 320 / 322 + 0.5) = 239.
        {"movie remainder 2", {322, 240, 800, 600, 100, true}, 320, 239},
        // 321 % 4 = 1: down to 320, trunc(240 x 320 / 321 + 0.5) = trunc(239.75) = 239.
        {"movie remainder 1", {321, 240, 800, 600, 100, true}, 320, 239},
        // 323 % 4 = 3: up to 324, trunc(240 x 324 / 323 + 0.5) = trunc(241.24) = 241.
        {"movie remainder 3", {323, 240, 800, 600, 100, true}, 324, 241},
        // Limited to the client: a movie to 638 less 638 % 4 = 636; a picture to 638 and 470.
        {"movie wider than the client", {640, 480, 638, 470, 100, true}, 636, 470},
        {"picture wider than the client", {640, 480, 638, 470, 100, false}, 638, 470},
        // 1% of 320 x 240 is 3 x 2: a movie gets 4 x 4 and a picture 3 x 2; 1% of 50 x 40 is 0 x 0.
        {"tiny movie", {320, 240, 800, 600, 1, true}, 4, 4},
        {"tiny picture", {320, 240, 800, 600, 1, false}, 3, 2},
        {"empty picture", {50, 40, 800, 600, 1, false}, 1, 1},
        {"no client", {320, 240, 0, 0, 100, true}, 4, 4},
    };
    for (const Case& c : cases)
    {
        const COutputSize size = ComputeOutputSize(c.request);
        EXPECT_EQ(size.width, c.width) << c.what;
        EXPECT_EQ(size.height, c.height) << c.what;
    }
    EXPECT_EQ(PaddedOutputWidth(321), 324);
    EXPECT_EQ(PaddedOutputWidth(322), 324);
    EXPECT_EQ(PaddedOutputWidth(323), 324);
    EXPECT_EQ(PaddedOutputWidth(324), 324);
    EXPECT_EQ(PaddedOutputWidth(1), 4);
}

TEST(OutputReadPosition, StartsAtTheStagesDrawnCornerShiftedByTheAdjustmentsAndStaysInTheClient)
{
    // A 200 x 150 stage in a 400 x 300 client at zoom 1: left 100, top 75; drawn rows 74 to 223
    // counted from the top are rows 76 to 225 from the bottom.
    CReadPositionRequest request;
    request.stageLeft = 100;
    request.stageTop = 75;
    request.stageHeight = 150;
    request.visibleHeight = 300;
    request.clientWidth = 400;
    request.clientHeight = 300;
    request.readWidth = 200;
    request.readHeight = 150;
    CReadPosition position = ComputeReadPosition(request);
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(position.y, 76);

    request.lineAdjH = -2;
    request.lineAdjV = 1;
    position = ComputeReadPosition(request);
    EXPECT_EQ(position.x, 98);
    EXPECT_EQ(position.y, 77);

    // At zoom 2 in an 800 x 600 client (400 x 300 stage units): (100 x 2, 76 x 2).
    request.lineAdjH = 0;
    request.lineAdjV = 0;
    request.zoom = 2.0f;
    request.clientWidth = 800;
    request.clientHeight = 600;
    request.readWidth = 400;
    request.readHeight = 300;
    position = ComputeReadPosition(request);
    EXPECT_EQ(position.x, 200);
    EXPECT_EQ(position.y, 152);

    // A block that reaches past the client's right or top edge moves back into it, and never
    // below 0.
    request.readWidth = 700;
    request.readHeight = 560;
    position = ComputeReadPosition(request);
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(position.y, 40);
    request.stageLeft = -5;
    request.readWidth = 900;
    EXPECT_EQ(ComputeReadPosition(request).x, 0);
}

TEST(OutputNames, SplitTheFileNameOnlyAndNumberFramesWithFourDigits)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* extension;
    };
    const Case cases[] = {
        {"/home/u/out.PNG", "/home/u/out", "png"},
        {"/home/u/v1.2/out.tga", "/home/u/v1.2/out", "tga"},
        // No extension in the file name: the folder's "." is not one.
        {"/home/u/v1.2/out", "/home/u/v1.2/out", ""},
        {"/home/u/a.b.avi", "/home/u/a.b", "avi"},
        {"out.bmp", "out", "bmp"},
    };
    for (const Case& c : cases)
    {
        const COutputName split = SplitOutputName(c.path);
        EXPECT_EQ(split.name, c.name) << c.path;
        EXPECT_EQ(split.extension, c.extension) << c.path;
    }
    EXPECT_EQ(OutputFrameFileName("/t/out", "png", 1, false), "/t/out0001.png");
    EXPECT_EQ(OutputFrameFileName("/t/out", "png", 12345, false), "/t/out12345.png");
    EXPECT_EQ(OutputFrameFileName("/t/out", "png", 7, true), "/t/out.png");
    EXPECT_EQ(OutputFileTitle("/t/v1.2/out"), "out");
}

TEST(OutputPictureTypes, GiveTheSaveSettingsOfTheirExtensionAndRefuseOthers)
{
    const auto tif = OutputImageOptions("tif", 32, 32, kTifCmyk);
    ASSERT_TRUE(tif);
    EXPECT_EQ(tif->bitsPerPixel, 32);
    EXPECT_TRUE(tif->tifCmyk);
    EXPECT_FALSE(tif->tifPackBits);
    const auto rgb = OutputImageOptions("tif", 24, 32, kTifRgbPackBits);
    EXPECT_FALSE(rgb->tifCmyk);
    EXPECT_TRUE(rgb->tifPackBits);
    // Quality 2 is the best JPEG, 255 the smallest.
    EXPECT_EQ(OutputImageOptions("jpg", 24, 2, 0)->jpegQuality, 100);
    EXPECT_EQ(OutputImageOptions("jpg", 24, 255, 0)->jpegQuality, 1);
    for (const char* extension : {"bmp", "cmp", "jpg", "pct", "png", "tga", "tif", "psd"})
        EXPECT_TRUE(OutputImageOptions(extension, 24, 32, 87)) << extension;
    for (const char* extension : {"avi", "", "gif", "PNG", "jpeg"})
        EXPECT_FALSE(OutputImageOptions(extension, 24, 32, 87)) << extension;

    for (const char* extension : {"bmp", "png", "tga", "tif", "psd"})
        EXPECT_TRUE(OutputTypeAllowsAlpha(extension)) << extension;
    for (const char* extension : {"jpg", "pct", "cmp", "avi"})
        EXPECT_FALSE(OutputTypeAllowsAlpha(extension)) << extension;
    EXPECT_TRUE(OutputTypeAllowsQuality("jpg"));
    EXPECT_TRUE(OutputTypeAllowsQuality("cmp"));
    EXPECT_FALSE(OutputTypeAllowsQuality("png"));

    EXPECT_EQ(TifFormatCode(false, true), 87);
    EXPECT_EQ(TifFormatCode(false, false), 3);
    EXPECT_EQ(TifFormatCode(true, true), 88);
    EXPECT_EQ(TifFormatCode(true, false), 85);
}

TEST(OutputOptionsValues, QualityAndShrinkSlidersGiveBackWhatTheyShow)
{
    EXPECT_EQ(QualitySliderPosition(32), 225);
    EXPECT_EQ(QualityFromSlider(225), 32);
    EXPECT_EQ(QualityFromSlider(2), 255);
    EXPECT_EQ(QualityFromSlider(255), 2);
    // OK and reopening keep the slider where it was, for every position.
    for (int position = 0; position <= 20; ++position)
    {
        const float shrink = AlphaShrinkFromSlider(position);
        EXPECT_NEAR(shrink, (100 - position) / 100.0, 1e-6) << position;
        EXPECT_EQ(ShrinkSliderPosition(shrink), position) << position;
    }
    EXPECT_EQ(ShrinkSliderPosition(1.0f), 0);
    EXPECT_EQ(FrameFromSpinValue(1), 0);
    EXPECT_EQ(FrameFromSpinValue(120), 119);
    EXPECT_EQ(FrameFromSpinValue(65001), 0);
    EXPECT_EQ(FrameFromSpinValue(65535), 0);
}

TEST(OutputProgress, IsThePartOfTheRangeWrittenBeforeTheSavedTitle)
{
    // Frames 10 to 29: after frame 10 was drawn the current frame is 11, 1 of 20 = 5%.
    EXPECT_EQ(OutputProgressPercent(11, 10, 29), 5);
    EXPECT_EQ(OutputProgressPercent(30, 10, 29), 100);
    EXPECT_EQ(OutputProgressPercent(1, 0, 2), 33);
    EXPECT_EQ(OutputProgressTitle(33, "fire.spf - Sparvane"), "33%  fire.spf - Sparvane");
}
