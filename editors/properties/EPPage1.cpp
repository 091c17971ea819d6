/*
 * Builds the emitter dialog's Properties page and keeps its controls in step with m_emitter. The
 * constructor adds the Emission and Emitter Type boxes and the preload and tint row under the
 * graph page's layout. LoadControls fills every control from the emitter while m_initialising is
 * set. After that, each handler writes one setting straight into the emitter or its emitter type
 * and resets the particles. m_emitIn, m_emitOut and m_emitAtPointsOn mirror the emitter between
 * loads, and ShowEmissionControls uses them to decide which controls are visible.
 */
#include "editors/properties/EPPage1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "model/drawing/ColorConversions.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

// Every count spin on the page, including the preload spin, is made with this upper bound.
constexpr int kMaxPoints = 1000;
// An area turned from a line or a point gets this width and height.
constexpr float kAreaSide = 50.0f;

QSpinBox* CountSpin(int minimum, QWidget* parent)
{
    return new CLimitedSpinBox(minimum, kMaxPoints, parent);
}

} // namespace

int PreloadFramesFromReading(int reading)
{
    return reading > 65000 ? 0 : reading;
}

CEPPage1::CEPPage1(CGlintmoteApp& app, QWidget* parent) : CEmbeddedGraphPage(app, true, parent), m_app(app)
{
    m_preloadSpin = CountSpin(0, this);
    m_tintSwatch = new CColorSwatch(this);
    // An empty function means a click runs the Choose Color dialog modally until another runner is
    // set.
    ChooseTintWith({});
    connect(m_tintSwatch, &CColorSwatch::ColorChosen, this, &CEPPage1::OnTintChosen);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Frames to Preload:"), this));
    row->addWidget(m_preloadSpin);
    row->addSpacing(16);
    row->addWidget(new QLabel(tr("Tint:"), this));
    row->addWidget(m_tintSwatch);
    row->addStretch(1);
    auto* settings = new QHBoxLayout;
    settings->addWidget(BuildEmissionBox(), 1);
    settings->addWidget(BuildEmitterTypeBox(), 1);
    // This cast holds only while the base page's layout is a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addLayout(settings);
    layout->addLayout(row);

    // The point and row spins stay hidden until ShowEmissionControls finds Emit at points on.
    m_pointsSpin->hide();
    m_rowsSpin->hide();
    m_byText->hide();
    // m_initialising starts at 1, so value changes made while the page is built do not reach any
    // emitter.
    m_initialising = 0;
}

QWidget* CEPPage1::BuildEmissionBox()
{
    auto* box = new QGroupBox(tr("Emission"), this);
    m_btnPoint = new QRadioButton(tr("Point"), box);
    m_btnLine = new QRadioButton(tr("Line"), box);
    m_btnEllipse = new QRadioButton(tr("Ellipse"), box);
    m_btnArea = new QRadioButton(tr("Area"), box);
    auto* shapes = new QButtonGroup(box);
    const std::pair<QRadioButton*, int> radios[] = {{m_btnPoint, EMITTER_SHAPE_POINT},
                                                    {m_btnLine, EMITTER_SHAPE_LINE},
                                                    {m_btnEllipse, EMITTER_SHAPE_ELLIPSE},
                                                    {m_btnArea, EMITTER_SHAPE_AREA}};
    for (const auto& [radio, shape] : radios)
    {
        shapes->addButton(radio);
        // A structured binding cannot be captured directly in C++17, so the shape is copied into
        // the lambda.
        connect(radio, &QRadioButton::clicked, this, [this, shape = shape] { OnShape(shape); });
    }

    m_btnIn = new QCheckBox(tr("In"), box);
    m_btnOut = new QCheckBox(tr("Out"), box);
    m_btnEmitAtPoints = new QCheckBox(tr("Emit at points"), box);
    m_pointsSpin = CountSpin(1, box);
    m_byText = new QLabel(tr("by"), box);
    m_rowsSpin = CountSpin(1, box);
    m_pointNote = new QLabel(tr("No emission options\nfor Point emitters."), box);
    // Clicked, unlike toggled, is not emitted by setChecked, so loading the controls does not run
    // these handlers.
    connect(m_btnIn, &QCheckBox::clicked, this, &CEPPage1::OnEmitIn);
    connect(m_btnOut, &QCheckBox::clicked, this, &CEPPage1::OnEmitOut);
    connect(m_btnEmitAtPoints, &QCheckBox::clicked, this, &CEPPage1::OnEmitAtPoints);
    connect(m_pointsSpin, &QSpinBox::valueChanged, this, &CEPPage1::OnPointsChanged);
    connect(m_rowsSpin, &QSpinBox::valueChanged, this, &CEPPage1::OnRowsChanged);

    auto* grid = new QGridLayout(box);
    grid->addWidget(m_btnPoint, 0, 0);
    grid->addWidget(m_btnLine, 1, 0);
    grid->addWidget(m_btnEllipse, 2, 0);
    grid->addWidget(m_btnArea, 3, 0);
    // The note shares its cells with In and Out; ShowEmissionControls shows either the note or
    // those boxes, never both.
    grid->addWidget(m_pointNote, 0, 1, 2, 1);
    grid->addWidget(m_btnIn, 0, 1);
    grid->addWidget(m_btnOut, 1, 1);
    grid->addWidget(m_btnEmitAtPoints, 2, 1);
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_pointsSpin);
    counts->addWidget(m_byText);
    counts->addWidget(m_rowsSpin);
    counts->addStretch(1);
    grid->addLayout(counts, 3, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* CEPPage1::BuildEmitterTypeBox()
{
    auto* box = new QGroupBox(tr("Emitter Type"), this);
    m_btnKeepInOrder = new QCheckBox(tr("Keep particles in order"), box);
    m_btnOldestInBack = new QRadioButton(tr("Oldest in Back"), box);
    m_btnOldestInFront = new QRadioButton(tr("Oldest in Front"), box);
    m_btnOldNumberCalc = new QCheckBox(tr("Use old number calculation method"), box);
    auto* order = new QButtonGroup(box);
    order->addButton(m_btnOldestInBack);
    order->addButton(m_btnOldestInFront);
    connect(m_btnKeepInOrder, &QCheckBox::clicked, this, &CEPPage1::OnKeepInOrder);
    connect(m_btnOldNumberCalc, &QCheckBox::clicked, this, &CEPPage1::OnOldNumberCalc);
    // The radio's id, 0 for back and 1 for front, is what m_oldestInFront stores.
    connect(m_btnOldestInBack, &QRadioButton::clicked, this, [this] { OnOldestInFront(0); });
    connect(m_btnOldestInFront, &QRadioButton::clicked, this, [this] { OnOldestInFront(1); });

    auto* column = new QVBoxLayout(box);
    column->addWidget(m_btnKeepInOrder);
    column->addWidget(m_btnOldestInBack);
    column->addWidget(m_btnOldestInFront);
    column->addWidget(m_btnOldNumberCalc);
    column->addStretch(1);
    return box;
}

void CEPPage1::ChooseTintWith(std::function<bool(CChooseColorDlg&)> runDialog)
{
    m_tintSwatch->ChooseOnClick([this, runDialog = std::move(runDialog)](CChooseColorDlg& dialog) {
        // The target is set on each click, so the dialog always tints the emitter the page has at
        // that moment.
        dialog.m_tintTarget = m_emitter;
        return runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    });
}

int CEPPage1::PreloadFrames() const
{
    const int reading = m_preloadSpin->value();
    // For example, if a loaded 5000 shows as some other reading and the user leaves it, 5000 is
    // returned; once the reading changes, the reading itself is used.
    return reading == m_shownPreloadReading ? m_shownPreloadFrames : PreloadFramesFromReading(reading);
}

void CEPPage1::LoadControls()
{
    if (!m_emitter)
        return;
    m_initialising = 1;
    m_tintSwatch->SetColor(qRgb(m_emitter->m_tintRed, m_emitter->m_tintGreen, m_emitter->m_tintBlue));
    m_preloadSpin->setValue(m_emitter->m_preloadFrames);
    m_shownPreloadFrames = m_emitter->m_preloadFrames;
    // The stored reading is read back from the spin after setValue, so it is what the spin shows,
    // not the emitter's value.
    m_shownPreloadReading = m_preloadSpin->value();
    m_pointsSpin->setValue(m_emitter->m_emitAtPoints);
    m_rowsSpin->setValue(m_emitter->m_emitAtPointsRows);
    LoadEmission();
    const bool placed = m_emitter->m_layerRelative != 0;
    // The shape radios are greyed out while m_layerRelative is nonzero.
    for (QRadioButton* radio : {m_btnPoint, m_btnLine, m_btnEllipse, m_btnArea})
        radio->setEnabled(!placed);
    CheckShapeRadio();
    // This must come after LoadEmission, because it reads m_emitAtPointsOn.
    ShowEmissionControls();

    const CEmitterType* type = m_emitter->m_emitterType;
    m_btnKeepInOrder->setEnabled(type != nullptr);
    m_btnOldNumberCalc->setEnabled(type != nullptr);
    m_btnKeepInOrder->setChecked(type && type->m_keepInOrder);
    m_btnOldNumberCalc->setChecked(type && type->m_oldNumberMethod);
    ShowDrawOrderControls();
    m_initialising = 0;
}

void CEPPage1::LoadEmission()
{
    const bool point = m_emitter->m_shape == EMITTER_SHAPE_POINT;
    m_emitIn = m_emitter->m_emitIn;
    m_emitOut = m_emitter->m_emitOut;
    // A Point emitter counts as not emitting at points, even if a count of 1 or more is stored.
    m_emitAtPointsOn = !point && m_emitter->m_emitAtPoints >= 1;
    m_btnIn->setChecked(m_emitIn);
    m_btnOut->setChecked(m_emitOut);
    m_btnEmitAtPoints->setChecked(m_emitAtPointsOn);
}

void CEPPage1::CheckShapeRadio()
{
    m_btnPoint->setChecked(m_emitter->m_shape == EMITTER_SHAPE_POINT);
    m_btnLine->setChecked(m_emitter->m_shape == EMITTER_SHAPE_LINE);
    m_btnEllipse->setChecked(m_emitter->m_shape == EMITTER_SHAPE_ELLIPSE);
    m_btnArea->setChecked(m_emitter->m_shape == EMITTER_SHAPE_AREA);
}

void CEPPage1::ShowEmissionControls()
{
    const int shape = m_emitter->m_shape;
    const bool point = shape == EMITTER_SHAPE_POINT;
    m_pointNote->setVisible(point);
    m_btnEmitAtPoints->setVisible(!point);
    // Inward and outward mean nothing inside an area.
    m_btnIn->setVisible(!point && shape != EMITTER_SHAPE_AREA);
    m_btnOut->setVisible(!point && shape != EMITTER_SHAPE_AREA);
    const bool points = !point && m_emitAtPointsOn;
    m_pointsSpin->setVisible(points);
    // For example, a Line with points on shows only the points spin, while an Area also shows "by"
    // and the rows spin.
    const bool rows = points && shape == EMITTER_SHAPE_AREA;
    m_rowsSpin->setVisible(rows);
    m_byText->setVisible(rows);
}

void CEPPage1::ShowDrawOrderControls()
{
    const CEmitterType* type = m_emitter->m_emitterType;
    const bool keepInOrder = type && type->m_keepInOrder;
    m_btnOldestInBack->setVisible(keepInOrder);
    m_btnOldestInFront->setVisible(keepInOrder);
    // With no emitter type, neither order radio is set to checked.
    m_btnOldestInBack->setChecked(type && !type->m_oldestInFront);
    m_btnOldestInFront->setChecked(type && type->m_oldestInFront);
}

void CEPPage1::KillParticles()
{
    m_emitter->ResetParticles();
}

void CEPPage1::OnEmitIn(bool checked)
{
    if (!m_emitter)
        return;
    // One of In and Out stays on: the one just unchecked comes back when the other is off.
    if (!checked && !m_emitOut)
        checked = true;
    m_emitIn = checked;
    m_btnIn->setChecked(checked);
    m_emitter->m_emitIn = m_emitIn;
    KillParticles();
}

void CEPPage1::OnEmitOut(bool checked)
{
    if (!m_emitter)
        return;
    if (!checked && !m_emitIn)
        checked = true;
    m_emitOut = checked;
    m_btnOut->setChecked(checked);
    m_emitter->m_emitOut = m_emitOut;
    KillParticles();
}

void CEPPage1::OnEmitAtPoints(bool checked)
{
    if (!m_emitter)
        return;
    m_emitAtPointsOn = checked;
    if (checked)
    {
        // The rows are written only for an Area. The counts are kept at 1 or more, because a count
        // of 0 in m_emitAtPoints means off.
        if (m_emitter->m_shape == EMITTER_SHAPE_AREA)
            m_emitter->m_emitAtPointsRows = std::max(m_rowsSpin->value(), 1);
        m_emitter->m_emitAtPoints = std::max(m_pointsSpin->value(), 1);
    }
    else
        m_emitter->m_emitAtPoints = 0;
    ShowEmissionControls();
    KillParticles();
}

void CEPPage1::OnPointsChanged(int value)
{
    if (m_initialising || !m_emitter)
        return;
    // While Emit at points is off, 0 is written, so the stored value still reads as off.
    m_emitter->m_emitAtPoints = m_emitAtPointsOn ? value : 0;
    KillParticles();
}

void CEPPage1::OnRowsChanged(int value)
{
    if (m_initialising || !m_emitter)
        return;
    m_emitter->m_emitAtPointsRows = m_emitAtPointsOn ? value : 0;
    KillParticles();
}

void CEPPage1::OnShape(int shape)
{
    if (!m_emitter)
        return;
    CEmitter& emitter = *m_emitter;
    const int oldShape = emitter.m_shape;
    const int oldCircle = emitter.m_circle;
    emitter.m_shape = shape;
    // An ellipse or area starts with m_circle cleared, and the geometry reset below may set it
    // again.
    if (shape == EMITTER_SHAPE_ELLIPSE || shape == EMITTER_SHAPE_AREA)
        emitter.m_circle = 0;
    if (shape == EMITTER_SHAPE_AREA)
    {
        emitter.m_radiusX = kAreaSide;
        emitter.m_radiusY = kAreaSide;
        // An ellipse's radii keep their keys; anything else starts the area at 50 by 50.
        if (oldShape != EMITTER_SHAPE_ELLIPSE)
        {
            emitter.SetTrackKey(0, PROP_RADIUS_X, kAreaSide);
            emitter.SetTrackKey(0, PROP_RADIUS_Y, kAreaSide);
        }
    }
    emitter.ResetShapeGeometry(1.0f);
    if (shape == EMITTER_SHAPE_AREA)
    {
        // These current-frame keys are set even when an ellipse's frame-0 keys were kept, so the
        // new area measures 50 by 50 at the frame being viewed.
        emitter.SetTrackKey(m_app.m_currentFrame, PROP_RADIUS_X, kAreaSide);
        emitter.SetTrackKey(m_app.m_currentFrame, PROP_RADIUS_Y, kAreaSide);
    }
    // After the geometry reset, which may turn a new ellipse into a circle with one radius item;
    // a circle chosen as an ellipse again gets its second radius item.
    if (shape != oldShape || emitter.m_circle != oldCircle)
        emit ShapeChanged();

    // In, Out and Emit at points are read again because the new shape may change them; for
    // example, a Point turns points emission off.
    LoadEmission();
    if (shape == EMITTER_SHAPE_AREA && m_emitAtPointsOn)
    {
        emitter.m_emitAtPointsRows = 1;
        // The blocker stops OnRowsChanged from writing the same value and resetting the particles
        // a second time.
        const QSignalBlocker quiet(m_rowsSpin);
        m_rowsSpin->setValue(1);
    }
    CheckShapeRadio();
    ShowEmissionControls();
    KillParticles();
}

void CEPPage1::OnKeepInOrder(bool checked)
{
    if (!m_emitter || !m_emitter->m_emitterType)
        return;
    m_emitter->m_emitterType->m_keepInOrder = checked ? 1 : 0;
    // The order radios show only while Keep in order is on.
    ShowDrawOrderControls();
    KillParticles();
}

void CEPPage1::OnOldNumberCalc(bool checked)
{
    if (!m_emitter || !m_emitter->m_emitterType)
        return;
    m_emitter->m_emitterType->m_oldNumberMethod = checked ? 1 : 0;
    KillParticles();
}

void CEPPage1::OnOldestInFront(int inFront)
{
    if (m_initialising || !m_emitter || !m_emitter->m_emitterType)
        return;
    m_emitter->m_emitterType->m_oldestInFront = inFront;
    KillParticles();
}

void CEPPage1::OnTintChosen(int red, int green, int blue)
{
    if (!m_emitter)
        return;
    m_emitter->m_tintRed = red;
    m_emitter->m_tintGreen = green;
    m_emitter->m_tintBlue = blue;
    int value = 0;
    // Hue and saturation go into the emitter; the HSV value is computed into a local and not kept.
    RgbToHsv(red, green, blue, m_emitter->m_tintHue, m_emitter->m_tintSaturation, value);
    KillParticles();
}
