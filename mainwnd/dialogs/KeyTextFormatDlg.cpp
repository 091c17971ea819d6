/*
 * A base dialog with a caption, a prompt, a two-item format list and OK and Cancel. Derived
 * dialogs add boxes through AddBox in their constructors and fill InitBoxes and ReadBoxes. The
 * caller sets the public fields before showing the dialog. The first show, or accept if the dialog
 * was never shown, copies those fields into the controls once, and accept copies the controls
 * back.
 */
#include "mainwnd/dialogs/KeyTextFormatDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CKeyTextFormatDlg::CKeyTextFormatDlg(const QString& caption, const QString& prompt, const QString& clipboardItem,
                                     const QString& fileItem, QWidget* parent)
    : QDialog(parent), m_formatList(new QComboBox(this))
{
    setWindowTitle(caption);
    // Item order matters: index 0 is the clipboard and index 1 the file, matching the enum values
    // that the list index is compared with.
    m_formatList->addItem(clipboardItem);
    m_formatList->addItem(fileItem);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    layout->addWidget(m_formatList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox* CKeyTextFormatDlg::AddBox(const QString& text)
{
    auto* box = new QCheckBox(text, this);
    // The layout is the QVBoxLayout made in the constructor, whose last item is the button box, so
    // inserting at count - 1 keeps each new box above the buttons and in the order added.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Above the buttons.
    column->insertWidget(column->count() - 1, box);
    return box;
}

void CKeyTextFormatDlg::InitBox(QCheckBox* box, int allowed)
{
    box->setChecked(allowed != 0);
    // A disallowed box is both hidden and unticked, and BoxResult ignores it anyway, so its result
    // is always 0.
    box->setVisible(allowed != 0);
}

int CKeyTextFormatDlg::BoxResult(const QCheckBox* box, int allowed)
{
    return allowed != 0 && box->isChecked() ? 1 : 0;
}

void CKeyTextFormatDlg::showEvent(QShowEvent* event)
{
    // Only the first show loads the fields, so showing the same dialog again keeps the controls as
    // the user left them.
    if (!m_initialised)
        InitControls();
    QDialog::showEvent(event);
}

void CKeyTextFormatDlg::InitControls()
{
    m_initialised = true;
    // Any m_format other than KEY_TEXT_FILE, including out-of-range values, selects the clipboard.
    m_formatList->setCurrentIndex(m_format == KEY_TEXT_FILE ? KEY_TEXT_FILE : KEY_TEXT_CLIPBOARD);
    InitBoxes();
}

void CKeyTextFormatDlg::accept()
{
    // A direct accept without a show still loads the caller's fields first, so the results come
    // from initialised controls.
    if (!m_initialised)
        InitControls();
    m_format = m_formatList->currentIndex() == KEY_TEXT_FILE ? KEY_TEXT_FILE : KEY_TEXT_CLIPBOARD;
    ReadBoxes();
    QDialog::accept();
}

CExportFormatDlg::CExportFormatDlg(QWidget* parent)
    : CKeyTextFormatDlg(tr("Export format"), tr("Choose export format:"), tr("After Effects 4.0 (to clipboard)"),
                        tr("tab-delimited Text (to file)"), parent),
      m_removeOffsetBox(AddBox(tr("Remove layer offset before export")))
{
}

void CExportFormatDlg::InitBoxes()
{
    InitBox(m_removeOffsetBox, m_offsetAllowed);
}

void CExportFormatDlg::ReadBoxes()
{
    m_removeOffset = BoxResult(m_removeOffsetBox, m_offsetAllowed);
}

CImportFormatDlg::CImportFormatDlg(QWidget* parent)
    : CKeyTextFormatDlg(tr("Import format"), tr("Choose import format:"), tr("After Effects 4.0 (from clipboard)"),
                        tr("tab-delimited Text (from file)"), parent),
      m_applyOffsetBox(AddBox(tr("Apply layer offset upon import"))),
      m_applyAngleBox(AddBox(tr("Apply layer angle upon import")))
{
}

void CImportFormatDlg::InitBoxes()
{
    InitBox(m_applyOffsetBox, m_offsetAllowed);
    InitBox(m_applyAngleBox, m_angleAllowed);
}

void CImportFormatDlg::ReadBoxes()
{
    m_applyOffset = BoxResult(m_applyOffsetBox, m_offsetAllowed);
    m_applyAngle = BoxResult(m_applyAngleBox, m_angleAllowed);
}
