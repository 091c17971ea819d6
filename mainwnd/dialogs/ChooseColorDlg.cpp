#include "mainwnd/dialogs/ChooseColorDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "mainwnd/dialogs/ColorFields.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/HueSatCtrl.h"
#include "mainwnd/dialogs/ValueStrip.h"
#include "model/drawing/ColorConversions.h"
#include "model/emitters/Emitter.h"

namespace
{
QSpinBox* NewSpin(int maximum, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, maximum);
    return spin;
}
}

CChooseColorDlg::CChooseColorDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Color"));
    m_field = new CHueSatCtrl(this);
    m_strip = new CValueStrip(this);
    m_swatch = new CColorSwatch(this);
    m_redSpin = NewSpin(255, this);
    m_greenSpin = NewSpin(255, this);
    m_blueSpin = NewSpin(255, this);
    m_hueSpin = NewSpin(360, this);
    m_saturationSpin = NewSpin(255, this);
    m_valueSpin = NewSpin(255, this);

    auto* rgb = new QFormLayout;
    rgb->addRow(QStringLiteral("R:"), m_redSpin);
    rgb->addRow(QStringLiteral("G:"), m_greenSpin);
    rgb->addRow(QStringLiteral("B:"), m_blueSpin);
    auto* hsv = new QFormLayout;
    hsv->addRow(QStringLiteral("H:"), m_hueSpin);
    hsv->addRow(QStringLiteral("S:"), m_saturationSpin);
    hsv->addRow(QStringLiteral("V:"), m_valueSpin);
    auto* numbers = new QVBoxLayout;
    numbers->addLayout(rgb);
    numbers->addLayout(hsv);
    numbers->addWidget(m_swatch);
    numbers->addStretch();
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(m_field);
    pickers->addWidget(m_strip);
    pickers->addLayout(numbers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseColorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseColorDlg::reject);
    for (QSpinBox* spin : {m_redSpin, m_greenSpin, m_blueSpin})
        connect(spin, &QSpinBox::valueChanged, this, &CChooseColorDlg::OnRgbChanged);
    for (QSpinBox* spin : {m_hueSpin, m_saturationSpin, m_valueSpin})
        connect(spin, &QSpinBox::valueChanged, this, &CChooseColorDlg::OnHsvChanged);
    connect(m_field, &CHueSatCtrl::Picked, this, &CChooseColorDlg::OnFieldOrStripPicked);
    connect(m_strip, &CValueStrip::Picked, this, &CChooseColorDlg::OnFieldOrStripPicked);
}

void CChooseColorDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        InitControls();
    QDialog::showEvent(event);
}

void CChooseColorDlg::InitControls()
{
    m_initialised = true;
    if (m_tintTarget)
        m_savedTint = {m_tintTarget->m_tintRed, m_tintTarget->m_tintGreen, m_tintTarget->m_tintBlue};
    {
        const QSignalBlocker red(m_redSpin), green(m_greenSpin), blue(m_blueSpin);
        m_redSpin->setValue(m_red);
        m_greenSpin->setValue(m_green);
        m_blueSpin->setValue(m_blue);
    }
    RgbToHsv(m_redSpin->value(), m_greenSpin->value(), m_blueSpin->value(), m_field->m_hue, m_field->m_saturation,
             m_strip->m_value);
    SetHsvSpins();
    m_swatch->SetColor(HsvToPixel(m_field->m_hue, m_field->m_saturation * kColorFieldScale,
                                  m_strip->m_value * kColorFieldScale));
}

void CChooseColorDlg::OnRgbChanged()
{
    // RgbToHsv keeps the hue passed in when the colour is grey.
    RgbToHsv(m_redSpin->value(), m_greenSpin->value(), m_blueSpin->value(), m_field->m_hue, m_field->m_saturation,
             m_strip->m_value);
    UpdateColor();
    m_strip->update();
    m_field->update();
    SetHsvSpins();
}

void CChooseColorDlg::OnHsvChanged()
{
    m_field->m_hue = m_hueSpin->value();
    m_field->m_saturation = m_saturationSpin->value();
    m_strip->m_value = m_valueSpin->value();
    SetRgbSpinsFromColor();
    UpdateColor();
    m_strip->update();
    m_field->update();
}

void CChooseColorDlg::OnFieldOrStripPicked()
{
    UpdateColor();
    SetRgbSpinsFromColor();
    SetHsvSpins();
}

void CChooseColorDlg::UpdateColor()
{
    const int hue = m_field->m_hue;
    const float saturation = m_field->m_saturation * kColorFieldScale;
    const float value = m_strip->m_value * kColorFieldScale;
    m_swatch->SetColor(HsvToPixel(hue, saturation, value));
    if (m_tintTarget)
        HsvToRgb(hue, saturation, value, m_tintTarget->m_tintRed, m_tintTarget->m_tintGreen, m_tintTarget->m_tintBlue);
}

void CChooseColorDlg::SetRgbSpinsFromColor()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    HsvToRgb(m_field->m_hue, m_field->m_saturation * kColorFieldScale, m_strip->m_value * kColorFieldScale, red,
             green, blue);
    const QSignalBlocker blockRed(m_redSpin), blockGreen(m_greenSpin), blockBlue(m_blueSpin);
    m_redSpin->setValue(red);
    m_greenSpin->setValue(green);
    m_blueSpin->setValue(blue);
}

void CChooseColorDlg::SetHsvSpins()
{
    const QSignalBlocker blockHue(m_hueSpin), blockSaturation(m_saturationSpin), blockValue(m_valueSpin);
    m_hueSpin->setValue(m_field->m_hue);
    m_saturationSpin->setValue(m_field->m_saturation);
    m_valueSpin->setValue(m_strip->m_value);
}

void CChooseColorDlg::accept()
{
    if (!m_initialised)
        InitControls();
    m_red = m_redSpin->value();
    m_green = m_greenSpin->value();
    m_blue = m_blueSpin->value();
    QDialog::accept();
}

void CChooseColorDlg::reject()
{
    if (m_tintTarget && m_initialised)
    {
        m_tintTarget->m_tintRed = m_savedTint[0];
        m_tintTarget->m_tintGreen = m_savedTint[1];
        m_tintTarget->m_tintBlue = m_savedTint[2];
    }
    QDialog::reject();
}
