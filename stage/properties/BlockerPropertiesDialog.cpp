/*
 * Edits one blocker's name and its use-layers-below flag. The constructor copies both into a line
 * edit and a check box, and accept writes them back before closing. Cancel keeps QDialog's reject
 * and leaves the blocker untouched.
 */
#include "stage/properties/BlockerPropertiesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "model/layers/Blocker.h"

CBlockerPropertiesDialog::CBlockerPropertiesDialog(CBlocker& blocker, QWidget* parent)
    : QDialog(parent), m_blocker(blocker)
{
    setWindowTitle(QStringLiteral("Blocker Properties"));

    m_nameEdit = new QLineEdit(QString::fromStdString(blocker.m_name), this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_useLayersBelowCheck = new QCheckBox(QStringLiteral("Use layers below\nfor bg image"), this);
    m_useLayersBelowCheck->setObjectName(QStringLiteral("useLayersBelowCheck"));
    // The flag is an int; any nonzero value shows as checked.
    m_useLayersBelowCheck->setChecked(blocker.m_useLayersBelow != 0);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), m_nameEdit);
    form->addRow(QString(), m_useLayersBelowCheck);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CBlockerPropertiesDialog::accept()
{
    m_blocker.m_name = m_nameEdit->text().toStdString();
    // Written back as 1 or 0, so any other nonzero value read earlier becomes 1 on OK.
    m_blocker.m_useLayersBelow = m_useLayersBelowCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}
