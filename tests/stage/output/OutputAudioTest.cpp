// The sound of output movies: the samples of each frame, and the offset of the layer's start.
#include "stage/output/OutputAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(OutputAudio, FrameSampleCountsAddUpToTheDurationWithoutDrift)
{
    // 30 fps at 44.1 kHz is 1470 samples a frame, not the 1455 of a whole-millisecond time.
    EXPECT_EQ(FrameSampleRange(0, 44100, 30).Count(), 1470);
    EXPECT_EQ(FrameSampleRange(299, 44100, 30).begin, 299 * 1470);
    // 29 fps: 44100 / 29 = 1520.69; frames alternate 1521 and 1520 and 29 of them make 44100.
    std::int64_t total = 0;
    for (int k = 0; k < 29 * 10; ++k)
    {
        const CSampleRange range = FrameSampleRange(k, 44100, 29);
        EXPECT_EQ(range.begin, total) << k;
        EXPECT_TRUE(range.Count() == 1520 || range.Count() == 1521) << k;
        total = range.end;
    }
    EXPECT_EQ(total, 441000);
    // Frame 1 at 24 fps, 22050 Hz: round(918.75) = 919 to round(1837.5) = 1838.
    EXPECT_EQ(FrameSampleRange(1, 22050, 24).begin, 919);
    EXPECT_EQ(FrameSampleRange(1, 22050, 24).end, 1838);
    // Before the start the ranges go on below 0 the same way: round(-918.75) = -919.
    EXPECT_EQ(FrameSampleRange(-1, 22050, 24).begin, -919);
    EXPECT_EQ(FrameSampleRange(-1, 22050, 24).end, 0);
}

TEST(OutputAudio, SoundStartsWithTheLayersMovieAndIsSilentBefore)
{
    // 8-bit mono at 10 Hz, 5 fps: two samples a frame. Sample i holds i + 1.
    CPcmAudio sound;
    sound.format = {10, 1, 8};
    for (int i = 0; i < 5; ++i)
        sound.samples.push_back(std::uint8_t(i + 1));
    const COutputAudio audio(sound, 3, 5);
    std::vector<std::uint8_t> out;
    audio.FrameSamples(2, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x80, 0x80}));
    audio.FrameSamples(3, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2}));
    audio.FrameSamples(4, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{3, 4}));
    // The sound ends within frame 5, and after it nothing more comes.
    audio.FrameSamples(5, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{5}));
    audio.FrameSamples(6, out);
    EXPECT_TRUE(out.empty());
}

TEST(OutputAudio, SixteenBitStereoSilenceIsZeroAndWholeSamplesAreCopied)
{
    // 16-bit stereo, 4 bytes a sample, 8 Hz at 4 fps: two samples a frame.
    CPcmAudio sound;
    sound.format = {8, 2, 16};
    for (int i = 0; i < 16; ++i)
        sound.samples.push_back(std::uint8_t(i + 1));
    const COutputAudio audio(sound, 1, 4);
    std::vector<std::uint8_t> out;
    audio.FrameSamples(0, out);
    EXPECT_EQ(out, std::vector<std::uint8_t>(8, 0));
    audio.FrameSamples(2, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{9, 10, 11, 12, 13, 14, 15, 16}));
}
