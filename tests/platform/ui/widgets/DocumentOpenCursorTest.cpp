// The wait cursor while a project file is read, and only then.
#include "platform/ui/DocumentController.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/ui/ScriptedUserInterface.h"

namespace
{

std::optional<Qt::CursorShape> OverrideCursorShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

// Notes the cursor while its file is read (its header is looked at) and while it is loaded;
// a file starting with 'X' is no document of this kind.
class CCursorNotingDocument : public CControlledDocument
{
public:
    std::vector<std::uint8_t> SaveToBytes() override { return {}; }
    LoadResult LoadFromArchive(CArchive&) override
    {
        m_cursorWhileLoading = OverrideCursorShape();
        return LoadResult::Loaded;
    }
    void DeleteContents() override {}
    bool AcceptsFileHeader(const std::vector<std::uint8_t>& header) const override
    {
        m_cursorWhileReading = OverrideCursorShape();
        return header.empty() || header[0] != 'X';
    }
    void RefuseFile() override { m_cursorWhileRefusing = OverrideCursorShape(); }

    mutable std::optional<Qt::CursorShape> m_cursorWhileReading;
    std::optional<Qt::CursorShape> m_cursorWhileLoading = Qt::BlankCursor;
    std::optional<Qt::CursorShape> m_cursorWhileRefusing = Qt::BlankCursor;
};

// Loading may ask the user for missing files, and a refusal shows a message: neither under
// the wait cursor.
TEST(DocumentOpenCursor, TheFileIsReadUnderTheWaitCursorAndLoadedOrRefusedWithout)
{
    CScriptedUserInterface ui;
    CCurrentUiScope scope(ui);
    QTemporaryDir dir;
    CCursorNotingDocument document;
    CDocumentController controller(document, nullptr, 4);

    const std::string project = dir.filePath("project.spf").toStdString();
    WriteArchiveFile(project, {'P', 1, 2});
    EXPECT_TRUE(controller.Open(project));
    EXPECT_EQ(document.m_cursorWhileReading, Qt::WaitCursor);
    EXPECT_EQ(document.m_cursorWhileLoading, std::nullopt);

    const std::string foreign = dir.filePath("foreign.spf").toStdString();
    WriteArchiveFile(foreign, {'X', 1, 2});
    document.m_cursorWhileReading.reset();
    EXPECT_FALSE(controller.Open(foreign));
    EXPECT_EQ(document.m_cursorWhileReading, Qt::WaitCursor);
    EXPECT_EQ(document.m_cursorWhileRefusing, std::nullopt);
}

} // namespace
