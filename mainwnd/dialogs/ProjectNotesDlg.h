#pragma once

// "Project Notes": the document's notes in a multi-line box. OK stores the text and marks the
// project modified, also when nothing changed.

#include <QDialog>
#include <functional>
#include <string>

class QPlainTextEdit;

// The notes are kept with Windows line breaks, as the project file has always held them; the
// box shows plain line feeds.
QString NotesForEditing(const std::string& notes);
std::string NotesForStoring(const QString& text);

class CProjectNotesDlg : public QDialog
{
    Q_OBJECT

public:
    CProjectNotesDlg(std::string& notes, std::function<void()> markModified, QWidget* parent = nullptr);

    QPlainTextEdit* Edit() const { return m_edit; }

    void accept() override;

private:
    std::string& m_notes;
    std::function<void()> m_markModified;
    QPlainTextEdit* m_edit = nullptr;
};
