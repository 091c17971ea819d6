#pragma once

// "Choose Color": one colour by red, green and blue, by hue, saturation and value, or with the
// mouse on the hue-saturation field and the value strip; the swatch shows the result. Callers
// set m_red, m_green and m_blue before the dialog opens and read them after OK. With a tint
// target, the emitter's tint follows every change while the dialog is open and Cancel puts back
// the tint it had.

#include <QDialog>
#include <array>

class CColorSwatch;
class CEmitter;
class CHueSatCtrl;
class CValueStrip;
class QSpinBox;

class CChooseColorDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CChooseColorDlg(QWidget* parent = nullptr);

    QSpinBox* RedSpin() const { return m_redSpin; }
    QSpinBox* GreenSpin() const { return m_greenSpin; }
    QSpinBox* BlueSpin() const { return m_blueSpin; }
    QSpinBox* HueSpin() const { return m_hueSpin; }
    QSpinBox* SaturationSpin() const { return m_saturationSpin; }
    QSpinBox* ValueSpin() const { return m_valueSpin; }
    CHueSatCtrl* Field() const { return m_field; }
    CValueStrip* Strip() const { return m_strip; }
    CColorSwatch* Swatch() const { return m_swatch; }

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
    void OnRgbChanged();
    void OnHsvChanged();
    void OnFieldOrStripPicked();
    // The swatch, and the tint target's tint, take the current hue, saturation and value.
    void UpdateColor();
    void SetRgbSpinsFromColor();
    void SetHsvSpins();

    QSpinBox* m_redSpin = nullptr;
    QSpinBox* m_greenSpin = nullptr;
    QSpinBox* m_blueSpin = nullptr;
    QSpinBox* m_hueSpin = nullptr;
    QSpinBox* m_saturationSpin = nullptr;
    QSpinBox* m_valueSpin = nullptr;
    CHueSatCtrl* m_field = nullptr;
    CValueStrip* m_strip = nullptr;
    CColorSwatch* m_swatch = nullptr;
    std::array<int, 3> m_savedTint{};
    bool m_initialised = false;
};
