/*
 * Table-driven checks of how ApplyShapePixelRules turns one RGBA pixel into a shape pixel, for
 * colour and grey shapes under each transparency choice. Each row builds a fresh CShapePixelRules,
 * runs one input pixel through it and compares the whole result, with the row's name as the
 * failure note. The other two tests pin ComputeKeyRanges, which spreads a tolerance round a key
 * colour, and InKeyRanges, which tests a colour against those bounds one channel at a time.
 */
#include <gtest/gtest.h>

#include "model/drawing/ShapePixelRules.h"

namespace
{
using T = EShapeTransparency;

// One table row. In the table, ranges are filled only for ColorKey rows and the threshold varies
// only for DarkColors rows; the other rows carry empty ranges and 1.
struct CPixelCase
{
    const char* name;
    // False takes the grey path, where the expected colour channels all become the luminance, as
    // (100, 50, 25) gives (62, 62, 62, 62).
    bool fullColor;
    // On grey shapes the table expects ImageAlpha to keep the lower of the pixel's own alpha and
    // its luminance: alpha 10 over white stays 10, and alpha 200 on grey 62 drops to 62.
    T transparency;
    CKeyRanges ranges;
    // DarkColors fades a pixel whose luminance L is not above this to alpha L * 255 / threshold,
    // so L 50 with 100 gives 127 and L 100 gives 255.
    int threshold;
    CRgba in;
    CRgba out;
};

// Min and max are the same colour, so the colour-key rows test one exact match against its nearest
// neighbour, such as (0, 0, 1).
const CKeyRanges kBlackOnly{{0, 0, 0}, {0, 0, 0}};
const CKeyRanges kGrey200{{200, 200, 200}, {200, 200, 200}};

// Luminance by hand: trunc(0.3 R + 0.59 G + 0.11 B + 0.5).
const CPixelCase kPixelCases[] = {
    {"colour, no choice, own alpha dropped", true, T::Opaque, {}, 1, {10, 20, 30, 40}, {10, 20, 30, 255}},
    {"colour, image alpha kept", true, T::ImageAlpha, {}, 1, {10, 20, 30, 40}, {10, 20, 30, 40}},
    {"colour key: pure black transparent", true, T::ColorKey, kBlackOnly, 1, {0, 0, 0, 255}, {0, 0, 0, 0}},
    {"colour key: near black opaque", true, T::ColorKey, kBlackOnly, 1, {0, 0, 1, 255}, {0, 0, 1, 255}},
    {"colour key: own alpha ignored", true, T::ColorKey, kBlackOnly, 1, {9, 8, 7, 3}, {9, 8, 7, 255}},
    // L = 150 > 100.
    {"dark colours: bright stays", true, T::DarkColors, {}, 100, {150, 150, 150, 255}, {150, 150, 150, 255}},
    // L = 50: 50 * 255 / 100 = 127.
    {"dark colours: dark fades", true, T::DarkColors, {}, 100, {50, 50, 50, 255}, {50, 50, 50, 127}},
    // L = 100 is not above T = 100: 100 * 255 / 100.
    {"dark colours: at the threshold", true, T::DarkColors, {}, 100, {100, 100, 100, 9}, {100, 100, 100, 255}},
    {"dark colours, threshold 0: black", true, T::DarkColors, {}, 0, {0, 0, 0, 255}, {0, 0, 0, 0}},
    // L = trunc(1.5) = 1 > 0.
    {"dark colours, threshold 0: not black", true, T::DarkColors, {}, 0, {1, 1, 1, 255}, {1, 1, 1, 255}},
    {"grey: white opaque", false, T::Opaque, {}, 1, {255, 255, 255, 255}, {255, 255, 255, 255}},
    {"grey: black", false, T::Opaque, {}, 1, {0, 0, 0, 255}, {0, 0, 0, 0}},
    // 30 + 29.5 + 2.75 + 0.5 = 62.75.
    {"grey: luminance of (100, 50, 25)", false, T::Opaque, {}, 1, {100, 50, 25, 255}, {62, 62, 62, 62}},
    {"grey: own alpha 10 over white", false, T::ImageAlpha, {}, 1, {255, 255, 255, 10}, {255, 255, 255, 10}},
    {"grey: own alpha above the brightness", false, T::ImageAlpha, {}, 1, {62, 62, 62, 200}, {62, 62, 62, 62}},
    {"grey: key grey transparent", false, T::ColorKey, kGrey200, 1, {200, 200, 200, 255}, {200, 200, 200, 0}},
    {"grey: other grey by brightness", false, T::ColorKey, kGrey200, 1, {201, 201, 201, 255}, {201, 201, 201, 201}},
};

TEST(ShapePixelRulesTest, TableOfKindsAndChoices)
{
    for (const CPixelCase& test : kPixelCases)
    {
        // A fresh rules object per row, so no choice set for an earlier row carries into the next.
        CShapePixelRules rules;
        rules.fullColor = test.fullColor;
        rules.transparency = test.transparency;
        rules.keyRanges = test.ranges;
        rules.darkThreshold = test.threshold;
        // The whole pixel is compared, so a wrong alpha and a wrong colour channel both fail the
        // row.
        EXPECT_EQ(ApplyShapePixelRules(rules, test.in), test.out) << test.name;
    }
}

struct CRangeCase
{
    CRgbBytes color;
    int tolerance;
    CRgbBytes min;
    CRgbBytes max;
};

// A tolerance t puts t / 2 rounded down below the colour and the rest above: 5 gives 100 - 2 = 98
// to 100 + 3 = 103, and 6 gives 97 to 103.
TEST(ShapePixelRulesTest, KeyRangesSpreadHalfBelowAndTheRestAbove)
{
    // Each bound is clamped to 0..255: 2 with tolerance 10 gives 2 - 5 clamped to 0 and 2 + 5 = 7,
    // and 128 with 255 gives 128 - 127 = 1 and 128 + 128 clamped to 255.
    const CRangeCase cases[] = {
        {{100, 100, 100}, 0, {100, 100, 100}, {100, 100, 100}},
        {{100, 100, 100}, 5, {98, 98, 98}, {103, 103, 103}},
        {{100, 100, 100}, 6, {97, 97, 97}, {103, 103, 103}},
        {{2, 2, 2}, 10, {0, 0, 0}, {7, 7, 7}},
        {{250, 250, 250}, 10, {245, 245, 245}, {255, 255, 255}},
        {{0, 128, 255}, 255, {0, 1, 128}, {128, 255, 255}},
    };
    for (const CRangeCase& test : cases)
    {
        const CKeyRanges ranges = ComputeKeyRanges(test.color, test.tolerance);
        EXPECT_EQ(ranges.min, test.min) << int(test.color[0]) << " tolerance " << test.tolerance;
        EXPECT_EQ(ranges.max, test.max) << int(test.color[0]) << " tolerance " << test.tolerance;
    }
}

TEST(ShapePixelRulesTest, KeyRangesAreInclusiveOnEveryChannel)
{
    // Min and max are one apart on each channel, so both ends of every channel can be hit exactly.
    const CKeyRanges ranges{{10, 20, 30}, {11, 21, 31}};
    // Bounds are inclusive: the lower end on red with the upper end on green and blue still
    // matches.
    EXPECT_TRUE(InKeyRanges(ranges, 10, 21, 31));
    EXPECT_TRUE(InKeyRanges(ranges, 11, 20, 30));
    // Each false case leaves only one channel one step outside, below on red and above on green
    // and blue, so no single channel may be skipped.
    EXPECT_FALSE(InKeyRanges(ranges, 9, 20, 30));
    EXPECT_FALSE(InKeyRanges(ranges, 10, 22, 30));
    EXPECT_FALSE(InKeyRanges(ranges, 10, 20, 32));
}
} // namespace
