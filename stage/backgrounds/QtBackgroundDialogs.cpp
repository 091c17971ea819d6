/*
 * Shows the command's two dialogs as modal Qt dialogs over the parent widget; any exec() result
 * other than Accepted counts as Cancel.
 */
#include "stage/backgrounds/QtBackgroundDialogs.h"

#include "stage/backgrounds/BackgroundImageDlg.h"
#include "stage/previews/PreviewFileDlg.h"

std::optional<CBackgroundImageChoice> CQtBackgroundDialogs::EditBackground(const CBackgroundImageSettings& current)
{
    CBackgroundImageDlg dialog(current, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

std::optional<std::string> CQtBackgroundDialogs::ChooseBackgroundFile(const CFileDialogOptions& options)
{
    return ChooseFileWithPreview(options, m_parent);
}
