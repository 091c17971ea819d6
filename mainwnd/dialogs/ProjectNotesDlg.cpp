/*
 * Edits a caller-owned notes string in place. The text goes into the box with line feeds only and
 * comes back on OK with every break as CR LF, after which the caller's callback marks the project
 * modified.
 */
#include "mainwnd/dialogs/ProjectNotesDlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString NotesForEditing(const std::string& notes)
{
    QString text = QString::fromStdString(notes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string NotesForStoring(const QString& text)
{
    QString stored = text;
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Turning CR LF into LF first keeps an existing pair from doubling: "a\r\nb" becomes "a\nb"
    // and then "a\r\nb", not "a\r\r\nb".
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return stored.toStdString();
}

CProjectNotesDlg::CProjectNotesDlg(std::string& notes, std::function<void()> markModified, QWidget* parent)
    : QDialog(parent), m_notes(notes), m_markModified(std::move(markModified))
{
    setWindowTitle(QStringLiteral("Project Notes"));
    m_edit = new QPlainTextEdit(this);
    m_edit->setPlainText(NotesForEditing(m_notes));
    // No selection; the caret at the start, in view.
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->ensureCursorVisible();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CProjectNotesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProjectNotesDlg::reject);
    resize(420, 300);
}

void CProjectNotesDlg::accept()
{
    // Cancel skips this, so the referenced string changes only on OK.
    m_notes = NotesForStoring(m_edit->toPlainText());
    if (m_markModified)
        m_markModified();
    QDialog::accept();
}
