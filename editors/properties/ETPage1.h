#pragma once

// The "Behavior" page of the Particles page: the particle type's graph with its frame scroll
// bar and the help text, and the particle angle: aligned to the motion with an offset (and
// optionally kept aligned), random, or a specified angle.

#include "editors/properties/EmbeddedGraphPage.h"

class CEmParticleType;
struct CEmitterDialogControls;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

class CETPage1 : public CEmbeddedGraphPage
{
    Q_OBJECT

public:
    explicit CETPage1(CGlintmoteApp& app, QWidget* parent = nullptr);

    // Shows the particle type's angle settings without writing them back.
    void ShowParticleType(CEmParticleType* type);
    // The angle controls' visibility of the dialog's control states.
    void ApplyControlStates(const CEmitterDialogControls& controls);

    void OnAlignToMotion();
    void OnRandomAngle();
    void OnSpecifyAngle();
    void OnKeepAligned(bool checked);
    void OnAngleChanged(int value);
    void OnOffsetChanged(int value);

    QGroupBox* m_angleGroup = nullptr;
    QSpinBox* m_offsetSpin = nullptr;
    QSpinBox* m_angleSpin = nullptr;
    QRadioButton* m_btnSpecify = nullptr;
    QRadioButton* m_btnRandom = nullptr;
    QRadioButton* m_btnAlign = nullptr;
    QCheckBox* m_btnKeepAligned = nullptr;

    // Set while the controls are filled from a particle type: their changes are not edits.
    int m_initialising = 1;
    int m_random = 0;
    int m_align = 0;
    int m_specify = 1;
    int m_angle = 0;
    int m_angleOffset = 0;
    int m_keepAligned = 0;
    CEmParticleType* m_particleType = nullptr;

private:
    // Writes the angle mode into the particle type and restarts the emitter's particles.
    void StoreAngleMode();
    void ShowModeControls(bool specifiedAngle, bool offset);
    void KillParticles();
};
