/*
 * Builds Qt's own Open dialog for one existing file from the program's file dialog options. It
 * places a CImagePreviewPanel in a new column of the dialog's grid layout, fed by the selection
 * and folder signals. ChooseFileWithPreview runs it modally and returns the first selected path.
 */
#include "stage/previews/PreviewFileDlg.h"

#include <QGridLayout>

#include "platform/ui/FileDialogFilter.h"
#include "stage/previews/ImagePreviewPanel.h"

CPreviewFileDlg::CPreviewFileDlg(const CFileDialogOptions& options, QWidget* parent)
    : QFileDialog(parent, QString::fromStdString(options.title), QString::fromStdString(options.initialPath))
{
    // Only Qt's own dialog can hold the preview.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    const QStringList nameFilters = ToQtNameFilters(options.filter);
    if (!nameFilters.isEmpty())
        setNameFilters(nameFilters);
    const std::string& extensions = options.defaultExtension;
    // The first extension before ';' or '|' becomes the suffix: "png;jpg" gives "png". With no
    // separator, find_first_of returns npos and the whole string is used.
    setDefaultSuffix(QString::fromStdString(extensions.substr(0, extensions.find_first_of(";|"))));

    m_panel = new CImagePreviewPanel(this);
    m_panel->setObjectName(QStringLiteral("previewPanel"));
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_panel, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, m_panel, &CImagePreviewPanel::SelectFile);
    connect(this, &QFileDialog::directoryEntered, m_panel, [this]() { m_panel->FolderChanged(); });
}

std::optional<std::string> ChooseFileWithPreview(const CFileDialogOptions& options, QWidget* parent)
{
    CPreviewFileDlg dialog(options, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst().toStdString();
}
