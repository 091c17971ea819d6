/*
 * The name travels only through m_name. exec() copies it into the line edit and selects all of it,
 * so typing replaces it. accept() copies the edit's text back before closing. On Cancel, m_name
 * keeps whatever the caller set.
 */
#include "editors/properties/EmitterNameDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CEmitterNameDlg::CEmitterNameDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Emitter Name"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Emitter name in library"), this));
    m_nameEdit = new QLineEdit(this);
    // The object name lets the edit be found with findChild.
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    layout->addWidget(m_nameEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEmitterNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEmitterNameDlg::reject);
    layout->addWidget(buttons);
}

int CEmitterNameDlg::exec()
{
    m_nameEdit->setText(QString::fromStdString(m_name));
    m_nameEdit->selectAll();
    return QDialog::exec();
}

void CEmitterNameDlg::accept()
{
    m_name = m_nameEdit->text().toStdString();
    QDialog::accept();
}
