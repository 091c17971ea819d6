/*
 * Adds a particle angle group to the graph page built by CEmbeddedGraphPage. The group edits one
 * particle type's angle mode: align to motion with an offset, random, or specified. The int
 * members mirror the type's angle fields. The radio handlers set the mode triple and write it
 * through StoreAngleMode. The spin boxes write straight into the type. ShowParticleType fills the
 * controls with m_initialising raised, so their valueChanged signals are not taken as edits.
 */
#include "editors/properties/ETPage1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editors/properties/EmitterDialogControls.h"
#include "editors/properties/ParticlePageValues.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

// Degrees from 0 to 359, stepping by 15.
QSpinBox* AngleSpin(QWidget* parent)
{
    // CLimitedSpinBox keeps values within 0..359.
    auto* spin = new CLimitedSpinBox(0, 359, parent);
    spin->setSingleStep(15);
    return spin;
}

} // namespace

CETPage1::CETPage1(CGlintmoteApp& app, QWidget* parent) : CEmbeddedGraphPage(app, false, parent)
{
    m_angleGroup = new QGroupBox(tr("Particle Angle"), this);
    m_btnAlign = new QRadioButton(tr("Align to Motion"), m_angleGroup);
    m_btnRandom = new QRadioButton(tr("Random"), m_angleGroup);
    m_btnSpecify = new QRadioButton(tr("Specify"), m_angleGroup);
    m_btnKeepAligned = new QCheckBox(tr("Keep aligned\nto motion"), m_angleGroup);
    m_offsetSpin = AngleSpin(m_angleGroup);
    m_angleSpin = AngleSpin(m_angleGroup);

    auto* grid = new QGridLayout(m_angleGroup);
    grid->addWidget(m_btnAlign, 0, 0);
    grid->addWidget(m_offsetSpin, 0, 1);
    grid->addWidget(m_btnKeepAligned, 0, 2);
    grid->addWidget(m_btnRandom, 1, 0);
    grid->addWidget(m_btnSpecify, 2, 0);
    grid->addWidget(m_angleSpin, 2, 1);
    // This cast assumes the base page installed a QVBoxLayout on this widget.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_angleGroup);

    connect(m_btnAlign, &QRadioButton::clicked, this, &CETPage1::OnAlignToMotion);
    connect(m_btnRandom, &QRadioButton::clicked, this, &CETPage1::OnRandomAngle);
    connect(m_btnSpecify, &QRadioButton::clicked, this, &CETPage1::OnSpecifyAngle);
    connect(m_btnKeepAligned, &QCheckBox::clicked, this, &CETPage1::OnKeepAligned);
    // valueChanged also fires on setValue, which is why both spin handlers check m_initialising.
    connect(m_angleSpin, &QSpinBox::valueChanged, this, &CETPage1::OnAngleChanged);
    connect(m_offsetSpin, &QSpinBox::valueChanged, this, &CETPage1::OnOffsetChanged);

    // The header starts m_initialising at 1. Clearing it only here means value changes during
    // construction are ignored.
    m_initialising = 0;
}

void CETPage1::ShowParticleType(CEmParticleType* type)
{
    // The pointer is stored even when null, so later edits become no-ops.
    m_particleType = type;
    if (!type)
        return;
    m_angle = type->m_specifiedAngle;
    m_angleOffset = type->m_alignOffset;
    m_align = type->m_alignToMotion;
    m_random = type->m_randomAngle;
    m_keepAligned = type->m_keepAligned;
    // Specify is the mode when neither align nor random is set. If both are set, align wins: Align
    // is checked and Random is not, because of the !m_align test.
    m_specify = !m_align && !m_random;

    // The previous flag is saved and restored, so a call made while already initialising leaves
    // the flag raised.
    const int wasInitialising = m_initialising;
    m_initialising = 1;
    m_angleSpin->setValue(m_angle);
    m_offsetSpin->setValue(m_angleOffset);
    m_btnAlign->setChecked(m_align != 0);
    m_btnRandom->setChecked(!m_align && m_random);
    m_btnSpecify->setChecked(m_specify != 0);
    m_btnKeepAligned->setChecked(m_keepAligned != 0);
    m_initialising = wasInitialising;
}

void CETPage1::ApplyControlStates(const CEmitterDialogControls& controls)
{
    for (QWidget* control : {static_cast<QWidget*>(m_angleGroup), static_cast<QWidget*>(m_btnAlign),
                             static_cast<QWidget*>(m_btnRandom), static_cast<QWidget*>(m_btnSpecify)})
        control->setVisible(controls.particleTypeControls);
    // The spin boxes and Keep aligned are shown according to the dialog's specifyAngle and
    // alignOffset states.
    ShowModeControls(controls.specifyAngle, controls.alignOffset);
}

void CETPage1::ShowModeControls(bool specifiedAngle, bool offset)
{
    m_angleSpin->setVisible(specifiedAngle);
    m_offsetSpin->setVisible(offset);
    m_btnKeepAligned->setVisible(offset);
}

void CETPage1::OnAlignToMotion()
{
    m_align = 1;
    m_random = 0;
    m_specify = 0;
    // Align keeps the remembered Keep aligned value and shows it again. Random and Specify clear
    // it.
    m_btnKeepAligned->setChecked(m_keepAligned != 0);
    ShowModeControls(false, true);
    StoreAngleMode();
}

void CETPage1::OnRandomAngle()
{
    m_random = 1;
    m_align = 0;
    m_specify = 0;
    m_keepAligned = 0;
    ShowModeControls(false, false);
    StoreAngleMode();
}

void CETPage1::OnSpecifyAngle()
{
    m_specify = 1;
    m_align = 0;
    m_random = 0;
    m_keepAligned = 0;
    ShowModeControls(true, false);
    StoreAngleMode();
}

void CETPage1::OnKeepAligned(bool checked)
{
    m_keepAligned = checked ? 1 : 0;
    // Keep aligned is written without a particle reset.
    if (m_particleType)
        m_particleType->m_keepAligned = m_keepAligned;
}

void CETPage1::OnAngleChanged(int value)
{
    if (m_initialising || !m_particleType)
        return;
    // The value is clamped before it is stored in both the member and the type.
    m_angle = ClampAngle(value);
    m_particleType->m_specifiedAngle = m_angle;
    KillParticles();
}

void CETPage1::OnOffsetChanged(int value)
{
    if (m_initialising || !m_particleType)
        return;
    m_angleOffset = ClampAngle(value);
    m_particleType->m_alignOffset = m_angleOffset;
    KillParticles();
}

void CETPage1::StoreAngleMode()
{
    if (!m_particleType)
        return;
    // The three mode fields are written together. Specify is not stored because it is implied when
    // neither align nor random is set.
    m_particleType->m_alignToMotion = m_align;
    m_particleType->m_randomAngle = m_random;
    m_particleType->m_keepAligned = m_keepAligned;
    KillParticles();
}

void CETPage1::KillParticles()
{
    if (m_emitter)
        m_emitter->ResetParticles();
}
