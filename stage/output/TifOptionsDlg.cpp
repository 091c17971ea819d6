/*
 * Builds the TIF options dialog from an RGB/CMYK radio pair that starts on RGB and a PackBits box
 * that starts checked, above OK and Cancel, and turns the two checked states into the output
 * format code through TifFormatCode.
 */
#include "stage/output/TifOptionsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "stage/output/OutputFormulas.h"

CTifOptionsDlg::CTifOptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("TIF Image options");
    // Two radio buttons of one parent exclude each other.
    m_rgb = new QRadioButton("RGB", this);
    m_rgb->setObjectName("rgb");
    m_rgb->setChecked(true);
    m_cmyk = new QRadioButton("CMYK", this);
    m_cmyk->setObjectName("cmyk");
    m_packBits = new QCheckBox("Use Packbits compression", this);
    m_packBits->setObjectName("packBits");
    m_packBits->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rgb);
    layout->addWidget(m_cmyk);
    layout->addWidget(m_packBits);
    layout->addWidget(buttons);
    // OK ends the dialog as accepted and Cancel as rejected, so exec() reports which one closed
    // it.
    connect(buttons, &QDialogButtonBox::accepted, this, &CTifOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTifOptionsDlg::reject);
}

int CTifOptionsDlg::FormatCode() const
{
    return TifFormatCode(m_cmyk->isChecked(), m_packBits->isChecked());
}
