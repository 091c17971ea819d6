/*
 * Every public request is routed into one of two private helpers: RunMessageBox for the boxes and
 * RunFileDialog for the file choosers, and both read the same parent pointer. SetParentWidget may
 * be called at any time and affects only later calls.
 */
#pragma once

// The user interface of the running program: QMessageBox, QFileDialog and QDesktopServices.
// Boxes and dialogs are modal to the parent widget when one is set.

#include "platform/ui/Ui.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class CQtUserInterface final : public CUserInterface
{
public:
    void SetParentWidget(QWidget* parent);

    void ShowMessage(const std::string& text, MessageIcon icon = MessageIcon::Warning) override;
    Answer AskYesNo(const std::string& text, MessageIcon icon = MessageIcon::Question) override;
    Answer AskYesNoCancel(const std::string& text,
                          MessageIcon icon = MessageIcon::Question) override;
    // Unlike the other questions, this one has no default icon, so callers must name one.
    Answer AskOkCancel(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> ChooseFileToOpen(const CFileDialogOptions& options) override;
    std::optional<std::string> ChooseFileToSave(const CFileDialogOptions& options) override;
    bool OpenWithShell(const std::string& urlOrPath) override;
    [[noreturn]] void FatalError(const std::string& text) override;

private:
    QMessageBox::StandardButton RunMessageBox(const QString& caption, const std::string& text,
                                              MessageIcon icon,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton);
    std::optional<std::string> RunFileDialog(const CFileDialogOptions& options, bool save);

    // A QPointer, so a destroyed parent reads as null and later boxes open without a parent.
    QPointer<QWidget> m_parent;
};
