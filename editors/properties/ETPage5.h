#pragma once

// The "Colors" page of the Particles page: the selected particle type's colour and transparency
// over its life, each a gradient strip, their repeat counts, the link of transparency to colour
// and the random colour choice. One picker (hue-saturation field, value strip, swatch and six
// number boxes) edits the selected point of the strip chosen by the Color and Transparency
// radios. Every edit of a gradient goes back into the type at once and kills the emitter's
// particles.

#include <QWidget>

#include <memory>

#include "mainwnd/dialogs/ColorPickerControls.h"

class CEmitter;
class CEmParticleType;
class CGlintmoteApp;
class CGradientStatic;
class CSliderSettleStore;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;

class CETPage5 : public QWidget
{
    Q_OBJECT

public:
    explicit CETPage5(CGlintmoteApp& app, QWidget* parent = nullptr);

    // Both strips take the type (null: none) with point 0 selected; the boxes and sliders follow
    // its settings.
    void SetParticleType(CEmParticleType* type);

    void CommitColorPoints();
    void CommitAlphaPoints();
    void LoadColorPoint();
    void LoadAlphaPoint();
    void SelectColorMode();
    void SelectAlphaMode();
    void UpdateControls();

    // The strips' mouse, x along the strip; the transparency strip shares the colour strip's
    // left edge and width.
    void OnColorStripPressed(int x);
    void OnColorStripDragged(int x);
    void OnColorStripReleased();
    void OnAlphaStripPressed(int x);
    void OnAlphaStripDragged(int x);
    void OnAlphaStripReleased();

    void OnDeleteColor();
    void OnDeleteAlpha();
    void OnLinkClicked(bool checked);
    void OnRandomColorClicked(bool checked);
    void OnColorRepeatChosen(int position);
    void OnAlphaRepeatChosen(int position);

    // The strip menu, on the colour strip or (with Link off) on the transparency strip; its
    // commands act on the strip it was made for.
    std::unique_ptr<QMenu> CreateStripMenu(bool onAlpha);
    void OnCopySelected();
    void OnPasteSelected();
    void OnCopyGradient();
    void OnPasteGradient();
    void OnMirror();
    void OnResetGradient();

    CEmitter* m_emitter = nullptr;
    CEmParticleType* m_particleType = nullptr;

    QCheckBox* m_btnRandomColor = nullptr;
    QRadioButton* m_btnColorMode = nullptr;
    QRadioButton* m_btnAlphaMode = nullptr;
    QLabel* m_alphaRepeatLabel = nullptr;
    QSlider* m_colorRepeat = nullptr;
    QSlider* m_alphaRepeat = nullptr;
    QCheckBox* m_btnLink = nullptr;
    QPushButton* m_btnDeleteColor = nullptr;
    QPushButton* m_btnDeleteAlpha = nullptr;
    std::unique_ptr<CColorPickerControls> m_picker;
    CGradientStatic* m_colorStrip = nullptr;
    CGradientStatic* m_alphaStrip = nullptr;

    int m_dragHueSat = 0;
    int m_dragValue = 0;
    int m_dragColorStrip = 0;
    int m_dragAlphaStrip = 0;
    int m_menuOnAlpha = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void ShowStripMenu(bool onAlpha, const QPoint& globalPos);
    void OnRgbChanged();
    void OnHsvChanged();
    void OnPickerReleased();
    // The picker's colour goes into the selected point of the checked mode's strip.
    void ApplyPickerToStrip();
    void ColorPointsChanged();
    void AlphaPointsChanged();
    // With Link on: the type's transparency follows its colour and the strip shows it.
    void RelinkAlpha();
    bool ConfirmDelete(const char* question) const;
    bool Linked() const;

    CGlintmoteApp& m_app;
    CSliderSettleStore* m_colorRepeatStore = nullptr;
    CSliderSettleStore* m_alphaRepeatStore = nullptr;
};
