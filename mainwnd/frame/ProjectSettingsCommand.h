#pragma once

// The Project Settings command: runs the Project Settings dialog on the open project and, on
// OK, applies the frame rate, the stage size, the background colour and the motion blur, and
// lets the stage, the layers pane and the library preview show them.

#include <functional>
#include <string>

class CGlintmoteApp;
class CProjectSettingsDlg;
struct CStageContent;
class QWidget;

// What the command asks of the windows around the project.
class CProjectSettingsViews
{
public:
    virtual ~CProjectSettingsViews() = default;

    // The stage size changed: the stage is placed again.
    virtual void PlaceStage() = 0;
    // The layers pane repaints.
    virtual void InvalidateLayersPane() = 0;
    // The stage picks its background frames again and draws itself fully, at once.
    virtual void RepaintWithNewBackgrounds() = 0;
    virtual void InvalidatePreview() = 0;
    virtual void MarkModified() = 0;
};

// The slider position (lowest..highest) of a blur factor kept in tenths; a value from a file
// outside the slider's range gives the nearest end.
int BlurSliderPosition(float factor, int lowest, int highest);

struct CProjectSettingsContext
{
    CGlintmoteApp& app;
    CStageContent& stage;
    // The project notes, which the dialog's Notes button edits.
    std::string& notes;
    CProjectSettingsViews& views;
    QWidget* parent = nullptr;
};

// `runDialog` shows the dialog and returns true for OK.
void EditProjectSettings(CProjectSettingsContext& context,
                         const std::function<bool(CProjectSettingsDlg&)>& runDialog);
