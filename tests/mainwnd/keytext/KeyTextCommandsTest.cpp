// Export and Import as the project tree runs them: the format dialogs, the clipboard, text files
// and the messages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "mainwnd/dialogs/KeyTextFormatDlg.h"
#include "mainwnd/keytext/KeyTextCommands.h"
#include "model/project/UndoHistory.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/ChildProcess.h"
#include "tests/mainwnd/keytext/KeyTextFixture.h"

namespace
{

// Stands in for the format dialogs and the clipboard. Each dialog is shown, set to m_format and
// accepted, and m_ok decides whether the command goes on; the clipboard is a string with a chosen
// state.
class CFakeKeyTextServices : public CKeyTextServices
{
public:
    bool RunExportDialog(CExportFormatDlg& dialog) override
    {
        // Records whether the command offered the offset box for this export.
        m_offsetBoxShown = dialog.m_offsetAllowed != 0;
        dialog.show();
        dialog.FormatList()->setCurrentIndex(m_format);
        dialog.accept();
        return m_ok;
    }
    bool RunImportDialog(CImportFormatDlg& dialog) override
    {
        m_offsetBoxShown = dialog.m_offsetAllowed != 0;
        // The format the command preselected, so a test can check that the last import's choice is
        // remembered.
        m_initialFormat = dialog.m_format;
        dialog.show();
        dialog.FormatList()->setCurrentIndex(m_format);
        dialog.accept();
        return m_ok;
    }
    ClipboardState ReadClipboard(std::string& text) override
    {
        text = m_clipboard;
        return m_state;
    }
    void WriteClipboard(const std::string& text) override { m_clipboard = text; }

    int m_format = KEY_TEXT_CLIPBOARD;
    int m_initialFormat = -1;
    bool m_ok = true;
    bool m_offsetBoxShown = false;
    ClipboardState m_state = ClipboardState::Text;
    std::string m_clipboard;
};

class KeyTextCommandsTest : public KeyTextFixture
{
protected:
    // Builds a fresh context over the fixture's state for each run. The format variables are
    // handed over so the command can store the chosen format, and the callback counts finished
    // imports.
    CKeyTextContext Context()
    {
        return CKeyTextContext{m_app, m_stage, m_offsetMode, false, &m_undo, m_services,
                               m_exportFormat, m_importFormat, [this] { ++m_imported; }};
    }

    void Import()
    {
        CKeyTextContext context = Context();
        ImportPositionData(context);
    }

    void Export()
    {
        CKeyTextContext context = Context();
        ExportPositionData(context);
    }

    CScriptedUserInterface m_ui;
    // Declared after m_ui, so the scope is built on an existing interface and is undone before
    // m_ui is destroyed.
    CCurrentUiScope m_uiScope{m_ui};
    CFakeKeyTextServices m_services;
    bool m_offsetMode = false;
    int m_exportFormat = KEY_TEXT_CLIPBOARD;
    int m_importFormat = KEY_TEXT_CLIPBOARD;
    int m_imported = 0;
};

// The header of a keyframe-data block as the import reads it, up to the section name, with CR LF
// line ends.
const std::string kBlockStart = "Adobe After Effects 4.0 Keyframe Data\r\n\r\n\tUnits Per Second\t30\r\n"
                                "\tSource Width\t1\r\n\tSource Height\t1\r\n\tSource Pixel Aspect Ratio\t1\r\n"
                                "\tComp Pixel Aspect Ratio\t1\r\n\r\n";

TEST_F(KeyTextCommandsTest, ClipboardImportReportsWhatItCannotUseAndChangesNothing)
{
    AddKey(Emitter().m_positionKeys, 0, 1.0f, 2.0f, true);
    struct CCase
    {
        CKeyTextServices::ClipboardState state;
        std::string text;
        const char* message;
    };
    // The cases are: clipboard unavailable, no text, plain text, a block with no Position section,
    // and a Position row holding only a frame. Each gives its own message.
    const std::vector<CCase> cases{
        {CKeyTextServices::ClipboardState::Unavailable, "", "No data was found on the clipboard."},
        {CKeyTextServices::ClipboardState::NoText, "", "No clipboard data."},
        {CKeyTextServices::ClipboardState::Text, "Hello", "No valid clipboard data."},
        {CKeyTextServices::ClipboardState::Text,
         kBlockStart + "Rotation\r\n\tFrame\tdegrees\r\n\t0\t45\r\n\r\n\r\nEnd of Keyframe Data", "No valid clipboard data."},
        {CKeyTextServices::ClipboardState::Text,
         kBlockStart + "Position\r\n\tFrame\tX pixels\tY pixels\r\n\t7\r\n\r\n\r\nEnd of Keyframe Data",
         "No valid data was found."},
    };
    for (const CCase& c : cases)
    {
        m_services.m_state = c.state;
        m_services.m_clipboard = c.text;
        Import();
        ASSERT_FALSE(m_ui.Texts().empty());
        EXPECT_EQ(m_ui.Texts().back(), c.message);
    }
    // One message per case, and the key set up first is left as it was.
    EXPECT_EQ(m_ui.Texts().size(), cases.size());
    EXPECT_EQ(m_imported, 0);
    EXPECT_TRUE(m_undo.m_entries.empty());
    ASSERT_EQ(Emitter().m_positionKeys.size(), 1u);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[0]->m_x, 1.0f);
}

TEST_F(KeyTextCommandsTest, ClipboardExportThenImportKeepsThePathAndTheFormat)
{
    AddKey(Emitter().m_positionKeys, 0, 0.0f, 0.0f, true);
    AddKey(Emitter().m_positionKeys, 10, 40.0f, -20.0f, true);
    Export();
    EXPECT_TRUE(m_services.m_offsetBoxShown);
    // Keys go out in stage pixels: (0, 0) becomes 160 120 and (40, -20) becomes 200 100.
    EXPECT_NE(m_services.m_clipboard.find("\t0\t160\t120\r\n\t10\t200\t100\r\n\r\n\r\nEnd of Keyframe Data"),
              std::string::npos);
    Emitter().m_positionKeys.clear();
    // The import dialog's boxes start ticked: the layer offset (none here) is taken off.
    Import();
    EXPECT_EQ(m_imported, 1);
    ASSERT_EQ(Emitter().m_positionKeys.size(), 2u);
    // The import takes the pixel offset back off: 200 100 returns as 40, -20.
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[1]->m_x, 40.0f);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[1]->m_y, -20.0f);
    EXPECT_TRUE(m_ui.Texts().empty());
}

TEST_F(KeyTextCommandsTest, AKeyOnATurnedLayerGoesOutWhereItIsSeenAndComesBackInPlace)
{
    // At 30 degrees the stage draws (10, 20) at 10 cos a + 20 sin a = 18.66 and
    // 20 cos a - 10 sin a = 12.32 from the centre: pixel (179, 132). Turned back, (19, 12)
    // gives (10.45, 19.89), the key's own pixel.
    Layer().SetAngleKey(0, 30.0f);
    Layer().UpdateAngle(0);
    AddKey(Emitter().m_positionKeys, 0, 10.0f, 20.0f, true);
    Export();
    EXPECT_NE(m_services.m_clipboard.find("\tFrame\tX pixels\tY pixels\r\n\t0\t179\t132\r\n"), std::string::npos);
    Emitter().m_positionKeys.clear();
    Import();
    ASSERT_EQ(Emitter().m_positionKeys.size(), 1u);
    // Compared exactly: the key comes back to its stored values, not to the 10.45 and 19.89 of the
    // rounded pixel.
    EXPECT_EQ(Emitter().m_positionKeys[0]->m_x, 10.0f);
    EXPECT_EQ(Emitter().m_positionKeys[0]->m_y, 20.0f);
}

TEST_F(KeyTextCommandsTest, AFirstFrameOf5AsksAndYesStartsTheTrackAtFrame0)
{
    m_services.m_clipboard =
        kBlockStart + "Position\r\n\tFrame\tX pixels\tY pixels\r\n\t5\t170\t130\r\n\t9\t180\t140\r\n\r\n\r\nEnd of Keyframe Data";
    // The rows start at frame 5, so the command asks, and the scripted Yes answers.
    m_ui.QueueAnswer(Answer::Yes);
    Import();
    ASSERT_EQ(m_ui.Shown().size(), 1u);
    EXPECT_EQ(m_ui.Shown()[0].kind, CScriptedUserInterface::Kind::YesNo);
    EXPECT_EQ(m_ui.Shown()[0].text,
              "Is data based on frame 0\nas the first frame?\n\nYes: first frame is 0\nNo: first frame is 1");
    ASSERT_EQ(Emitter().m_positionKeys.size(), 3u);
    std::vector<int> frames;
    for (const auto& key : Emitter().m_positionKeys)
        frames.push_back(key->m_frame);
    // Yes adds a frame 0 key at the first row's position: 170 130 in pixels, 10 10 in the
    // emitter's units.
    EXPECT_EQ(frames, (std::vector<int>{0, 5, 9}));
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[0]->m_x, 10.0f);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[0]->m_y, 10.0f);
}

TEST_F(KeyTextCommandsTest, TextFilesAreWrittenAndReadThroughTheTxtDialog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("path.txt").toStdString();
    AddKey(Emitter().m_positionKeys, 0, -10.0f, 5.0f, true);
    AddKey(Emitter().m_positionKeys, 3, 0.0f, 0.0f, true);
    m_services.m_format = KEY_TEXT_FILE;
    // The file dialog returns this path once.
    m_ui.QueueFile(path);
    Export();
    // The chosen export format is written back into the context's variable.
    EXPECT_EQ(m_exportFormat, KEY_TEXT_FILE);
    ASSERT_EQ(m_ui.FileDialogs().size(), 1u);
    EXPECT_TRUE(m_ui.FileDialogs()[0].save);
    EXPECT_EQ(m_ui.FileDialogs()[0].options.filter, "Text files (*.txt)|*.txt||");
    EXPECT_EQ(m_ui.FileDialogs()[0].options.defaultExtension, "txt");
    std::ifstream file(path, std::ios::binary);
    // A text file holds bare rows, frame then pixels, tab separated with CR LF: (-10, 5) gives 150
    // 125.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "0\t150\t125\r\n3\t160\t120\r\n");

    Emitter().m_positionKeys.clear();
    m_ui.QueueFile(path);
    Import();
    // The export's file choice does not carry over, because import and export keep separate
    // formats.
    EXPECT_EQ(m_services.m_initialFormat, KEY_TEXT_CLIPBOARD);
    ASSERT_EQ(Emitter().m_positionKeys.size(), 2u);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[0]->m_x, -10.0f);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[0]->m_y, 5.0f);

    const std::string garbage = folder.filePath("garbage.txt").toStdString();
    std::ofstream(garbage, std::ios::binary) << "no numbers\r\nat all";
    m_ui.QueueFile(garbage);
    Import();
    // The import format chosen last time is offered first.
    EXPECT_EQ(m_services.m_initialFormat, KEY_TEXT_FILE);
    // A missing file and a file in a missing folder each give an error text, after garbage.txt's
    // no-data message.
    m_ui.QueueFile(folder.filePath("missing.txt").toStdString());
    Import();
    m_ui.QueueFile(folder.filePath("no-such-folder/out.txt").toStdString());
    Export();
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"No valid data was found.",
                                                      "Error opening text file\nNo such file or directory",
                                                      "Error writing text file"}));

    // A pipe is no text file: it is refused at once, not waited on (a child imports it, so that
    // a wait fails the test by its deadline).
    const std::string pipe = folder.filePath("pipe.txt").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The child starts with the test's three earlier messages, so a fourth one must be the pipe
    // error.
    EXPECT_TRUE(RunInChildProcessWithin(std::chrono::seconds(5), [&] {
        m_ui.QueueFile(pipe);
        Import();
        return m_ui.Texts().back() == "Error opening text file\nit is a pipe, not a file" && m_ui.Texts().size() == 4;
    }));
}

// Records whether the wait cursor is up when the emitter's "after" entry is pushed, at the end
// of the key insertion.
class CCursorRecordingUndo : public CRecordingUndo
{
public:
    void PushEmitterUndo(const CEmitter& emitter, int kind, int index, int newGroup) override
    {
        // Only the after entry is checked; other kinds pass straight through to the recording
        // base.
        if (kind == UNDO_EMITTER_AFTER)
            m_waitCursorShown = QGuiApplication::overrideCursor() &&
                                QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        CRecordingUndo::PushEmitterUndo(emitter, kind, index, newGroup);
    }

    bool m_waitCursorShown = false;
};

// Frames of the track's keys, in stored order.
std::vector<int> Frames(const CKeyTrack& track)
{
    std::vector<int> frames;
    for (const auto& key : track)
        frames.push_back(key->m_frame);
    return frames;
}

TEST_F(KeyTextCommandsTest, AShortLineIsDroppedAndCountedAndTheOtherRowsImported)
{
    m_services.m_clipboard = kBlockStart +
                             "Position\r\n\tFrame\tX pixels\tY pixels\r\n"
                             "\t0\t100\t50\r\n\t5\t150\r\n\t10\t200\t80\r\n\t15\t210\t90\r\n\r\n\r\nEnd of Keyframe Data";
    Import();
    EXPECT_EQ(Frames(Emitter().m_positionKeys), (std::vector<int>{0, 10, 15}));
    ASSERT_EQ(Emitter().m_positionKeys.size(), 3u);
    // The row \t5\t150 lacks Y and is left out; the others lose the 160, 120 pixel offset.
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[1]->m_x, 200.0f - 160.0f);
    EXPECT_FLOAT_EQ(Emitter().m_positionKeys[1]->m_y, 80.0f - 120.0f);
    EXPECT_EQ(m_imported, 1);
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"1 line could not be read and was left out."}));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("short.txt").toStdString();
    // Space-separated rows with LF ends are read too; 5 150 and 15 are short, so two lines are
    // left out and the message uses the plural.
    std::ofstream(path, std::ios::binary) << "0 100 50\n5 150\n10 200 80\n15\n20 210 90\n";
    m_services.m_format = KEY_TEXT_FILE;
    m_ui.QueueFile(path);
    Import();
    EXPECT_EQ(Frames(Emitter().m_positionKeys), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(m_ui.Texts().back(), "2 lines could not be read and were left out.");
}

TEST_F(KeyTextCommandsTest, ATrackFullOfRowsGoesInUnderTheWaitCursorAndOneRowMoreIsRefused)
{
    AddKey(Emitter().m_positionKeys, 0, 1.0f, 2.0f, true);
    // Frames 0 to 32766 fill a track; the row of frame 32767 cannot be a key and makes the text
    // one row too long.
    std::string rows;
    // Frames 0 to 32767 make 32768 rows; x pixels run frame % 300 and y is 7 on each row.
    for (int frame = 0; frame <= 32767; ++frame)
        rows += "\t" + std::to_string(frame) + "\t" + std::to_string(frame % 300) + "\t7\r\n";
    const std::string head = kBlockStart + "Position\r\n\tFrame\tX pixels\tY pixels\r\n";
    m_services.m_clipboard = head + rows + "\r\n\r\nEnd of Keyframe Data";
    Import();
    // Too many rows: the command refuses before any key, undo entry or import count changes.
    EXPECT_EQ(m_ui.Texts(), (std::vector<std::string>{"The data holds more rows than a track can hold (32767)."}));
    EXPECT_EQ(Frames(Emitter().m_positionKeys), (std::vector<int>{0}));
    EXPECT_TRUE(m_undo.m_entries.empty());
    EXPECT_EQ(m_imported, 0);

    // Cut before the frame 32767 row, which leaves 32767 rows for frames 0 to 32766, exactly the
    // track's limit.
    m_services.m_clipboard = head + rows.substr(0, rows.rfind("\t32767\t")) + "\r\n\r\nEnd of Keyframe Data";
    CCursorRecordingUndo undo;
    CKeyTextContext context = Context();
    // The same context, but with the cursor-recording undo.
    context.undo = &undo;
    ImportPositionData(context);
    EXPECT_EQ(m_ui.Texts().size(), 1u);
    const CKeyTrack& keys = Emitter().m_positionKeys;
    ASSERT_EQ(keys.size(), 32767u);
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        ASSERT_EQ(keys[i]->m_frame, static_cast<int>(i));
        // The row for frame i had x = i % 300 pixels, so the key's x is that minus 160; frame 305
        // gives 5 - 160 = -155.
        ASSERT_EQ(keys[i]->m_x, static_cast<float>(static_cast<int>(i) % 300 - 160)) << i;
    }
    EXPECT_TRUE(undo.m_waitCursorShown);
    // The wait cursor is gone once the import returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(KeyTextCommandsTest, CancelEndsBeforeAnythingIsReadOrWritten)
{
    AddKey(Emitter().m_positionKeys, 0, 1.0f, 2.0f, true);
    // With m_ok false both dialogs cancel, so the clipboard is neither written nor read.
    m_services.m_ok = false;
    m_services.m_clipboard = "unchanged";
    Export();
    Import();
    EXPECT_EQ(m_services.m_clipboard, "unchanged");
    m_services.m_ok = true;
    m_services.m_format = KEY_TEXT_FILE;
    // No path chosen in the file dialog: both commands end without a message.
    m_ui.QueueFile(std::nullopt);
    Export();
    m_ui.QueueFile(std::nullopt);
    Import();
    EXPECT_TRUE(m_ui.Texts().empty());
    EXPECT_EQ(m_imported, 0);
    EXPECT_EQ(Emitter().m_positionKeys.size(), 1u);
}

TEST_F(KeyTextCommandsTest, TheLayerOffsetHidesTheOffsetBox)
{
    m_offsetMode = true;
    Layer().m_offsetKeys.clear();
    // In offset mode the layer offset key is exported: (-160, -120) plus the 160, 120 pixel offset
    // gives 0 0, and the offset box is not offered.
    AddKey(Layer().m_offsetKeys, 0, -160.0f, -120.0f, true);
    Export();
    EXPECT_FALSE(m_services.m_offsetBoxShown);
    EXPECT_NE(m_services.m_clipboard.find("Position\r\n\tFrame\tX pixels\tY pixels\r\n\t0\t0\t0\r\n"), std::string::npos);
}

TEST_F(KeyTextCommandsTest, TheFormatDialogsStartWithTheAllowedBoxesTicked)
{
    CImportFormatDlg import;
    import.m_format = KEY_TEXT_FILE;
    import.m_angleAllowed = 0;
    import.accept();
    EXPECT_EQ(import.m_format, KEY_TEXT_FILE);
    EXPECT_EQ(import.m_applyOffset, 1);
    EXPECT_EQ(import.m_applyAngle, 0);
    EXPECT_TRUE(import.ApplyAngleBox()->isHidden());

    CExportFormatDlg exportDialog;
    exportDialog.accept();
    EXPECT_EQ(exportDialog.m_format, KEY_TEXT_CLIPBOARD);
    EXPECT_EQ(exportDialog.m_removeOffset, 1);
}

TEST(KeyTextClipboard, PlainTextKeepsItsCarriageReturns)
{
    // Uses the real application clipboard.
    CQtKeyTextServices services(nullptr);
    const std::string text = "Adobe After\r\n\t0\t1\t2\r\nEnd";
    services.WriteClipboard(text);
    std::string read;
    ASSERT_EQ(services.ReadClipboard(read), CKeyTextServices::ClipboardState::Text);
    EXPECT_EQ(read, text);
    // After the clipboard is cleared, reading no longer reports text.
    QGuiApplication::clipboard()->clear();
    EXPECT_NE(services.ReadClipboard(read), CKeyTextServices::ClipboardState::Text);
}

} // namespace
