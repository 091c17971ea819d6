#include <gtest/gtest.h>

#include <QImage>

#include "editors/properties/GradientStatic.h"
#include "editors/properties/pages/colours/GradientStripTesting.h"

namespace
{

struct CRgb
{
    int red;
    int green;
    int blue;
    bool operator==(const CRgb&) const = default;
};

void PrintTo(const CRgb& c, std::ostream* os)
{
    *os << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

CRgb At(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

constexpr CRgb kBlack{0, 0, 0};
constexpr CRgb kWhite{255, 255, 255};

} // namespace

TEST(GradientStripRender, OnePointDrawsFlatAndATransparencyPointAsGrey)
{
    const QImage color = CGradientStatic::Render(MakeStrip(30, {{0.0f, 40, 90, 160}}), 30, 8, false);
    const QImage alpha = CGradientStatic::Render(MakeStrip(30, {{0.0f, 77, 77, 77}}, 1), 30, 8, false);
    for (int x : {0, 15, 29})
        for (int y : {0, 7})
        {
            EXPECT_EQ(At(color, x, y), (CRgb{40, 90, 160})) << x << "," << y;
            EXPECT_EQ(At(alpha, x, y), (CRgb{77, 77, 77})) << x << "," << y;
        }
}

TEST(GradientStripRender, ChannelsBlendByTruncatedStepsAndRightOfTheLastPointIsBlack)
{
    // 20 pixels; the second point at 0.5 is pixel 10. Red rises 0 -> 255, green falls
    // 100 -> 1 (truncated toward zero), blue stays 60.
    const QImage image =
        CGradientStatic::Render(MakeStrip(20, {{0.0f, 0, 100, 60}, {0.5f, 255, 1, 60}}), 20, 6, false);
    EXPECT_EQ(At(image, 0, 0), (CRgb{0, 100, 60}));
    EXPECT_EQ(At(image, 3, 5), (CRgb{76, 71, 60}));  // 765/10, 100 - 297/10
    EXPECT_EQ(At(image, 5, 2), (CRgb{127, 51, 60})); // 1275/10, 100 - 495/10
    EXPECT_EQ(At(image, 9, 2), (CRgb{229, 11, 60}));
    for (int x : {10, 15, 19})
        EXPECT_EQ(At(image, x, 3), kBlack) << x;
}

TEST(GradientStripRender, MarkersAreBlackFramedWhiteBarsWiderOnTheSelectedPoint)
{
    // 40 x 12, flat green; markers at pixels 1 (point 0, selected), 20 and 40.
    CGradientStripPoints strip = MakeStrip(40, {{0.0f, 0, 128, 0}, {0.5f, 0, 128, 0}, {1.0f, 0, 128, 0}});
    strip.m_selected = 0;
    const QImage image = CGradientStatic::Render(strip, 40, 12, true);
    const CRgb green{0, 128, 0};

    // Point 1 at x 20: black over columns 18..22 and the full height, white over 19..21, rows 1..10.
    EXPECT_EQ(At(image, 17, 5), green);
    EXPECT_EQ(At(image, 18, 5), kBlack);
    EXPECT_EQ(At(image, 22, 5), kBlack);
    EXPECT_EQ(At(image, 23, 5), green);
    EXPECT_EQ(At(image, 20, 0), kBlack);
    EXPECT_EQ(At(image, 20, 11), kBlack);
    EXPECT_EQ(At(image, 19, 1), kWhite);
    EXPECT_EQ(At(image, 21, 10), kWhite);

    // Selected point 0 at x 1: white over columns -2..4 and the whole height, black at column 5.
    EXPECT_EQ(At(image, 0, 0), kWhite);
    EXPECT_EQ(At(image, 4, 11), kWhite);
    EXPECT_EQ(At(image, 5, 6), kBlack);
    EXPECT_EQ(At(image, 6, 6), green);
}
