/*
 * Lays out the shared colour controls with OK and Cancel and routes each control change through
 * one Take method of the controls, then UpdateTint. The controls are loaded from m_red, m_green
 * and m_blue on the first show, or at accept if the dialog was never shown, and the tint target's
 * tint is saved then; accept reads the RGB spins back into those fields and reject restores the
 * saved tint.
 */
#include "mainwnd/dialogs/ChooseColorDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/HueSatCtrl.h"
#include "mainwnd/dialogs/ValueStrip.h"
#include "model/emitters/Emitter.h"

CChooseColorDlg::CChooseColorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Color"));
    auto* numbers = new QVBoxLayout;
    numbers->addLayout(m_picker.NewRgbForm());
    numbers->addLayout(m_picker.NewHsvForm());
    numbers->addWidget(m_picker.swatch);
    numbers->addStretch();
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_picker.field);
    pickers->addWidget(m_picker.strip);
    pickers->addLayout(numbers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseColorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseColorDlg::reject);
    // follow turns a member pointer of the controls into a slot that calls it and then updates the
    // tint, e.g. follow(&CColorPickerControls::TakePick) serves both mouse pickers.
    auto follow = [this](void (CColorPickerControls::*take)()) {
        return [this, take] {
            (m_picker.*take)();
            UpdateTint();
        };
    };
    for (QSpinBox* spin : {m_picker.redSpin, m_picker.greenSpin, m_picker.blueSpin})
        connect(spin, &QSpinBox::valueChanged, this, follow(&CColorPickerControls::TakeRgbSpins));
    for (QSpinBox* spin : {m_picker.hueSpin, m_picker.saturationSpin, m_picker.valueSpin})
        connect(spin, &QSpinBox::valueChanged, this, follow(&CColorPickerControls::TakeHsvSpins));
    connect(m_picker.field, &CHueSatCtrl::Picked, this, follow(&CColorPickerControls::TakePick));
    connect(m_picker.strip, &CValueStrip::Picked, this, follow(&CColorPickerControls::TakePick));
}

void CChooseColorDlg::showEvent(QShowEvent* event)
{
    // Only the first show loads the controls, so reopening keeps the values left in them.
    if (!m_initialised)
        InitControls();
    QDialog::showEvent(event);
}

void CChooseColorDlg::InitControls()
{
    m_initialised = true;
    if (m_tintTarget)
        m_savedTint = {m_tintTarget->m_tintRed, m_tintTarget->m_tintGreen, m_tintTarget->m_tintBlue};
    m_picker.Load(m_red, m_green, m_blue);
}

void CChooseColorDlg::UpdateTint()
{
    if (m_tintTarget)
        m_picker.Rgb(m_tintTarget->m_tintRed, m_tintTarget->m_tintGreen, m_tintTarget->m_tintBlue);
}

void CChooseColorDlg::accept()
{
    // Accepting a dialog that was never shown still loads the values first, so OK hands back what
    // callers set.
    if (!m_initialised)
        InitControls();
    m_red = m_picker.redSpin->value();
    m_green = m_picker.greenSpin->value();
    m_blue = m_picker.blueSpin->value();
    QDialog::accept();
}

void CChooseColorDlg::reject()
{
    // m_savedTint holds the tint only after InitControls has run, so nothing is restored before
    // that.
    if (m_tintTarget && m_initialised)
    {
        m_tintTarget->m_tintRed = m_savedTint[0];
        m_tintTarget->m_tintGreen = m_savedTint[1];
        m_tintTarget->m_tintBlue = m_savedTint[2];
    }
    QDialog::reject();
}
