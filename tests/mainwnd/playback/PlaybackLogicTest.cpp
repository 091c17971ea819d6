#include <gtest/gtest.h>

#include "mainwnd/playback/FrameNumberText.h"
#include "mainwnd/playback/FrameRateMeter.h"
#include "mainwnd/playback/PlaybackPacing.h"

struct SleepCase
{
    int frameRate;
    int lastPaintMs;
    int expectedMs;
};

TEST(PlaybackSleep, FrameTimeLessLastPaintAtLeastOneMs)
{
    const SleepCase cases[] = {
        {30, 10, 23},    // 1000 / 30 = 33, less 10
        {30, 0, 33},
        {30, 40, 1},     // paint slower than a frame
        {30, 33, 1},     // 0 left: still 1 ms
        {1, 0, 1000},
        {25, 15, 25},
        {0, 0, 1000},    // damaged project: taken as 1 fps, no division by zero
        {-5, 100, 900},
    };
    for (const SleepCase& c : cases)
        EXPECT_EQ(PlaybackSleepMs(c.frameRate, c.lastPaintMs), c.expectedMs)
            << c.frameRate << " fps, paint " << c.lastPaintMs;
}

TEST(FrameNumberText, ShownNumberLessOneClampedToEditRange)
{
    const std::pair<const char*, int> cases[] = {
        {"10", 9}, {"1", 0}, {"0", 0}, {"abc", 0}, {"", 0}, {"  7x", 6}, {"\t12", 11},
        {"-4", 0}, {"+3", 2}, {"32767", 32766}, {"32768", 32766},
        {"99999999999999999999999", 32766},
    };
    for (const auto& [text, frame] : cases)
        EXPECT_EQ(FrameFromText(text), frame) << '"' << text << '"';
    EXPECT_EQ(TextFromFrame(0), "1");
    EXPECT_EQ(TextFromFrame(41), "42");
}

TEST(FrameNumberText, HeldSpinButtonSpeedsUp)
{
    const std::pair<int, int> cases[] = {{0, 1}, {1999, 1}, {2000, 5}, {4999, 5}, {5000, 10}, {60000, 10}};
    for (const auto& [heldMs, step] : cases)
        EXPECT_EQ(FrameSpinStep(heldMs), step) << heldMs;
}

TEST(FrameRateMeter, TextWithoutAndWithMeasuredRate)
{
    CFrameRateMeter meter;
    meter.Start(1000);
    EXPECT_EQ(meter.Tick(3000, std::nullopt, 30), "  0  fps (30)");
    // 59 frames in 2000 ms: 29.5 fps.
    EXPECT_EQ(meter.Tick(5000, 59u, 30), "29.5 fps (30)");
    // 3 frames in 400 ms: 7.5 fps, padded to three places.
    EXPECT_EQ(meter.Tick(5400, 3u, 24), "7.5 fps (24)");
}

TEST(FrameRateMeter, TicksInTheSameMillisecondCountAsOneMs)
{
    CFrameRateMeter meter;
    meter.Start(500);
    // 2 frames in the 1 ms that a zero elapsed time counts as: 2000 fps.
    EXPECT_EQ(meter.Tick(500, 2u, 30), "2000.0 fps (30)");
    // The next measurement starts at 501: 2 frames in 499 ms.
    char expected[32];
    std::snprintf(expected, sizeof expected, "%3.1f fps (30)", 2000.0 / 499.0);
    EXPECT_EQ(meter.Tick(1000, 2u, 30), expected);
}
