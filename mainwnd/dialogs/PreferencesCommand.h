#pragma once

// The Preferences command: runs the Preferences dialog on the program-wide settings and, on OK
// while hardware OpenGL draws the stage, brings the layers' background textures in line with
// the texture options chosen. The settings reach the settings store when the main window closes.

#include <functional>

class CGlintmoteApp;
class CGlintmoteView;
class CLayer;
class CPreferencesDlg;
class QWidget;
struct CStageContent;

// What the command needs of the stage.
class CPreferencesStage
{
public:
    virtual ~CPreferencesStage() = default;

    // Hardware OpenGL draws the stage now.
    virtual bool HardwareInUse() const = 0;
    // Each with the stage's context current.
    virtual void FreeBackgroundTextures(CLayer& layer) = 0;
    virtual void BuildBackgroundTextures(CLayer& layer) = 0;
    // The stage draws itself fully at its next paint.
    virtual void RedrawFully() = 0;
};

struct CPreferencesContext
{
    CGlintmoteApp& app;
    CStageContent& stage;
    // The main frame's hardware OpenGL switch, saved at close and used at the next start.
    int& useHWOpenGL;
    CPreferencesStage& stageView;
    QWidget* parent = nullptr;
};

// The hardware page is offered while the start-up renderer is hardware, or while the switch is
// off, so that it can be switched on again.
bool HardwareOpenGLPresent(const CGlintmoteApp& app, int useHWOpenGL);

// `runDialog` shows the dialog and returns true for OK.
void ShowPreferences(CPreferencesContext& context, const std::function<bool(CPreferencesDlg&)>& runDialog);

// The main frame's command: the dialog modal over `parent`, the textures of the stage view.
void ShowPreferences(CGlintmoteApp& app, CGlintmoteView& stageView, int& useHWOpenGL, QWidget* parent);
