// Import from a text file that cannot be read in the heap there is: the file is refused with the
// import's own message and the keys stay as they were.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "mainwnd/dialogs/KeyTextFormatDlg.h"
#include "mainwnd/keytext/KeyTextCommands.h"
#include "mainwnd/keytext/KeyframeText.h"
#include "platform/ui/ScriptedUserInterface.h"
#include "support/HeapCeiling.h"
#include "tests/mainwnd/keytext/KeyTextFixture.h"

namespace
{

// Chooses the text file format and from then on holds the heap to `m_heapLeft` more; the
// clipboard is never asked.
class CTextFileServices : public CKeyTextServices
{
public:
    bool RunExportDialog(CExportFormatDlg&) override { return false; }
    bool RunImportDialog(CImportFormatDlg& dialog) override
    {
        dialog.m_format = KEY_TEXT_FILE;
        LimitHeapGrowth(m_heapLeft);
        return true;
    }
    ClipboardState ReadClipboard(std::string&) override { return ClipboardState::Unavailable; }
    void WriteClipboard(const std::string&) override {}

    std::size_t m_heapLeft = 0;
};

class KeyTextImportMemoryTest : public KeyTextFixture
{
protected:
    void TearDown() override
    {
        LiftHeapCeiling();
        KeyTextFixture::TearDown();
    }

    CScriptedUserInterface m_ui;
    CCurrentUiScope m_uiScope{m_ui};
    CTextFileServices m_services;
    int m_exportFormat = KEY_TEXT_FILE;
    int m_importFormat = KEY_TEXT_FILE;
    int m_imported = 0;
};

// A row at every frame a track can hold: the largest file of rows that all count, some 400 KB.
TEST_F(KeyTextImportMemoryTest, ATextFileBeyondTheHeapIsRefusedAndTheKeysStay)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("path.txt").toStdString();
    {
        std::ofstream file(path, std::ios::binary);
        for (int frame = kFirstTextFrame; frame <= kLastTextFrame; ++frame)
            file << frame << '\t' << frame % 320 << '\t' << frame % 240 << "\r\n";
    }
    AddKey(Emitter().m_positionKeys, 4, 5.0f, 6.0f, true);
    m_ui.QueueFile(path);
    CKeyTextContext context{m_app,           m_stage,         false, false, &m_undo, m_services, m_exportFormat,
                            m_importFormat, [this] { ++m_imported; }};
    m_services.m_heapLeft = std::size_t(128) << 10;
    ImportPositionData(context);
    LiftHeapCeiling();
    EXPECT_EQ(m_ui.Texts(), std::vector<std::string>{"Error opening text file"});
    ASSERT_EQ(Emitter().m_positionKeys.size(), 1u);
    EXPECT_EQ(Emitter().m_positionKeys[0]->m_frame, 4);
    EXPECT_EQ(Emitter().m_positionKeys[0]->m_x, 5.0f);
    EXPECT_EQ(Emitter().m_positionKeys[0]->m_y, 6.0f);
    EXPECT_TRUE(m_undo.m_entries.empty());
    EXPECT_EQ(m_imported, 0);
}

} // namespace
