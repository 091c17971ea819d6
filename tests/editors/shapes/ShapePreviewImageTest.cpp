// The shape preview's picture: checkerboard, blending, scaling, the grey last row and column,
// and frames that have nothing to show.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

#include "editors/shapes/ShapeFrames.h"
#include "editors/shapes/ShapePreviewImage.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/Texture.h"
#include "model/library/EmParticleType.h"

namespace
{
// The shade drawn wherever no frame pixel is shown: the margin, the frame's last row and column,
// and pictures with nothing to show.
const QRgb kGrey = qRgb(96, 96, 96);

// One byte a pixel with rows packed without padding, every byte set to `value`.
CTexture AlphaFrame(int width, int height, std::uint8_t value)
{
    CTexture frame;
    frame.m_width = width;
    frame.m_height = height;
    frame.m_bitsPerPixel = 8;
    frame.m_bytesPerLine = width;
    frame.m_pixels.assign(static_cast<std::size_t>(width) * height, value);
    return frame;
}

// Four RGBA bytes a pixel, all zero, so the frame starts fully transparent.
CTexture ColourFrame(int width, int height)
{
    CTexture frame;
    frame.m_hasColor = 1;
    frame.m_width = width;
    frame.m_height = height;
    frame.m_bitsPerPixel = 32;
    frame.m_bytesPerLine = width * 4;
    frame.m_pixels.assign(static_cast<std::size_t>(frame.m_bytesPerLine) * height, 0);
    return frame;
}

void SetColour(CTexture& frame, int column, int row, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    // A pixel's offset is row·stride + column·4, with bytes in the order r, g, b, a.
    std::uint8_t* pixel = frame.m_pixels.data() + row * frame.m_bytesPerLine + column * 4;
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

// Checker shade of a picture pixel: 230 where (x xor y) / 8 is odd, else 179.
int Checker(int x, int y)
{
    // For example (8, 0) gives 8 >> 3 = 1, so 230; (8, 8) gives 0, so 179; (3, 9) gives 10 >> 3 =
    // 1, so 230.
    return ((x ^ y) >> 3) & 1 ? 230 : 179;
}

// A failed ASSERT in a void helper returns from the helper at the first wrong pixel.
void ExpectAllGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), kGrey) << x << ", " << y;
}
} // namespace

TEST(ShapePreviewImage, ClearAlphaFrameShowsThePinkCheckerboardWithShowAlphaAndBlackWithout)
{
    // 64 x 64 in 68 x 68: scale 1, so the frame covers x, y 0..62 before its grey last row and column.
    const CTexture frame = AlphaFrame(64, 64, 0);
    // With showAlpha true, transparent pixels show a checkerboard whose red is 255; with false,
    // they show black.
    const QImage pink = RenderShapePreview(&frame, QSize(68, 68), true);
    const QImage black = RenderShapePreview(&frame, QSize(68, 68), false);
    ASSERT_EQ(pink.size(), QSize(68, 68));
    EXPECT_EQ(pink.pixel(0, 0), qRgb(255, 179, 179));
    EXPECT_EQ(pink.pixel(8, 0), qRgb(255, 230, 230));
    EXPECT_EQ(pink.pixel(7, 7), qRgb(255, 179, 179));
    EXPECT_EQ(pink.pixel(8, 8), qRgb(255, 179, 179));
    EXPECT_EQ(pink.pixel(15, 0), qRgb(255, 230, 230));
    EXPECT_EQ(pink.pixel(16, 0), qRgb(255, 179, 179));
    EXPECT_EQ(pink.pixel(3, 9), qRgb(255, 230, 230));
    // The loops stop at 62 because column and row 63 are the grey last column and row.
    for (int y = 0; y < 63; ++y)
    {
        for (int x = 0; x < 63; ++x)
        {
            const int c = Checker(x, y);
            ASSERT_EQ(pink.pixel(x, y), qRgb(255, c, c)) << x << ", " << y;
            ASSERT_EQ(black.pixel(x, y), qRgb(0, 0, 0)) << x << ", " << y;
        }
    }
}

TEST(ShapePreviewImage, LastRowAndColumnAndTheRestAreGrey)
{
    const CTexture frame = AlphaFrame(64, 64, 200);
    const QImage image = RenderShapePreview(&frame, QSize(68, 68), false);
    // Without showAlpha, an alpha frame shows each byte as a grey of that value.
    EXPECT_EQ(image.pixel(62, 62), qRgb(200, 200, 200));
    for (int i = 0; i < 68; ++i)
    {
        // Indices 63..67 cover the frame's last row and column plus the 4-pixel margin left by 68
        // - 64.
        for (int edge = 63; edge < 68; ++edge)
        {
            ASSERT_EQ(image.pixel(edge, i), kGrey) << edge << ", " << i;
            ASSERT_EQ(image.pixel(i, edge), kGrey) << i << ", " << edge;
        }
    }
}

TEST(ShapePreviewImage, ColourAndAlphaBlendOverTheChecker)
{
    CTexture colour = ColourFrame(64, 64);
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 64; ++column)
            SetColour(colour, column, row, 200, 100, 50, 128);
    const QImage pink = RenderShapePreview(&colour, QSize(68, 68), true);
    // Over c = 230: ((200·128 + 255·127) / 255, (100·128 + 230·127) / 255, (50·128 + 230·127) / 255).
    EXPECT_EQ(pink.pixel(8, 0), qRgb(227, 164, 139));
    // Over c = 179: (227, (12800 + 22733) / 255, (6400 + 22733) / 255).
    EXPECT_EQ(pink.pixel(0, 0), qRgb(227, 139, 114));
    // Over black: (200·128 / 255, 100·128 / 255, 50·128 / 255).
    EXPECT_EQ(RenderShapePreview(&colour, QSize(68, 68), false).pixel(8, 0), qRgb(100, 50, 25));

    const CTexture alpha = AlphaFrame(64, 64, 100);
    // White at opacity 100 over c = 230: ((255·155 + 100·100) / 255, (230·155 + 10000) / 255, the same).
    EXPECT_EQ(RenderShapePreview(&alpha, QSize(68, 68), true).pixel(8, 0), qRgb(194, 179, 179));
    // Without showAlpha, the alpha value 100 shows as plain grey 100.
    EXPECT_EQ(RenderShapePreview(&alpha, QSize(68, 68), false).pixel(8, 0), qRgb(100, 100, 100));
}

TEST(ShapePreviewImage, AWideFrameScalesByItsLongerSideNearestPixel)
{
    // 32 x 16 in 68 x 68: scale 64 / 32 = 2 both ways; picture column x reads column min(x / 2, 31).
    CTexture frame = ColourFrame(32, 16);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 32; ++column)
            SetColour(frame, column, row, static_cast<std::uint8_t>(column * 7), static_cast<std::uint8_t>(row * 13), 5, 255);
    const QImage image = RenderShapePreview(&frame, QSize(68, 68), false);
    for (int y = 0; y < 68; ++y)
    {
        for (int x = 0; x < 68; ++x)
        {
            // Nearest pixel: picture column x reads frame column x / 2, and the clamp to 31 sends
            // margin columns 64..67 to the grey last column.
            const int column = std::min(x / 2, 31);
            const int row = std::min(y / 2, 15);
            // Frame column 31 and row 15 are the last ones, so they are drawn grey.
            const QRgb expected = column == 31 || row == 15 ? kGrey : qRgb(column * 7, row * 13, 5);
            ASSERT_EQ(image.pixel(x, y), expected) << x << ", " << y;
        }
    }
}

TEST(ShapePreviewImage, FramesOnePixelAcrossFillTheSizeLessTheMargin)
{
    // 1 x 1 in 68 x 68: scale 64; x, y 0..63 read the one pixel, 64..67 are past the frame.
    CTexture dot = ColourFrame(1, 1);
    SetColour(dot, 0, 0, 200, 100, 50, 255);
    const QImage image = RenderShapePreview(&dot, QSize(68, 68), false);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 68; ++x)
            ASSERT_EQ(image.pixel(x, y), x < 64 && y < 64 ? qRgb(200, 100, 50) : kGrey) << x << ", " << y;

    // A 1 x 4 alpha line, rows 10, 20, 30, 40, in 36 x 36: scale 8. Its last row stays grey,
    // its one column shows.
    CTexture line = AlphaFrame(1, 4, 0);
    // The line's values from top to bottom.
    line.m_pixels = {10, 20, 30, 40};
    const QImage column = RenderShapePreview(&line, QSize(36, 36), false);
    // Scale (36 - 4) / 4 = 8: rows 0..7 read 10, 8..15 read 20, 16..23 read 30, and 24..31 are the
    // grey last row.
    EXPECT_EQ(column.pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_EQ(column.pixel(7, 8), qRgb(20, 20, 20));
    EXPECT_EQ(column.pixel(7, 23), qRgb(30, 30, 30));
    EXPECT_EQ(column.pixel(0, 24), kGrey);
    // Past the 8 picture columns of the one frame column, the picture is grey.
    EXPECT_EQ(column.pixel(8, 0), kGrey);
}

TEST(ShapePreviewImage, RowsAreReadAtTheirStatedStride)
{
    // An alpha frame 3 wide with rows padded to 4 bytes: the pad byte is never shown.
    CTexture frame;
    frame.m_width = 3;
    frame.m_height = 3;
    frame.m_bytesPerLine = 4;
    // The fourth byte of each row is padding.
    frame.m_pixels = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255};
    // Scale (7 - 4) / 3 = 1.
    const QImage image = RenderShapePreview(&frame, QSize(7, 7), false);
    EXPECT_EQ(image.pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_EQ(image.pixel(1, 0), qRgb(20, 20, 20));
    EXPECT_EQ(image.pixel(0, 1), qRgb(40, 40, 40));
    EXPECT_EQ(image.pixel(1, 1), qRgb(50, 50, 50));
    // Column 2 is the frame's last column and is drawn grey, so the padding byte after it is never
    // read.
    EXPECT_EQ(image.pixel(2, 1), kGrey);
}

TEST(ShapePreviewImage, FramesWithNothingToShowLeaveThePictureGrey)
{
    // A null frame, a zero width or height, pixels one byte short, a stride of 33 and a 4 x 4 size
    // that leaves nothing after the 4-pixel margin all give an all-grey picture.
    ExpectAllGrey(RenderShapePreview(nullptr, QSize(20, 20), true));
    const CTexture noWidth = AlphaFrame(0, 16, 0);
    ExpectAllGrey(RenderShapePreview(&noWidth, QSize(20, 20), true));
    const CTexture noHeight = AlphaFrame(16, 0, 0);
    ExpectAllGrey(RenderShapePreview(&noHeight, QSize(20, 20), false));
    CTexture shortPixels = ColourFrame(8, 8);
    shortPixels.m_pixels.resize(8 * 8 * 4 - 1);
    ExpectAllGrey(RenderShapePreview(&shortPixels, QSize(20, 20), true));
    CTexture splitPixels = ColourFrame(8, 8);
    splitPixels.m_bytesPerLine = 33;
    splitPixels.m_pixels.resize(33 * 8);
    ExpectAllGrey(RenderShapePreview(&splitPixels, QSize(20, 20), true));
    const CTexture frame = AlphaFrame(8, 8, 0);
    ExpectAllGrey(RenderShapePreview(&frame, QSize(4, 4), true));
}

TEST(ShapeFrames, ParticleTypesWithoutAShapeOrFramesHaveNoFirstFrame)
{
    CEmParticleType particleType;
    // Without a shape there is no first frame, and a null shape counts 0 frames.
    EXPECT_EQ(FirstShapeFrame(particleType), nullptr);
    EXPECT_EQ(ShapeFrameCount(particleType.m_shape), 0);
    CMultiTexture shape;
    particleType.m_shape = &shape;
    // A shape with no frames has no first frame either.
    EXPECT_EQ(FirstShapeFrame(particleType), nullptr);
    shape.m_frames.push_back(std::make_unique<CTexture>(AlphaFrame(2, 2, 9)));
    shape.m_frames.push_back(std::make_unique<CTexture>(AlphaFrame(3, 3, 9)));
    EXPECT_EQ(FirstShapeFrame(particleType), shape.m_frames[0].get());
    EXPECT_EQ(ShapeFrame(&shape, 1), shape.m_frames[1].get());
    // Indices past the end or below 0 give null.
    EXPECT_EQ(ShapeFrame(&shape, 2), nullptr);
    EXPECT_EQ(ShapeFrame(&shape, -1), nullptr);
    EXPECT_EQ(ShapeFrameCount(&shape), 2);
    // `shape` is destroyed before `particleType`, since locals go in reverse order, so the pointer
    // is cleared first to keep particleType from pointing at a destroyed shape.
    particleType.m_shape = nullptr;
}
