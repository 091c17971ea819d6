/*
 * Checks two test aids for the user interface. ToQtNameFilters turns a filter string of
 * '|'-separated description and pattern pairs into a list of name filters. The scripted user
 * interface stands in for dialogs: it records each message, question and file dialog in the order
 * shown, and answers from queues filled beforehand. A question or dialog with no queued answer, or
 * with an answer its buttons cannot give, throws std::logic_error, and a fatal error throws
 * CFatalErrorExit instead of ending the process. CCurrentUiScope installs a user interface for
 * CurrentUi and restores the previous one when it ends.
 */
#include "platform/ui/FileDialogFilter.h"
#include "platform/ui/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace
{
// One conversion: the raw filter string and the name filters it must give, in order.
struct FilterCase
{
    const char* filter;
    QStringList expected;
};

class ToQtNameFiltersTest : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(ToQtNameFiltersTest, ConvertsEveryEntry)
{
    EXPECT_EQ(ToQtNameFilters(GetParam().filter), GetParam().expected);
}

// Rules these cases fix: ';' between patterns becomes a space and "*.*" becomes "*". A description
// gets its patterns appended in parentheses unless it already ends with them. "||" ends the list
// and anything after it is ignored, and a list without "||" still converts. An entry whose
// patterns are empty (";") is dropped, and an empty string gives no filters.
INSTANTIATE_TEST_SUITE_P(
    Filters, ToQtNameFiltersTest,
    ::testing::Values(
        FilterCase{"Sparvane Emitter Library files (*.sel)|*.sel||",
                   {"Sparvane Emitter Library files (*.sel)"}},
        FilterCase{"Images (*.bmp;*.png)|*.bmp;*.png|All Files (*.*)|*.*||",
                   {"Images (*.bmp *.png)", "All Files (*)"}},
        // The patterns field is what matches, whatever the description shows.
        FilterCase{"All Supported Formats|*.bmp;*.tga;*.tif|BMP files (*.BMP)|*.bmp||",
                   {"All Supported Formats (*.bmp *.tga *.tif)", "BMP files (*.bmp)"}},
        // Parentheses without patterns belong to the description.
        FilterCase{"Targa (Truevision)|*.tga||", {"Targa (Truevision) (*.tga)"}},
        FilterCase{"Text files (*.txt)|*.txt", {"Text files (*.txt)"}},
        FilterCase{"Text files (*.txt)|*.txt||Ignored|*.x|", {"Text files (*.txt)"}},
        FilterCase{"Empty|;|Text|*.txt||", {"Text (*.txt)"}},
        FilterCase{"", {}}));

// A fresh, empty script for each test, installed nowhere, so its methods are called directly.
class ScriptedUserInterfaceTest : public ::testing::Test
{
protected:
    CScriptedUserInterface m_ui;
};

TEST_F(ScriptedUserInterfaceTest, RecordsEverythingShownInOrder)
{
    // Only the question consumes a queued answer; ShowMessage is recorded without taking one.
    m_ui.QueueAnswer(Answer::No);
    m_ui.ShowMessage("first", MessageIcon::Stop);
    EXPECT_EQ(m_ui.AskYesNo("second?"), Answer::No);

    ASSERT_EQ(m_ui.Shown().size(), 2u);
    EXPECT_EQ(m_ui.Shown()[0].kind, CScriptedUserInterface::Kind::Message);
    EXPECT_EQ(m_ui.Shown()[0].icon, MessageIcon::Stop);
    EXPECT_EQ(m_ui.Shown()[1].kind, CScriptedUserInterface::Kind::YesNo);
    // A yes/no question is recorded with the question icon, though none was passed.
    EXPECT_EQ(m_ui.Shown()[1].icon, MessageIcon::Question);
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"first", "second?"}));
    EXPECT_TRUE(m_ui.ScriptUsedUp());
}

TEST_F(ScriptedUserInterfaceTest, AnswersQuestionsInQueueOrder)
{
    // Answers come out first in, first out, whichever kind of question asks, so the queue order
    // must match the call order.
    m_ui.QueueAnswer(Answer::Cancel);
    m_ui.QueueAnswer(Answer::Yes);
    m_ui.QueueAnswer(Answer::Ok);
    EXPECT_EQ(m_ui.AskYesNoCancel("a"), Answer::Cancel);
    EXPECT_EQ(m_ui.AskYesNo("b"), Answer::Yes);
    EXPECT_EQ(m_ui.AskOkCancel("c", MessageIcon::Warning), Answer::Ok);
}

TEST_F(ScriptedUserInterfaceTest, UnscriptedOrImpossibleAnswerThrowsWithTheQuestion)
{
    try {
        m_ui.AskYesNo("Save changes?");
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Save changes?"), std::string::npos);
    }
    // Cancel is not a button of a yes/no question, so this throws even though an answer is queued;
    // both questions are still recorded, giving two texts.
    m_ui.QueueAnswer(Answer::Cancel);
    EXPECT_THROW(m_ui.AskYesNo("No cancel button here"), std::logic_error);
    EXPECT_EQ(m_ui.Texts().size(), 2u);
}

TEST_F(ScriptedUserInterfaceTest, FileDialogsTakeQueuedFilesAndRecordTheirOptions)
{
    // std::nullopt stands for a cancelled dialog. The third dialog finds the queue empty and
    // throws, yet it is still recorded, so three dialogs are listed.
    m_ui.QueueFile("/tmp/a.sel");
    m_ui.QueueFile(std::nullopt);
    const CFileDialogOptions options{"Open Library", "Libraries (*.sel)|*.sel||", "sel", "/tmp"};

    EXPECT_EQ(m_ui.ChooseFileToOpen(options), std::optional<std::string>("/tmp/a.sel"));
    EXPECT_EQ(m_ui.ChooseFileToSave({}), std::nullopt);
    EXPECT_THROW(m_ui.ChooseFileToOpen(options), std::logic_error);

    ASSERT_EQ(m_ui.FileDialogs().size(), 3u);
    EXPECT_FALSE(m_ui.FileDialogs()[0].save);
    EXPECT_EQ(m_ui.FileDialogs()[0].options.filter, options.filter);
    EXPECT_EQ(m_ui.FileDialogs()[0].options.defaultExtension, "sel");
    EXPECT_TRUE(m_ui.FileDialogs()[1].save);
}

TEST_F(ScriptedUserInterfaceTest, FatalErrorThrowsInsteadOfExiting)
{
    // Throwing CFatalErrorExit lets a test go on after code that would otherwise end the program;
    // the message is recorded first.
    EXPECT_THROW(m_ui.FatalError("Can't create OpenGL context!"), CFatalErrorExit);
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].kind, CScriptedUserInterface::Kind::FatalError);
    EXPECT_EQ(m_ui.Shown()[0].text, "Can't create OpenGL context!");
}

TEST_F(ScriptedUserInterfaceTest, RecordsShellOpensAndReportsTheScriptedResult)
{
    // Shell opens succeed until SetShellOpenSucceeds(false), and every target is recorded whether
    // or not it succeeded.
    EXPECT_TRUE(m_ui.OpenWithShell("https://example.org"));
    m_ui.SetShellOpenSucceeds(false);
    EXPECT_FALSE(m_ui.OpenWithShell("/tmp/x.txt"));
    EXPECT_EQ(m_ui.OpenedWithShell(),
              (std::vector<std::string>{"https://example.org", "/tmp/x.txt"}));
}

TEST(CurrentUiTest, ScopeInstallsAndRestores)
{
    // With no scope alive CurrentUi throws. A nested scope replaces the outer one and gives it
    // back when it ends, so scopes must end in reverse order.
    EXPECT_THROW(CurrentUi(), std::logic_error);
    CScriptedUserInterface outer;
    CCurrentUiScope outerScope(outer);
    {
        CScriptedUserInterface inner;
        CCurrentUiScope innerScope(inner);
        EXPECT_EQ(&CurrentUi(), &inner);
    }
    EXPECT_EQ(&CurrentUi(), &outer);
}
} // namespace
