// Preferences: the limits of OK, the pages offered, the texture boxes, the hardware switch and
// the background textures rebuilt after OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>

#include <map>

#include "mainwnd/dialogs/PreferenceValues.h"
#include "mainwnd/dialogs/PreferencesCommand.h"
#include "mainwnd/dialogs/PreferencesDlg.h"
#include "mainwnd/dialogs/PrefsDefaultPage.h"
#include "mainwnd/dialogs/PrefsOpenGLPage.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/mainwnd/dialogs/DialogInput.h"

namespace
{

// Each case starts from default settings, changes one field, stores with the hardware page
// present, and expects the value held at the end of its range.
TEST(Preferences, OkLimitsEachValueToItsRange)
{
    struct CCase
    {
        const char* name;
        // Member pointers let one loop check every field against its own setting.
        int CPreferenceValues::*field;
        int CAppSettings::*setting;
        int typed;
        int stored;
    };
    // The ranges these cases imply: frame rate 1..120, undo 5..200, backups 1..100, recent files
    // 0..16, stage width from 2, stage height up to 8192, preview accuracy up to 16, curved keys
    // up to 1.
    const std::vector<CCase> cases{
        {"frame rate 0", &CPreferenceValues::frameRate, &CAppSettings::m_defaultFrameRate, 0, 1},
        {"frame rate 500", &CPreferenceValues::frameRate, &CAppSettings::m_defaultFrameRate, 500, 120},
        {"undo 2", &CPreferenceValues::undoDepth, &CAppSettings::m_maxUndo, 2, 5},
        {"undo 201", &CPreferenceValues::undoDepth, &CAppSettings::m_maxUndo, 201, 200},
        {"backups 0", &CPreferenceValues::libraryBackups, &CAppSettings::m_numLibraryBackups, 0, 1},
        {"backups 101", &CPreferenceValues::libraryBackups, &CAppSettings::m_numLibraryBackups, 101, 100},
        {"files 17", &CPreferenceValues::recentFiles, &CAppSettings::m_recentFileCount, 17, 16},
        {"files -1", &CPreferenceValues::recentFiles, &CAppSettings::m_recentFileCount, -1, 0},
        {"width 1", &CPreferenceValues::stageWidth, &CAppSettings::m_defaultStageWidth, 1, 2},
        {"height 70000", &CPreferenceValues::stageHeight, &CAppSettings::m_defaultStageHeight, 70000, 8192},
        {"accuracy 17", &CPreferenceValues::previewAccuracy, &CAppSettings::m_previewAccuracy, 17, 16},
        {"curved keys 5", &CPreferenceValues::keysCurved, &CAppSettings::m_keysCurved, 5, 1},
    };
    for (const CCase& c : cases)
    {
        CAppSettings settings;
        int useHWOpenGL = 1;
        CPreferenceValues values = PreferencesFrom(settings, useHWOpenGL);
        values.*c.field = c.typed;
        StorePreferences(values, true, settings, useHWOpenGL);
        EXPECT_EQ(settings.*c.setting, c.stored) << c.name;
    }
    CAppSettings settings;
    int useHWOpenGL = 1;
    CPreferenceValues values;
    // Each background channel is held to 0..255 on its own.
    values.backgroundColor = {-4, 300, 17};
    StorePreferences(values, true, settings, useHWOpenGL);
    EXPECT_EQ(settings.m_defaultBgColor, (CRgbColor{0, 255, 17}));
}

TEST(Preferences, WithoutHardwareOnlyTheGeneralPageShowsAndNoHardwareOptionChanges)
{
    CGlintmoteApp app;
    app.m_hwOpenGLPresent = 0;
    // The second argument is the user's switch. The page counts as present when hardware exists,
    // or when the switch is 0.
    EXPECT_FALSE(HardwareOpenGLPresent(app, 1));
    // Switched off by the user, the page stays reachable to switch it on again.
    EXPECT_TRUE(HardwareOpenGLPresent(app, 0));
    app.m_hwOpenGLPresent = 1;
    EXPECT_TRUE(HardwareOpenGLPresent(app, 1));

    // The bool decides whether the HW OpenGL page is built; without that page OpenGLPage() returns
    // null.
    CPreferencesDlg dialog(false);
    EXPECT_EQ(dialog.Tabs()->count(), 1);
    EXPECT_EQ(dialog.Tabs()->tabText(0), "General");
    EXPECT_EQ(dialog.OpenGLPage(), nullptr);
    CPreferencesDlg withHardware(true);
    EXPECT_EQ(withHardware.Tabs()->count(), 2);
    EXPECT_EQ(withHardware.Tabs()->tabText(1), "HW OpenGL");

    CAppSettings settings;
    int useHWOpenGL = 1;
    CPreferenceValues values = PreferencesFrom(settings, useHWOpenGL);
    values.noTextureRAM = 1;
    values.greyTextures = 1;
    values.safeBlend = 1;
    values.useHWOpenGL = 0;
    // With false, StorePreferences leaves every hardware setting alone. Texture RAM stays 1
    // although noTextureRAM was set, grey textures and safe blend stay 0, and the switch stays 1.
    StorePreferences(values, false, settings, useHWOpenGL);
    EXPECT_EQ(settings.m_hwBgUseTextureRAM, 1);
    EXPECT_EQ(settings.m_hwBgGreyTextures, 0);
    EXPECT_EQ(settings.m_hwSafeBlend, 0);
    EXPECT_EQ(useHWOpenGL, 1);
}

TEST(Preferences, NoTextureMemoryHidesAndClearsTheTextureVariants)
{
    CScriptedUserInterface ui;
    // The scripted interface is current for this scope, so the restart message is recorded instead
    // of shown.
    CCurrentUiScope scope(ui);
    CPrefsOpenGLPage page;
    CPreferenceValues values;
    values.noTextureRAM = 0;
    values.halfResTextures = 1;
    values.greyTextures = 1;
    page.Load(values);
    EXPECT_FALSE(page.HalfResBox()->isHidden());
    // Ticking no-texture-RAM hides the half-size and grey boxes, and unticking it shows them
    // again. Save still stores both as 0, so the tick also cleared them.
    page.NoTextureRAMBox()->click();
    EXPECT_TRUE(page.HalfResBox()->isHidden());
    EXPECT_TRUE(page.GreyBox()->isHidden());
    page.NoTextureRAMBox()->click();
    EXPECT_FALSE(page.GreyBox()->isHidden());
    page.Save(values);
    EXPECT_EQ(values.noTextureRAM, 0);
    EXPECT_EQ(values.halfResTextures, 0);
    EXPECT_EQ(values.greyTextures, 0);

    // Toggling the hardware switch produces exactly one message, saying the change waits for a
    // restart.
    page.UseHWOpenGLBox()->click();
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"This change will not take effect\nuntil Sparvane is restarted."}));
}

// Counts each stage call per layer, so a test can check which layers had textures freed or built,
// and how many times.
class CRecordingStage : public CPreferencesStage
{
public:
    bool HardwareInUse() const override { return m_hardware; }
    void FreeBackgroundTextures(CLayer& layer) override { ++m_freed[&layer]; }
    void BuildBackgroundTextures(CLayer& layer) override { ++m_built[&layer]; }
    void RedrawFully() override { ++m_redraws; }

    bool m_hardware = true;
    std::map<CLayer*, int> m_freed;
    std::map<CLayer*, int> m_built;
    int m_redraws = 0;
};

class PreferencesCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.m_hwOpenGLPresent = 1;
        // Three layers, with no image loaded in the middle one. Hardware is present and the user's
        // switch is on.
        for (int loaded : {1, 0, 1})
            m_stage.m_layers.emplace_back(std::make_unique<CLayer>())->m_imageLoaded = loaded;
    }

    // Runs the command; `edit` changes the open dialog before OK.
    void RunWithOk(const std::function<void(CPreferencesDlg&)>& edit)
    {
        CPreferencesContext context{m_app, m_stage, m_useHWOpenGL, m_stageView, nullptr};
        // The callback stands in for the modal run: it shows the dialog, lets the test edit it,
        // accepts, and reports OK.
        ShowPreferences(context, [&](CPreferencesDlg& dialog) {
            dialog.show();
            edit(dialog);
            dialog.accept();
            return true;
        });
    }

    CGlintmoteApp m_app;
    CStageContent m_stage;
    CRecordingStage m_stageView;
    int m_useHWOpenGL = 1;
};

TEST_F(PreferencesCommandTest, GreyscaleAloneRebuildsEachLoadedLayerOnce)
{
    // Greyscale alone frees every layer's textures once, rebuilds only the two loaded layers, and
    // redraws once.
    RunWithOk([](CPreferencesDlg& dialog) { dialog.OpenGLPage()->GreyBox()->click(); });
    EXPECT_EQ(m_app.m_hwBgGreyTextures, 1);
    EXPECT_EQ(m_stageView.m_freed.size(), 3u);
    for (const auto& [layer, count] : m_stageView.m_freed)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(m_stageView.m_built, (std::map<CLayer*, int>{{m_stage.m_layers[0].get(), 1}, {m_stage.m_layers[2].get(), 1}}));
    EXPECT_EQ(m_stageView.m_redraws, 1);
}

TEST_F(PreferencesCommandTest, TextureWorkFollowsTheOptions)
{
    // Off: every layer's textures go. On again: the loaded ones are built, nothing is freed.
    RunWithOk([](CPreferencesDlg& dialog) { dialog.OpenGLPage()->NoTextureRAMBox()->click(); });
    EXPECT_EQ(m_app.m_hwBgUseTextureRAM, 0);
    EXPECT_EQ(m_stageView.m_freed.size(), 3u);
    EXPECT_TRUE(m_stageView.m_built.empty());
    m_stageView.m_freed.clear();
    RunWithOk([](CPreferencesDlg& dialog) { dialog.OpenGLPage()->NoTextureRAMBox()->click(); });
    EXPECT_TRUE(m_stageView.m_freed.empty());
    EXPECT_EQ(m_stageView.m_built.size(), 2u);
    // No change, or software OpenGL: nothing is touched.
    m_stageView.m_built.clear();
    // An unchanged OK. Neither map gains an entry here, which the checks after the software run
    // below confirm.
    RunWithOk([](CPreferencesDlg&) {});
    // With the stage not drawing through hardware, the half-size option is still stored but no
    // layer's textures are touched.
    m_stageView.m_hardware = false;
    RunWithOk([](CPreferencesDlg& dialog) { dialog.OpenGLPage()->HalfResBox()->click(); });
    EXPECT_EQ(m_app.m_hwBgHalfResTextures, 1);
    EXPECT_TRUE(m_stageView.m_freed.empty());
    EXPECT_TRUE(m_stageView.m_built.empty());
}

TEST_F(PreferencesCommandTest, TheHardwareSwitchSurvivesOffOkReopenOk)
{
    // Installed so the restart message the switch produces is recorded instead of shown.
    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    RunWithOk([](CPreferencesDlg& dialog) {
        ASSERT_TRUE(dialog.OpenGLPage()->UseHWOpenGLBox()->isChecked());
        dialog.OpenGLPage()->UseHWOpenGLBox()->click();
    });
    // The switch is stored at once, even though hardware keeps drawing.
    EXPECT_EQ(m_useHWOpenGL, 0);
    // Hardware still draws until the next start; the box opens as the user left it.
    RunWithOk([](CPreferencesDlg& dialog) { EXPECT_FALSE(dialog.OpenGLPage()->UseHWOpenGLBox()->isChecked()); });
    EXPECT_EQ(m_useHWOpenGL, 0);
}

TEST_F(PreferencesCommandTest, TheGeneralPageShowsAndStoresTheSettings)
{
    m_app.m_defaultFrameRate = 24;
    m_app.m_maxUndo = 33;
    m_app.m_defaultStageWidth = 640;
    m_app.m_skipDeleteConfirm = 1;
    // Fields the edit does not touch, such as undo depth, keep their loaded values through OK.
    RunWithOk([](CPreferencesDlg& dialog) {
        CPrefsDefaultPage& page = *dialog.GeneralPage();
        EXPECT_EQ(page.FrameRateSpin()->value(), 24);
        EXPECT_EQ(page.UndoSpin()->value(), 33);
        EXPECT_EQ(page.StageWidthSpin()->value(), 640);
        EXPECT_TRUE(page.SkipDeleteConfirmBox()->isChecked());
        page.FrameRateSpin()->setValue(25);
        page.BackupsSpin()->setValue(7);
        page.SkipDeleteConfirmBox()->click();
    });
    EXPECT_EQ(m_app.m_defaultFrameRate, 25);
    EXPECT_EQ(m_app.m_numLibraryBackups, 7);
    EXPECT_EQ(m_app.m_skipDeleteConfirm, 0);
    EXPECT_EQ(m_app.m_maxUndo, 33);
}

// Numbers typed past the ends of the General page's boxes, the last one ended by Enter, which
// presses OK: each is stored as the end it passed.
TEST_F(PreferencesCommandTest, TypedNumbersPastTheRangesAreStoredAsTheirEnds)
{
    m_app.m_defaultFrameRate = 24;
    m_app.m_maxUndo = 20;
    m_app.m_numLibraryBackups = 10;
    CPreferencesContext context{m_app, m_stage, m_useHWOpenGL, m_stageView, nullptr};
    ShowPreferences(context, [](CPreferencesDlg& dialog) {
        // Real input through the shown window: each box is clicked, its text selected with Ctrl+A
        // and replaced by typing, and Return presses OK.
        CDialogInput input(dialog);
        input.Show();
        CPrefsDefaultPage& page = *dialog.GeneralPage();
        input.TypeInto(*page.FrameRateSpin(), QStringLiteral("500"));
        input.TypeInto(*page.UndoSpin(), QStringLiteral("2"));
        input.TypeInto(*page.BackupsSpin(), QStringLiteral("0"));
        input.Key(Qt::Key_Return);
        // Reports OK only when Return actually accepted the dialog.
        return dialog.result() == QDialog::Accepted;
    });
    // 500, 2 and 0 are stored as 120, 5 and 1, the ends their values passed.
    EXPECT_EQ(m_app.m_defaultFrameRate, 120);
    EXPECT_EQ(m_app.m_maxUndo, 5);
    EXPECT_EQ(m_app.m_numLibraryBackups, 1);
}

} // namespace
