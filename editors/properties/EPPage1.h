#pragma once

// The "Properties" page of the Emitter Properties dialog: the emitter's graph with its value
// and frame scroll bars and the help text, and the emitter's settings that are no tracks: the
// emission shape, emission inward and outward, emission at points (and rows of an area), the
// frames to preload and the tint, with the emitter type's draw-order settings. Every change
// acts on the emitter at once and kills its particles, so the preview restarts with it.

#include <functional>

#include "editors/properties/EmbeddedGraphPage.h"

class CChooseColorDlg;
class CColorSwatch;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class CEPPage1 : public CEmbeddedGraphPage
{
    Q_OBJECT

public:
    explicit CEPPage1(CGlintmoteApp& app, QWidget* parent = nullptr);

    // Sets every control from m_emitter and its emitter type; nothing without an emitter.
    void LoadControls();
    // A click on the tint swatch runs the Choose Color dialog through `runDialog`, which returns
    // true for OK; without one the dialog runs modally. The emitter's tint follows the dialog
    // while it is open.
    void ChooseTintWith(std::function<bool(CChooseColorDlg&)> runDialog);

    QSpinBox* PreloadSpin() const { return m_preloadSpin; }
    // The spin's reading as frames to preload: a reading above 65000 is the spin's error
    // report and counts as 0. While the reading is the one the emitter's value was shown as,
    // the emitter's value, which may lie past the spin's range.
    int PreloadFrames() const;

    QRadioButton* m_btnOldestInFront = nullptr;
    QRadioButton* m_btnOldestInBack = nullptr;
    QCheckBox* m_btnOldNumberCalc = nullptr;
    QSpinBox* m_rowsSpin = nullptr;
    QLabel* m_byText = nullptr;
    QRadioButton* m_btnArea = nullptr;
    QCheckBox* m_btnKeepInOrder = nullptr;
    QLabel* m_pointNote = nullptr;
    QCheckBox* m_btnOut = nullptr;
    QCheckBox* m_btnIn = nullptr;
    QCheckBox* m_btnEmitAtPoints = nullptr;
    QSpinBox* m_pointsSpin = nullptr;
    QRadioButton* m_btnPoint = nullptr;
    QRadioButton* m_btnLine = nullptr;
    QRadioButton* m_btnEllipse = nullptr;
    CColorSwatch* m_tintSwatch = nullptr;

    // Set while the controls are loaded: the spins' change handlers do nothing.
    int m_initialising = 1;
    int m_emitIn = 0;
    int m_emitOut = 0;
    int m_emitAtPointsOn = 0;
    int m_selParticleType = -1;

signals:
    // The emission shape changed: the tree's radius items no longer fit.
    void ShapeChanged();

private:
    QWidget* BuildEmissionBox();
    QWidget* BuildEmitterTypeBox();
    void OnEmitIn(bool checked);
    void OnEmitOut(bool checked);
    void OnEmitAtPoints(bool checked);
    void OnPointsChanged(int value);
    void OnRowsChanged(int value);
    void OnShape(int shape);
    void OnKeepInOrder(bool checked);
    void OnOldNumberCalc(bool checked);
    void OnOldestInFront(int inFront);
    void OnTintChosen(int red, int green, int blue);
    // In, Out and Emit at points from the emitter.
    void LoadEmission();
    void CheckShapeRadio();
    // Which emission and point controls the shape and Emit at points leave visible.
    void ShowEmissionControls();
    void ShowDrawOrderControls();
    void KillParticles();

    CGlintmoteApp& m_app;
    QSpinBox* m_preloadSpin = nullptr;
    // The emitter's frames to preload as last loaded, and the spin's reading of it.
    int m_shownPreloadFrames = 0;
    int m_shownPreloadReading = 0;
};

// A Frames to Preload reading: above 65000 (a read error) gives 0.
int PreloadFramesFromReading(int reading);
