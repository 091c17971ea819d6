// The document controller: the question before unsaved changes are discarded, opening and
// saving files, the window title and the recent-file list.
#include "platform/ui/DocumentController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "platform/settings/SettingsStore.h"
#include "platform/files/StoredFileLookup.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

namespace
{

// A document that is its bytes. Loading refuses data that starts with 'X' and raises an
// archive error for data that starts with '!'.
class FakeDocument : public CControlledDocument
{
public:
    // Saving writes exactly m_content, so the tests can compare files against what the document
    // holds.
    std::vector<std::uint8_t> SaveToBytes() override { return m_content; }
    // Reads every remaining byte. A leading 'X' is refused before m_content is touched, and a
    // leading '!' throws an archive error. Any other data is kept, and a '*' second byte reports
    // changes made while loading, so "R*" opens modified.
    LoadResult LoadFromArchive(CArchive& ar) override
    {
        const std::vector<std::uint8_t> bytes = ar.ReadBytes(ar.BytesLeft());
        if (!bytes.empty() && bytes[0] == 'X')
            return LoadResult::Refused;
        if (!bytes.empty() && bytes[0] == '!')
            throw CArchiveError(CArchiveError::Kind::EndOfData, "a record runs past the end of the data", 1);
        m_content = bytes;
        // Captured during the load, since once Open returns DocumentFolderBeingRead is expected to
        // be empty again.
        m_folderWhileLoading = DocumentFolderBeingRead();
        return bytes.size() > 1 && bytes[1] == '*' ? LoadResult::LoadedWithChanges : LoadResult::Loaded;
    }
    // m_cleared counts discards, which shows whether the controller threw the document away.
    void DeleteContents() override
    {
        m_content.clear();
        ++m_cleared;
    }

    std::vector<std::uint8_t> m_content;
    int m_cleared = 0;
    std::string m_folderWhileLoading;
};

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class DocumentControllerTest : public ::testing::Test
{
protected:
    // Paths under the temporary folder. A name with a subfolder such as "no-such-folder/other.spf"
    // gives a path whose folder does not exist.
    std::string PathOf(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    std::string WriteFile(const std::string& name, const std::string& content) const
    {
        const std::string path = PathOf(name);
        WriteArchiveFile(path, Bytes(content));
        return path;
    }

    std::string ReadFile(const std::string& path) const
    {
        const auto bytes = ReadBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    // A modified document that has a file.
    std::string OpenModified(const std::string& name, const std::string& content)
    {
        const std::string path = WriteFile(name, content);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(m_controller.Open(path));
        // The document now differs from its file: the file holds content and the document holds
        // content + " edited", so a save shows in the file.
        m_document.m_content = Bytes(content + " edited");
        m_controller.SetModified(true);
        return path;
    }

    // Members are built in this order and destroyed in reverse. The scope needs m_ui and the
    // controller needs m_document, so the user interface is installed before the controller exists
    // and removed only after it is gone.
    QTemporaryDir m_folder;
    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    FakeDocument m_document;
    // No settings store, and a recent-file limit of 4, which is why five opened files keep four.
    CDocumentController m_controller{m_document, nullptr, 4};
};

} // namespace

TEST_F(DocumentControllerTest, TitleFollowsTheFileAndTheTextKeepsTheFrameworksForm)
{
    EXPECT_EQ(m_controller.Title(), "Untitled");
    EXPECT_EQ(m_controller.WindowTitle(), "Untitled - Sparvane");
    const std::string path = WriteFile("fire.spf", "fire");
    ASSERT_TRUE(m_controller.Open(path));
    EXPECT_EQ(m_controller.WindowTitle(), "fire.spf - Sparvane");
    // The window title carries no mark for unsaved changes.
    m_controller.SetModified(true);
    EXPECT_EQ(m_controller.WindowTitle(), "fire.spf - Sparvane");
    EXPECT_EQ(m_document.m_content, Bytes("fire"));
    EXPECT_EQ(m_controller.PathName(), path);
}

// The flag changes once; every edit is reported, the second as well as the first.
TEST_F(DocumentControllerTest, EveryMarkOfAModificationIsReportedAsAnEdit)
{
    int edits = 0;
    int changes = 0;
    m_controller.SetEditedCallback([&] { ++edits; });
    m_controller.SetChangedCallback([&] { ++changes; });
    m_controller.SetModified(true);
    m_controller.SetModified(true);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(changes, 1);
    // Clearing the flag changes it, so the changed callback fires, but it is no edit.
    m_controller.SetModified(false);
    EXPECT_EQ(edits, 2) << "a save or a new document is no edit";
    EXPECT_EQ(changes, 2);
}

TEST_F(DocumentControllerTest, QuestionBeforeDiscardingChanges)
{
    struct Case
    {
        Answer answer;
        bool goesOn;
        bool fileSaved;
    };
    // Yes saves and goes on, No discards unsaved and goes on, and Cancel stops with the file, the
    // title and the changes kept.
    for (const Case& c : {Case{Answer::Yes, true, true}, Case{Answer::No, true, false}, Case{Answer::Cancel, false, false}})
    {
        // Each round rewrites ask.spf with "saved", so an earlier round's save cannot show in a
        // later check.
        const std::string path = OpenModified("ask.spf", "saved");
        m_ui.QueueAnswer(c.answer);

        EXPECT_EQ(m_controller.New(), c.goesOn);

        // The question names the file by its name alone, without its folder.
        EXPECT_EQ(m_ui.Shown().back().text, "Save changes to ask.spf?");
        EXPECT_EQ(ReadFile(path), c.fileSaved ? "saved edited" : "saved");
        EXPECT_EQ(m_controller.Title(), c.goesOn ? "Untitled" : "ask.spf");
        EXPECT_EQ(m_controller.IsModified(), !c.goesOn);
        EXPECT_EQ(m_document.m_content.empty(), c.goesOn);
        // Clears the flag left set by Cancel, so the next round's Open asks nothing and the one
        // queued answer goes to New.
        m_controller.SetModified(false);
    }
    // Every queued answer was used, so each round asked exactly once.
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

TEST_F(DocumentControllerTest, UnmodifiedDocumentIsDiscardedWithoutAQuestion)
{
    OpenModified("quiet.spf", "x");
    m_controller.SetModified(false);
    EXPECT_TRUE(m_controller.New());
    // An unmodified document is discarded without any question.
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_EQ(m_document.m_cleared, 1);
}

TEST_F(DocumentControllerTest, UntitledDocumentAnsweredYesGoesThroughSaveAs)
{
    m_document.m_content = Bytes("draft");
    m_controller.SetModified(true);
    m_ui.QueueAnswer(Answer::Yes);
    // The file the Save As dialog will return, since an untitled document has no path to save to.
    m_ui.QueueFile(PathOf("draft.spf"));

    ASSERT_TRUE(m_controller.New());

    EXPECT_EQ(m_ui.Texts().front(), "Save changes to Untitled?");
    ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
    const CFileDialogOptions& dialog = m_ui.FileDialogs()[0].options;
    EXPECT_TRUE(m_ui.FileDialogs()[0].save);
    EXPECT_EQ(dialog.filter, "Sparvane Project Files (*.spf)|*.spf||");
    EXPECT_EQ(dialog.defaultExtension, "spf");
    // The dialog starts at the title plus the default extension: "Untitled" and "spf" give
    // "Untitled.spf".
    EXPECT_EQ(dialog.initialPath, "Untitled.spf");
    EXPECT_EQ(ReadFile(PathOf("draft.spf")), "draft");
    // A successful save puts the file on the recent list.
    EXPECT_EQ(m_controller.RecentFiles(), std::vector<std::string>{PathOf("draft.spf")});
}

TEST_F(DocumentControllerTest, CancelledSaveAsKeepsTheDocument)
{
    m_document.m_content = Bytes("draft");
    m_controller.SetModified(true);
    m_ui.QueueAnswer(Answer::Yes);
    // A cancelled Save As dialog, so the save fails and New keeps the modified draft.
    m_ui.QueueFile(std::nullopt);

    EXPECT_FALSE(m_controller.New());
    EXPECT_TRUE(m_controller.IsModified());
    EXPECT_EQ(m_document.m_content, Bytes("draft"));
}

TEST_F(DocumentControllerTest, FailedSaveIsReportedAndKeepsTheDocumentModified)
{
    const std::string path = OpenModified("locked.spf", "old");
    // The file's folder disappears, so nothing can be written there.
    ASSERT_TRUE(QDir(m_folder.path()).removeRecursively());

    EXPECT_FALSE(m_controller.Save());

    EXPECT_TRUE(m_controller.IsModified());
    EXPECT_EQ(m_controller.PathName(), path);
    ASSERT_EQ(m_ui.Texts().size(), 1u);
    // rfind(prefix, 0) == 0 checks that the message starts with the prefix; the reason after the
    // newline comes from the failed write.
    EXPECT_EQ(m_ui.Texts()[0].rfind("Failed to save document.\n", 0), 0u) << m_ui.Texts()[0];

    // Asked before discarding, a failed save stops the discarding too.
    m_ui.QueueAnswer(Answer::Yes);
    // Yes tries the same failing save, so New returns false, and m_cleared staying 0 shows nothing
    // was discarded.
    EXPECT_FALSE(m_controller.New());
    EXPECT_EQ(m_document.m_cleared, 0);
}

// A project of 3.7 KB saved over itself on a full disk.
TEST_F(DocumentControllerTest, ASaveThatFindsTheDiskFullKeepsTheOldFileAndSaysWhy)
{
    std::string old(3700, ' ');
    // A repeating alphabet, so a file cut short or partly rewritten would differ from old.
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>('a' + i % 26);
    const std::string path = OpenModified("full.spf", old);
    bool saved = true;
    {
        // Writes are limited to 3000 bytes while limit exists. The document now holds 3707 bytes,
        // so the write fails with "File too large".
        CFileSizeLimit limit(3000);
        ASSERT_TRUE(limit.IsSet());
        saved = m_controller.Save();
    }

    EXPECT_FALSE(saved);
    EXPECT_TRUE(m_controller.IsModified());
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Failed to save document.\ncannot write '" + path + "': File too large"});
    // The save may not damage the existing file when writing fails.
    EXPECT_TRUE(ReadFile(path) == old) << "the old file changed";
}

TEST_F(DocumentControllerTest, FailedSaveAsKeepsTheOldFileName)
{
    const std::string path = OpenModified("keep.spf", "old");
    // The chosen folder does not exist, so the write fails and the document keeps its old path.
    m_ui.QueueFile(PathOf("no-such-folder/other.spf"));
    EXPECT_FALSE(m_controller.SaveAs());
    EXPECT_EQ(m_controller.PathName(), path);
    EXPECT_TRUE(m_controller.IsModified());
}

TEST_F(DocumentControllerTest, FileThatDoesNotOpenLeavesTheDocumentAsItWas)
{
    const std::string path = OpenModified("mine.spf", "mine");
    // Three ways to fail: the document refuses "X", "!" throws an archive error, and the third
    // file does not exist.
    const std::vector<std::string> badFiles = {WriteFile("foreign.spf", "X"), WriteFile("damaged.spf", "!"),
                                               PathOf("missing.spf")};
    for (const std::string& bad : badFiles)
    {
        // Each Open first asks about the modified document. No lets it go on to the bad file
        // without saving.
        m_ui.QueueAnswer(Answer::No);
        EXPECT_FALSE(m_controller.Open(bad)) << bad;
        EXPECT_EQ(m_controller.PathName(), path);
        EXPECT_TRUE(m_controller.IsModified());
        EXPECT_EQ(m_document.m_content, Bytes("mine edited"));
    }
    // The refusing document tells the user itself; the others are reported here.
    ASSERT_EQ(m_ui.Shown().size(), 5u);
    // The records are question, question, failure for the damaged file, question, failure for the
    // missing file. The refused file adds no message from the controller.
    EXPECT_EQ(m_ui.Shown()[2].text.rfind("Failed to open document.", 0), 0u);
    EXPECT_EQ(m_ui.Shown()[4].text.rfind("Failed to open document.", 0), 0u);
    // Files that failed to open never enter the recent list.
    EXPECT_EQ(m_controller.RecentFiles(), std::vector<std::string>{path});

    // The next save writes the document's own file, never the one that failed to open.
    EXPECT_TRUE(m_controller.Save());
    EXPECT_EQ(ReadFile(path), "mine edited");
    EXPECT_EQ(ReadFile(badFiles[0]), "X");
}

TEST_F(DocumentControllerTest, OpenAskedToSaveAndCancelledChangesNothing)
{
    const std::string path = OpenModified("mine.spf", "mine");
    // Cancel stops Open before the other file is read.
    m_ui.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(m_controller.Open(WriteFile("other.spf", "other")));
    EXPECT_EQ(m_controller.PathName(), path);
    EXPECT_EQ(m_document.m_content, Bytes("mine edited"));
}

TEST_F(DocumentControllerTest, DocumentChangedWhileLoadingOpensModified)
{
    // The second byte '*' makes the fake report changes made while loading.
    ASSERT_TRUE(m_controller.Open(WriteFile("relinked.spf", "R*")));
    EXPECT_TRUE(m_controller.IsModified());
}

TEST_F(DocumentControllerTest, DocumentKnowsItsFolderWhileItIsRead)
{
    ASSERT_TRUE(m_controller.Open(WriteFile("moved.spf", "M")));
    // During the load the folder is the file's folder, and afterwards it is empty again.
    EXPECT_EQ(m_document.m_folderWhileLoading, m_folder.path().toStdString());
    EXPECT_EQ(DocumentFolderBeingRead(), "");
}

TEST_F(DocumentControllerTest, OpeningTheOpenFileAgainKeepsTheDocument)
{
    const std::string path = OpenModified("same.spf", "same");
    // Opening the file already open asks nothing and keeps the edits instead of reloading them.
    EXPECT_TRUE(m_controller.Open(path));
    EXPECT_TRUE(m_ui.Shown().empty());
    EXPECT_EQ(m_document.m_content, Bytes("same edited"));
}

TEST_F(DocumentControllerTest, OpenDialogOffersProjectFiles)
{
    const std::string path = WriteFile("chosen.spf", "chosen");
    m_ui.QueueFile(path);
    EXPECT_TRUE(m_controller.OpenWithDialog());
    EXPECT_FALSE(m_ui.FileDialogs()[0].save);
    // The filter must begin with the project entry, and more entries may follow.
    EXPECT_EQ(m_ui.FileDialogs()[0].options.filter.rfind("Sparvane Project Files (*.spf)|*.spf|", 0), 0u);
    EXPECT_EQ(m_controller.PathName(), path);

    // A cancelled dialog opens nothing and leaves the current file in place.
    m_ui.QueueFile(std::nullopt);
    EXPECT_FALSE(m_controller.OpenWithDialog());
    EXPECT_EQ(m_controller.PathName(), path);
}

TEST_F(DocumentControllerTest, RecentFilesAreMostRecentFirstWithoutDuplicatesWithinTheLimit)
{
    std::vector<std::string> paths;
    for (const char* name : {"a.spf", "b.spf", "c.spf", "d.spf", "e.spf"})
    {
        paths.push_back(WriteFile(name, name));
        ASSERT_TRUE(m_controller.Open(paths.back()));
    }
    // Newest first, trimmed to the limit of 4, so a.spf is gone.
    EXPECT_EQ(m_controller.RecentFiles(), (std::vector<std::string>{paths[4], paths[3], paths[2], paths[1]}));

    // Index 2 of e, d, c, b is c. Opening it moves it to the front instead of adding a second
    // entry.
    ASSERT_TRUE(m_controller.OpenRecentFile(2)); // c
    EXPECT_EQ(m_controller.RecentFiles(), (std::vector<std::string>{paths[2], paths[4], paths[3], paths[1]}));
    EXPECT_EQ(m_controller.PathName(), paths[2]);

    // Lowering the limit trims the list from the end.
    m_controller.SetRecentFileCount(2);
    EXPECT_EQ(m_controller.RecentFiles(), (std::vector<std::string>{paths[2], paths[4]}));
}

TEST_F(DocumentControllerTest, RecentFileThatFailsIsRemovedButNotOneTheUserCancelled)
{
    const std::string gone = WriteFile("gone.spf", "gone");
    ASSERT_TRUE(m_controller.Open(gone));
    const std::string kept = OpenModified("kept.spf", "kept");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(gone)));

    // The list is kept, gone. Cancel stops before the file is tried, so gone.spf stays listed.
    m_ui.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(m_controller.OpenRecentFile(1));
    EXPECT_EQ(m_controller.RecentFiles(), (std::vector<std::string>{kept, gone}));

    // With No the open is tried, fails on the removed file, and drops the entry.
    m_ui.QueueAnswer(Answer::No);
    EXPECT_FALSE(m_controller.OpenRecentFile(1));
    EXPECT_EQ(m_controller.RecentFiles(), std::vector<std::string>{kept});
}

TEST_F(DocumentControllerTest, RecentFilesLiveInTheSettings)
{
    CSettingsStore settings(PathOf("settings.ini"));
    settings.WriteString("Recent File List", "File1", "/old/one.spf");
    settings.WriteString("Recent File List", "File2", "/old/two.spf");
    settings.WriteString("Recent File List", "File3", "/old/three.spf");
    FakeDocument document;
    // A limit of 2 reads only File1 and File2 of the three stored entries.
    CDocumentController controller(document, &settings, 2);
    EXPECT_EQ(controller.RecentFiles(), (std::vector<std::string>{"/old/one.spf", "/old/two.spf"}));

    const std::string path = WriteFile("new.spf", "new");
    ASSERT_TRUE(controller.Open(path));

    EXPECT_EQ(settings.GetString("Recent File List", "File1", ""), path);
    EXPECT_EQ(settings.GetString("Recent File List", "File2", ""), "/old/one.spf");
    // Saving the list writes back only as many entries as the limit allows, so File3 is cleared.
    EXPECT_EQ(settings.GetString("Recent File List", "File3", ""), "");
}
