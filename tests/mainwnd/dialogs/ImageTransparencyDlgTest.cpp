/*
 * Tests of the image-transparency code: the preview size, how colour keys with tolerance ranges
 * turn pixels transparent, the round trip of keys between a layer and a key set, and the dialog
 * that picks key colours from its preview. Each dialog test builds the dialog from a layer, an
 * opaque picture, and a callback that returns the same picture at alpha 90. It then drives the
 * swatches, preview, check boxes and sliders directly and reads back the dialog's keys and its
 * rendered preview. Mouse events go straight to the widget through sendEvent, so no dialog here is
 * ever shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/ImageTransparencyDlg.h"
#include "mainwnd/dialogs/TransparencyPreviewWnd.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"

namespace
{
// Sends a press and then a release at `point`, in the widget's own coordinates, with the button
// held on the press and none on the release. Both events live on the stack and are delivered
// synchronously.
void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Each picture is fitted into 320 x 240 keeping its aspect. 640 x 480 halves to 320 x 240. 300 x
// 600 is bound by the height 240, so its width is 300 x 240 / 600 = 120. A square is bound by the
// shorter side, 240.
TEST(TransparencyKeysTest, PreviewSizes)
{
    EXPECT_EQ(TransparencyPreviewSize(640, 480), QSize(320, 240));
    EXPECT_EQ(TransparencyPreviewSize(300, 600), QSize(120, 240));
    EXPECT_EQ(TransparencyPreviewSize(500, 500), QSize(240, 240));
}

TEST(TransparencyKeysTest, OnlyUsedKeysMakePixelsTransparent)
{
    CTransparencyKeys keys;
    // Only key 2 is in use, so only a pixel whose channels are all 30 should turn transparent.
    keys.color = {CRgbBytes{10, 10, 10}, CRgbBytes{20, 20, 20}, CRgbBytes{30, 30, 30}};
    keys.use = {0, 0, 1};
    keys.ComputeRanges();
    // Every pixel starts at alpha 7. Pixels x 0..2 get channels 10, 20 and 30, and x 3 stays (0,
    // 0, 0). The pixels that match no used key come back at 255, so the keys overwrite the
    // picture's own alpha.
    CImage picture(4, 1, CRgba{0, 0, 0, 7});
    for (int x = 0; x < 3; ++x)
        std::fill_n(picture.PixelAt(x, 0), 3, static_cast<std::uint8_t>(10 * (x + 1)));
    ApplyTransparencyKeys(keys, picture);
    EXPECT_EQ(picture.Pixel(0, 0)[3], 255);
    EXPECT_EQ(picture.Pixel(1, 0)[3], 255);
    EXPECT_EQ(picture.Pixel(2, 0)[3], 0);
    EXPECT_EQ(picture.Pixel(3, 0)[3], 255);

    // With the image's own alpha in use, even a pixel that matches the used key keeps its alpha of
    // 7.
    keys.useImageAlpha = 1;
    CImage own(1, 1, CRgba{30, 30, 30, 7});
    ApplyTransparencyKeys(keys, own);
    EXPECT_EQ(own.Pixel(0, 0)[3], 7);
}

TEST(TransparencyKeysTest, LayerRoundTripKeepsEveryKeyApart)
{
    CGlintmoteApp app;
    CLayer layer;
    for (int key = 0; key < 3; ++key)
    {
        // Key 1 is disabled, but its colour is still carried. Key k, channel c holds 40k + 10c +
        // 5, so key 1 is (45, 55, 65) and key 2 is (85, 95, 105). The tolerances are 1, 5 and 9.
        layer.m_colorKeyEnabled[key] = key != 1;
        for (int channel = 0; channel < 3; ++channel)
            layer.m_colorKeyColor[channel][key] = static_cast<std::uint8_t>(40 * key + 10 * channel + 5);
        layer.m_colorKeyTolerance[key] = static_cast<std::uint8_t>(key * 4 + 1);
    }
    layer.m_useAsStencil = 1;
    CTransparencyKeys keys = TransparencyKeysOfLayer(layer);
    EXPECT_EQ(keys.use, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(keys.color[2], (CRgbBytes{85, 95, 105}));
    // Key 1: colour (45, 55, 65), tolerance 5: 2 below, 3 above.
    EXPECT_EQ(keys.ranges[1].min, (CRgbBytes{43, 53, 63}));
    EXPECT_EQ(keys.ranges[1].max, (CRgbBytes{48, 58, 68}));

    // At tolerance 255 the range runs 127 below and 128 above, clamped to 0..255. Channel 0 at 0
    // gives 0..128, channel 1 at 128 gives 1..255, and channel 2 at 255 gives 128..255. The layer
    // arrays are indexed [channel][key].
    keys.tolerance[0] = 255;
    keys.color[0] = {0, 128, 255};
    keys.ComputeRanges();
    CLayer copy;
    CopyTransparencyKeysToLayer(keys, copy);
    EXPECT_EQ(copy.m_colorKeyEnabled, (std::array<int, 3>{1, 0, 1}));
    EXPECT_EQ(copy.m_colorKeyTolerance[0], 255);
    EXPECT_EQ(copy.m_colorKeyTolerance[2], 9);
    EXPECT_EQ(copy.m_colorKeyMin[0][0], 0);
    EXPECT_EQ(copy.m_colorKeyMax[0][0], 128);
    EXPECT_EQ(copy.m_colorKeyMin[1][0], 1);
    EXPECT_EQ(copy.m_colorKeyMax[1][0], 255);
    EXPECT_EQ(copy.m_colorKeyMin[2][0], 128);
    EXPECT_EQ(copy.m_colorKeyMax[2][0], 255);
    EXPECT_EQ(copy.m_colorKeyColor[1][2], 95);
    // The stencil flag set on the source layer travels through the key set to the copy.
    EXPECT_EQ(copy.m_useAsStencil, 1);
    EXPECT_EQ(copy.m_useImageAlpha, 0);
}

// The layer reports an image with its own alpha and has only key 0 in use. Each test builds its
// own dialog on this layer.
class ImageTransparencyDlgTest : public ::testing::Test
{
protected:
    // 640 x 480: the left half red, the right half blue, with alpha 90 from the file.
    static CImage Background(std::uint8_t alpha)
    {
        // The whole picture starts blue, then the left 320 columns are overwritten red, copying
        // four RGBA bytes per pixel.
        CImage picture(640, 480, CRgba{0, 0, 255, alpha});
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x)
                std::copy_n(CRgba{255, 0, 0, alpha}.data(), 4, picture.PixelAt(x, y));
        return picture;
    }

    void SetUp() override
    {
        m_layer.m_imageHasAlpha = 1;
        m_layer.m_colorKeyEnabled = {1, 0, 0};
    }

    // Declared first, so the app is constructed before the layer and destroyed after it.
    CGlintmoteApp m_app;
    CLayer m_layer;
};

TEST_F(ImageTransparencyDlgTest, PickingSetsTheKeyFromTheFullSizePicture)
{
    // The 640 x 480 picture shows at half size, so a point in the preview maps to twice its
    // coordinates in the picture. The callback supplies the alpha-90 version.
    CImageTransparencyDlg dialog(m_layer, Background(255), [] { return std::optional<CImage>(Background(90)); });
    EXPECT_EQ(dialog.Preview()->size(), QSize(320, 240));
    EXPECT_FALSE(dialog.NoColorText()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.Swatch(0)->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Swatch(1)->isVisibleTo(&dialog));

    // A click on the swatch arms picking. A left click on the preview then takes a colour and
    // disarms picking.
    Click(dialog.Swatch(0), QPoint(2, 2));
    EXPECT_EQ(dialog.Preview()->m_picking, 1);
    // Preview x 200 is picture x 400: blue.
    Click(dialog.Preview(), QPoint(200, 10));
    EXPECT_EQ(dialog.Preview()->m_picking, 0);
    EXPECT_EQ(dialog.Keys().color[0], (CRgbBytes{0, 0, 255}));
    EXPECT_EQ(dialog.Swatch(0)->Color(), qRgb(0, 0, 255));
    const QImage shown = dialog.Preview()->Render();
    // Blue is now transparent: the checkerboard shows through (the cell at 310..319, 0..9 is
    // grey, its neighbours white); red stays.
    EXPECT_EQ(shown.pixel(315, 5), qRgb(102, 102, 102));
    EXPECT_EQ(shown.pixel(305, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 0, 0));

    // A right click while picking disarms it and leaves the key unchanged.
    Click(dialog.Swatch(0), QPoint(2, 2));
    Click(dialog.Preview(), QPoint(20, 10), Qt::RightButton);
    EXPECT_EQ(dialog.Preview()->m_picking, 0);
    EXPECT_EQ(dialog.Keys().color[0], (CRgbBytes{0, 0, 255}));
}

TEST_F(ImageTransparencyDlgTest, ImageAlphaHidesTheColoursAndShowsTheFilesAlpha)
{
    CImageTransparencyDlg dialog(m_layer, Background(255), [] { return std::optional<CImage>(Background(90)); });
    // Turning on the image's own alpha clears every key's use flag and hides the key controls.
    dialog.ImageAlphaBox()->click();
    EXPECT_EQ(dialog.Keys().useImageAlpha, 1);
    EXPECT_EQ(dialog.Keys().use, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(dialog.UseBox(0)->isVisibleTo(&dialog));
    // Red at alpha 90 over a grey cell: 102 + (255 - 102) * 90 / 255 = 156, green
    // 102 * 165 / 255 = 66.
    const QRgb blended = dialog.Preview()->Render().pixel(15, 5);
    EXPECT_NEAR(qRed(blended), 156, 1);
    EXPECT_NEAR(qGreen(blended), 66, 1);

    // Turning it off again restores key 0's use, as the layer had it.
    dialog.ImageAlphaBox()->click();
    EXPECT_EQ(dialog.Keys().use, (std::array<int, 3>{1, 0, 0}));
    EXPECT_TRUE(dialog.UseBox(0)->isVisibleTo(&dialog));
    // Unticking the only used key shows the no-colour text.
    dialog.UseBox(0)->click();
    EXPECT_TRUE(dialog.NoColorText()->isVisibleTo(&dialog));

    // Slider 2 sets key 2's tolerance even though that key is not in use, and its value label
    // follows.
    dialog.Slider(2)->setValue(37);
    EXPECT_EQ(dialog.Keys().tolerance[2], 37);
    EXPECT_EQ(dialog.ValueText(2)->text(), "37");
}
} // namespace
