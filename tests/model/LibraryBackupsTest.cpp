/*
 * Checks that saving the emitter library also writes a numbered backup copy into a library_backups
 * folder under the program folder, and deletes the oldest backup once the configured number is
 * reached. Each test points the app's program and library folders into a fresh temporary folder,
 * calls SaveEmitterLibrary, and then compares the backup file names, the file bytes and the
 * messages recorded by the scripted user interface. A failed backup is reported but the save goes
 * on, whereas a failed library write makes the save return false. In the failure cases checked,
 * m_libraryBusy is back at 0 afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Reads a whole file so the library and its backups can be compared byte for byte.
std::vector<std::uint8_t> FileBytes(const QString& path)
{
    return ReadBytes(path.toStdString());
}

class LibraryBackupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder and library path both point into the temporary folder, each with a
        // trailing slash, so the library is Default.sel there and the backups go to
        // library_backups beside it as Default_NNNNN.bak.
        m_app.m_programFolder = m_dir.path().toStdString() + "/";
        m_app.m_libraryPath = m_app.m_programFolder;
        m_app.m_libraryName = "Default";
    }

    QString BackupFolder() const { return m_dir.filePath("library_backups"); }

    // The content defaults to old, so a later check can tell an untouched file from a rewritten
    // one.
    void PutBackups(const std::vector<std::string>& names, const QByteArray& content = "old")
    {
        QDir().mkpath(BackupFolder());
        for (const std::string& name : names)
        {
            QFile file(QDir(BackupFolder()).filePath(QString::fromStdString(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }

    std::set<std::string> BackupsPresent() const
    {
        std::set<std::string> names;
        for (const QString& entry : QDir(BackupFolder()).entryList(QDir::Files))
            names.insert(entry.toStdString());
        return names;
    }

    // Members are built in this order and destroyed in reverse: m_uiScope takes m_ui, which must
    // exist first, and the temporary folder outlives everything else.
    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
};

// Five-digit zero-padded names with both ends included: Numbered(0, 2) gives Default_00000.bak to
// Default_00002.bak.
std::vector<std::string> Numbered(int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Default_%05d.bak", i);
        names.push_back(name);
    }
    return names;
}

// The first save creates the folder and a backup 00000 that is byte-identical to Default.sel, and
// shows no message.
TEST_F(LibraryBackupsTest, TheFirstSaveMakesTheFolderAndBackupZeroHoldingTheLibrary)
{
    ASSERT_TRUE(m_app.SaveEmitterLibrary());

    EXPECT_EQ(BackupsPresent(), (std::set<std::string>{"Default_00000.bak"}));
    const auto library = FileBytes(m_dir.filePath("Default.sel"));
    EXPECT_EQ(FileBytes(QDir(BackupFolder()).filePath("Default_00000.bak")), library);
    EXPECT_TRUE(m_ui.Texts().empty());
    EXPECT_EQ(m_app.m_libraryBusy, 0);
}

// The next number is one past the highest name that counts as a backup, so gaps stay. Once the
// count reaches the kept number, one oldest file is deleted per save, even when the setting is
// below the count. Names with non-digits, a suffix, four digits or another library name are
// ignored and left alone, and six-digit names count, so 100000 is never overwritten.
TEST_F(LibraryBackupsTest, EachSaveWritesTheNextNumberAndDeletesTheOldestOnceEnoughExist)
{
    const struct
    {
        const char* name;
        std::vector<std::string> present;
        int kept;
        std::vector<std::string> added;
        std::vector<std::string> removed;
    } cases[] = {
        {"ten of ten", Numbered(0, 9), 10, {"Default_00010.bak"}, {"Default_00000.bak"}},
        {"nine of ten", Numbered(0, 8), 10, {"Default_00009.bak"}, {}},
        {"setting lowered below the count", Numbered(0, 9), 5, {"Default_00010.bak"}, {"Default_00000.bak"}},
        {"gaps", {"Default_00003.bak", "Default_00042.bak"}, 10, {"Default_00043.bak"}, {}},
        {"names that are no backups",
         {"Default_00001.bak", "Default_abcde.bak", "Default_00007.bak.old", "Default_0009.bak", "Other_00005.bak"},
         1,
         {"Default_00002.bak"},
         {"Default_00001.bak"}},
        {"past the five digits", {"Default_99999.bak"}, 10, {"Default_100000.bak"}, {}},
        {"a six-digit name is never overwritten", {"Default_99999.bak", "Default_100000.bak"}, 10,
         {"Default_100001.bak"}, {}},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty backup folder while the same m_app is reused.
        QDir(BackupFolder()).removeRecursively();
        PutBackups(c.present);
        m_app.m_numLibraryBackups = c.kept;

        ASSERT_TRUE(m_app.SaveEmitterLibrary()) << c.name;

        std::set<std::string> expected(c.present.begin(), c.present.end());
        expected.insert(c.added.begin(), c.added.end());
        for (const std::string& name : c.removed)
            expected.erase(name);
        EXPECT_EQ(BackupsPresent(), expected) << c.name;
    }
    // Existing files were left as they were.
    QFile kept(QDir(BackupFolder()).filePath("Default_100000.bak"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

TEST_F(LibraryBackupsTest, AFailedBackupDoesNotStopTheSave)
{
    // A file where the backup folder should be: no backup can be written.
    m_app.m_programFolder = m_dir.filePath("plainfile").toStdString() + "/";
    // Creates the plain file that stands in the way of the folder.
    QFile blocker(m_dir.filePath("plainfile"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The save still succeeds, with exactly one message, about the backup.
    EXPECT_TRUE(m_app.SaveEmitterLibrary());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error saving backup of library: Default\ncannot create '" +
                                                     m_dir.filePath("plainfile/library_backups").toStdString() +
                                                     "': Not a directory"});
    EXPECT_TRUE(QFile::exists(m_dir.filePath("Default.sel")));
    EXPECT_EQ(m_app.m_libraryBusy, 0);
}

// A data folder the user may not write to: the backup's message gives that reason, and the
// library, kept elsewhere, is saved. The save runs in a child process that is not the
// superuser, whom no permission stops.
TEST_F(LibraryBackupsTest, ABackupInAReadOnlyDataFolderSaysWhyItFailed)
{
    const QString readOnly = m_dir.filePath("data");
    const QString writable = m_dir.filePath("libraries");
    ASSERT_TRUE(QDir().mkpath(readOnly) && QDir().mkpath(writable));
    // The child may run as another user and must reach both folders, so the parent is opened to
    // others, data is made read-only and libraries is writable by anyone.
    ASSERT_EQ(chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(readOnly.toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(chmod(writable.toLocal8Bit().constData(), 0777), 0);
    m_app.m_programFolder = readOnly.toStdString() + "/";
    m_app.m_libraryPath = writable.toStdString() + "/";
    const std::string expected = "Error saving backup of library: Default\ncannot create '" +
                                 QDir(readOnly).filePath("library_backups").toStdString() + "': Permission denied";

    EXPECT_TRUE(RunInChildProcess([&] {
        // As root, the child drops to the kNobody ids, group before user, because after giving up
        // the root user id the group id could no longer be changed; any failure fails the test.
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setegid(kNobody) != 0 || seteuid(kNobody) != 0))
            return false;
        const bool saved = m_app.SaveEmitterLibrary();
        // Unexpected messages are printed to stderr before failing, so they show up in the output.
        if (m_ui.Texts() != std::vector<std::string>{expected})
        {
            for (const std::string& text : m_ui.Texts())
                std::fprintf(stderr, "%s\n", text.c_str());
            return false;
        }
        return saved && QFile::exists(QDir(writable).filePath("Default.sel"));
    }));
}

TEST_F(LibraryBackupsTest, AFailedSaveIsReportedToTheCaller)
{
    // The library folder does not exist: the save returns false with one message, while the backup
    // in the program folder raises none.
    m_app.m_libraryPath = m_dir.filePath("missing/folder").toStdString() + "/";

    EXPECT_FALSE(m_app.SaveEmitterLibrary());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error saving library: Default\ncannot write '" +
                                                     m_dir.filePath("missing/folder/Default.sel").toStdString() +
                                                     "': No such file or directory"});
    EXPECT_EQ(m_app.m_libraryBusy, 0);
}

TEST_F(LibraryBackupsTest, AFullDiskKeepsTheLibraryAndItsBackupsAndSaysWhy)
{
    // A first save without a limit leaves the library and backup 00000 to compare against.
    ASSERT_TRUE(m_app.SaveEmitterLibrary());
    const auto library = FileBytes(m_dir.filePath("Default.sel"));
    // Starts true so that only a real false from the limited save passes the check below.
    bool saved = true;
    {
        // The limit, checked as set, lasts only for this block's save.
        CFileSizeLimit limit(0);
        ASSERT_TRUE(limit.IsSet());
        saved = m_app.SaveEmitterLibrary();
    }

    EXPECT_FALSE(saved);
    const std::string reason = "': File too large";
    // Both writes fail, with the backup message first; the old library is kept byte for byte, and
    // neither folder holds any other file, hidden ones included.
    EXPECT_EQ(m_ui.Texts(),
              (std::vector<std::string>{
                  "Error saving backup of library: Default\ncannot write '" +
                      QDir(BackupFolder()).filePath("Default_00001.bak").toStdString() + reason,
                  "Error saving library: Default\ncannot write '" + m_dir.filePath("Default.sel").toStdString() + reason}));
    EXPECT_EQ(FileBytes(m_dir.filePath("Default.sel")), library);
    EXPECT_EQ(QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Default_00000.bak"});
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Default.sel"});
}

}  // namespace
