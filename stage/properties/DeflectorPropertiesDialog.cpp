/*
 * Edits one deflector live: each slider and the check box writes straight into the deflector and
 * emits settingsChanged, while the name waits for OK. The constructor keeps the four live settings
 * so that reject can restore them and signal once more. Sliders hold whole positions from 0 to 30,
 * which become settings when multiplied by each slider's step.
 */
#include "stage/properties/DeflectorPropertiesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include "model/layers/Deflector.h"
#include "model/keys/SliderSteps.h"

namespace
{

// Every slider's range is 0 to this, so the largest setting a slider gives is this times its step,
// for example 90 for thickness.
constexpr int kSliderPositions = 30;
constexpr float kThicknessStep = 3.0f;

// The slider position nearest to a setting, held within the slider's range.
int SliderPosition(float value, float step)
{
    // Rounds to the nearest position: a thickness of 10 gives 10 / 3 + 0.5 = 3.83, position 3,
    // which reads back as 9. Negative values and NaN fail the test below and give 0, and 100 gives
    // 33.8, held at 30.
    const double position = value / step + 0.5;
    if (!(position > 0.0))
        return 0;
    return position >= kSliderPositions ? kSliderPositions : static_cast<int>(position);
}

} // namespace

CDeflectorPropertiesDialog::CDeflectorPropertiesDialog(CDeflector& deflector, QWidget* parent)
    : QDialog(parent),
      m_deflector(deflector),
      m_savedBounce(deflector.m_bounce),
      m_savedHits(deflector.m_hits),
      m_savedThickness(deflector.m_thickness),
      m_savedVisible(deflector.m_visible)
{
    setWindowTitle(QStringLiteral("Deflector Properties"));

    m_nameEdit = new QLineEdit(QString::fromStdString(deflector.m_name), this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_visibleCheck = new QCheckBox(QStringLiteral("visible"), this);
    m_visibleCheck->setObjectName(QStringLiteral("visibleCheck"));
    m_visibleCheck->setChecked(deflector.m_visible != 0);
    m_bounceSlider = AddSlider(QStringLiteral("bounceSlider"), deflector.m_bounce, kSliderStepFifteenth);
    m_bounceSlider->setTickPosition(QSlider::TicksBelow);
    // On the range 0 to 30, ticks fall at 0, 15 and 30.
    m_bounceSlider->setTickInterval(15);
    m_hitsSlider = AddSlider(QStringLiteral("hitsSlider"), deflector.m_hits, kSliderStepThirtieth);
    m_thicknessSlider = AddSlider(QStringLiteral("thicknessSlider"), deflector.m_thickness, kThicknessStep);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), m_nameEdit);
    form->addRow(QString(), m_visibleCheck);
    form->addRow(QStringLiteral("bounce:"), m_bounceSlider);
    form->addRow(QStringLiteral("hits:"), m_hitsSlider);
    form->addRow(QStringLiteral("thickness:"), m_thicknessSlider);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The handlers are connected only after every control has its initial value, so setting it
    // does not write a rounded value back into the deflector.
    connect(m_visibleCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_deflector.m_visible = on ? 1 : 0;
        emit settingsChanged();
    });
    // Without tracking, a slider reports its value when a drag or key action ends.
    connect(m_bounceSlider, &QSlider::valueChanged, this, [this](int position) {
        m_deflector.m_bounce = static_cast<float>(position) * kSliderStepFifteenth;
        emit settingsChanged();
    });
    connect(m_hitsSlider, &QSlider::valueChanged, this, [this](int position) {
        m_deflector.m_hits = static_cast<float>(position) * kSliderStepThirtieth;
        emit settingsChanged();
    });
    connect(m_thicknessSlider, &QSlider::valueChanged, this, [this](int position) {
        m_deflector.m_thickness = static_cast<float>(position) * kThicknessStep;
        emit settingsChanged();
    });
}

QSlider* CDeflectorPropertiesDialog::AddSlider(const QString& objectName, float value, float step)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(objectName);
    slider->setRange(0, kSliderPositions);
    slider->setTracking(false);
    slider->setValue(SliderPosition(value, step));
    return slider;
}

void CDeflectorPropertiesDialog::accept()
{
    // Only the name is written here; the other settings already hold what the controls show.
    m_deflector.m_name = m_nameEdit->text().toStdString();
    QDialog::accept();
}

void CDeflectorPropertiesDialog::reject()
{
    // Puts back the values captured at construction, undoing every live change, and emits so that
    // the stage redraws them.
    m_deflector.m_bounce = m_savedBounce;
    m_deflector.m_hits = m_savedHits;
    m_deflector.m_thickness = m_savedThickness;
    m_deflector.m_visible = m_savedVisible;
    emit settingsChanged();
    QDialog::reject();
}
