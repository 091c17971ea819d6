#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "mainwnd/playback/FrameNumberText.h"
#include "mainwnd/playback/FrameRateMeter.h"
#include "mainwnd/playback/PlaybackPacing.h"

TEST(PlaybackPacing, TickDueTimesComeFromTheTickCountRoundedUp)
{
    struct DueCase
    {
        int frameRate;
        std::uint32_t tick;
        std::uint32_t expectedMs;
    };
    const DueCase cases[] = {
        {30, 0, 0},    {30, 1, 34},   {30, 2, 67},   {30, 3, 100},  {30, 30, 1000},
        {24, 1, 42},   {24, 2, 84},   {24, 3, 125},  {24, 24, 1000},
        {60, 1, 17},   {60, 2, 34},   {60, 3, 50},   {60, 60, 1000},
        {15, 1, 67},   {15, 2, 134},  {15, 3, 200},  {15, 15, 1000},
        {0, 1, 1000},  {-5, 2, 2000},  // a damaged project plays at 1 fps
        // 4294967295 x 1000 / 30 = 143165576500, wrapped to 32 bits as the clock wraps.
        {30, 4294967295u, 1431655732u},
    };
    for (const DueCase& c : cases)
        EXPECT_EQ(PlaybackTickOffsetMs(c.tick, c.frameRate), c.expectedMs) << c.frameRate << " fps, tick " << c.tick;
}

namespace
{
// Plays `ticks` ticks with a timer that fires exactly when armed to and paints that take
// `paintMs`; returns when each tick started.
std::vector<std::uint32_t> PlayTicks(CPlaybackPacing& pacing, std::uint32_t startMs, int frameRate, int ticks,
                                     const std::function<std::uint32_t(int)>& paintMs)
{
    std::vector<std::uint32_t> starts;
    std::uint32_t nowMs = startMs;
    pacing.Start(nowMs, frameRate);
    for (int tick = 0; tick < ticks; ++tick) {
        starts.push_back(nowMs);
        nowMs += paintMs(tick);
        nowMs += static_cast<std::uint32_t>(pacing.NextDelayMs(nowMs, frameRate));
    }
    return starts;
}
}

TEST(PlaybackPacing, OverTenSecondsThePlayedRateIsTheFrameRateAndNeverAbove)
{
    for (int frameRate : {15, 24, 30, 60}) {
        CPlaybackPacing pacing;
        const int ticks = 10 * frameRate + 1;
        const std::vector<std::uint32_t> starts = PlayTicks(pacing, 5000, frameRate, ticks, [](int) { return 7u; });
        // The last tick starts exactly ten seconds after the first.
        EXPECT_EQ(starts.back() - starts.front(), 10000u) << frameRate << " fps";
        for (int tick = 1; tick < ticks; ++tick) {
            // Never more than `tick` frames in tick x 1000 / frame rate milliseconds, and never a
            // millisecond later than needed.
            const std::uint32_t elapsedMs = starts[tick] - starts.front();
            EXPECT_GE(elapsedMs * frameRate, tick * 1000u) << frameRate << " fps, tick " << tick;
            EXPECT_LT((elapsedMs - 1) * frameRate, tick * 1000u) << frameRate << " fps, tick " << tick;
        }
    }
}

TEST(PlaybackPacing, FramesAfterASlowOneCatchUpAndALongStallStartsAfresh)
{
    struct SlowCase
    {
        int frameRate;
        std::uint32_t firstPaintMs;
        std::vector<std::uint32_t> expectedStartsMs;
    };
    // From 1000 ms; every paint after the first takes 5 ms. At 30 fps tick k is due at
    // 1000 + ceil(k x 1000 / 30): 1034, 1067, 1100, 1134, 1167.
    const SlowCase cases[] = {
        {30, 20, {1000, 1034, 1067, 1100, 1134, 1167}},  // on time
        {30, 50, {1000, 1050, 1067, 1100, 1134, 1167}},  // 16 ms behind: the second tick comes at once
        // 100 ms behind: three ticks come at once, the fifth is on time again.
        {30, 134, {1000, 1134, 1139, 1144, 1149, 1167}},
        // Further behind: the pacing starts again at 1135 (1169, 1202, 1235, 1269).
        {30, 135, {1000, 1135, 1169, 1202, 1235, 1269}},
        {30, 400, {1000, 1400, 1434, 1467, 1500, 1534}},
        // At 1 fps a frame is longer than 100 ms: up to a frame behind is caught up.
        {1, 1500, {1000, 2500, 3000, 4000, 5000, 6000}},
        {1, 2001, {1000, 3001, 4001, 5001, 6001, 7001}},
    };
    for (const SlowCase& c : cases) {
        CPlaybackPacing pacing;
        const auto paintMs = [&](int tick) { return tick == 0 ? c.firstPaintMs : 5u; };
        EXPECT_EQ(PlayTicks(pacing, 1000, c.frameRate, 6, paintMs), c.expectedStartsMs)
            << c.frameRate << " fps, first paint " << c.firstPaintMs;
    }
}

TEST(PlaybackPacing, DelayIsTheTimeLeftToTheNextDueTick)
{
    CPlaybackPacing pacing;
    pacing.Start(200, 30);
    EXPECT_EQ(pacing.DueMs(), 200u);
    // The paint's own length does not matter, only when the tick ends.
    EXPECT_EQ(pacing.NextDelayMs(200, 30), 34);
    EXPECT_EQ(pacing.DueMs(), 234u);
    EXPECT_EQ(pacing.NextDelayMs(260, 30), 7);  // tick 2 is due at 267
    EXPECT_EQ(pacing.NextDelayMs(301, 30), 0);  // tick 3 was due at 300
    EXPECT_EQ(pacing.DueMs(), 300u);
    // From 60 fps on, the ticks count from the one just played (300): 317, 334.
    EXPECT_EQ(pacing.NextDelayMs(305, 60), 12);
    EXPECT_EQ(pacing.DueMs(), 317u);
    EXPECT_EQ(pacing.NextDelayMs(320, 60), 14);
    EXPECT_EQ(pacing.DueMs(), 334u);
}

TEST(PlaybackPacing, DueTimesRunOnAcrossTheClockWrap)
{
    CPlaybackPacing pacing;
    pacing.Start(0xFFFFFFF0u, 30);
    // Tick 1 is due 34 ms after the start: at 18 once the clock has wrapped.
    EXPECT_EQ(pacing.NextDelayMs(0xFFFFFFF5u, 30), 29);
    EXPECT_EQ(pacing.DueMs(), 18u);
    EXPECT_EQ(pacing.NextDelayMs(30, 30), 21);  // tick 2: 0xFFFFFFF0 + 67 = 51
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
    // The box shows no frame outside its range of 1 ... 32767.
    EXPECT_EQ(TextFromFrame(32766), "32767");
    EXPECT_EQ(TextFromFrame(32767), "32767");
    EXPECT_EQ(TextFromFrame(-1), "1");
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
