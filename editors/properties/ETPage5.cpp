/*
 * Edits a particle type's colour and transparency over the particle's life. Two gradient strips
 * hold the points, and a colour picker (hue and saturation field, value strip, RGB and HSV spins)
 * edits the selected point of whichever strip the Color or Transparency radio button names.
 * Presses, drags, picker changes and strip menu commands change a strip's points, which are then
 * stored into the particle type, calling the emitter's ResetParticles first when an emitter is
 * set. When transparency is linked to colour, the alpha points are rebuilt from the type's colours
 * after each colour change, and the transparency-only controls are hidden. SetParticleType chooses
 * the type and enables the page only when it is non-null.
 */
#include "editors/properties/ETPage5.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editors/properties/GradientClipboard.h"
#include "editors/properties/GradientStatic.h"
#include "editors/properties/SliderSettleStore.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/HueSatCtrl.h"
#include "mainwnd/dialogs/ValueStrip.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

constexpr int kStripWidth = 300;
constexpr int kStripHeight = 20;
// Both repeat sliders run from 0 to this many repeats.
constexpr int kMaxRepeat = 10;

// The range is 0 to kMaxRepeat; a page step of 1 makes a click beside the handle move it by one
// repeat.
QSlider* NewRepeatSlider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, kMaxRepeat);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QPushButton* NewDeleteButton(const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("X"), parent);
    button->setToolTip(tip);
    button->setFixedWidth(24);
    return button;
}

} // namespace

// The picker starts on black, and the page stays disabled until SetParticleType is given a type.
CETPage5::CETPage5(CGlintmoteApp& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    BuildWidgets();
    m_picker->Load(0, 0, 0);
    setEnabled(false);
}

void CETPage5::BuildWidgets()
{
    m_colorStrip = new CGradientStatic(this);
    m_alphaStrip = new CGradientStatic(this);
    m_alphaStrip->m_points.m_alphaMode = 1;
    for (CGradientStatic* strip : {m_colorStrip, m_alphaStrip})
    {
        strip->setFixedSize(kStripWidth, kStripHeight);
        // A hidden widget hears of its size only when first shown; the points are measured
        // before that.
        strip->m_points.m_width = kStripWidth;
        strip->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    m_btnDeleteColor = NewDeleteButton(tr("Delete the selected color"), this);
    m_btnDeleteAlpha = NewDeleteButton(tr("Delete the selected transparency"), this);
    m_colorRepeat = NewRepeatSlider(this);
    m_alphaRepeat = NewRepeatSlider(this);
    m_alphaRepeatLabel = new QLabel(tr("Repeat:"), this);
    m_btnLink = new QCheckBox(tr("Link Transparency to Color"), this);
    m_btnRandomColor = new QCheckBox(tr("Choose random color from gradient but do not cycle"), this);
    m_btnColorMode = new QRadioButton(tr("Color"), this);
    m_btnAlphaMode = new QRadioButton(tr("Transparency"), this);
    m_picker = std::make_unique<CColorPickerControls>(this);
    m_picker->swatch->setFixedSize(48, 24);

    // Both strips sit in one column, so a point of the transparency strip is measured from the
    // same left edge and over the same width as the colour strip.
    auto* strips = new QGridLayout;
    strips->addWidget(new QLabel(tr("Color over the life of the particle"), this), 0, 0, 1, 3);
    strips->addWidget(m_colorStrip, 1, 0, Qt::AlignLeft);
    strips->addWidget(m_btnDeleteColor, 1, 1);
    // Unlike the transparency row, this label has no member because nothing hides it;
    // UpdateControls hides only the colour slider.
    strips->addWidget(new QLabel(tr("Repeat:"), this), 2, 1);
    strips->addWidget(m_colorRepeat, 2, 0);
    strips->addWidget(new QLabel(tr("Transparency over the life of the particle"), this), 3, 0, 1, 3);
    strips->addWidget(m_alphaStrip, 4, 0, Qt::AlignLeft);
    strips->addWidget(m_btnDeleteAlpha, 4, 1);
    strips->addWidget(m_alphaRepeat, 5, 0);
    strips->addWidget(m_alphaRepeatLabel, 5, 1);
    strips->addWidget(m_btnLink, 6, 0, 1, 3);
    strips->addWidget(m_btnRandomColor, 7, 0, 1, 3);

    auto* modes = new QVBoxLayout;
    modes->addWidget(m_btnColorMode);
    modes->addWidget(m_btnAlphaMode);
    modes->addWidget(m_picker->swatch);
    modes->addStretch(1);
    auto* picker = new QHBoxLayout;
    picker->addWidget(m_picker->field);
    picker->addWidget(m_picker->strip);
    picker->addLayout(m_picker->NewRgbForm());
    picker->addLayout(m_picker->NewHsvForm());
    picker->addLayout(modes);
    picker->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(strips);
    layout->addLayout(picker);
    layout->addStretch(1);

    connect(m_colorStrip, &CGradientStatic::Pressed, this, &CETPage5::OnColorStripPressed);
    connect(m_colorStrip, &CGradientStatic::Dragged, this, &CETPage5::OnColorStripDragged);
    connect(m_colorStrip, &CGradientStatic::Released, this, &CETPage5::OnColorStripReleased);
    connect(m_alphaStrip, &CGradientStatic::Pressed, this, &CETPage5::OnAlphaStripPressed);
    connect(m_alphaStrip, &CGradientStatic::Dragged, this, &CETPage5::OnAlphaStripDragged);
    connect(m_alphaStrip, &CGradientStatic::Released, this, &CETPage5::OnAlphaStripReleased);
    connect(m_colorStrip, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowStripMenu(false, m_colorStrip->mapToGlobal(pos)); });
    connect(m_alphaStrip, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ShowStripMenu(true, m_alphaStrip->mapToGlobal(pos)); });
    connect(m_btnDeleteColor, &QPushButton::clicked, this, &CETPage5::OnDeleteColor);
    connect(m_btnDeleteAlpha, &QPushButton::clicked, this, &CETPage5::OnDeleteAlpha);
    connect(m_btnLink, &QCheckBox::clicked, this, &CETPage5::OnLinkClicked);
    connect(m_btnRandomColor, &QCheckBox::clicked, this, &CETPage5::OnRandomColorClicked);
    connect(m_btnColorMode, &QRadioButton::clicked, this, &CETPage5::SelectColorMode);
    connect(m_btnAlphaMode, &QRadioButton::clicked, this, &CETPage5::SelectAlphaMode);
    // The page learns of a chosen repeat only through these callbacks; SetParticleType,
    // RelinkAlpha and OnColorRepeatChosen move the sliders through Show instead.
    m_colorRepeatStore =
        new CSliderSettleStore(*m_colorRepeat, [this](int position) { OnColorRepeatChosen(position); });
    m_alphaRepeatStore =
        new CSliderSettleStore(*m_alphaRepeat, [this](int position) { OnAlphaRepeatChosen(position); });
    for (QSpinBox* spin : {m_picker->redSpin, m_picker->greenSpin, m_picker->blueSpin})
        connect(spin, &QSpinBox::valueChanged, this, &CETPage5::OnRgbChanged);
    for (QSpinBox* spin : {m_picker->hueSpin, m_picker->saturationSpin, m_picker->valueSpin})
        connect(spin, &QSpinBox::valueChanged, this, &CETPage5::OnHsvChanged);
    // A pick in the field or the value strip sets a drag flag before TakePick runs, and while
    // either flag is set OnRgbChanged and OnHsvChanged return at once. The spins can follow the
    // pick without each change being written into the strip; the selected point is written once,
    // when eventFilter sees the left button released.
    connect(m_picker->field, &CHueSatCtrl::Picked, this, [this] {
        m_dragHueSat = 1;
        m_picker->TakePick();
    });
    connect(m_picker->strip, &CValueStrip::Picked, this, [this] {
        m_dragValue = 1;
        m_picker->TakePick();
    });
    // The filters let the page refuse field presses in transparency mode and notice the
    // left-button release that ends a pick.
    m_picker->field->installEventFilter(this);
    m_picker->strip->installEventFilter(this);
}

// Each strip's selection goes back to its first point (index 0) before the points are loaded or,
// with no type, cleared. The page always ends in colour mode, with the picker holding that first
// colour point.
void CETPage5::SetParticleType(CEmParticleType* type)
{
    m_particleType = type;
    setEnabled(type != nullptr);
    for (CGradientStatic* strip : {m_colorStrip, m_alphaStrip})
    {
        strip->m_points.m_selected = 0;
        if (type)
            strip->m_points.LoadPoints(*type);
        else
            strip->m_points.m_points.clear();
        strip->Render();
    }
    // The blockers last to the end of the method, so setting the boxes from the type does not run
    // OnLinkClicked or OnRandomColorClicked, which would write back to the type and reset the
    // particles.
    const QSignalBlocker blockLink(m_btnLink), blockRandom(m_btnRandomColor);
    m_btnLink->setChecked(type && type->m_linkAlphaToColor);
    m_btnRandomColor->setChecked(type && type->m_randomColorNoCycle);
    m_colorRepeatStore->Show(type ? type->m_colorCycles : 0);
    m_alphaRepeatStore->Show(type ? type->m_alphaCycles : 0);
    UpdateControls();
    SelectColorMode();
}

// Returning to the page always puts the picker back on the selected colour point, whichever mode
// was left on.
void CETPage5::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SelectColorMode();
}

bool CETPage5::Linked() const
{
    return m_particleType && m_particleType->m_linkAlphaToColor;
}

// Does nothing without a type; with no emitter the points are stored without a particle reset.
void CETPage5::CommitColorPoints()
{
    if (!m_particleType)
        return;
    if (m_emitter)
        m_emitter->ResetParticles();
    m_colorStrip->m_points.StorePoints(*m_particleType);
}

void CETPage5::CommitAlphaPoints()
{
    if (!m_particleType)
        return;
    if (m_emitter)
        m_emitter->ResetParticles();
    m_alphaStrip->m_points.StorePoints(*m_particleType);
}

// LinkAlphaToColor works on the particle type, not on the strip, so the colour points must already
// be committed before this runs. The alpha strip then reloads from the type and takes the colour
// strip's selected index, so both strips show the same point as selected.
void CETPage5::RelinkAlpha()
{
    if (!Linked())
        return;
    LinkAlphaToColor(*m_particleType);
    m_alphaStrip->m_points.m_selected = m_colorStrip->m_points.m_selected;
    m_alphaStrip->m_points.LoadPoints(*m_particleType);
    m_alphaStrip->Render();
    m_alphaRepeatStore->Show(m_particleType->m_alphaCycles);
}

void CETPage5::LoadColorPoint()
{
    if (const CColorPoint* point = m_colorStrip->m_points.Selected())
        m_picker->Load(point->m_red, point->m_green, point->m_blue);
}

// Only the point's red channel is read and given to all three channels, so the picker shows the
// transparency as a grey of that level.
void CETPage5::LoadAlphaPoint()
{
    if (const CColorPoint* point = m_alphaStrip->m_points.Selected())
        m_picker->Load(point->m_red, point->m_red, point->m_red);
}

void CETPage5::SelectColorMode()
{
    m_btnColorMode->setChecked(true);
    LoadColorPoint();
}

void CETPage5::SelectAlphaMode()
{
    m_btnAlphaMode->setChecked(true);
    LoadAlphaPoint();
}

// A delete button shows only when a point other than the first (index 0) is selected, so the first
// point of a strip can never be deleted from here. While linked, the transparency controls are
// hidden because alpha follows the colour strip. The colour repeat slider is hidden while a random
// colour is chosen without cycling.
void CETPage5::UpdateControls()
{
    const bool linked = Linked();
    m_btnDeleteColor->setVisible(m_colorStrip->m_points.m_selected != 0);
    m_btnDeleteAlpha->setVisible(m_alphaStrip->m_points.m_selected != 0 && !linked);
    for (QWidget* unlinkedOnly : std::initializer_list<QWidget*>{m_alphaRepeat, m_alphaRepeatLabel, m_btnColorMode,
                                                                 m_btnAlphaMode})
        unlinkedOnly->setVisible(!linked);
    m_colorRepeat->setVisible(!(m_particleType && m_particleType->m_randomColorNoCycle));
}

// --- Picker ---

void CETPage5::OnRgbChanged()
{
    // Spin changes made by a pick in progress are ignored here; OnPickerReleased applies the
    // result once the pick ends.
    if (m_dragHueSat || m_dragValue)
        return;
    m_picker->TakeRgbSpins();
    ApplyPickerToStrip();
}

void CETPage5::OnHsvChanged()
{
    if (m_dragHueSat || m_dragValue)
        return;
    m_picker->TakeHsvSpins();
    ApplyPickerToStrip();
}

// A release with no pick drag in progress, such as a click that the filter refused, changes
// nothing. Both flags are cleared before the strip is written, so spin updates that follow are
// taken normally.
void CETPage5::OnPickerReleased()
{
    if (!m_dragHueSat && !m_dragValue)
        return;
    m_dragHueSat = 0;
    m_dragValue = 0;
    ApplyPickerToStrip();
}

bool CETPage5::eventFilter(QObject* watched, QEvent* event)
{
    // The field picks only for the colour strip; a transparency is a value alone.
    if (watched == m_picker->field && event->type() == QEvent::MouseButtonPress && m_btnAlphaMode->isChecked())
        return true;
    // The event is still passed to the base filter, so the field and strip also see the release
    // themselves.
    if ((watched == m_picker->field || watched == m_picker->strip) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        OnPickerReleased();
    return QWidget::eventFilter(watched, event);
}

// In transparency mode, only the value strip's level is stored into the selected alpha point. In
// colour mode, the RGB spins are read, which covers changes made through the HSV spins or the
// field, and the alpha points are then rebuilt when linked.
void CETPage5::ApplyPickerToStrip()
{
    if (!m_particleType)
        return;
    if (m_btnAlphaMode->isChecked())
    {
        m_alphaStrip->m_points.SetSelectedAlpha(m_picker->strip->m_value);
        m_alphaStrip->Render();
        CommitAlphaPoints();
        return;
    }
    m_colorStrip->m_points.SetSelectedColor(m_picker->redSpin->value(), m_picker->greenSpin->value(),
                                            m_picker->blueSpin->value());
    m_colorStrip->Render();
    CommitColorPoints();
    RelinkAlpha();
}

// --- Strips ---

void CETPage5::OnColorStripPressed(int x)
{
    if (!m_particleType)
        return;
    m_btnColorMode->setChecked(true);
    CGradientStripPoints& colors = m_colorStrip->m_points;
    const bool inserted = colors.SelectOrInsertAt(x);
    if (Linked())
    {
        if (inserted)
            m_alphaStrip->m_points.SelectOrInsertAt(x);
        m_alphaStrip->m_points.m_selected = colors.m_selected;
        m_alphaStrip->Render();
    }
    LoadColorPoint();
    m_colorStrip->Render();
    m_dragColorStrip = 1;
    UpdateControls();
}

// When linked, the selected alpha point moves to the same x, so the pair stays aligned during the
// drag.
void CETPage5::OnColorStripDragged(int x)
{
    if (!m_dragColorStrip)
        return;
    m_colorStrip->m_points.MoveSelected(x);
    m_colorStrip->Render();
    if (Linked())
    {
        m_alphaStrip->m_points.MoveSelected(x);
        m_alphaStrip->Render();
    }
}

// The type is written only on release, so a drag across many mouse moves stores the points and
// relinks alpha once.
void CETPage5::OnColorStripReleased()
{
    if (!m_dragColorStrip)
        return;
    m_dragColorStrip = 0;
    CommitColorPoints();
    RelinkAlpha();
}

void CETPage5::OnAlphaStripPressed(int x)
{
    // While linked, the transparency strip takes no presses; its points come from the colour strip
    // alone.
    if (!m_particleType || Linked())
        return;
    m_btnAlphaMode->setChecked(true);
    m_alphaStrip->m_points.SelectOrInsertAt(x);
    LoadAlphaPoint();
    m_alphaStrip->Render();
    m_dragAlphaStrip = 1;
    UpdateControls();
}

void CETPage5::OnAlphaStripDragged(int x)
{
    if (!m_dragAlphaStrip)
        return;
    m_alphaStrip->m_points.MoveSelected(x);
    m_alphaStrip->Render();
}

void CETPage5::OnAlphaStripReleased()
{
    if (!m_dragAlphaStrip)
        return;
    m_dragAlphaStrip = 0;
    CommitAlphaPoints();
}

// Shared ending of colour deletes, pastes, mirrors and resets. Committing comes before RelinkAlpha
// because the relink rebuilds alpha from the type's stored colours.
void CETPage5::ColorPointsChanged()
{
    m_colorStrip->Render();
    LoadColorPoint();
    CommitColorPoints();
    RelinkAlpha();
    UpdateControls();
}

void CETPage5::AlphaPointsChanged()
{
    m_alphaStrip->Render();
    LoadAlphaPoint();
    CommitAlphaPoints();
    UpdateControls();
}

bool CETPage5::ConfirmDelete(const char* question) const
{
    // When the app's skip flag is set, no question is asked and every delete goes ahead.
    return m_app.m_skipDeleteConfirm || CurrentUi().AskYesNo(question) == Answer::Yes;
}

void CETPage5::OnDeleteColor()
{
    if (!m_particleType || !ConfirmDelete("Delete this Color?"))
        return;
    SelectColorMode();
    // When DeleteSelected returns false, nothing is redrawn or stored.
    if (m_colorStrip->m_points.DeleteSelected())
        ColorPointsChanged();
}

void CETPage5::OnDeleteAlpha()
{
    if (!m_particleType || !ConfirmDelete("Delete this Color?"))
        return;
    SelectAlphaMode();
    if (m_alphaStrip->m_points.DeleteSelected())
        AlphaPointsChanged();
}

// --- Boxes and sliders ---

void CETPage5::OnLinkClicked(bool checked)
{
    if (!m_particleType)
        return;
    // Unchecking only clears the flag, and the alpha points stay as the last relink left them.
    // Checking resets the particles and rebuilds alpha from the colours at once.
    m_particleType->m_linkAlphaToColor = checked ? 1 : 0;
    if (checked)
    {
        if (m_emitter)
            m_emitter->ResetParticles();
        RelinkAlpha();
    }
    SelectColorMode();
    UpdateControls();
}

void CETPage5::OnRandomColorClicked(bool checked)
{
    if (!m_particleType)
        return;
    m_particleType->m_randomColorNoCycle = checked ? 1 : 0;
    UpdateControls();
    if (m_emitter)
        m_emitter->ResetParticles();
}

void CETPage5::OnColorRepeatChosen(int position)
{
    if (!m_particleType)
        return;
    // While linked, the alpha repeat follows the colour repeat, and its hidden slider is moved to
    // match so unlinking shows the right value.
    m_particleType->m_colorCycles = position;
    if (Linked())
    {
        m_particleType->m_alphaCycles = position;
        m_alphaRepeatStore->Show(position);
    }
}

void CETPage5::OnAlphaRepeatChosen(int position)
{
    if (m_particleType)
        m_particleType->m_alphaCycles = position;
}

// --- Strip menu ---

std::unique_ptr<QMenu> CETPage5::CreateStripMenu(bool onAlpha)
{
    // The action handlers read this flag to know which strip to act on. The menu returned here is
    // owned by the caller and lives only through its exec.
    m_menuOnAlpha = onAlpha ? 1 : 0;
    const CGradientStripPoints& strip = (onAlpha ? m_alphaStrip : m_colorStrip)->m_points;
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(tr("&Copy Selected Color"), this, &CETPage5::OnCopySelected);
    menu->addAction(tr("&Paste Selected Color"), this, &CETPage5::OnPasteSelected)
        ->setEnabled(CanPasteSelectedPoint(m_app, strip));
    menu->addAction(tr("C&opy Gradient"), this, &CETPage5::OnCopyGradient);
    menu->addAction(tr("P&aste Gradient"), this, &CETPage5::OnPasteGradient)
        ->setEnabled(CanPasteGradient(m_app, strip));
    menu->addAction(tr("&Mirror"), this, &CETPage5::OnMirror);
    menu->addAction(tr("&Reset"), this, &CETPage5::OnResetGradient);
    return menu;
}

void CETPage5::ShowStripMenu(bool onAlpha, const QPoint& globalPos)
{
    // No menu opens without a type, or on the transparency strip while it is linked.
    if (!m_particleType || (onAlpha && Linked()))
        return;
    CreateStripMenu(onAlpha)->exec(globalPos);
}

void CETPage5::OnCopySelected()
{
    CopySelectedPoint(m_app, (m_menuOnAlpha ? m_alphaStrip : m_colorStrip)->m_points);
}

void CETPage5::OnCopyGradient()
{
    CopyGradient(m_app, (m_menuOnAlpha ? m_alphaStrip : m_colorStrip)->m_points);
}

void CETPage5::OnPasteSelected()
{
    if (!m_particleType)
        return;
    // A paste into the transparency strip does not relink, while a colour paste is followed by
    // RelinkAlpha so linked alpha follows it.
    if (m_menuOnAlpha)
    {
        PasteSelectedPoint(m_app, m_alphaStrip->m_points);
        m_alphaStrip->Render();
        SelectAlphaMode();
        CommitAlphaPoints();
        return;
    }
    PasteSelectedPoint(m_app, m_colorStrip->m_points);
    m_colorStrip->Render();
    SelectColorMode();
    CommitColorPoints();
    RelinkAlpha();
}

void CETPage5::OnPasteGradient()
{
    if (!m_particleType)
        return;
    if (m_menuOnAlpha)
    {
        PasteGradient(m_app, m_alphaStrip->m_points);
        SelectAlphaMode();
        AlphaPointsChanged();
        return;
    }
    PasteGradient(m_app, m_colorStrip->m_points);
    SelectColorMode();
    ColorPointsChanged();
}

void CETPage5::OnMirror()
{
    if (!m_particleType)
        return;
    if (m_menuOnAlpha)
    {
        m_alphaStrip->m_points.Mirror();
        SelectAlphaMode();
        AlphaPointsChanged();
        return;
    }
    m_colorStrip->m_points.Mirror();
    SelectColorMode();
    ColorPointsChanged();
}

void CETPage5::OnResetGradient()
{
    if (!m_particleType || !ConfirmDelete("Delete all points?"))
        return;
    if (m_menuOnAlpha)
    {
        CGradientStripPoints& alphas = m_alphaStrip->m_points;
        // Transparency resets to a single white point, which is fully opaque since LoadAlphaPoint
        // reads the red channel, and that point becomes the selected one.
        alphas.m_points.assign(1, CColorPoint(255, 255, 255));
        alphas.m_selected = 0;
        SelectAlphaMode();
        AlphaPointsChanged();
        return;
    }
    m_colorStrip->m_points.ResetToFirstColor();
    SelectColorMode();
    ColorPointsChanged();
}
