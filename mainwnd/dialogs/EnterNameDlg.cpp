/*
 * A grouped line edit with OK and Cancel, whose title and starting text come from the public
 * m_prompt and m_name when it is shown. accept copies the edit back into m_name, so a cancelled
 * dialog leaves m_name as it was.
 */
#include "mainwnd/dialogs/EnterNameDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

CEnterNameDlg::CEnterNameDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enter Name"));
    auto* group = new QGroupBox(QStringLiteral("Name"), this);
    m_edit = new QLineEdit(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEnterNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEnterNameDlg::reject);
}

void CEnterNameDlg::showEvent(QShowEvent* event)
{
    // Only a show the program asks for reloads the fields. A spontaneous show from the window
    // system, such as a restore, keeps what the user has typed.
    if (!event->spontaneous())
    {
        setWindowTitle(m_prompt);
        m_edit->setText(m_name);
        m_edit->selectAll();
    }
    QDialog::showEvent(event);
}

void CEnterNameDlg::accept()
{
    m_name = m_edit->text();
    QDialog::accept();
}
