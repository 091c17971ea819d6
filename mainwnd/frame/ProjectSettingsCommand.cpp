/*
 * Runs the Project Settings dialog on the open project. BlurSliderPosition turns the stored blur
 * factors into slider positions in tenths. EditProjectSettings fills the dialog from the app and
 * the stage, and returns at once on Cancel. On OK it writes the values back, places the stage
 * again, resets every layer's image state, rebuilds the thumbnails of loaded layers and marks the
 * project modified.
 */
#include "mainwnd/frame/ProjectSettingsCommand.h"

#include <cmath>

#include "mainwnd/dialogs/ProjectNotesDlg.h"
#include "mainwnd/dialogs/ProjectSettingsDlg.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "stage/backgrounds/LayerThumbnail.h"

int BlurSliderPosition(float factor, int lowest, int highest)
{
    // Rounded, not truncated: a tenth stored as a float can lie just below it (0.7f x 10 is
    // 6.99...), and every OK would lower the blur a step.
    const double tenths = static_cast<double>(factor) * 10.0;
    // Written as a negated >= so that a NaN factor, which fails every comparison, also gives
    // lowest. Any other value below lowest gives lowest too, and a factor of 2.5 with highest 10
    // gives 25 tenths, so it returns 10.
    if (!(tenths >= lowest))
        return lowest;
    if (tenths >= highest)
        return highest;
    return static_cast<int>(std::lround(tenths));
}

// The dialog works on copies of the settings, and nothing is written back to the app or the stage
// until runDialog returns true.
void EditProjectSettings(CProjectSettingsContext& context,
                         const std::function<bool(CProjectSettingsDlg&)>& runDialog)
{
    CGlintmoteApp& app = context.app;
    CStageContent& stage = context.stage;
    QWidget* parent = context.parent;
    std::string& notes = context.notes;
    CProjectSettingsViews& views = context.views;
    // The Notes button edits the context's notes string through the notes dialog. That dialog's
    // callback marks the project modified straight away, without waiting for this dialog's OK.
    CProjectSettingsDlg dialog(
        app.m_stageSizes,
        [parent, &notes, &views] {
            CProjectNotesDlg notesDialog(notes, [&views] { views.MarkModified(); }, parent);
            notesDialog.exec();
        },
        parent);
    dialog.m_stageWidth = stage.m_stageWidth;
    dialog.m_stageHeight = stage.m_stageHeight;
    dialog.m_frameRate = app.m_frameRate;
    dialog.m_bgRed = app.m_bgColor.red;
    dialog.m_bgGreen = app.m_bgColor.green;
    dialog.m_bgBlue = app.m_bgColor.blue;
    dialog.m_motionBlur = stage.m_motionBlur;
    dialog.m_blurPreview = stage.m_motionBlurPreview;
    dialog.m_extraFrames = stage.m_motionBlurFrames;
    // The sliders show tenths within their ranges; a blur the user leaves where it was shown
    // keeps its finer or larger value.
    const int shownAmount = BlurSliderPosition(app.m_blurAmount, 1, 10);
    const int shownIntensity = BlurSliderPosition(app.m_blurIntensity, 1, 20);
    dialog.m_blurAmount = shownAmount;
    dialog.m_blurIntensity = shownIntensity;
    if (!runDialog(dialog))
        return;

    app.m_bgColor = CRgbColor{dialog.m_bgRed, dialog.m_bgGreen, dialog.m_bgBlue};
    app.m_frameRate = dialog.m_frameRate;
    stage.m_motionBlur = dialog.m_motionBlur;
    stage.m_motionBlurPreview = dialog.m_blurPreview;
    stage.m_motionBlurFrames = dialog.m_extraFrames;
    // A slider left where it was shown keeps the stored factor. For example, a stored amount of
    // 0.75 shows as 8 (lround of 7.5), and leaving it at 8 keeps 0.75. Moving it to 5 stores 0.5f.
    // A stored intensity of 3.0 shows as 20, and stays 3.0 unless the slider moves.
    if (dialog.m_blurAmount != shownAmount)
        app.m_blurAmount = static_cast<float>(dialog.m_blurAmount * 0.1);
    if (dialog.m_blurIntensity != shownIntensity)
        app.m_blurIntensity = static_cast<float>(dialog.m_blurIntensity * 0.1);
    stage.m_stageWidth = dialog.m_stageWidth;
    stage.m_stageHeight = dialog.m_stageHeight;
    // The width and height are written just before this call, so the stage is placed at the new
    // size.
    views.PlaceStage();
    if (stage.m_motionBlurPreview && stage.m_motionBlur)
        app.m_motionBlurStep = static_cast<float>(1.0 / stage.m_motionBlurFrames);
    // These resets run before the panes and the stage repaint with new backgrounds. Every layer's
    // image index becomes -1, and each layer with a loaded image gets m_alphaModeChanged set.
    for (auto& layer : stage.m_layers)
    {
        layer->m_imageIndex = -1;
        if (layer->m_imageLoaded)
            layer->m_alphaModeChanged = 1;
    }
    views.InvalidateLayersPane();
    views.RepaintWithNewBackgrounds();
    // Thumbnails are rebuilt only for layers with a loaded image, and at the stage size just
    // applied.
    for (auto& layer : stage.m_layers)
        if (layer->m_imageLoaded)
            BuildLayerThumbnail(nullptr, *layer, stage.m_stageWidth, stage.m_stageHeight);
    views.InvalidatePreview();
    views.MarkModified();
}
