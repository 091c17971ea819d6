/*
 * Tests the application object's start-up and settings: values read from a settings store are
 * clamped and round-tripped, the preview colour follows its selection, and InitInstance finds the
 * program and library folders, seeds the user's library, handles a library that fails to load and
 * hands a file to an instance already running. Each test works in a fresh temporary folder that
 * SetUp fills with an owner-only runtime folder and a bin folder holding a serialized default
 * library. Context points start-up at those folders. Messages and file dialogs go through a
 * scripted user interface: tests queue its answers before start-up and check its record
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>

#include "res/defaultlibrary/DefaultLibrary.h"
#include "model/library/EmitterGroup.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/TextureGroup.h"
#include "platform/archive/Archive.h"
#include "platform/settings/InstanceHandOver.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "support/FileBytes.h"

namespace {

// The bytes of a library file: the default library, or with `emptyFolders` one shape folder
// and one emitter folder that hold nothing.
std::vector<std::uint8_t> LibraryBytes(bool emptyFolders = false)
{
    // Serializes a throwaway application's library rather than reading a file, so each call
    // returns fresh bytes; with emptyFolders the library has one shape folder and one emitter
    // folder with nothing in them, which later tests use as a library lacking emitter types.
    CGlintmoteApp app;
    if (emptyFolders)
    {
        app.m_shapeFolders.push_back(std::make_unique<CTextureGroup>());
        app.m_emitterFolders.push_back(std::make_unique<CEmitterGroup>());
    }
    else
    {
        BuildDefaultLibrary(app);
    }
    // The archive is made for storing, so SerializeLibrary writes into it and Bytes returns what
    // was written.
    CArchive ar = CArchive::ForStoring();
    app.SerializeLibrary(ar);
    return ar.Bytes();
}

// Fixture giving each test its own temporary folder and a scripted user interface installed as the
// current one for the test's lifetime.
class GlintmoteAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(m_dir.filePath("runtime"));
        // A runtime folder is the user's alone.
        QFile::setPermissions(m_dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(m_dir.filePath("bin"));
        // Every test starts with a valid library beside the executable path that Context gives,
        // bin/sparvane; tests that need no library there remove or replace it.
        WriteArchiveFile(Path("bin/Default.sel"), LibraryBytes());
    }

    // Absolute path of name inside the temporary folder, as the std::string the application's API
    // takes.
    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // Start-up inputs aimed at the temporary folder: the executable sits in bin, the lock folder
    // is the owner-only runtime folder, and data is not created here. No arguments are set, so the
    // startup file comes out as a dash.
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
    CScriptedUserInterface m_ui;
    // Declared after m_ui so the scope binds to an interface already constructed, and by language
    // rules destroyed before it.
    CCurrentUiScope m_uiScope{m_ui};
};

TEST_F(GlintmoteAppTest, SettingsReadFromTheStoreAreLimitedToWhatThePreferencesAllow)
{
    CSettingsStore store(Path("limits.ini"));
    // Each case stores a raw value under its key and names, through a pointer to member, the field
    // Read must fill and the value it must end with. Out-of-range values go to the nearest bound,
    // for example MRUNumber 99 to 16, DefStageWidth 100000 to 8192 and LineAdjV near INT_MIN to
    // -2, while in-range values such as HW SafeBlend 1 stay; Keys Curved 2 ends as 0, not 1.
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
        {"LineAdjH", 7, &CAppSettings::m_lineAdjH, 2},
        {"LineAdjV", -2147483647, &CAppSettings::m_lineAdjV, -2},
    };
    for (const auto& c : cases)
        store.WriteInt("Settings", c.key, c.stored);
    // Colour components are clamped the same way: red 300 becomes 255, blue -1 becomes 0, and
    // green, never written, reads as 0.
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
    // A new store file holds no NumStageSizes, so Read falls back to DefaultStageSizes.
    CSettingsStore store(Path("sizes.ini"));
    CAppSettings settings;
    settings.Read(store);
    ASSERT_EQ(settings.m_stageSizes, DefaultStageSizes());

    // Write stores a count under Settings plus one entry per size in the Stage Sizes section,
    // keyed by index, so 3 is the fourth and last; Sync flushes it so a second store on the same
    // file sees it.
    settings.Write(store);
    store.Sync();
    CSettingsStore reread(Path("sizes.ini"));
    EXPECT_EQ(reread.GetInt("Settings", "NumStageSizes", 0), 4);
    EXPECT_EQ(reread.GetString("Stage Sizes", "3", ""), "768 x 576");

    CAppSettings again;
    // Changing only entry 3 shows that once a count is stored Read takes the sizes from the stored
    // list, not from the built-ins.
    reread.WriteString("Stage Sizes", "3", "1920 x 1080");
    again.Read(reread);
    EXPECT_EQ(again.m_stageSizes.back(), "1920 x 1080");
}

TEST_F(GlintmoteAppTest, SettingsRoundTripThroughTheStore)
{
    CSettingsStore store(Path("roundtrip.ini"));
    // Strings, a colour and a one-entry size list must come back unchanged from Write then Read on
    // the same store, with no Sync between them.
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
    // With no arguments the startup file is a dash; arguments after the first are ignored, and a
    // name with spaces is kept whole.
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({}), "-");
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({"my project.spf"}), "my project.spf");
    EXPECT_EQ(CGlintmoteApp::StartupFileFromArguments({"a.spf", "b.spf"}), "a.spf");
}

TEST_F(GlintmoteAppTest, PreviewColorFollowsTheSelection)
{
    CGlintmoteApp app;
    app.m_defaultBgColor = {1, 2, 3};
    // Selection 0 takes the default background colour, 1 to 3 give black, mid grey and white, and
    // a higher value, such as 7, also gives white.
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
    QDir().mkpath(m_dir.filePath("libraries"));
    WriteArchiveFile(Path("libraries/Default.sel"), LibraryBytes());
    // The stored path has no trailing slash; m_libraryPath is expected with one added.
    store.WriteString("Settings", "LibraryPath", Path("libraries"));
    CGlintmoteApp app;
    CStartupContext context = Context(store);
    context.arguments = {"scene.spf"};
    bool windowCreated = false;
    // Records that start-up reached window creation; returning true lets it carry on.
    context.createMainWindow = [&] { return windowCreated = true; };

    ASSERT_TRUE(app.InitInstance(context));
    EXPECT_TRUE(windowCreated);
    EXPECT_EQ(app.m_programFolder, Path("data") + "/");
    EXPECT_EQ(app.m_libraryPath, Path("libraries") + "/");
    // The default library holds two emitter folders, so this count shows the library in the
    // libraries folder was loaded.
    EXPECT_EQ(app.m_emitterFolders.size(), 2u);
    EXPECT_EQ(app.m_startupFile, "scene.spf");
    // The library of the setting is used as it is: nothing is copied for it.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("data/Default.sel")));
    app.ExitInstance();
}

// Run from the build tree, whose Default.sel the next build rewrites, the program keeps the
// user's library and its backups in the data folder, seeded from the build's library once.
TEST_F(GlintmoteAppTest, TheLibraryBesideTheExecutableOnlySeedsTheUsersLibrary)
{
    // Kept to check below that the build's library file is left byte for byte as it was: both the
    // seeding copy and the save go to data.
    const std::vector<std::uint8_t> built = ReadBytes(Path("bin/Default.sel"));
    CSettingsStore store(Path("seed.ini"));
    {
        CGlintmoteApp app;
        ASSERT_TRUE(app.InitInstance(Context(store)));
        EXPECT_EQ(app.m_programFolder, Path("data") + "/");
        ASSERT_EQ(app.LibraryFilePath(), Path("data/Default.sel"));
        EXPECT_EQ(ReadBytes(Path("data/Default.sel")), built);
        // Renaming the first emitter folder and saving marks the user's copy, so the second start
        // can tell which library it loaded.
        app.m_emitterFolders.front()->m_name = "Mine";
        ASSERT_TRUE(app.SaveEmitterLibrary());
        app.ExitInstance();
    }
    EXPECT_EQ(ReadBytes(Path("bin/Default.sel")), built);
    // The save's backup lands beside the user's library, one Default_*.bak in
    // data/library_backups, and no backup folder appears in bin.
    EXPECT_FALSE(QDir(m_dir.filePath("bin/library_backups")).exists());
    EXPECT_EQ(QDir(m_dir.filePath("data/library_backups")).entryList({"Default_*.bak"}).size(), 1);

    // A rebuild replaces the build's library; the user's edited copy stays.
    WriteArchiveFile(Path("bin/Default.sel"), LibraryBytes(true));
    CGlintmoteApp app;
    ASSERT_TRUE(app.InitInstance(Context(store)));
    ASSERT_FALSE(app.m_emitterFolders.empty());
    // Mine comes from the user's edited copy; the rebuilt library has only an empty emitter
    // folder, so the data copy was neither reseeded nor overwritten.
    EXPECT_EQ(app.m_emitterFolders.front()->m_name, "Mine");
    app.ExitInstance();
}

TEST_F(GlintmoteAppTest, AnEmptyLibraryPathMeansTheProgramFolder)
{
    CSettingsStore store(Path("empty.ini"));
    CGlintmoteApp app;
    ASSERT_TRUE(app.InitInstance(Context(store)));
    // With no LibraryPath stored, the library path equals the program folder.
    EXPECT_EQ(app.m_libraryPath, app.m_programFolder);
    EXPECT_EQ(app.m_startupFile, "-");
    app.ExitInstance();
}

// Past the file-size limit a save must fail with "File too large" and be reported; the signal
// the kernel sends first would end the program with its unsaved work.
TEST_F(GlintmoteAppTest, StartUpIgnoresTheFileSizeSignal)
{
    // SIGXFSZ is first set to its default action so the check below cannot pass on an ignore
    // inherited from the test runner, and the previous action is kept.
    struct sigaction previous = {};
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    ASSERT_EQ(sigaction(SIGXFSZ, &byDefault, &previous), 0);
    CSettingsStore store(Path("signal.ini"));
    CGlintmoteApp app;
    ASSERT_TRUE(app.InitInstance(Context(store)));

    struct sigaction now = {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    // Restores the saved action so later tests in the same process see the signal as before.
    sigaction(SIGXFSZ, &previous, nullptr);
    app.ExitInstance();
}

TEST_F(GlintmoteAppTest, AFailedMainWindowEndsStartUp)
{
    CSettingsStore store(Path("fail.ini"));
    CGlintmoteApp app;
    CStartupContext context = Context(store);
    // A main window that cannot be created makes InitInstance return false, so no ExitInstance
    // follows.
    context.createMainWindow = [] { return false; };
    EXPECT_FALSE(app.InitInstance(context));
}

// A later start while the first runs hands its file, made absolute, to the first one and ends
// without a word; when the first does not answer, the later start names it and ends with a
// failure. The later start waits for the answer on a thread of its own while the first one's
// events are served here.
TEST_F(GlintmoteAppTest, ALaterStartHandsItsFileToTheFirstOrSaysThatTheFirstDoesNotAnswer)
{
    CSettingsStore store(Path("instances.ini"));
    CGlintmoteApp first;
    ASSERT_TRUE(first.InitInstance(Context(store)));
    // The first start owns the instance server that later starts contact. SetHandler takes a check
    // of whether a file may be taken now, here yes every time, and a receiver of the handed path.
    ASSERT_NE(first.InstanceServer(), nullptr);
    std::vector<std::string> taken;
    first.InstanceServer()->SetHandler([] { return true; },
                                       [&taken](const std::string& path) { taken.push_back(path); });

    CStartupContext context = Context(store);
    context.arguments = {"effects/Glow.spf"};
    // The expected path is resolved against the current directory, not the temporary folder.
    const std::string absolute = QDir::current().absoluteFilePath("effects/Glow.spf").toStdString();
    CGlintmoteApp later;
    // The later start blocks until it gets an answer, and the first's server answers only when
    // events are processed on this thread, hence polling every 5 ms.
    std::future<bool> started = std::async(std::launch::async, [&] { return later.InitInstance(context); });
    while (started.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_FALSE(started.get());
    // A successful hand-over makes start-up return false yet exit with code 0, sends the absolute
    // path and shows the user nothing.
    EXPECT_EQ(later.ExitCode(), 0);
    EXPECT_EQ(taken, std::vector<std::string>{absolute});
    EXPECT_TRUE(m_ui.Shown().empty());

    // Once the server stops nothing answers; a 300 ms timeout keeps the wait short.
    first.StopInstanceServer();
    context.handOverTimeoutMs = 300;
    CGlintmoteApp unanswered;
    EXPECT_FALSE(unanswered.InitInstance(context));
    EXPECT_EQ(unanswered.ExitCode(), 1);
    // The process id is this test's own because the first instance runs in the same process.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Sparvane is already running (process " +
                                                     std::to_string(QCoreApplication::applicationPid()) +
                                                     ") but does not answer, so it could not open " + absolute + "."});
    first.ExitInstance();
}

// While the first is closing it takes no file, and a later start waits: when the close is
// cancelled the first takes the file after all, and when the first ends the later start runs
// in its place and opens the file itself.
TEST_F(GlintmoteAppTest, ALaterStartWaitsWhileTheFirstClosesAndRunsInItsPlaceOnceItHasEnded)
{
    CSettingsStore store(Path("closing.ini"));
    CGlintmoteApp first;
    ASSERT_TRUE(first.InitInstance(Context(store)));
    ASSERT_NE(first.InstanceServer(), nullptr);
    // asked counts how often the later start asked the first whether it takes a file; the answer
    // is no while closing is set.
    int asked = 0;
    bool closing = true;
    std::vector<std::string> taken;
    first.InstanceServer()->SetHandler(
        [&] {
            ++asked;
            return !closing;
        },
        [&taken](const std::string& path) { taken.push_back(path); });
    CStartupContext context = Context(store);
    context.arguments = {"effects/Glow.spf"};
    // A 20 ms retry interval lets the later start ask again several times within the test.
    context.closingRetryMs = 20;
    const std::string absolute = QDir::current().absoluteFilePath("effects/Glow.spf").toStdString();
    // Runs a later start, calling `whileClosing` once the first has told it three times that it
    // closes; whether the later start runs.
    const auto startLater = [&](CGlintmoteApp& later, const std::function<void()>& whileClosing) {
        asked = 0;
        std::future<bool> started = std::async(std::launch::async, [&] {
            const bool runs = later.InitInstance(context);
            // The socket belongs to the thread that made it.
            later.StopInstanceServer();
            return runs;
        });
        bool called = false;
        while (started.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        {
            QCoreApplication::processEvents();
            // Three refusals show the later start keeps retrying instead of giving up;
            // whileClosing then runs once, on this thread.
            if (asked >= 3 && !called)
            {
                called = true;
                whileClosing();
            }
        }
        EXPECT_TRUE(called) << "the later start did not wait";
        return started.get();
    };

    CGlintmoteApp afterCancel;
    // Cancelling the close makes the next ask succeed: the later start hands over and exits with
    // code 0.
    EXPECT_FALSE(startLater(afterCancel, [&] { closing = false; }));
    EXPECT_EQ(afterCancel.ExitCode(), 0);
    EXPECT_EQ(taken, std::vector<std::string>{absolute});

    closing = true;
    CGlintmoteApp afterEnd;
    // Ending the first while the later start retries lets the later start run itself: InitInstance
    // returns true, the startup file stays as given and relative, and nothing more is handed over.
    EXPECT_TRUE(startLater(afterEnd, [&] { first.ExitInstance(); }));
    EXPECT_EQ(afterEnd.m_startupFile, "effects/Glow.spf");
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_TRUE(m_ui.Shown().empty());
    afterEnd.ExitInstance();
}

// Start-up with a library that does not load: what the user is told and asked, in order.
class LibraryAtStartupTest : public GlintmoteAppTest
{
protected:
    // Second of the two texts shown when the user cancels the library open dialog.
    const std::string kMustSelect = "A valid library file MUST be selected\nin order for Sparvane to run.";

    // Counts main window creations, so a count of 0 shows start-up stopped before building the
    // window.
    CStartupContext ContextCountingWindows(CSettingsStore& store)
    {
        CStartupContext context = Context(store);
        context.createMainWindow = [this] {
            ++m_windowsCreated;
            return true;
        };
        return context;
    }

    int m_windowsCreated = 0;
};

TEST_F(LibraryAtStartupTest, WithoutALibraryCancelInTheOpenDialogEndsTheProgram)
{
    QFile::remove(m_dir.filePath("bin/Default.sel"));
    CSettingsStore store(Path("missing.ini"));
    CGlintmoteApp app;
    // Scripts a cancel for the open dialog that start-up shows.
    m_ui.QueueFile(std::nullopt);

    EXPECT_FALSE(app.InitInstance(ContextCountingWindows(store)));

    // With no library to copy, the user's library in the data folder is missing.
    const std::string doesNotExist =
        "The library file: " + Path("data") + "/Default does not exist.\nA valid library file MUST be selected.";
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{doesNotExist, kMustSelect}));
    ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
    const CFileDialogOptions& dialog = m_ui.FileDialogs()[0].options;
    EXPECT_FALSE(m_ui.FileDialogs()[0].save);
    EXPECT_EQ(dialog.filter, "Sparvane Emitter Library files (*.sel)|*.sel||");
    EXPECT_EQ(dialog.defaultExtension, "sel");
    EXPECT_EQ(m_windowsCreated, 0);
}

// A library that is there but cannot be read is refused like a missing one, and the user is told
// what happened to which file.
TEST_F(LibraryAtStartupTest, AnUnreadableLibraryIsRefusedWithItsReasonAndLeavesNothingBehind)
{
    // Cutting 200 bytes from a real library leaves a file that starts well but ends early.
    std::vector<std::uint8_t> truncated = LibraryBytes();
    truncated.resize(truncated.size() - 200);
    const struct
    {
        const char* what;
        void (*spoil)(const std::string& file, const std::vector<std::uint8_t>& truncated);
    } cases[] = {
        {"a truncated file", [](const std::string& file, const std::vector<std::uint8_t>& bytes) {
             WriteArchiveFile(file, bytes);
         }},
        {"a folder in its place", [](const std::string& file, const std::vector<std::uint8_t>&) {
             // The cases run in order, so this removes the truncated file the first case left
             // before making a folder of the same name.
             QFile::remove(QString::fromStdString(file));
             QDir().mkpath(QString::fromStdString(file));
         }},
    };
    QDir().mkpath(m_dir.filePath("data"));
    const std::string file = Path("data") + "/Default.sel";
    const std::string before = "The library file: " + file + " could not be read:\n";
    const std::string after = "\nA valid library file MUST be selected.";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.spoil(file, truncated);
        CSettingsStore store(Path("unreadable.ini"));
        CGlintmoteApp app;
        // m_ui keeps every text from earlier iterations, so only those shown after this point are
        // compared.
        const auto shownBefore = static_cast<std::ptrdiff_t>(m_ui.Texts().size());
        m_ui.QueueFile(std::nullopt);

        EXPECT_FALSE(app.InitInstance(ContextCountingWindows(store)));

        const std::vector<std::string> shown = m_ui.Texts();
        const std::vector<std::string> texts(shown.begin() + shownBefore, shown.end());
        // One message for the failed load, with its reason, then the one for the cancel.
        ASSERT_EQ(texts.size(), 2u);
        const std::string& told = texts[0];
        // The reason between the fixed prefix and suffix depends on the failure, so only the ends
        // are matched, and some reason text must stand between them.
        ASSERT_GT(told.size(), before.size() + after.size()) << told;
        EXPECT_EQ(told.substr(0, before.size()), before) << told;
        EXPECT_EQ(told.substr(told.size() - after.size()), after) << told;
        EXPECT_EQ(texts[1], kMustSelect);
        // A failed load must leave no partly loaded folders and no busy count behind.
        EXPECT_TRUE(app.m_shapeFolders.empty());
        EXPECT_TRUE(app.m_emitterFolders.empty());
        EXPECT_EQ(app.m_libraryBusy, 0);
    }
}

TEST_F(LibraryAtStartupTest, TheLibraryChosenInTheOpenDialogIsLoadedAndKept)
{
    QFile::remove(m_dir.filePath("bin/Default.sel"));
    QDir().mkpath(m_dir.filePath("elsewhere"));
    // Three bytes are no library, so the first choice fails and the dialog opens again for the
    // second.
    WriteArchiveFile(Path("elsewhere/Broken.sel"), {1, 2, 3});
    WriteArchiveFile(Path("elsewhere/My.Effects.sel"), LibraryBytes());
    CSettingsStore store(Path("chosen.ini"));
    CGlintmoteApp app;
    m_ui.QueueFile(Path("elsewhere/Broken.sel"));
    m_ui.QueueFile(Path("elsewhere/My.Effects.sel"));

    ASSERT_TRUE(app.InitInstance(ContextCountingWindows(store)));

    // Only the final .sel is dropped from the name, so the inner dot stays, and the chosen file's
    // folder becomes the library path.
    EXPECT_EQ(app.m_libraryName, "My.Effects");
    EXPECT_EQ(app.m_libraryPath, Path("elsewhere") + "/");
    EXPECT_EQ(app.m_emitterFolders.size(), 2u);
    EXPECT_EQ(m_windowsCreated, 1);
    // Both queued dialog answers were consumed.
    EXPECT_TRUE(m_ui.ScriptUsedUp());
    // The broken choice sent the user back to the dialog.
    EXPECT_EQ(m_ui.FileDialogs().size(), 2u);
    app.ExitInstance();
}

TEST_F(LibraryAtStartupTest, ALibraryWithoutEmitterTypesEndsTheProgram)
{
    // An emitter folder with nothing in it does not count as an emitter type, so start-up stops
    // with a single stop message before any window.
    WriteArchiveFile(Path("bin/Default.sel"), LibraryBytes(true));
    CSettingsStore store(Path("notypes.ini"));
    CGlintmoteApp app;

    EXPECT_FALSE(app.InitInstance(ContextCountingWindows(store)));

    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].text, "No Emitter Types defined.");
    EXPECT_EQ(m_ui.Shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(m_windowsCreated, 0);
}

TEST_F(LibraryAtStartupTest, AnInstalledProgramStartsWithACopyOfTheInstalledDefaultLibrary)
{
    // No folder where the executable is: the installed library is the copy's source.
    QDir().mkpath(m_dir.filePath("prefix/share/sparvane"));
    WriteArchiveFile(Path("prefix/share/sparvane/Default.sel"), LibraryBytes());
    QFile::setPermissions(m_dir.filePath("prefix/share/sparvane/Default.sel"), QFileDevice::ReadOwner);
    CSettingsStore store(Path("installed.ini"));
    CGlintmoteApp app;
    CStartupContext context = ContextCountingWindows(store);
    // The only library present is the one under prefix/share/sparvane, next to the executable's
    // prefix/bin.
    context.executablePath = Path("prefix/bin/sparvane");

    ASSERT_TRUE(app.InitInstance(context));

    EXPECT_EQ(app.m_programFolder, Path("data") + "/");
    EXPECT_EQ(app.LibraryFilePath(), Path("data/Default.sel"));
    // No message means the library was found and copied without asking the user.
    EXPECT_TRUE(m_ui.Texts().empty());
    // The copy can be saved over.
    EXPECT_TRUE(app.SaveEmitterLibrary());
    app.ExitInstance();
}

}  // namespace
