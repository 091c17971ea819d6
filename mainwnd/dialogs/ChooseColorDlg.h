#pragma once

// "Choose Color": one colour by red, green and blue, by hue, saturation and value, or with the
// mouse on the hue-saturation field and the value strip; the swatch shows the result. Callers
// set m_red, m_green and m_blue before the dialog opens and read them after OK. With a tint
// target, the emitter's tint follows every change while the dialog is open and Cancel puts back
// the tint it had.

#include <QDialog>
#include <array>

#include "mainwnd/dialogs/ColorPickerControls.h"

class CEmitter;

class CChooseColorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CChooseColorDlg(QWidget* parent = nullptr);

    QSpinBox* RedSpin() const { return m_picker.redSpin; }
    QSpinBox* GreenSpin() const { return m_picker.greenSpin; }
    QSpinBox* BlueSpin() const { return m_picker.blueSpin; }
    QSpinBox* HueSpin() const { return m_picker.hueSpin; }
    QSpinBox* SaturationSpin() const { return m_picker.saturationSpin; }
    QSpinBox* ValueSpin() const { return m_picker.valueSpin; }
    CHueSatCtrl* Field() const { return m_picker.field; }
    CValueStrip* Strip() const { return m_picker.strip; }
    CColorSwatch* Swatch() const { return m_picker.swatch; }

    void accept() override;
    void reject() override;

    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    CEmitter* m_tintTarget = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitControls();
    // The tint target's tint takes the current hue, saturation and value.
    void UpdateTint();

    CColorPickerControls m_picker{this};
    std::array<int, 3> m_savedTint{};
    bool m_initialised = false;
};
