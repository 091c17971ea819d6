// The transparent colours of a layer background: which pixels a set of keys takes out.
#include <gtest/gtest.h>

#include <vector>

#include "model/drawing/ColorKeys.h"

TEST(ColorKeysTest, PixelsInsideAUsedKeyTurnTransparentAndAllOthersOpaque)
{
    // Key 0 takes (10, 20, 30) only, key 1 (unused) takes (50..60, 50..60, 50..60), key 2 takes
    // red 200..210 with green and blue 0..5.
    const std::array<CKeyRanges, kBackgroundKeyCount> ranges = {
        CKeyRanges{{10, 20, 30}, {10, 20, 30}},
        CKeyRanges{{50, 50, 50}, {60, 60, 60}},
        CKeyRanges{{200, 0, 0}, {210, 5, 5}},
    };
    const std::array<int, kBackgroundKeyCount> use = {1, 0, 1};
    // Alphas start at 7 so that the opaque ones show they were written.
    std::vector<std::uint8_t> pixels = {
        10,  20, 30, 7, // key 0
        10,  20, 31, 7, // one step past key 0's blue
        55,  55, 55, 7, // inside the unused key
        210, 5,  0,  7, // key 2's corner
        211, 5,  0,  7, // past key 2's red
        99,  99, 99, 7, // after the count: left alone
    };
    ApplyBackgroundKeys(pixels.data(), 5, use, ranges);
    const std::vector<std::uint8_t> alphas = {pixels[3], pixels[7], pixels[11], pixels[15], pixels[19], pixels[23]};
    EXPECT_EQ(alphas, (std::vector<std::uint8_t>{0, 255, 255, 0, 255, 7}));
    EXPECT_EQ(pixels[0], 10);
    EXPECT_EQ(pixels[12], 210);
}
