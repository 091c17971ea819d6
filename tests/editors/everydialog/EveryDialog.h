#pragma once

// Every dialog of the program, made as the command that opens it makes it, over a small world of
// the objects the dialogs edit. A new dialog joins the walks over all of them by one entry in
// EveryDialog.cpp.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "model/drawing/MultiTexture.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/project/AppSettings.h"
#include "model/project/GlintmoteApp.h"
#include "platform/clock/Clock.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/ui/Ui.h"
#include "stage/backgrounds/BackgroundCommand.h"
#include "stage/media/AviCompressOptions.h"
#include "stage/media/AviFrameFormat.h"
#include "stage/output/OutputOptionsDlg.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

// The objects the dialogs open on: a library of one folder with one emitter of one particle type
// with a one-frame shape, a layer, a stage emitter, a deflector and a blocker.
class CDialogWorld
{
public:
    CDialogWorld();
    ~CDialogWorld();

    CManualClock m_clock;
    CGlintmoteApp m_app;
    CAppSettings m_settings;
    CMultiTexture m_shape;
    CEmParticleType m_particleType;
    CLayer m_layer;
    std::unique_ptr<CEmitter> m_emitter;
    CDeflector m_deflector;
    CBlocker m_blocker;
    std::vector<std::string> m_stageSizes;
    std::string m_notes;
    COutputOptions m_outputOptions;
    CAviCompressOptions m_aviOptions;
    CAviFrameFormat m_aviFormat{64, 48, 24, 0};
    CAviRememberedChoices m_aviChoices;
    CBackgroundImageSettings m_background{"/pictures/clip.avi", 9, true};
    CFileDialogOptions m_fileOptions;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
};

// A user at a shown dialog: clicks through its window, on the tab pages that hold what is clicked.
class CDialogUser
{
public:
    explicit CDialogUser(QDialog& dialog);

    CDialogInput& Input() { return m_input; }
    // Shows the tab pages that hold `widget`, outermost first, by clicks on their tabs.
    void ShowPagesOf(QWidget& widget);
    void Click(QWidget& widget);
    // Clicks the button, check box or radio button showing `text`.
    void ClickButton(const QString& text);

private:
    QDialog& m_dialog;
    CDialogInput m_input;
};

// A change of mode the user makes that shows or enables controls the opening mode leaves out.
using CModeChange = std::function<void(QDialog&, CDialogUser&)>;

struct CDialogMaker
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(CDialogWorld&)> make;
    // Tried one after the other, each from where the one before left the dialog.
    std::vector<CModeChange> modes = {};
};

const std::vector<CDialogMaker>& EveryDialog();
