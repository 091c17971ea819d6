// The three dialogs of Save Output: their texts, ranges, the controls that depend on each other
// and the values OK gives back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <vector>

#include "model/project/AppSettings.h"
#include "stage/output/GreyLineAdjustDlg.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/TifOptionsDlg.h"

namespace
{

template <typename T>
T* Child(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

COutputOptions PictureOptions()
{
    COutputOptions options;
    options.stageWidth = 321;
    options.stageHeight = 240;
    options.clientWidth = 800;
    options.clientHeight = 600;
    options.alphaAllowed = true;
    options.qualityAllowed = true;
    options.quality = 32;
    options.startFrame = 4;
    options.endFrame = 9;
    options.currentFrame = 14;
    options.alphaShrink = 0.95f;
    return options;
}

} // namespace

// Nothing is cut here, so the block points straight at the layer's own pixels rather than a copy.
// Each row is read in full, and OpenGL draws one pixel per stage unit.
TEST(OutputOptionsDlg, ShowsTheOptionsAndGivesThemBackOnOk)
{
    COutputOptions options = PictureOptions();
    options.saveAlpha = true;
    CAppSettings settings;
    COutputOptionsDlg dialog(options, settings);
    EXPECT_EQ(dialog.windowTitle(), "Output options");
    auto* start = Child<QSpinBox>(dialog, "startFrame");
    auto* end = Child<QSpinBox>(dialog, "endFrame");
    auto* quality = Child<QSlider>(dialog, "quality");
    auto* shrink = Child<QSlider>(dialog, "shrink");
    auto* zoom = Child<QSpinBox>(dialog, "zoom");
    EXPECT_EQ(start->value(), 5);
    EXPECT_EQ(end->value(), 10);
    EXPECT_EQ(start->minimum(), 1);
    EXPECT_EQ(end->maximum(), 10000);
    EXPECT_EQ(quality->value(), 225);
    EXPECT_EQ(quality->minimum(), 2);
    EXPECT_EQ(quality->maximum(), 255);
    EXPECT_EQ(shrink->value(), 5);
    EXPECT_EQ(shrink->maximum(), 20);
    EXPECT_EQ(Child<QLabel>(dialog, "shrinkValue")->text(), "5%");
    EXPECT_EQ(zoom->minimum(), 1);
    EXPECT_EQ(zoom->maximum(), 1000);
    EXPECT_EQ(Child<QLabel>(dialog, "outputSize")->text(), "(321 x 240)");
    zoom->setValue(50);
    EXPECT_EQ(Child<QLabel>(dialog, "outputSize")->text(), "(160 x 120)");

    quality->setValue(250);
    shrink->setValue(12);
    dialog.accept();
    EXPECT_EQ(options.startFrame, 4);
    EXPECT_EQ(options.endFrame, 9);
    EXPECT_EQ(options.quality, 7);
    EXPECT_FLOAT_EQ(options.alphaShrink, 0.88f);
    EXPECT_TRUE(options.saveAlpha);
    EXPECT_EQ(options.zoomPercent, 50);
    EXPECT_EQ(options.outputWidth, 160);
    EXPECT_EQ(options.outputHeight, 120);
    EXPECT_FALSE(options.useAudio);
}

// Typing an end frame passes through smaller values ("3" on the way to "30"): the start stays
// where it is, and only OK puts an end before the start right, at the start.
TEST(OutputOptionsDlg, TheRangeIsCheckedOnOkNotWhileTheEndIsTyped)
{
    struct CCase
    {
        int typedStart;
        std::vector<int> typedEnd;
        int start;
        int end;
    };
    const CCase cases[] = {
        {21, {3, 30}, 20, 29},
        {21, {3}, 20, 20},
        {40, {}, 39, 39},
        {7, {7}, 6, 6},
    };
    for (const CCase& c : cases)
    {
        COutputOptions options = PictureOptions();
        CAppSettings settings;
        COutputOptionsDlg dialog(options, settings);
        auto* start = Child<QSpinBox>(dialog, "startFrame");
        auto* end = Child<QSpinBox>(dialog, "endFrame");
        start->setValue(c.typedStart);
        for (const int value : c.typedEnd)
        {
            end->setValue(value);
            EXPECT_EQ(start->value(), c.typedStart) << value;
        }
        dialog.accept();
        EXPECT_EQ(options.startFrame, c.start) << c.typedStart;
        EXPECT_EQ(options.endFrame, c.end) << c.typedStart;
    }
}

TEST(OutputOptionsDlg, TheShrinkSliderStaysWhereItWasThroughOkAndReopening)
{
    for (int position = 0; position <= 20; ++position)
    {
        COutputOptions options = PictureOptions();
        options.saveAlpha = true;
        CAppSettings settings;
        {
            COutputOptionsDlg dialog(options, settings);
            Child<QSlider>(dialog, "shrink")->setValue(position);
            dialog.accept();
        }
        COutputOptionsDlg reopened(options, settings);
        EXPECT_EQ(Child<QSlider>(reopened, "shrink")->value(), position);
    }
}

TEST(OutputOptionsDlg, SaveAlphaShowsItsControlsOnlyWhenChecked)
{
    COutputOptions options = PictureOptions();
    options.alphaAllowed = false;
    options.saveAlpha = true;
    CAppSettings settings;
    COutputOptionsDlg dialog(options, settings);
    auto* saveAlpha = Child<QCheckBox>(dialog, "saveAlpha");
    EXPECT_FALSE(saveAlpha->isEnabled());
    EXPECT_FALSE(saveAlpha->isChecked());
    EXPECT_TRUE(Child<QSlider>(dialog, "shrink")->isHidden());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "removeBlackBackground")->isHidden());
    saveAlpha->setChecked(true);
    EXPECT_FALSE(Child<QSlider>(dialog, "shrink")->isHidden());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "removeBlackBackground")->isHidden());
    // Without Save Alpha OK leaves the shrink factor alone.
    saveAlpha->setChecked(false);
    dialog.accept();
    EXPECT_FLOAT_EQ(options.alphaShrink, 0.95f);
}

TEST(OutputOptionsDlg, SingleFrameWritesTheCurrentFrameOnly)
{
    COutputOptions options = PictureOptions();
    options.qualityAllowed = false;
    CAppSettings settings;
    COutputOptionsDlg dialog(options, settings);
    EXPECT_FALSE(Child<QSlider>(dialog, "quality")->isEnabled());
    EXPECT_EQ(Child<QSlider>(dialog, "quality")->value(), 255);
    Child<QCheckBox>(dialog, "singleFrame")->setChecked(true);
    EXPECT_FALSE(Child<QSpinBox>(dialog, "endFrame")->isEnabled());
    EXPECT_EQ(Child<QSpinBox>(dialog, "startFrame")->value(), 15);
    dialog.accept();
    EXPECT_TRUE(options.singleImage);
    EXPECT_EQ(options.startFrame, 14);
    EXPECT_EQ(options.endFrame, 14);
    // The quality is kept when the type has none.
    EXPECT_EQ(options.quality, 32);
}

TEST(OutputOptionsDlg, MoviesOfferTheLayersWithSoundAndAMultipleOfFourWide)
{
    COutputOptions options = PictureOptions();
    options.movie = true;
    options.alphaAllowed = false;
    options.qualityAllowed = false;
    options.singleImage = true;
    options.stageWidth = 322;
    options.audioLayers = {"Movie", "Rain"};
    CAppSettings settings;
    COutputOptionsDlg dialog(options, settings);
    EXPECT_FALSE(Child<QCheckBox>(dialog, "singleFrame")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "singleFrame")->isChecked());
    EXPECT_EQ(Child<QLabel>(dialog, "outputSize")->text(), "(320 x 239)");
    auto* useAudio = Child<QCheckBox>(dialog, "useAudio");
    auto* layers = Child<QComboBox>(dialog, "audioLayers");
    EXPECT_TRUE(useAudio->isEnabled());
    EXPECT_FALSE(layers->isEnabled());
    ASSERT_EQ(layers->count(), 2);
    EXPECT_EQ(layers->itemText(1), "Rain");
    useAudio->setChecked(true);
    EXPECT_TRUE(layers->isEnabled());
    layers->setCurrentIndex(1);
    dialog.accept();
    EXPECT_TRUE(options.useAudio);
    EXPECT_EQ(options.audioLayer, 1);
    EXPECT_FALSE(options.singleImage);

    COutputOptions silent = PictureOptions();
    silent.movie = true;
    COutputOptionsDlg withoutSound(silent, settings);
    EXPECT_FALSE(Child<QCheckBox>(withoutSound, "useAudio")->isEnabled());
}

TEST(GreyLineAdjustDlg, ShowsAndStoresTheFourSettings)
{
    CAppSettings settings;
    settings.m_lineAdjH = -1;
    settings.m_lineAdjV = 2;
    settings.m_incStageWidth = 1;
    CGreyLineAdjustDlg dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), "Adjustment for Grey Lines in Output");
    auto* h = Child<QSpinBox>(dialog, "lineAdjH");
    auto* v = Child<QSpinBox>(dialog, "lineAdjV");
    EXPECT_EQ(h->value(), -1);
    EXPECT_EQ(v->value(), 2);
    EXPECT_EQ(h->minimum(), -2);
    EXPECT_EQ(h->maximum(), 2);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "incStageWidth")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "incStageHeight")->isChecked());
    h->setValue(2);
    v->setValue(-2);
    Child<QCheckBox>(dialog, "incStageWidth")->setChecked(false);
    Child<QCheckBox>(dialog, "incStageHeight")->setChecked(true);
    dialog.accept();
    EXPECT_EQ(settings.m_lineAdjH, 2);
    EXPECT_EQ(settings.m_lineAdjV, -2);
    EXPECT_EQ(settings.m_incStageWidth, 0);
    EXPECT_EQ(settings.m_incStageHeight, 1);
}

TEST(TifOptionsDlg, GivesTheFormatCodeOfTheChoice)
{
    CTifOptionsDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "TIF Image options");
    auto* rgb = Child<QRadioButton>(dialog, "rgb");
    auto* cmyk = Child<QRadioButton>(dialog, "cmyk");
    auto* packBits = Child<QCheckBox>(dialog, "packBits");
    EXPECT_TRUE(rgb->isChecked());
    EXPECT_TRUE(packBits->isChecked());
    EXPECT_EQ(dialog.FormatCode(), 87);
    packBits->setChecked(false);
    EXPECT_EQ(dialog.FormatCode(), 3);
    cmyk->setChecked(true);
    EXPECT_FALSE(rgb->isChecked());
    EXPECT_EQ(dialog.FormatCode(), 85);
    packBits->setChecked(true);
    EXPECT_EQ(dialog.FormatCode(), 88);
    rgb->setChecked(true);
    EXPECT_FALSE(cmyk->isChecked());
}
