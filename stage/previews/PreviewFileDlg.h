#pragma once

// The Open dialog for pictures: the file dialog with a preview of the selected file beside it.

#include <optional>
#include <string>

#include <QFileDialog>

#include "platform/ui/Ui.h"

class CImagePreviewPanel;

class CPreviewFileDlg : public QFileDialog
{
    Q_OBJECT

public:
    // An Open dialog for one existing file. The title, filter, default extension and initial
    // path are taken as CurrentUi()'s file dialogs take them.
    explicit CPreviewFileDlg(const CFileDialogOptions& options, QWidget* parent = nullptr);

    CImagePreviewPanel& PreviewPanel() const { return *m_panel; }

private:
    CImagePreviewPanel* m_panel = nullptr;
};

// Runs the dialog; the chosen file's path, or nothing on Cancel.
std::optional<std::string> ChooseFileWithPreview(const CFileDialogOptions& options, QWidget* parent);
