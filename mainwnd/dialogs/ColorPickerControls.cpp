/*
 * Holds the field, strip, swatch and six spin boxes, all parented to the given widget, and keeps
 * hue, saturation and value in the field's and strip's members as shared state. Each Take method
 * reads one source (RGB spins, HSV spins or a mouse pick), updates that state and writes the other
 * spins with their signals blocked, so the writes don't call back into a Take method; Refresh
 * repaints from the state.
 */
#include "mainwnd/dialogs/ColorPickerControls.h"

#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>

#include "mainwnd/dialogs/ColorFields.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/HueSatCtrl.h"
#include "platform/ui/LimitedSpinBox.h"
#include "mainwnd/dialogs/ValueStrip.h"
#include "model/drawing/ColorConversions.h"

// Hue runs 0 to 360, every other spin 0 to 255.
CColorPickerControls::CColorPickerControls(QWidget* parent)
    : field(new CHueSatCtrl(parent)), strip(new CValueStrip(parent)), swatch(new CColorSwatch(parent)),
      redSpin(new CLimitedSpinBox(0, 255, parent)), greenSpin(new CLimitedSpinBox(0, 255, parent)),
      blueSpin(new CLimitedSpinBox(0, 255, parent)), hueSpin(new CLimitedSpinBox(0, 360, parent)),
      saturationSpin(new CLimitedSpinBox(0, 255, parent)), valueSpin(new CLimitedSpinBox(0, 255, parent))
{
}

// Each call makes a new layout with no parent, which the caller must add to a layout that takes
// ownership.
QFormLayout* CColorPickerControls::NewRgbForm() const
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("R:"), redSpin);
    form->addRow(QStringLiteral("G:"), greenSpin);
    form->addRow(QStringLiteral("B:"), blueSpin);
    return form;
}

QFormLayout* CColorPickerControls::NewHsvForm() const
{
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("H:"), hueSpin);
    form->addRow(QStringLiteral("S:"), saturationSpin);
    form->addRow(QStringLiteral("V:"), valueSpin);
    return form;
}

void CColorPickerControls::Load(int red, int green, int blue)
{
    SetRgbSpins(red, green, blue);
    // Hue, saturation and value go straight into the field and strip, where SetHsvSpins and
    // Refresh then read them.
    RgbToHsv(red, green, blue, field->m_hue, field->m_saturation, strip->m_value);
    SetHsvSpins();
    Refresh();
}

void CColorPickerControls::TakeRgbSpins()
{
    // RgbToHsv keeps the hue passed in when the colour is grey.
    RgbToHsv(redSpin->value(), greenSpin->value(), blueSpin->value(), field->m_hue, field->m_saturation,
             strip->m_value);
    Refresh();
    SetHsvSpins();
}

void CColorPickerControls::TakeHsvSpins()
{
    field->m_hue = hueSpin->value();
    field->m_saturation = saturationSpin->value();
    strip->m_value = valueSpin->value();
    int red = 0;
    int green = 0;
    int blue = 0;
    Rgb(red, green, blue);
    SetRgbSpins(red, green, blue);
    Refresh();
}

void CColorPickerControls::TakePick()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    Rgb(red, green, blue);
    Refresh();
    SetRgbSpins(red, green, blue);
    SetHsvSpins();
}

void CColorPickerControls::Rgb(int& red, int& green, int& blue) const
{
    // Saturation and value are scaled from 0..255 to fractions, e.g. value 255 becomes about 1.0.
    HsvToRgb(field->m_hue, field->m_saturation * kColorFieldScale, strip->m_value * kColorFieldScale, red, green,
             blue);
}

void CColorPickerControls::SetRgbSpins(int red, int green, int blue)
{
    // QSignalBlocker holds back valueChanged until the end of the scope, so setting spins here
    // never re-enters the dialog's follow slots.
    const QSignalBlocker blockRed(redSpin), blockGreen(greenSpin), blockBlue(blueSpin);
    redSpin->setValue(red);
    greenSpin->setValue(green);
    blueSpin->setValue(blue);
}

void CColorPickerControls::SetHsvSpins()
{
    const QSignalBlocker blockHue(hueSpin), blockSaturation(saturationSpin), blockValue(valueSpin);
    hueSpin->setValue(field->m_hue);
    saturationSpin->setValue(field->m_saturation);
    valueSpin->setValue(strip->m_value);
}

void CColorPickerControls::Refresh()
{
    // The swatch shows the HSV state, not the RGB spins.
    swatch->SetColor(HsvToPixel(field->m_hue, field->m_saturation * kColorFieldScale, strip->m_value * kColorFieldScale));
    strip->update();
    field->update();
}
