#pragma once

// The project tree's Export and Import of position data: the format dialog, then the keys of the
// chosen target to or from the clipboard or a text file. Messages, questions and file dialogs go
// through CurrentUi(); the format dialogs and the clipboard through the services below.

#include <functional>
#include <optional>
#include <string>

class CExportFormatDlg;
class CGlintmoteApp;
class CImportFormatDlg;
class CUndoOperations;
class QWidget;
struct CStageContent;

class CKeyTextServices
{
public:
    virtual ~CKeyTextServices() = default;

    // Each shows its dialog and returns true for OK.
    virtual bool RunExportDialog(CExportFormatDlg& dialog) = 0;
    virtual bool RunImportDialog(CImportFormatDlg& dialog) = 0;

    enum class ClipboardState
    {
        Unavailable,
        NoText,
        Text,
    };
    // The clipboard's plain text, exactly as it is (CR LF stays); `text` is set for Text only.
    virtual ClipboardState ReadClipboard(std::string& text) = 0;
    virtual void WriteClipboard(const std::string& text) = 0;
};

// The dialogs modal over `parent` and the application's clipboard.
class CQtKeyTextServices : public CKeyTextServices
{
public:
    explicit CQtKeyTextServices(QWidget* parent) : m_parent(parent) {}
    bool RunExportDialog(CExportFormatDlg& dialog) override;
    bool RunImportDialog(CImportFormatDlg& dialog) override;
    ClipboardState ReadClipboard(std::string& text) override;
    void WriteClipboard(const std::string& text) override;

private:
    QWidget* m_parent;
};

struct CKeyTextContext
{
    CGlintmoteApp& app;
    CStageContent& stage;
    // The stage edits the current layer's offset or angle.
    bool layerOffsetMode = false;
    bool layerAngleMode = false;
    // Null records nothing.
    CUndoOperations* undo = nullptr;
    CKeyTextServices& services;
    // The last format chosen in each direction, kept by the caller between commands.
    int& exportFormat;
    int& importFormat;
    // After an import: the stage redraws fully, the graph repaints, the project is modified.
    std::function<void()> imported;
};

inline constexpr const char* kTextFileFilter = "Text files (*.txt)|*.txt||";

void ExportPositionData(CKeyTextContext& context);
void ImportPositionData(CKeyTextContext& context);
