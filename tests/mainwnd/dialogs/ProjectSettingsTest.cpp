/*
 * Tests of the project settings dialog and the command that runs it: reading stage sizes from
 * text, the size list with its Add and Del buttons, the motion-blur controls, the background
 * swatch, and what OK or Cancel does to the app, the stage, its layers and the views. Dialog tests
 * set its public fields, show it and drive its widgets. Command tests pass EditProjectSettings a
 * callback that stands in for the modal run and returns whether OK was pressed; some give real
 * mouse and key input through the shown window, so focus and typing behave as they would for a
 * user. A recording views object logs each refresh call in order.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <functional>

#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/ProjectSettingsDlg.h"
#include "mainwnd/frame/ProjectSettingsCommand.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{

// Collects the combo's item texts so the list can be compared with a vector of strings.
std::vector<std::string> ListTexts(const QComboBox& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.count(); ++i)
        texts.push_back(list.itemText(i).toStdString());
    return texts;
}

// The centre of a slider's handle, where a click gives it the focus without moving it.
QPoint HandleCentre(const QSlider& slider, const QWidget& dialog)
{
    // Fills a style option from the slider's current state, so the style reports where it draws
    // the handle for the present value.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    const QRect handle = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    // Mapped into dialog coordinates, because the click is sent through the dialog's window.
    return slider.mapTo(&dialog, handle.center());
}

TEST(StageSizeText, ParsesWidthAndHeightLimitedToTheStageRange)
{
    struct Case
    {
        const char* text;
        std::optional<CStageSize> size;
    };
    // Sides are held to 2..8192. These give no size: a missing space around x, a word in place of
    // a number, a missing height, a number too large for int, and empty text. "-5 by the way 10"
    // still gives 2 x 10.
    const Case cases[] = {
        {"640 x 480", CStageSize{640, 480}},
        {"1 x 99999", CStageSize{2, 8192}},
        {"-5 by the way 10", CStageSize{2, 10}},
        {"640x480", std::nullopt},
        {"wide x 480", std::nullopt},
        {"640 x ", std::nullopt},
        {"99999999999 x 480", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseStageSize(c.text), c.size) << c.text;
    // Formatting joins the sides with " x ", the form ParseStageSize reads.
    EXPECT_EQ(StageSizeText(320, 240), "320 x 240");
}

class ProjectSettingsDlgTest : public ::testing::Test
{
protected:
    std::vector<std::string> m_sizes{"320 x 240", "640 x 480", "bad entry", "720 x 486"};
    int m_notesShown = 0;
    // Declared after m_sizes and m_notesShown, so the dialog is built with the list it edits and
    // the counter its notes callback bumps. The dialog changes m_sizes itself, as the Add and Del
    // checks show.
    CProjectSettingsDlg m_dialog{m_sizes, [this] { ++m_notesShown; }};
};

TEST_F(ProjectSettingsDlgTest, ChoosingAListEntrySetsTheSizeAndAddAndDelChangeTheListByIndex)
{
    // Fields set before show() are the values the dialog loads into its spins.
    m_dialog.m_stageWidth = 100;
    m_dialog.m_stageHeight = 50;
    m_dialog.show();
    EXPECT_EQ(ListTexts(*m_dialog.StageSizeList()), m_sizes);
    // No entry has the project's size: the list opens on its first entry, which sets no size.
    EXPECT_EQ(m_dialog.StageSizeList()->currentIndex(), 0);
    EXPECT_EQ(m_dialog.WidthSpin()->value(), 100);
    EXPECT_EQ(m_dialog.HeightSpin()->value(), 50);

    // Choosing an entry sets both spins from that entry's text.
    m_dialog.StageSizeList()->setCurrentIndex(1);
    EXPECT_EQ(m_dialog.WidthSpin()->value(), 640);
    EXPECT_EQ(m_dialog.HeightSpin()->value(), 480);
    // An entry that is no size leaves the size and the list at the entry of that size.
    m_dialog.StageSizeList()->setCurrentIndex(2);
    EXPECT_EQ(m_dialog.WidthSpin()->value(), 640);
    EXPECT_EQ(m_dialog.HeightSpin()->value(), 480);
    EXPECT_EQ(m_dialog.StageSizeList()->currentIndex(), 1);

    m_dialog.WidthSpin()->setValue(320);
    m_dialog.HeightSpin()->setValue(200);
    // Add appends the spins' size as text to both the vector and the combo, and chooses the new
    // entry.
    m_dialog.AddButton()->click();
    const std::vector<std::string> added{"320 x 240", "640 x 480", "bad entry", "720 x 486", "320 x 200"};
    EXPECT_EQ(m_sizes, added);
    EXPECT_EQ(ListTexts(*m_dialog.StageSizeList()), added);
    EXPECT_EQ(m_dialog.StageSizeList()->currentIndex(), 4);

    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    // Del with no entry chosen asks nothing.
    m_dialog.WidthSpin()->setValue(100);
    m_dialog.DelButton()->click();
    EXPECT_TRUE(ui.Texts().empty());
    m_dialog.StageSizeList()->setCurrentIndex(0);
    EXPECT_EQ(m_dialog.WidthSpin()->value(), 320);
    EXPECT_EQ(m_dialog.HeightSpin()->value(), 240);
    // The scripted No keeps the entry and Yes removes it; both questions name the entry.
    ui.QueueAnswer(Answer::No);
    m_dialog.DelButton()->click();
    EXPECT_EQ(m_sizes, added);
    ui.QueueAnswer(Answer::Yes);
    m_dialog.DelButton()->click();
    const std::vector<std::string> removed{"640 x 480", "bad entry", "720 x 486", "320 x 200"};
    EXPECT_EQ(m_sizes, removed);
    EXPECT_EQ(ListTexts(*m_dialog.StageSizeList()), removed);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Remove 320 x 240 ?", "Remove 320 x 240 ?"}));
    // The entry that takes the removed one's place is not chosen.
    EXPECT_EQ(m_dialog.StageSizeList()->currentIndex(), -1);
    EXPECT_EQ(m_dialog.WidthSpin()->value(), 320);
    EXPECT_EQ(m_dialog.HeightSpin()->value(), 240);

    m_dialog.NotesButton()->click();
    EXPECT_EQ(m_notesShown, 1);
    // accept() copies the spins back into the stage-size fields.
    m_dialog.accept();
    EXPECT_EQ(m_dialog.m_stageWidth, 320);
    EXPECT_EQ(m_dialog.m_stageHeight, 240);
}

TEST_F(ProjectSettingsDlgTest, MotionBlurControlsShowTheirValuesAndHideTogether)
{
    m_dialog.m_motionBlur = 1;
    m_dialog.m_extraFrames = 1;
    m_dialog.m_blurAmount = 3;
    m_dialog.m_blurIntensity = 17;
    m_dialog.show();
    EXPECT_TRUE(m_dialog.MotionBlurControls()->isVisible());
    // Fewer than 2 extra frames show as 2, at 1, and stay until the spin is changed.
    EXPECT_EQ(m_dialog.m_extraFrames, 1);
    EXPECT_EQ(m_dialog.ExtraFramesSpin()->value(), 1);
    // Slider positions are tenths shown as percent: 3 shows as 30% and 17 as 170%.
    EXPECT_EQ(m_dialog.BlurAmountLabel()->text(), "30%");
    EXPECT_EQ(m_dialog.BlurIntensityLabel()->text(), "170%");

    // The stored count is the spin's value plus one: 50 stores 51, 1 stores 2, and 4 later stores
    // 5.
    m_dialog.ExtraFramesSpin()->setValue(50);
    EXPECT_EQ(m_dialog.m_extraFrames, 51);
    m_dialog.ExtraFramesSpin()->setValue(1);
    EXPECT_EQ(m_dialog.m_extraFrames, 2);
    m_dialog.ExtraFramesSpin()->setValue(4);
    m_dialog.BlurAmountSlider()->setValue(7);
    EXPECT_EQ(m_dialog.BlurAmountLabel()->text(), "70%");
    m_dialog.BlurIntensitySlider()->setValue(20);
    EXPECT_EQ(m_dialog.BlurIntensityLabel()->text(), "200%");
    m_dialog.PreviewBox()->setChecked(true);

    // Unticking motion blur hides its controls but not its own box. The values already set stay
    // and are stored by accept().
    m_dialog.MotionBlurBox()->setChecked(false);
    EXPECT_FALSE(m_dialog.MotionBlurControls()->isVisible());
    EXPECT_TRUE(m_dialog.MotionBlurBox()->isVisible());
    m_dialog.accept();
    EXPECT_EQ(m_dialog.m_motionBlur, 0);
    EXPECT_EQ(m_dialog.m_extraFrames, 5);
    EXPECT_EQ(m_dialog.m_blurAmount, 7);
    EXPECT_EQ(m_dialog.m_blurIntensity, 20);
    EXPECT_EQ(m_dialog.m_blurPreview, 1);
}

TEST_F(ProjectSettingsDlgTest, TheBackgroundSwatchChoosesTheBackgroundColour)
{
    m_dialog.m_bgRed = 10;
    m_dialog.m_bgGreen = 20;
    m_dialog.m_bgBlue = 30;
    m_dialog.show();
    CColorSwatch& swatch = *m_dialog.BackgroundSwatch();
    EXPECT_EQ(swatch.Color(), qRgb(10, 20, 30));
    // The callback replaces the modal colour chooser. It checks that the chooser opens on the
    // current colour, then accepts a new one.
    swatch.ChooseOnClick([](CChooseColorDlg& chooser) {
        EXPECT_EQ(chooser.m_red, 10);
        EXPECT_EQ(chooser.m_blue, 30);
        chooser.m_red = 200;
        chooser.m_green = 100;
        chooser.m_blue = 50;
        chooser.accept();
        return true;
    });
    const QPointF inside(2, 2);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, swatch.mapToGlobal(inside), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A release inside the swatch is enough to open the chooser; no press is sent.
    QApplication::sendEvent(&swatch, &release);
    EXPECT_EQ(m_dialog.m_bgRed, 200);
    EXPECT_EQ(m_dialog.m_bgGreen, 100);
    EXPECT_EQ(m_dialog.m_bgBlue, 50);
    EXPECT_EQ(swatch.Color(), qRgb(200, 100, 50));
}

// Logs the name of each view call, so a test can check which refreshes happened and in what order.
class CRecordedViews : public CProjectSettingsViews
{
public:
    void PlaceStage() override { m_calls.push_back("place"); }
    void InvalidateLayersPane() override { m_calls.push_back("layers"); }
    void RepaintWithNewBackgrounds() override { m_calls.push_back("repaint"); }
    void InvalidatePreview() override { m_calls.push_back("preview"); }
    void MarkModified() override { m_calls.push_back("modified"); }

    std::vector<std::string> m_calls;
};

class EditProjectSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first listed size matches the 320 x 240 stage, and the frame rate is 24.
        m_app.m_stageSizes = {"320 x 240", "640 x 480"};
        m_app.m_frameRate = 24;
        m_app.m_bgColor = {10, 20, 30};
        m_stage.m_stageWidth = 320;
        m_stage.m_stageHeight = 240;
    }

    // Runs the command; `edit` changes the shown dialog, and OK is pressed when it returns true.
    void Run(const std::function<bool(CProjectSettingsDlg&)>& edit)
    {
        CProjectSettingsContext context{m_app, m_stage, m_notes, m_views};
        EditProjectSettings(context, [&edit](CProjectSettingsDlg& dialog) {
            dialog.show();
            // A false from `edit` rejects the dialog, standing for Cancel.
            if (!edit(dialog))
            {
                dialog.reject();
                return false;
            }
            dialog.accept();
            return true;
        });
    }

    // Runs the command with the dialog shown and active: `edit` gives input through the dialog's
    // window, then OK is clicked there.
    void RunAndClickOk(const std::function<void(CProjectSettingsDlg&, CDialogInput&)>& edit)
    {
        CProjectSettingsContext context{m_app, m_stage, m_notes, m_views};
        EditProjectSettings(context, [&edit](CProjectSettingsDlg& dialog) {
            CDialogInput input(dialog);
            input.Show();
            edit(dialog, input);
            input.Click(*dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            // Tells the command whether the mouse click really accepted the dialog.
            return dialog.result() == QDialog::Accepted;
        });
    }

    CLayer& AddLayer(bool loaded)
    {
        auto& layer = *m_stage.m_layers.emplace_back(std::make_unique<CLayer>());
        layer.m_app = &m_app;
        // Index 4 is a preset background choice, which OK is expected to reset to -1.
        layer.m_imageIndex = 4;
        if (loaded)
        {
            layer.m_imageLoaded = 1;
            layer.m_imageWidth = 320;
            layer.m_imageHeight = 240;
            // A loaded layer gets a 320 x 240 image with every byte 0x80.
            layer.m_imagePixels.assign(320 * 240 * 4, 0x80);
        }
        return layer;
    }

    CGlintmoteApp m_app;
    CStageContent m_stage;
    std::string m_notes;
    CRecordedViews m_views;
};

TEST_F(EditProjectSettingsTest, OkAppliesTheSettingsAndPicksEveryBackgroundAgain)
{
    // One layer without an image and one with, whose thumbnail starts at 56 x 42.
    CLayer& plain = AddLayer(false);
    CLayer& loaded = AddLayer(true);
    loaded.m_combinedWidth = 56;
    loaded.m_combinedHeight = 42;
    Run([](CProjectSettingsDlg& dialog) {
        EXPECT_EQ(dialog.FrameRateSpin()->value(), 24);
        EXPECT_EQ(dialog.WidthSpin()->value(), 320);
        dialog.FrameRateSpin()->setValue(50);
        // The stage becomes portrait, 240 x 320.
        dialog.WidthSpin()->setValue(240);
        dialog.HeightSpin()->setValue(320);
        dialog.m_bgRed = 200;
        dialog.BlurAmountSlider()->setValue(3);
        return true;
    });
    EXPECT_EQ(m_app.m_frameRate, 50);
    EXPECT_EQ(m_stage.m_stageWidth, 240);
    EXPECT_EQ(m_stage.m_stageHeight, 320);
    EXPECT_EQ(m_app.m_bgColor, (CRgbColor{200, 20, 30}));
    // Slider position 3 stores 0.3.
    EXPECT_EQ(m_app.m_blurAmount, 0.3f);
    // Every layer's background choice is reset to -1. Only the loaded layer is flagged for an
    // alpha-mode change and gets a new thumbnail.
    EXPECT_EQ(plain.m_imageIndex, -1);
    EXPECT_EQ(plain.m_alphaModeChanged, 0);
    EXPECT_EQ(loaded.m_imageIndex, -1);
    EXPECT_EQ(loaded.m_alphaModeChanged, 1);
    // A portrait stage's thumbnail is 42 high and 42 x 240 / 320 wide.
    EXPECT_EQ(loaded.m_combinedWidth, 31);
    EXPECT_EQ(loaded.m_combinedHeight, 42);
    EXPECT_EQ(loaded.m_combinedPixels.size(), 31u * 42u * 4u);
    // Each view is refreshed once, in this order.
    EXPECT_EQ(m_views.m_calls,
              (std::vector<std::string>{"place", "layers", "repaint", "preview", "modified"}));
}

TEST_F(EditProjectSettingsTest, CancelKeepsTheProjectButNotTheListChanges)
{
    CLayer& layer = AddLayer(true);
    // Cancel after edits leaves the project untouched and refreshes no view. Add has already
    // appended "640 x 480" to the app's list, and that entry stays.
    Run([](CProjectSettingsDlg& dialog) {
        dialog.FrameRateSpin()->setValue(50);
        dialog.StageSizeList()->setCurrentIndex(1);
        dialog.AddButton()->click();
        dialog.MotionBlurBox()->setChecked(true);
        return false;
    });
    EXPECT_EQ(m_app.m_frameRate, 24);
    EXPECT_EQ(m_stage.m_stageWidth, 320);
    EXPECT_EQ(m_stage.m_stageHeight, 240);
    EXPECT_EQ(m_stage.m_motionBlur, 0);
    EXPECT_EQ(layer.m_imageIndex, 4);
    EXPECT_TRUE(m_views.m_calls.empty());
    EXPECT_EQ(m_app.m_stageSizes, (std::vector<std::string>{"320 x 240", "640 x 480", "640 x 480"}));
}

// OK without a change keeps each blur exactly, also a tenth formed in single precision.
TEST_F(EditProjectSettingsTest, EveryBlurPositionSurvivesOkAndReopening)
{
    // Amount positions 1..10 and intensity positions 1..20 are each stored as position x 0.1,
    // either in float or rounded from double. Two OK runs must read back the same position and
    // leave the float bit for bit unchanged.
    for (const bool formedInDouble : {false, true})
        for (const int highest : {10, 20})
            for (int position = 1; position <= highest; ++position)
            {
                float& stored = highest == 10 ? m_app.m_blurAmount : m_app.m_blurIntensity;
                stored = formedInDouble ? static_cast<float>(position * 0.1) : position * 0.1f;
                const float before = stored;
                for (int pass = 0; pass < 2; ++pass)
                    Run([&](CProjectSettingsDlg& dialog) {
                        EXPECT_EQ(highest == 10 ? dialog.m_blurAmount : dialog.m_blurIntensity, position)
                            << position << " in double: " << formedInDouble;
                        return true;
                    });
                EXPECT_EQ(stored, before) << position;
            }
}

TEST_F(EditProjectSettingsTest, BlurValuesFromAFileAreLimitedToTheSliders)
{
    struct Case
    {
        float stored;
        int amount;
        int intensity;
    };
    // Stored values become slider positions in tenths, rounded and held to the slider's range.
    // Zero, negative and NaN go to 1. 1.5 gives 10 for amount and 15 for intensity. 7.0 reaches
    // the ends, 10 and 20. 0.349 rounds to 3.
    for (const Case& c : {Case{0.0f, 1, 1}, Case{-3.0f, 1, 1}, Case{1.5f, 10, 15}, Case{7.0f, 10, 20},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1, 1}, Case{0.349f, 3, 3}})
    {
        m_app.m_blurAmount = c.stored;
        m_app.m_blurIntensity = c.stored;
        Run([&c](CProjectSettingsDlg& dialog) {
            EXPECT_EQ(dialog.BlurAmountSlider()->value(), c.amount) << c.stored;
            EXPECT_EQ(dialog.BlurIntensitySlider()->value(), c.intensity) << c.stored;
            return false;
        });
    }
}

TEST_F(EditProjectSettingsTest, TheBlurStepFollowsTheFramesOnlyWithBlurAndPreviewOn)
{
    // With blur and preview both on, 4 extra frames store 5 and the step becomes 1/5 = 0.2.
    // Otherwise the frame count is still stored but the step stays 1.0.
    for (const int blur : {0, 1})
        for (const int preview : {0, 1})
        {
            m_app.m_motionBlurStep = 1.0f;
            m_stage.m_motionBlur = blur;
            m_stage.m_motionBlurPreview = preview;
            Run([](CProjectSettingsDlg& dialog) {
                dialog.ExtraFramesSpin()->setValue(4);
                return true;
            });
            EXPECT_EQ(m_stage.m_motionBlurFrames, 5);
            EXPECT_EQ(m_app.m_motionBlurStep, blur && preview ? 0.2f : 1.0f) << blur << preview;
        }
}

// Values the controls show coarser or narrower than the project holds them stay as they are
// unless the user changes their control; what the user changes is stored.
TEST_F(EditProjectSettingsTest, OkStoresOnlyWhatTheUserChanged)
{
    // Values the controls can't show exactly: 0.75 shows as position 8, and 3.5 is past the
    // intensity slider so it shows as 20. One frame is below the spin's lowest count, and the
    // flags are 2 and 3.
    m_app.m_blurAmount = 0.75f;
    m_app.m_blurIntensity = 3.5f;
    m_stage.m_motionBlurFrames = 1;
    m_stage.m_motionBlur = 2;
    m_stage.m_motionBlurPreview = 3;
    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput&) {
        EXPECT_EQ(dialog.BlurAmountSlider()->value(), 8);
        EXPECT_EQ(dialog.BlurIntensitySlider()->value(), 20);
        EXPECT_EQ(dialog.ExtraFramesSpin()->value(), 1);
    });
    EXPECT_EQ(m_app.m_blurAmount, 0.75f);
    EXPECT_EQ(m_app.m_blurIntensity, 3.5f);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 1);
    EXPECT_EQ(m_stage.m_motionBlur, 2);
    EXPECT_EQ(m_stage.m_motionBlurPreview, 3);
    EXPECT_EQ(m_app.m_frameRate, 24);
    // An OK without changes still marks the project modified.
    EXPECT_EQ(m_views.m_calls.back(), "modified");

    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput& input) {
        // A click on the handle focuses the slider without moving it; Left then steps it from 8 to
        // 7.
        QTest::mouseClick(input.Window(), Qt::LeftButton, {}, HandleCentre(*dialog.BlurAmountSlider(), dialog));
        ASSERT_TRUE(dialog.BlurAmountSlider()->hasFocus());
        input.Key(Qt::Key_Left);
        input.TypeInto(*dialog.ExtraFramesSpin(), QStringLiteral("3"));
        input.TypeInto(*dialog.FrameRateSpin(), QStringLiteral("25"));
    });
    // Only the amount is stored, as 7 x 0.1 formed in double and narrowed to float. Intensity and
    // the blur flag keep their values. The spin's 3 stores 4.
    EXPECT_EQ(m_app.m_blurAmount, static_cast<float>(7 * 0.1));
    EXPECT_EQ(m_app.m_blurIntensity, 3.5f);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 4);
    EXPECT_EQ(m_app.m_frameRate, 25);
    EXPECT_EQ(m_stage.m_motionBlur, 2);
}

// The list shows the entry of the stage size in force and follows the size the user types, with
// no entry shown for a typed size that none has; it opens on its first entry when none has the
// size in force.
TEST_F(EditProjectSettingsTest, TheStageSizeListShowsTheSizeInForce)
{
    // The first entry matches the 320 x 240 stage. Typing width 640 leaves 640 x 240, which no
    // entry has, so none is shown; height 480 then finds "640 x 480".
    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput& input) {
        EXPECT_EQ(dialog.StageSizeList()->currentText().toStdString(), "320 x 240");
        input.TypeInto(*dialog.WidthSpin(), QStringLiteral("640"));
        EXPECT_EQ(dialog.StageSizeList()->currentIndex(), -1);
        input.TypeInto(*dialog.HeightSpin(), QStringLiteral("480"));
        EXPECT_EQ(dialog.StageSizeList()->currentText().toStdString(), "640 x 480");
    });
    EXPECT_EQ(m_stage.m_stageWidth, 640);
    EXPECT_EQ(m_stage.m_stageHeight, 480);

    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput& input) {
        EXPECT_EQ(dialog.StageSizeList()->currentText().toStdString(), "640 x 480");
        input.TypeInto(*dialog.HeightSpin(), QStringLiteral("400"));
    });
    EXPECT_EQ(m_stage.m_stageHeight, 400);
    // 640 x 400 has no entry, so the list opens on its first entry while the spins keep 640 x 400;
    // OK then keeps that size, not the entry's.
    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput&) {
        EXPECT_EQ(dialog.StageSizeList()->currentIndex(), 0);
        EXPECT_EQ(dialog.StageSizeList()->currentText().toStdString(), "320 x 240");
        EXPECT_EQ(dialog.WidthSpin()->value(), 640);
        EXPECT_EQ(dialog.HeightSpin()->value(), 400);
    });
    EXPECT_EQ(m_stage.m_stageWidth, 640);
    EXPECT_EQ(m_stage.m_stageHeight, 400);
}

// A number typed past a box's range counts as the range's end instead of losing its last digit.
TEST_F(EditProjectSettingsTest, NumbersTypedPastTheBoxesCountAsTheirEnds)
{
    m_stage.m_motionBlur = 1;
    // Frame rate is held at 120 and both sides at 8192. The extra-frames spin stops at 50, which
    // stores 51.
    RunAndClickOk([](CProjectSettingsDlg& dialog, CDialogInput& input) {
        input.TypeInto(*dialog.FrameRateSpin(), QStringLiteral("500"));
        input.TypeInto(*dialog.WidthSpin(), QStringLiteral("9000"));
        input.TypeInto(*dialog.HeightSpin(), QStringLiteral("12345"));
        input.TypeInto(*dialog.ExtraFramesSpin(), QStringLiteral("60"));
        // The box's own text already shows the end, 8192, before OK is pressed.
        EXPECT_EQ(dialog.WidthSpin()->text().toStdString(), "8192");
    });
    EXPECT_EQ(m_app.m_frameRate, 120);
    EXPECT_EQ(m_stage.m_stageWidth, 8192);
    EXPECT_EQ(m_stage.m_stageHeight, 8192);
    EXPECT_EQ(m_stage.m_motionBlurFrames, 51);
}

}
