/*
 * Drives the shape import options dialog and the movie frames dialog through their widgets and
 * public fields. Most clicks are sent straight to widgets, so those tests need no shown window.
 * The fixture sets the dialog's starting fields and hands it the picture. Each test then reads
 * back what the dialog worked out through Choices(), the preview's fields and label texts: the
 * power-of-two size lists, the fitted preview, the crop placed by a click, the threshold, the
 * transparency choices and the picked key colour.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "editors/shapes/ShapeImportCropPreview.h"
#include "editors/shapes/ShapeImportDlg.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/MovieFramesDlg.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{
// Lists a combo box's item texts in order, so a whole size list compares with one QStringList.
QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

// Sends a press then a release straight to the widget, with no window involved; the press reports
// the button as held and the release reports none, as a real click does.
void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class ShapeImportDlgTest : public ::testing::Test
{
protected:
    // The size, alpha flag and texture limit are set before Initialise, which may rewrite the size
    // (a 300 x 200 picture leaves 256 x 128); the 1024 limit is above every picture used here.
    void Open(CImage picture, int hasAlpha = 0)
    {
        m_dialog.m_shapeWidth = picture.Width();
        m_dialog.m_shapeHeight = picture.Height();
        m_dialog.m_imageHasAlpha = hasAlpha;
        m_dialog.m_maxTextureSize = 1024;
        m_dialog.Initialise(std::move(picture));
    }

    CShapeImportDlg m_dialog;
};

// 300 and 200 round down to the powers of two 256 and 128, which are preselected and end lists
// starting at 16; height index 1 is therefore 32.
TEST_F(ShapeImportDlgTest, SizeListsStartAtTheLargestPowerOfTwo)
{
    Open(CImage(300, 200, CRgba{1, 2, 3, 255}));
    EXPECT_EQ(Entries(m_dialog.WidthList()), (QStringList{"16", "32", "64", "128", "256"}));
    EXPECT_EQ(Entries(m_dialog.HeightList()), (QStringList{"16", "32", "64", "128"}));
    EXPECT_EQ(m_dialog.m_shapeWidth, 256);
    EXPECT_EQ(m_dialog.m_shapeHeight, 128);
    EXPECT_EQ(m_dialog.SizeText()->text(), "Original Image is 300 x 200");
    m_dialog.HeightList()->setCurrentIndex(1);
    EXPECT_EQ(m_dialog.Choices().height, 32);
}

// Both sides are under 16, the smallest entry, so the lists stay empty and the picture's own 10 x
// 10 is kept.
TEST_F(ShapeImportDlgTest, SmallPictureKeepsItsSize)
{
    Open(CImage(10, 10, CRgba{1, 2, 3, 255}));
    EXPECT_EQ(m_dialog.WidthList()->count(), 0);
    EXPECT_EQ(m_dialog.HeightList()->count(), 0);
    EXPECT_EQ(m_dialog.Choices().width, 10);
    EXPECT_EQ(m_dialog.Choices().height, 10);
}

TEST_F(ShapeImportDlgTest, PreviewShowsLargeShapesFittedAndSmallOnesAsTheyAre)
{
    Open(CImage(512, 512, CRgba{1, 2, 3, 255}));
    EXPECT_EQ(m_dialog.Preview()->Display(), (CDisplaySize{256, 256}));
    // A second dialog set up by hand: a 64 x 32 shape already fits, so it is shown at its own
    // size.
    CShapeImportDlg small;
    small.m_shapeWidth = 64;
    small.m_shapeHeight = 32;
    small.Initialise(CImage(64, 32, CRgba{1, 2, 3, 255}));
    EXPECT_EQ(small.Preview()->Display(), (CDisplaySize{64, 32}));
    EXPECT_EQ(small.Preview()->ShownPicture().Width(), 64);
}

TEST_F(ShapeImportDlgTest, CropPlacedAndFixedByAClick)
{
    // 640 x 480 is previewed at 256 x 192, a scale of 0.4; index 2 of each list is 64, so the crop
    // rectangle is 64 x 0.4 = 25.6, shown as 26.
    Open(CImage(640, 480, CRgba{1, 2, 3, 255}));
    m_dialog.WidthList()->setCurrentIndex(2);
    m_dialog.HeightList()->setCurrentIndex(2);
    m_dialog.CropButton()->click();
    EXPECT_EQ(m_dialog.Preview()->Display(), (CDisplaySize{256, 192}));
    EXPECT_EQ(m_dialog.Preview()->CropRectangle().width, 26);
    EXPECT_EQ(m_dialog.Preview()->CropRectangle().height, 26);

    // Fixing the crop rebuilds the lists from the 64 x 64 crop, so they end at 64, and turns
    // Resize on and Crop off.
    Click(m_dialog.Preview(), QPoint(100, 100));
    EXPECT_EQ(m_dialog.SizeText()->text(), "Cropped Image is 64 x 64");
    EXPECT_FALSE(m_dialog.CropButton()->isEnabled());
    EXPECT_TRUE(m_dialog.ResizeButton()->isChecked());
    EXPECT_EQ(Entries(m_dialog.WidthList()), (QStringList{"16", "32", "64"}));
    EXPECT_EQ(m_dialog.WidthList()->currentText(), "64");
    m_dialog.accept();
    const CShapeImportChoices choices = m_dialog.Choices();
    EXPECT_TRUE(choices.cropped);
    // 100 display pixels at 256 / 640 are picture pixel 250; the crop is centred on it.
    EXPECT_EQ(choices.crop, (CImageRect{218, 218, 64, 64}));
    EXPECT_EQ(choices.width, 64);
    EXPECT_EQ(choices.height, 64);
}

// Crop hides High Quality; the groups below keep their place while the user points the crop
// rectangle and after the crop is fixed.
TEST_F(ShapeImportDlgTest, HidingHighQualityMovesNothing)
{
    Open(CImage(640, 480, CRgba{1, 2, 3, 255}));
    CDialogInput input(m_dialog);
    ASSERT_NO_FATAL_FAILURE(input.Show());
    QWidget* typeGroup = m_dialog.GreyButton()->parentWidget();
    QWidget* transparencyGroup = m_dialog.ImageAlphaBox()->parentWidget();
    // Pending events are processed before measuring, so any relayout from hiding High Quality has
    // happened before positions are compared.
    const auto places = [&] {
        QCoreApplication::processEvents();
        return std::pair(typeGroup->mapTo(&m_dialog, QPoint()), transparencyGroup->mapTo(&m_dialog, QPoint()));
    };
    const auto before = places();
    const QSize size = m_dialog.size();

    input.Click(*m_dialog.CropButton());
    ASSERT_TRUE(m_dialog.CropButton()->isChecked());
    EXPECT_TRUE(m_dialog.HighQualityBox()->isHidden());
    EXPECT_EQ(places(), before);

    // Unlike Click above, this click goes through the dialog's window, at the preview point mapped
    // into dialog coordinates.
    QTest::mouseClick(input.Window(), Qt::LeftButton, {}, m_dialog.Preview()->mapTo(&m_dialog, QPoint(100, 100)));
    ASSERT_FALSE(m_dialog.CropButton()->isEnabled()) << "the crop is fixed";
    EXPECT_FALSE(m_dialog.HighQualityBox()->isHidden());
    EXPECT_EQ(places(), before);
    EXPECT_EQ(m_dialog.size(), size);
}

TEST_F(ShapeImportDlgTest, ThresholdZeroStoresOne)
{
    Open(CImage(32, 32, CRgba{1, 2, 3, 255}));
    m_dialog.ThresholdSlider()->setValue(40);
    EXPECT_EQ(m_dialog.Preview()->m_darkThreshold, 40);
    // The slider's 0 is shown as 0 but stored in the preview as 1, while 40 passes through
    // unchanged.
    m_dialog.ThresholdSlider()->setValue(0);
    EXPECT_EQ(m_dialog.Preview()->m_darkThreshold, 1);
    EXPECT_EQ(m_dialog.ThresholdText()->text(), "0");
}

TEST_F(ShapeImportDlgTest, TransparencyChoicesExcludeEachOther)
{
    // Alpha 200 with the alpha flag set starts with Image Alpha checked, and Dark Colors stays
    // disabled until Full Color is chosen.
    Open(CImage(32, 32, CRgba{1, 2, 3, 200}), 1);
    EXPECT_TRUE(m_dialog.ImageAlphaBox()->isChecked());
    EXPECT_FALSE(m_dialog.DarkColorsBox()->isEnabled());
    m_dialog.FullColorButton()->click();
    EXPECT_TRUE(m_dialog.DarkColorsBox()->isEnabled());
    // Each of these choices clears the other one, and Choices reports the one last clicked; grey
    // scale then clears and disables Dark Colors, leaving Opaque.
    m_dialog.DarkColorsBox()->click();
    EXPECT_FALSE(m_dialog.ImageAlphaBox()->isChecked());
    EXPECT_EQ(m_dialog.Choices().rules.transparency, EShapeTransparency::DarkColors);
    m_dialog.ColorKeyBox()->click();
    EXPECT_FALSE(m_dialog.DarkColorsBox()->isChecked());
    EXPECT_EQ(m_dialog.Choices().rules.transparency, EShapeTransparency::ColorKey);
    m_dialog.DarkColorsBox()->click();
    m_dialog.GreyButton()->click();
    EXPECT_FALSE(m_dialog.DarkColorsBox()->isChecked());
    EXPECT_FALSE(m_dialog.DarkColorsBox()->isEnabled());
    EXPECT_EQ(m_dialog.Choices().rules.transparency, EShapeTransparency::Opaque);
    EXPECT_FALSE(m_dialog.Choices().rules.fullColor);
}

TEST_F(ShapeImportDlgTest, KeyColourIsTheBottomLeftPixelUntilPicked)
{
    // Grey scale shows the bottom-left (90, 60, 30) as its brightness 66 (27 + 35.4 + 3.3 + 0.5 = 66.2).
    CImage picture(2, 2, CRgba{200, 200, 200, 255});
    // Row 1 is the bottom row of the 2 x 2 picture; the four bytes are red, green, blue and alpha.
    std::copy_n(CRgba{90, 60, 30, 255}.data(), 4, picture.PixelAt(0, 1));
    CShapeImportDlg dialog;
    dialog.m_shapeWidth = 2;
    dialog.m_shapeHeight = 2;
    dialog.Initialise(picture);
    EXPECT_EQ(dialog.Preview()->m_keyColor, (CRgbBytes{66, 66, 66}));
    dialog.ColorKeyBox()->click();
    // With Color Key on, the pixel matching the key becomes fully transparent while its neighbour
    // on the same row does not.
    EXPECT_EQ(dialog.Preview()->ShownPicture().Pixel(0, 1)[3], 0);
    EXPECT_EQ(dialog.Preview()->ShownPicture().Pixel(1, 1)[3], 200);

    // A pick on the top-right pixel (shown 2 x 2, so at (1, 0)); a right click cancels the next.
    Click(dialog.Swatch(), QPoint(2, 2));
    EXPECT_EQ(dialog.Preview()->m_picking, 1);
    // The left click on the preview takes that shown pixel's colour as the key, ends picking and
    // updates the swatch.
    Click(dialog.Preview(), QPoint(1, 0));
    EXPECT_EQ(dialog.Preview()->m_picking, 0);
    EXPECT_EQ(dialog.Preview()->m_keyColor, (CRgbBytes{200, 200, 200}));
    EXPECT_EQ(dialog.Swatch()->Color(), qRgb(200, 200, 200));
    Click(dialog.Swatch(), QPoint(2, 2));
    // A right click while picking ends it without taking the colour under it.
    Click(dialog.Preview(), QPoint(0, 1), Qt::RightButton);
    EXPECT_EQ(dialog.Preview()->m_picking, 0);
    EXPECT_EQ(dialog.Preview()->m_keyColor, (CRgbBytes{200, 200, 200}));
}

TEST(MovieFramesDlgTest, SkippingFramesShowsTheFramesAndSizeKept)
{
    CMovieFramesDlg dialog;
    // 100 frames of 8192 bytes are 819200 bytes, 800 KB; skipping 2 gives stride 3, keeping frames
    // 0, 3, ..., 99: 34 frames, 34 x 8192 = 278528 bytes = 272 KB.
    dialog.m_frameCount = 100;
    dialog.m_bytesPerFrame = 8192;
    dialog.Initialise();
    EXPECT_EQ(dialog.CountText(), "Movie contains 100 frames");
    EXPECT_EQ(dialog.ResultText(), "Shape contains 100 frames  ( 800 KB)");
    dialog.SkipBox()->setValue(2);
    EXPECT_EQ(dialog.m_stride, 3);
    EXPECT_EQ(dialog.ResultText(), "Shape contains 34 frames  ( 272 KB)");

    CMovieFramesDlg sequence;
    // With m_isMovie cleared the dialog counts images and takes the sequence title.
    sequence.m_frameCount = 3;
    sequence.m_isMovie = 0;
    sequence.Initialise();
    EXPECT_EQ(sequence.CountText(), "Sequence contains 3 images");
    EXPECT_EQ(sequence.windowTitle(), "Image Sequence frames");
}
} // namespace
