/*
 * Asks for one whole number through a CNumericEdit, labelled for a frame or a value. OK is enabled
 * only while Number() yields a value, and this is checked again on every text change; accept
 * stores that value in m_value. CFrameValuePrompt runs one modal dialog per request and returns
 * nothing on cancel.
 */
#include "mainwnd/dialogs/FrameValueDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwnd/dialogs/NumericEdit.h"

CFrameValueDlg::CFrameValueDlg(bool frameMode, QWidget* parent)
    : QDialog(parent), m_frameMode(frameMode ? 1 : 0)
{
    m_label = new QLabel(m_frameMode ? QStringLiteral("Frame:") : QStringLiteral("Value:"), this);
    m_edit = new CNumericEdit(this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CFrameValueDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CFrameValueDlg::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &CFrameValueDlg::UpdateOkButton);
    // Sets OK's state for the starting text, since no textChanged has fired yet.
    UpdateOkButton();
}

void CFrameValueDlg::UpdateOkButton()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_edit->Number().has_value());
}

void CFrameValueDlg::accept()
{
    const std::optional<int> number = m_edit->Number();
    // accept can also be reached by a direct call, so without a number the dialog stays open and
    // m_value keeps its old value.
    if (!number)
        return;
    m_value = *number;
    QDialog::accept();
}

std::optional<int> CFrameValuePrompt::AskNumber(GraphNumberKind kind)
{
    CFrameValueDlg dialog(kind == GraphNumberKind::Frame, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_value;
}
