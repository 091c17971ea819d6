/*
 * The dialog copies m_name into its edit when run and back only on OK; AskLayerName wraps one run.
 */
#include "mainwnd/layers/LayerNameDlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>

CLayerNameDlg::CLayerNameDlg(QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this))
{
    setWindowTitle("Layer Name");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

int CLayerNameDlg::exec()
{
    m_edit->setText(QString::fromStdString(m_name));
    // Selecting the whole name lets typing replace it.
    m_edit->selectAll();
    const int result = QDialog::exec();
    // On Cancel m_name keeps the name the dialog opened with.
    if (result == QDialog::Accepted)
        m_name = m_edit->text().toStdString();
    return result;
}

std::optional<std::string> AskLayerName(QWidget* parent, const std::string& name)
{
    CLayerNameDlg dialog(parent);
    dialog.m_name = name;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_name;
}
