#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "model/GlintmoteApp.h"
#include "platform/SettingsStore.h"

namespace {

class GlintmoteAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("runtime"));
        QDir().mkpath(m_dir.filePath("bin"));
    }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    CStartupContext Context(CSettingsStore& settings) const
    {
        CStartupContext context;
        context.executablePath = Path("bin/sparvane");
        context.lockFolder = Path("runtime");
        context.dataFolder = Path("data");
        context.settings = &settings;
        return context;
    }

    QTemporaryDir m_dir;
};

TEST_F(GlintmoteAppTest, SettingsReadFromTheStoreAreLimitedToWhatThePreferencesAllow)
{
    CSettingsStore store(Path("limits.ini"));
    const struct
    {
        const char* key;
        int stored;
        int CAppSettings::*field;
        int expected;
    } cases[] = {
        {"DefaultFPS", 0, &CAppSettings::m_defaultFrameRate, 1},
        {"MRUNumber", 99, &CAppSettings::m_recentFileCount, 16},
        {"PreviewAccuracy", -3, &CAppSettings::m_previewAccuracy, 0},
        {"MaxUndo", 1, &CAppSettings::m_maxUndo, 5},
        {"NumSELBackups", 0, &CAppSettings::m_numLibraryBackups, 1},
        {"DefStageWidth", 100000, &CAppSettings::m_defaultStageWidth, 8192},
        {"DefStageHeight", 1, &CAppSettings::m_defaultStageHeight, 2},
        {"Keys Curved", 2, &CAppSettings::m_keysCurved, 0},
        {"SmallButtons", 0, &CAppSettings::m_smallButtons, 0},
        {"HW SafeBlend", 1, &CAppSettings::m_hwSafeBlend, 1},
    };
    for (const auto& c : cases)
        store.WriteInt("Settings", c.key, c.stored);
    store.WriteInt("Settings", "DefaultBgRed", 300);
    store.WriteInt("Settings", "DefaultBgBlue", -1);

    CAppSettings settings;
    settings.Read(store);
    for (const auto& c : cases)
        EXPECT_EQ(settings.*c.field, c.expected) << c.key;
    EXPECT_EQ(settings.m_defaultBgColor, (CRgbColor{255, 0, 0}));
}

TEST_F(GlintmoteAppTest, WithoutAStoredListTheFourBuiltInStageSizesAreOfferedAndSavedAsAList)
{
    CSettingsStore store(Path("sizes.ini"));
    CAppSettings settings;
    settings.Read(store);
    ASSERT_EQ(settings.m_stageSizes, DefaultStageSizes());

    settings.Write(store);
    store.Sync();
    CSettingsStore reread(Path("sizes.ini"));
    EXPECT_EQ(reread.GetInt("Settings", "NumStageSizes", 0), 4);
    EXPECT_EQ(reread.GetString("Stage Sizes", "3", ""), "768 x 576");

    CAppSettings again;
    reread.WriteString("Stage Sizes", "3", "1920 x 1080");
    again.Read(reread);
    EXPECT_EQ(again.m_stageSizes.back(), "1920 x 1080");
}

TEST_F(GlintmoteAppTest, SettingsRoundTripThroughTheStore)
{
    CSettingsStore store(Path("roundtrip.ini"));
    CAppSettings written;
    written.m_defaultFrameRate = 25;
    written.m_defaultBgColor = {10, 20, 30};
    written.m_keysCurved = 1;
    written.m_libraryName = "Mine";
    written.m_libraryPath = "/home/user/libs/";
    written.m_stageSizes = {"100 x 50"};
    written.Write(store);

    CAppSettings read;
    read.Read(store);
    EXPECT_EQ(read.m_defaultFrameRate, 25);
    EXPECT_EQ(read.m_defaultBgColor, (CRgbColor{10, 20, 30}));
    EXPECT_EQ(read.m_keysCurved, 1);
    EXPECT_EQ(read.m_libraryName, "Mine");
    EXPECT_EQ(read.m_libraryPath, "/home/user/libs/");
    EXPECT_EQ(read.m_stageSizes, std::vector<std::string>{"100 x 50"});
}

TEST_F(GlintmoteAppTest, StartupFileIsTheFirstArgumentOrADash)
{
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({}), "-");
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({"my project.spf"}), "my project.spf");
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({"a.spf", "b.spf"}), "a.spf");
}

TEST_F(GlintmoteAppTest, PreviewColorFollowsTheSelection)
{
    CGlintmoteApp app;
    app.m_defaultBgColor = {1, 2, 3};
    const struct
    {
        int selection;
        CRgbColor expected;
    } cases[] = {{0, {1, 2, 3}}, {1, {0, 0, 0}}, {2, {128, 128, 128}}, {3, {255, 255, 255}}, {7, {255, 255, 255}}};
    for (const auto& c : cases)
    {
        app.m_previewColorSel = c.selection;
        app.ApplyPreviewColorSelection();
        EXPECT_EQ(app.m_previewColor, c.expected) << c.selection;
    }
}

TEST_F(GlintmoteAppTest, StartUpFindsTheProgramFolderAndTheLibraryFolder)
{
    CSettingsStore store(Path("startup.ini"));
    store.WriteString("Settings", "LibraryPath", "/srv/libraries");
    CGlintmoteApp app;
    CStartupContext context = Context(store);
    context.arguments = {"scene.spf"};
    bool windowCreated = false;
    context.createMainWindow = [&] { return windowCreated = true; };

    ASSERT_TRUE(app.InitInstance(context));
    EXPECT_TRUE(windowCreated);
    EXPECT_EQ(app.m_programFolder, Path("bin") + "/");
    EXPECT_EQ(app.m_libraryPath, "/srv/libraries/");
    EXPECT_EQ(app.m_startupFile, "scene.spf");
    app.ExitInstance();
}

TEST_F(GlintmoteAppTest, AnEmptyLibraryPathMeansTheProgramFolder)
{
    CSettingsStore store(Path("empty.ini"));
    CGlintmoteApp app;
    ASSERT_TRUE(app.InitInstance(Context(store)));
    EXPECT_EQ(app.m_libraryPath, app.m_programFolder);
    EXPECT_EQ(app.m_startupFile, "-");
    app.ExitInstance();
}

TEST_F(GlintmoteAppTest, AFailedMainWindowEndsStartUp)
{
    CSettingsStore store(Path("fail.ini"));
    CGlintmoteApp app;
    CStartupContext context = Context(store);
    context.createMainWindow = [] { return false; };
    EXPECT_FALSE(app.InitInstance(context));
}

}  // namespace
