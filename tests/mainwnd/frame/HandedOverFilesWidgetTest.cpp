/*
 * Checks when files handed to CHandedOverFiles through Take reach the document. The fixture builds
 * a shown CMainFrame over a fake stage and a CDocumentController whose CLoadedDocument records the
 * bytes of each load. Tests then block Open with a dialog, playback, unsaved changes or a close,
 * and watch whether the document's path changes. CWatchedUserInterface lets a test read
 * TakesRequests while a save question is on screen. OpensWithin polls PathName and spins the event
 * loop, so each wait tells whether the queued open ran in time.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "mainwnd/frame/HandedOverFiles.h"
#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/playback/FakeStageView.h"
#include "model/project/GlintmoteApp.h"
#include "platform/archive/Archive.h"
#include "platform/clock/Clock.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ScriptedUserInterface.h"

// A file that a later start handed over opens as File > Open does, once Open may run: not
// while a dialog is open or Open is grey. The test's event loop runs the waiting opens.
namespace
{

// Every project file written by ProjectFile holds one byte, so loads shows which files were read
// and in what order, e.g. {{1}, {2}} for first then second.
class CLoadedDocument : public CControlledDocument
{
public:
    std::vector<std::uint8_t> SaveToBytes() override { return {}; }
    LoadResult LoadFromArchive(CArchive& ar) override
    {
        // Takes everything left in the archive, so a one-byte file adds a one-element vector.
        loads.push_back(ar.ReadBytes(ar.BytesLeft()));
        return LoadResult::Loaded;
    }
    void DeleteContents() override {}

    std::vector<std::vector<std::uint8_t>> loads;
};

// Runs `duringQuestion` as each Yes/No/Cancel question is asked, while it is on the screen.
class CWatchedUserInterface : public CScriptedUserInterface
{
public:
    Answer AskYesNoCancel(const std::string& text, MessageIcon icon) override
    {
        // The hook is empty unless a test sets it, and calling an empty std::function throws
        // std::bad_function_call.
        if (duringQuestion)
            duringQuestion();
        // The scripted answer is taken only after the hook has run, so the hook sees the program's
        // state while the question is still pending.
        return CScriptedUserInterface::AskYesNoCancel(text, icon);
    }

    std::function<void()> duringQuestion;
};

class HandedOverFilesTest : public ::testing::Test
{
protected:
    // Show, SetStageReady and a command-state update run before each test, so Open starts enabled
    // and a handed-over file can open at once.
    HandedOverFilesTest()
    {
        SetCurrentClock(&m_clock);
        m_frame.Create(false);
        m_frame.SetStageView(&m_stage);
        m_frame.SetDocumentController(&m_document);
        m_frame.show();
        m_frame.SetStageReady();
        m_frame.UpdateCommandStates();
    }
    // Clears the global clock so nothing reads m_clock after it is destroyed.
    ~HandedOverFilesTest() override { SetCurrentClock(nullptr); }

    // The single byte written is what CLoadedDocument later records, and the path comes back as
    // std::string to compare with PathName.
    std::string ProjectFile(const char* name, std::uint8_t content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1, char(content)));
        return path.toStdString();
    }
    // Lets the waiting opens try; true when the document then holds `path`.
    bool OpensWithin(const std::string& path, int ms = 1000)
    {
        // qWaitFor processes events until the predicate holds or ms pass, and returns false on
        // timeout, so a false after 500 ms means nothing opened in that time.
        return QTest::qWaitFor([&] { return m_document.PathName() == path; }, ms);
    }

    // Members are built in declaration order and destroyed in reverse: m_uiScope needs m_ui,
    // m_settings needs m_dir, m_frame needs m_app and m_settings, and m_files needs m_frame and
    // m_document, so reordering them would pass unbuilt objects.
    QTemporaryDir m_dir;
    CWatchedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CManualClock m_clock;
    CSettingsStore m_settings{(m_dir.path() + "/settings.ini").toStdString()};
    CGlintmoteApp m_app;
    CFakeStageView m_stage;
    CMainFrame m_frame{m_app, m_settings};
    CLoadedDocument m_doc;
    CDocumentController m_document{m_doc, nullptr, 4};
    CHandedOverFiles m_files{m_frame, m_document};
};

} // namespace

TEST_F(HandedOverFilesTest, AFileWaitsWhileADialogIsOpenOrOpenIsGreyThenOpens)
{
    const std::string first = ProjectFile("first.spf", 1);
    // A modal dialog of the frame stands for any open dialog.
    QDialog dialog(&m_frame);
    dialog.setModal(true);
    dialog.show();
    // The open dialog does not refuse the request: the file is accepted and waits.
    EXPECT_TRUE(m_files.TakesRequests());
    m_files.Take(first);
    EXPECT_FALSE(OpensWithin(first, 500));
    dialog.hide();
    EXPECT_TRUE(OpensWithin(first));

    const std::string second = ProjectFile("second.spf", 2);
    // Playing greys Open; the ASSERT makes sure the wait below really tests a grey Open.
    m_app.m_playing = 1;
    m_frame.UpdateCommandStates();
    ASSERT_FALSE(m_frame.IsNewOrOpenEnabled());
    m_files.Take(second);
    EXPECT_FALSE(OpensWithin(second, 500));
    m_app.m_playing = 0;
    m_frame.UpdateCommandStates();
    EXPECT_TRUE(OpensWithin(second));
    // Each file is read once, in the order it was handed over.
    EXPECT_EQ(m_doc.loads, (std::vector<std::vector<std::uint8_t>>{{1}, {2}}));
    // Waiting shows the user no message.
    EXPECT_TRUE(m_ui.Shown().empty());
}

TEST_F(HandedOverFilesTest, UnsavedChangesAreAskedAboutAndCancelKeepsTheProject)
{
    const std::string file = ProjectFile("handed.spf", 3);
    m_document.SetModified(true);
    m_ui.QueueAnswer(Answer::Cancel);
    m_files.Take(file);
    // A cancelled open changes nothing that could be polled, so the test just runs events for a
    // fixed 300 ms.
    QTest::qWait(300);
    // The document has no path yet, so the question names it Untitled.
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_TRUE(m_doc.loads.empty());
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_EQ(m_document.PathName(), "");

    // Handing over the same file again asks again; No drops the changes and opens the file, which
    // clears the modified flag.
    m_ui.QueueAnswer(Answer::No);
    m_files.Take(file);
    EXPECT_TRUE(OpensWithin(file));
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(HandedOverFilesTest, AWindowMinimisedComesBackAndAClosedOneTakesNothing)
{
    m_frame.showMinimized();
    // Even an empty path brings a minimised window back.
    m_files.Take("");
    EXPECT_FALSE(m_frame.isMinimized());

    // A hidden frame no longer takes requests.
    m_frame.hide();
    EXPECT_FALSE(m_files.TakesRequests());
}

// From the first question of a close on, a later start is told that the window closes, and
// opens its file itself once the program has ended; a cancelled close takes requests again.
TEST_F(HandedOverFilesTest, NoRequestIsTakenOnceACloseHasBegunUnlessTheCloseIsCancelled)
{
    m_document.SetModified(true);
    std::vector<bool> takesDuringQuestion;
    // Records TakesRequests each time a save question is on screen during a close.
    m_ui.duringQuestion = [&] { takesDuringQuestion.push_back(m_files.TakesRequests()); };
    m_ui.QueueAnswer(Answer::Cancel);
    // The modified document makes the close ask; Cancel makes close return false.
    EXPECT_FALSE(m_frame.close());
    EXPECT_EQ(takesDuringQuestion, std::vector<bool>{false});
    EXPECT_TRUE(m_files.TakesRequests());

    m_ui.QueueAnswer(Answer::No);
    // No lets the close finish, and requests stay refused afterwards.
    EXPECT_TRUE(m_frame.close());
    EXPECT_EQ(takesDuringQuestion, (std::vector<bool>{false, false}));
    EXPECT_FALSE(m_files.TakesRequests());
}
