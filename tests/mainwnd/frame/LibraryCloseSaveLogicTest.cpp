// The close's save of a changed library that cannot be written: the close waits for the user,
// who is told why and which backup holds the changes, and chooses Save Library As, closing
// without the library, or going back to the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "mainwnd/frame/LibraryCloseSave.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "tests/support/FileSizeLimit.h"

namespace
{
// The fixture gives the library a path under a plain file named library, so writing it fails with
// "Not a directory", and a real data folder as the program folder, where backups can be written.
class LibraryCloseSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The library's folder is a file: the library cannot be written, its backup can.
        QFile blocker(m_dir.filePath("library"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir("data"));
        // Both folders end in "/"; the expected paths show the library name written directly after
        // them.
        m_app.m_programFolder = m_dir.filePath("data").toStdString() + "/";
        m_app.m_libraryPath = m_dir.filePath("library").toStdString() + "/";
        m_app.m_libraryName = "Sparks";
        // A distinctive counter value that is read back from the backup to show that the backup
        // holds the library as it is now.
        m_app.m_libraryCounter = 4711;
    }

    // The backup path the question is expected to name.
    std::string BackupPath() const { return m_dir.filePath("data/library_backups/Sparks_00000.bak").toStdString(); }

    // Builds the whole Yes/No/Cancel text: the write error, a blank line, the sentence about the
    // backup, then the choices.
    std::string Question(const std::string& reason, const std::string& backup) const
    {
        return "Error saving library: Sparks\n" + reason + "\n\n" + backup +
               "\n\nSave the library under another name before Sparvane closes?\n"
               "No closes Sparvane without saving the library; Cancel keeps Sparvane open.";
    }

    std::string NotADirectory() const
    {
        // The error text for a library file whose folder is a plain file.
        return "cannot write '" + m_dir.filePath("library/Sparks.sel").toStdString() + "': Not a directory";
    }

    QTemporaryDir m_dir;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CGlintmoteApp m_app;
};
} // namespace

TEST_F(LibraryCloseSaveTest, TheCloseGoesOnOrStopsAsTheUserChooses)
{
    const struct
    {
        const char* name;
        Answer answer;
        // Save Library As: not offered (-1), cancelled or failed (0), saved (1).
        int saveAs;
        bool closes;
    } cases[] = {
        {"Cancel keeps the window", Answer::Cancel, -1, false},
        {"No closes without the library", Answer::No, -1, true},
        {"Yes saves it under another name", Answer::Yes, 1, true},
        {"Yes, then a Save As that did not save, keeps the window", Answer::Yes, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing earlier backups makes every case expect the same backup file from BackupPath.
        QDir(m_dir.filePath("data/library_backups")).removeRecursively();
        // A fresh scripted UI for each case, so Shown and ScriptUsedUp judge this case alone.
        CScriptedUserInterface ui;
        CCurrentUiScope scope(ui);
        ui.QueueAnswer(c.answer);
        int saveAsRuns = 0;
        int modified = 1;
        // Stands for Save Library As: counts its runs and reports a save only when the case says
        // 1.
        const bool closes = SaveLibraryBeforeClose(m_app, modified, [&] {
            ++saveAsRuns;
            return c.saveAs == 1;
        });

        EXPECT_EQ(closes, c.closes);
        // Save Library As clears it itself.
        EXPECT_EQ(modified, 1);
        // Save Library As runs once for Yes and never for No or Cancel.
        EXPECT_EQ(saveAsRuns, c.saveAs < 0 ? 0 : 1);
        EXPECT_TRUE(ui.ScriptUsedUp());
        ASSERT_EQ(ui.Shown().size(), 1u);
        EXPECT_EQ(ui.Shown()[0].kind, CScriptedUserInterface::Kind::YesNoCancel);
        EXPECT_EQ(ui.Shown()[0].text,
                  Question(NotADirectory(), "The changes are kept in the backup " + BackupPath() + "."));
        // The backup named holds the library as it is now.
        CGlintmoteApp reread;
        CArchive ar = OpenArchiveFile(BackupPath());
        reread.SerializeLibrary(ar);
        EXPECT_EQ(reread.m_libraryCounter, 4711u);
    }
}

TEST_F(LibraryCloseSaveTest, ALibraryThatIsWrittenAsksNothing)
{
    // Pointing the library at the writable data folder makes the save succeed.
    m_app.m_libraryPath = m_dir.filePath("data").toStdString() + "/";
    int modified = 1;
    EXPECT_TRUE(SaveLibraryBeforeClose(m_app, modified, [] { return false; }));
    EXPECT_EQ(modified, 0);
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_TRUE(QFile::exists(m_dir.filePath("data/Sparks.sel")));
}

TEST_F(LibraryCloseSaveTest, OnAFullDiskItSaysThatNoBackupHoldsTheChanges)
{
    m_app.m_libraryPath = m_dir.filePath("data").toStdString() + "/";
    m_ui.QueueAnswer(Answer::Cancel);
    bool closes = true;
    int modified = 1;
    {
        // Limits file writes to zero bytes for this scope, so the library and its backup both fail
        // with "File too large"; the limit ends before the checks.
        CFileSizeLimit limit(0);
        ASSERT_TRUE(limit.IsSet());
        // Save As would succeed, but the queued Cancel is answered first, so the close stops.
        closes = SaveLibraryBeforeClose(m_app, modified, [] { return true; });
    }

    EXPECT_FALSE(closes);
    EXPECT_EQ(modified, 1);
    const std::string tooLarge = "': File too large";
    // The backup failure is reported first, then the question says that no backup holds the
    // changes.
    EXPECT_EQ(m_ui.Texts(),
              (std::vector<std::string>{
                  "Error saving backup of library: Sparks\ncannot write '" + BackupPath() + tooLarge,
                  Question("cannot write '" + m_dir.filePath("data/Sparks.sel").toStdString() + tooLarge,
                           "No backup of the changes could be written either.")}));
}
