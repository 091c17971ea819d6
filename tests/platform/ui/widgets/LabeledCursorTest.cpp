/*
 * Checks CLabeledCursor, which draws a text label onto a copy of a pixmap cursor, and the cursor
 * set from LoadStageCursors. Init takes the base cursor and SetLabelArea places the label relative
 * to the hot spot; each returns 1 on success. Build gives a cursor only once both have succeeded,
 * and a failed Init drops the earlier base. The area cases fix how the built pixmap grows to hold
 * both the base and the label, and where its hot spot ends up.
 */
#include "platform/ui/LabeledCursor.h"
#include "platform/ui/StageCursors.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace
{
QImage CursorImage(const QCursor& cursor)
{
    // A fixed 32-bit format, so pixel() gives alpha and colour the same way for any pixmap.
    return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool IsOpaque(QRgb pixel, QRgb colour)
{
    // Opaque, with the RGB bits equal to colour's while its alpha bits are ignored.
    return qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (colour & 0xFFFFFF);
}

QCursor SquareCursor(int size, QPoint hotSpot)
{
    // A fully transparent square gives a pixmap cursor with a chosen hot spot and nothing drawn.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

TEST(LabeledCursorTest, LabelAlongTheBottomShowsWhiteTextWithShadowRightAndDown)
{
    const QCursor zoom = LoadStageCursors()[StageCursor::Zoom];
    CLabeledCursor labeled;
    ASSERT_EQ(labeled.Init(zoom), 1);
    const QPoint hot = zoom.hotSpot();
    const int textHeight = labeled.TextHeight();
    ASSERT_GT(textHeight, 0);
    ASSERT_LT(textHeight, 16);
    // The area is relative to the hot spot. -hot.x() is the pixmap's left edge, and the y puts a
    // strip textHeight tall along the bottom; with the hot spot at (10, 10) and text 12 high,
    // (-10, 10, 32, 12) covers rows 20 to 31.
    ASSERT_EQ(labeled.SetLabelArea(-hot.x(), 32 - hot.y() - textHeight, 32, textHeight), 1);

    const std::optional<QCursor> cursor = labeled.Build("1.00");
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->hotSpot(), hot);
    const QImage image = CursorImage(*cursor);
    ASSERT_EQ(image.size(), QSize(32, 32));

    int whitePixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Only white pixels inside the bottom strip count as text.
            if (!IsOpaque(image.pixel(x, y), qRgb(255, 255, 255)) || y < 32 - textHeight)
                continue;
            ++whitePixels;
            // Each text pixel has its shadow below right, unless more text covers it there.
            if (x < 31 && y < 31) {
                const QRgb below = image.pixel(x + 1, y + 1);
                EXPECT_TRUE(IsOpaque(below, qRgb(0, 0, 0)) || IsOpaque(below, qRgb(255, 255, 255)))
                    << "at " << x << "," << y;
            }
        }
    // More than a few white pixels, so text was really drawn.
    EXPECT_GT(whitePixels, 8);
    // The base image stays: the lens centre is still drawn.
    EXPECT_EQ(qAlpha(image.pixel(hot)), 255);
}

TEST(LabeledCursorTest, NothingIsBuiltWithoutAPixmapBaseOrALabelArea)
{
    CLabeledCursor labeled;
    EXPECT_FALSE(labeled.Build("1.00").has_value());
    EXPECT_EQ(labeled.SetLabelArea(0, 0, 32, 10), 0);
    // A shape cursor has no pixmap, so Init refuses it.
    EXPECT_EQ(labeled.Init(QCursor(Qt::ArrowCursor)), 0);
    EXPECT_EQ(labeled.TextHeight(), 0);

    ASSERT_EQ(labeled.Init(SquareCursor(16, {8, 8})), 1);
    EXPECT_FALSE(labeled.Build("1.00").has_value());
    ASSERT_EQ(labeled.SetLabelArea(0, 0, 10, 10), 1);
    EXPECT_TRUE(labeled.Build("1.00").has_value());

    // A failed Init drops the earlier base.
    EXPECT_EQ(labeled.Init(QCursor(Qt::CrossCursor)), 0);
    EXPECT_FALSE(labeled.Build("1.00").has_value());
}

struct AreaCase
{
    QRect label;
    QSize expectedSize;
    QPoint expectedHotSpot;
};

class LabeledCursorAreaTest : public ::testing::TestWithParam<AreaCase>
{
};

// Base: 16 x 16 with the hot spot at (8, 8), so it covers (-8, -8) to (8, 8).
TEST_P(LabeledCursorAreaTest, WorkAreaCoversCursorAndLabelWithinLimits)
{
    CLabeledCursor labeled;
    ASSERT_EQ(labeled.Init(SquareCursor(16, {8, 8})), 1);
    const QRect& label = GetParam().label;
    ASSERT_EQ(labeled.SetLabelArea(label.x(), label.y(), label.width(), label.height()), 1);
    const std::optional<QCursor> cursor = labeled.Build("7");
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->pixmap().size(), GetParam().expectedSize);
    EXPECT_EQ(cursor->hotSpot(), GetParam().expectedHotSpot);
}

// The pixmap covers the base's rectangle and the label's, both relative to the hot spot, with
// width made 32 and height capped at 32. The hot spot is the hot spot's distance from the covered
// area's top-left: (-20, -12) to (8, 8) is 28 by 20, giving 32 by 20 with the hot spot at (20,
// 12).
INSTANTIATE_TEST_SUITE_P(
    Areas, LabeledCursorAreaTest,
    ::testing::Values(
        // Inside the cursor: width rounds up to 32, height stays 16.
        AreaCase{QRect(-8, 0, 10, 8), QSize(32, 16), QPoint(8, 8)},
        // Below: height grows to the label's bottom.
        AreaCase{QRect(-8, 8, 20, 10), QSize(32, 26), QPoint(8, 8)},
        // Left and above: the hot spot moves right and down.
        AreaCase{QRect(-20, -12, 10, 10), QSize(32, 20), QPoint(20, 12)},
        // Too tall: limited to 32.
        AreaCase{QRect(-8, 8, 10, 40), QSize(32, 32), QPoint(8, 8)}));

TEST(StageCursorsTest, AllTenLoadWithImagesOrShapesAndHotSpotsInside)
{
    const auto cursors = LoadStageCursors();
    // Expected shape for each stage cursor in index order. BitmapCursor marks the drawn images
    // checked below.
    const Qt::CursorShape systemShapes[] = {Qt::ArrowCursor, Qt::BitmapCursor, Qt::CrossCursor,
                                            Qt::BitmapCursor, Qt::OpenHandCursor,
                                            Qt::ClosedHandCursor, Qt::PointingHandCursor,
                                            Qt::BitmapCursor, Qt::BitmapCursor, Qt::BitmapCursor};
    for (int i = 0; i < StageCursor::Count; ++i) {
        SCOPED_TRACE(i);
        const QCursor& cursor = cursors[static_cast<size_t>(i)];
        EXPECT_EQ(cursor.shape(), systemShapes[i]);
        if (cursor.shape() != Qt::BitmapCursor)
            continue;
        const QImage image = CursorImage(cursor);
        ASSERT_EQ(image.size(), QSize(32, 32));
        // The hot spot must fall inside the 32 by 32 image.
        EXPECT_TRUE(QRect(0, 0, 32, 32).contains(cursor.hotSpot()));
        bool hasBlack = false;
        bool hasWhite = false;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                hasBlack = hasBlack || IsOpaque(image.pixel(x, y), qRgb(0, 0, 0));
                hasWhite = hasWhite || IsOpaque(image.pixel(x, y), qRgb(255, 255, 255));
            }
        // Each drawn cursor needs both opaque black and opaque white pixels.
        EXPECT_TRUE(hasBlack && hasWhite);
    }
}
} // namespace
