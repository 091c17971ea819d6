/*
 * Start-up's checks of its surroundings, run against a temporary folder that gets an owner-only
 * runtime folder for the single-instance lock and a default library written as bin/Default.sel.
 * Context() points the executable path into that bin folder and counts each call of
 * createMainWindow, so a test can see whether start-up went as far as the window.
 * CScriptedUserInterface collects every message shown, which the tests compare by text and icon. A
 * held lock whose holder does not answer and failing image support end start-up, while a lock that
 * cannot be used is only reported.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SingleInstance.h"
#include "res/defaultlibrary/DefaultLibrary.h"

namespace {

// Start-up's checks of its surroundings, with a library that loads beside the executable.
class StartupChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("runtime")));
        // A runtime folder is the user's alone.
        ASSERT_TRUE(QFile::setPermissions(m_dir.filePath("runtime"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath("bin")));
        // The library is built, stored through an archive and written next to where Context() puts
        // the executable, so InitInstance can load it.
        CGlintmoteApp library;
        BuildDefaultLibrary(library);
        CArchive ar = CArchive::ForStoring();
        library.SerializeLibrary(ar);
        WriteArchiveFile(Path("bin/Default.sel"), ar.Bytes());
    }

    std::string Path(const char* name) const { return m_dir.filePath(name).toStdString(); }

    CStartupContext Context()
    {
        CStartupContext context;
        // The executable itself is never created; only its folder, where the library lies, has to
        // exist.
        context.executablePath = Path("bin/sparvane");
        context.lockFolder = Path("runtime");
        context.dataFolder = Path("data");
        context.settings = &m_settings;
        // Captures the fixture, so a test can tell from m_windowsCreated whether start-up reached
        // the main window.
        context.createMainWindow = [this] {
            ++m_windowsCreated;
            return true;
        };
        return context;
    }

    QTemporaryDir m_dir;
    // Built from m_dir's path, so m_dir has to stay declared before it: members are built in
    // declaration order.
    CSettingsStore m_settings{m_dir.filePath("settings.ini").toStdString()};
    CScriptedUserInterface m_ui;
    // Declared after m_ui, so the scope is destroyed before the interface it wraps.
    CCurrentUiScope m_uiScope{m_ui};
    int m_windowsCreated = 0;
};

// The instance that holds the lock has no socket here, so it cannot answer.
TEST_F(StartupChecksTest, ARunningInstanceThatDoesNotAnswerIsNamedAndStartUpEnds)
{
    CSingleInstanceLock runningInstance(Path("runtime"));
    // The lock is taken by this same process, which is why the expected message names this test's
    // own process id.
    ASSERT_EQ(runningInstance.TryAcquire(), CSingleInstanceLock::Result::Acquired);
    CGlintmoteApp app;
    CStartupContext context = Context();
    // Bounds the wait for the holder's answer; with no socket to answer, start-up waits this long
    // before giving up.
    context.handOverTimeoutMs = 300;

    EXPECT_FALSE(app.InitInstance(context));

    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Sparvane is already running (process " +
                                                     std::to_string(QCoreApplication::applicationPid()) +
                                                     ") but does not answer."});
    EXPECT_EQ(m_windowsCreated, 0);
}

// No running instance holds these, so they must not end start-up unseen.
TEST_F(StartupChecksTest, ALockThatCannotBeUsedIsReportedAndStartUpGoesOn)
{
    // A plain file used as a lock folder, so no lock file can be made inside it.
    QFile notAFolder(m_dir.filePath("not-a-folder"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    QFile garbage(m_dir.filePath("runtime/sparvane.lock"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Two empty lines in place of a lock record, in a folder that no running instance holds.
    garbage.write("\n\n");
    garbage.close();

    const std::string lockFolders[] = {Path("not-a-folder"), Path("runtime")};
    // Each round uses a fresh app, but the messages collect in m_ui, so round i reads the message
    // at index i.
    for (std::size_t i = 0; i < std::size(lockFolders); ++i)
    {
        CGlintmoteApp app;
        CStartupContext context = Context();
        context.lockFolder = lockFolders[i];

        EXPECT_TRUE(app.InitInstance(context)) << lockFolders[i];

        ASSERT_EQ(m_ui.Shown().size(), i + 1) << lockFolders[i];
        const std::string& text = m_ui.Shown()[i].text;
        // rfind at position 0 tests only the prefix; the reason after the colon is left unchecked.
        EXPECT_EQ(text.rfind("The lock file " + lockFolders[i] + "/sparvane.lock could not be used: ", 0), 0u) << text;
        // The app is ended before the next round takes the lock again.
        app.ExitInstance();
    }
    EXPECT_EQ(m_windowsCreated, 2);
}

TEST_F(StartupChecksTest, ImageSupportThatDoesNotWorkEndsStartUpWithItsMessage)
{
    CGlintmoteApp app;
    CStartupContext context = Context();
    int checks = 0;
    // Counts the calls, so the test can check the image check runs once before start-up stops.
    context.checkImageSupport = [&] {
        ++checks;
        return false;
    };

    EXPECT_FALSE(app.InitInstance(context));

    EXPECT_EQ(checks, 1);
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].text, "Error loading image file support!");
    EXPECT_EQ(m_ui.Shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(m_windowsCreated, 0);
}

TEST_F(StartupChecksTest, WorkingImageSupportLetsStartUpGoOn)
{
    CGlintmoteApp app;
    CStartupContext context = Context();
    context.checkImageSupport = [] { return true; };

    EXPECT_TRUE(app.InitInstance(context));

    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_EQ(m_windowsCreated, 1);
    // Ends the app that started, as the lock round does.
    app.ExitInstance();
}

}  // namespace
