/*
 * Shows the three output dialogs modally over m_parent. Tif and Output options report true only
 * when the dialog is accepted, and the TIF format code is written back only then.
 */
#include "stage/output/OutputStage.h"

#include "stage/media/AviCompressOptions.h"
#include "stage/output/OutputOptionsDlg.h"
#include "stage/output/TifOptionsDlg.h"

bool CQtOutputDialogs::RunTifOptions(int& tifFormat)
{
    CTifOptionsDlg dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    tifFormat = dialog.FormatCode();
    return true;
}

bool CQtOutputDialogs::RunOutputOptions(COutputOptions& options, CAppSettings& settings)
{
    COutputOptionsDlg dialog(options, settings, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool CQtOutputDialogs::EditCompression(CAviCompressOptions& options, const CAviFrameFormat& format,
                                       const CAviRememberedChoices& remembered)
{
    // Compression editing is left to CAviCompressOptions::Edit, whose result is returned as it is.
    return options.Edit(format, remembered, m_parent);
}
