/*
 * Carries out each user-interface request with Qt widgets. The four message methods differ only in
 * their buttons and default button, and all go through RunMessageBox, whose clicked button
 * ToAnswer turns back into an Answer. Both file choosers go through RunFileDialog, which builds a
 * modal QFileDialog from the options. Every box and dialog takes the current parent widget, which
 * may be null.
 */
#include "platform/ui/QtUserInterface.h"

#include "platform/ui/FileDialogFilter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace
{
const QString kCaption = QStringLiteral("Sparvane");
const QString kFatalErrorCaption = QStringLiteral("MGL Fatal Error!");

// Maps the program's icons onto Qt's, with Stop becoming Critical; the return after the switch
// covers values outside the listed enumerators.
QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Any button result other than Ok, Yes or No is reported as Cancel.
Answer ToAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

// Cuts the extension list at its first ';' or '|', so "bmp;tga|bmp|tga||" gives "bmp"; a list with
// neither separator is taken whole.
QString FirstExtension(const std::string& extensions)
{
    return QString::fromStdString(extensions.substr(0, extensions.find_first_of(";|")));
}
} // namespace

void CQtUserInterface::SetParentWidget(QWidget* parent)
{
    m_parent = parent;
}

void CQtUserInterface::ShowMessage(const std::string& text, MessageIcon icon)
{
    RunMessageBox(kCaption, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

Answer CQtUserInterface::AskYesNo(const std::string& text, MessageIcon icon)
{
    return ToAnswer(RunMessageBox(kCaption, text, icon, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::Yes));
}

Answer CQtUserInterface::AskYesNoCancel(const std::string& text, MessageIcon icon)
{
    return ToAnswer(RunMessageBox(kCaption, text, icon,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes));
}

Answer CQtUserInterface::AskOkCancel(const std::string& text, MessageIcon icon)
{
    return ToAnswer(RunMessageBox(kCaption, text, icon, QMessageBox::Ok | QMessageBox::Cancel,
                                  QMessageBox::Ok));
}

std::optional<std::string> CQtUserInterface::ChooseFileToOpen(const CFileDialogOptions& options)
{
    return RunFileDialog(options, false);
}

std::optional<std::string> CQtUserInterface::ChooseFileToSave(const CFileDialogOptions& options)
{
    return RunFileDialog(options, true);
}

bool CQtUserInterface::OpenWithShell(const std::string& urlOrPath)
{
    // Relative paths are resolved against the process's current directory, and an invalid result
    // is refused before the desktop is asked.
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(urlOrPath), QDir::currentPath());
    return url.isValid() && QDesktopServices::openUrl(url);
}

void CQtUserInterface::FatalError(const std::string& text)
{
    // Written to stderr first, so the text is kept even when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", kFatalErrorCaption.toUtf8().constData(), text.c_str());
    // A message box needs a widget application; under a plain core or GUI application the cast
    // gives null, and only the stderr line remains.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        RunMessageBox(kFatalErrorCaption, text, MessageIcon::Warning, QMessageBox::Ok,
                      QMessageBox::Ok);
    std::exit(1);
}

QMessageBox::StandardButton CQtUserInterface::RunMessageBox(
    const QString& caption, const std::string& text, MessageIcon icon,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(ToQtIcon(icon), caption, QString::fromStdString(text), buttons, m_parent);
    box.setDefaultButton(defaultButton);
    // exec blocks until the box closes and returns the chosen standard button as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<std::string> CQtUserInterface::RunFileDialog(const CFileDialogOptions& options,
                                                           bool save)
{
    QFileDialog dialog(m_parent, QString::fromStdString(options.title),
                       QString::fromStdString(options.initialPath));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open allows only existing files; Save also allows a new name.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList nameFilters = ToQtNameFilters(options.filter);
    // When no filters are parsed, the dialog's filters are left as they are.
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(FirstExtension(options.defaultExtension));
    // Cancel, or an accept with nothing selected, yields nullopt; otherwise the first selected
    // path is returned.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.constFirst().toStdString();
}
