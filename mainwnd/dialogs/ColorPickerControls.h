#pragma once

// The colour picker shared by the colour dialog and the Colors page: a hue and saturation field,
// a value strip, a swatch and spin boxes for red, green and blue and for hue, saturation and
// value, kept in step whichever of them the user edits.

class CColorSwatch;
class CHueSatCtrl;
class CValueStrip;
class QFormLayout;
class QSpinBox;
class QWidget;

class CColorPickerControls
{
public:
    // The widgets, children of `parent`; the caller lays them out.
    explicit CColorPickerControls(QWidget* parent);

    // "R:", "G:", "B:" and "H:", "S:", "V:" rows of spin boxes.
    QFormLayout* NewRgbForm() const;
    QFormLayout* NewHsvForm() const;

    // Shows the colour everywhere, without signals from the spin boxes.
    void Load(int red, int green, int blue);
    // After the user edited a red, green or blue spin box, the hue, saturation and value one, or
    // picked in the field or the strip: the others follow.
    void TakeRgbSpins();
    void TakeHsvSpins();
    void TakePick();
    // The colour of the current hue, saturation and value.
    void Rgb(int& red, int& green, int& blue) const;

    CHueSatCtrl* const field;
    CValueStrip* const strip;
    CColorSwatch* const swatch;
    QSpinBox* const redSpin;
    QSpinBox* const greenSpin;
    QSpinBox* const blueSpin;
    QSpinBox* const hueSpin;
    QSpinBox* const saturationSpin;
    QSpinBox* const valueSpin;

private:
    void SetRgbSpins(int red, int green, int blue);
    void SetHsvSpins();
    // The swatch shows the current colour; the field and the strip repaint.
    void Refresh();
};
