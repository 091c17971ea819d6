#include "model/drawing/ColorConversions.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

struct HsvToRgbCase
{
    int hue;
    float saturation;
    float value;
    int red, green, blue;
};

class HsvToRgbTest : public ::testing::TestWithParam<HsvToRgbCase> {};

TEST_P(HsvToRgbTest, GivesTheComponents)
{
    const HsvToRgbCase& c = GetParam();
    int red = -1, green = -1, blue = -1;
    HsvToRgb(c.hue, c.saturation, c.value, red, green, blue);
    EXPECT_EQ(std::make_tuple(red, green, blue), std::make_tuple(c.red, c.green, c.blue));
}

INSTANTIATE_TEST_SUITE_P(Cases, HsvToRgbTest, ::testing::Values(
    HsvToRgbCase{0, 1.0f, 1.0f, 255, 0, 0},
    HsvToRgbCase{120, 1.0f, 1.0f, 0, 255, 0},
    HsvToRgbCase{360, 1.0f, 1.0f, 255, 0, 0},
    // Truncation, not rounding.
    HsvToRgbCase{200, 0.0f, 0.5f, 127, 127, 127},
    // t is 85.0000025 only with double intermediates (single precision gives 84.99999).
    HsvToRgbCase{10, 0.8f, 1.0f, 255, 85, 50},
    // One case for each remaining sector. The float nearest 1/60 puts hue 180 at h = 3.00000016
    // and hue 300 at 5.00000026, so q is just below 1 and truncates to 254.
    HsvToRgbCase{90, 1.0f, 1.0f, 127, 255, 0},
    HsvToRgbCase{180, 1.0f, 1.0f, 0, 254, 255},
    HsvToRgbCase{240, 1.0f, 1.0f, 0, 0, 255},
    HsvToRgbCase{300, 1.0f, 1.0f, 255, 0, 254},
    HsvToRgbCase{330, 1.0f, 1.0f, 255, 0, 127}));

TEST(HsvToPixelTest, PacksTheSameColourAsOpaqueArgb)
{
    EXPECT_EQ(HsvToPixel(10, 0.8f, 1.0f), 0xFFFF5532u);
    EXPECT_EQ(HsvToPixel(0, 0.0f, 0.0f), 0xFF000000u);
}

struct RgbToHsvCase
{
    int red, green, blue;
    int incomingHue;
    int hue, saturation, value;
};

class RgbToHsvTest : public ::testing::TestWithParam<RgbToHsvCase> {};

TEST_P(RgbToHsvTest, GivesHueSaturationAndValue)
{
    const RgbToHsvCase& c = GetParam();
    int hue = c.incomingHue, saturation = -1, value = -1;
    RgbToHsv(c.red, c.green, c.blue, hue, saturation, value);
    EXPECT_EQ(std::make_tuple(hue, saturation, value), std::make_tuple(c.hue, c.saturation, c.value));
}

INSTANTIATE_TEST_SUITE_P(Cases, RgbToHsvTest, ::testing::Values(
    // A grey keeps the incoming hue; black resets it.
    RgbToHsvCase{255, 255, 255, 200, 200, 0, 255},
    RgbToHsvCase{0, 0, 0, 77, 0, 0, 0},
    RgbToHsvCase{255, 0, 0, 77, 0, 255, 255},
    RgbToHsvCase{0, 0, 255, 0, 240, 255, 255},
    // The raw hue is negative; adding 360 gives 359.76.
    RgbToHsvCase{255, 0, 1, 0, 359, 255, 255},
    // Double intermediates give 139.9999994 (single precision rounds to 140).
    RgbToHsvCase{0, 15, 5, 0, 139, 255, 15},
    // Hue 19.9999992, saturation 191.25, value 128.0000076.
    RgbToHsvCase{128, 64, 32, 0, 19, 191, 128}));

TEST(RgbToHsvTest, RedOf255ComesBackExactlyForEveryValue)
{
    for (int red = 0; red <= 255; ++red)
    {
        int hue = 0, saturation = 0, value = 0;
        RgbToHsv(red, 0, 0, hue, saturation, value);
        ASSERT_EQ(value, red);
    }
}

struct GreyCase
{
    std::uint8_t red, green, blue, alpha;
    int grey;
};

class GreyValueTest : public ::testing::TestWithParam<GreyCase> {};

TEST_P(GreyValueTest, WeighsLuminanceByAlpha)
{
    const GreyCase& c = GetParam();
    EXPECT_EQ(GreyValue(c.red, c.green, c.blue, c.alpha), c.grey);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreyValueTest, ::testing::Values(
    GreyCase{255, 255, 255, 128, 128},
    GreyCase{100, 50, 25, 255, 62},
    GreyCase{255, 255, 255, 0, 0},
    GreyCase{255, 255, 255, 255, 255},
    // 137.0000022 in double precision; single precision gives 136.99998.
    GreyCase{0, 224, 44, 255, 137}));

}  // namespace
