/*
 * Shows and edits the particle type that m_emitter's type holds at index m_selParticleType. Every
 * control writes straight into that CEmParticleType, with no staging or undo. Callers set
 * m_emitter and m_selParticleType, then call ShowParticleType to fill the checkboxes and sliders.
 * Checkbox edits arrive through clicked. Slider edits arrive only through the two
 * CSliderSettleStore callbacks. Many edits end in KillParticles, which resets the emitter's
 * particles so the preview restarts with the new settings. While the page exists, the app's
 * m_particlePageOpen flag is 1.
 */
#include "editors/properties/EPPage2.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editors/properties/EmitterDialogControls.h"
#include "editors/properties/ParticlePageValues.h"
#include "editors/properties/SliderSettleStore.h"
#include "editors/shapes/ShapeFrames.h"
#include "editors/shapes/ShapePreviewStatic.h"
#include "editors/shapes/ShapeRefPointDlg.h"
#include "model/OwnedArrays.h"
#include "model/drawing/Texture.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

namespace
{

// Side, in pixels, of the square shape preview beside the flags.
constexpr int kShapePreviewSize = 68;

// A page step of 1 makes a click in the groove move the slider by one position. The ranges are
// small: 1..20 for frame speed and 1..10 for attach.
QSlider* PageSlider(int minimum, int maximum, const QString& tip, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setPageStep(1);
    slider->setToolTip(tip);
    return slider;
}

} // namespace

CEPPage2::CEPPage2(CGlintmoteApp& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    // This flag stays 1 for the page's whole life, and the destructor sets it back to 0.
    m_app.m_particlePageOpen = 1;

    m_btnRefPoint = new QPushButton(tr("Ref. Point"), this);
    m_colorMark = new QLabel(tr("Color"), this);
    m_greyMark = new QLabel(tr("Grey"), this);
    m_btnApplyToAll = new QCheckBox(tr("Apply to all "), this);
    m_btnPrevFrame = new QPushButton(QStringLiteral("<"), this);
    m_btnNextFrame = new QPushButton(QStringLiteral(">"), this);
    m_btnPrevFrame->setFixedWidth(24);
    m_btnNextFrame->setFixedWidth(24);
    m_btnRandomStartFrame = new QCheckBox(tr("Random Start Frame"), this);
    m_btnFlipY = new QCheckBox(tr("Flip Y"), this);
    m_btnFlipX = new QCheckBox(tr("Flip X"), this);
    m_offText = new QLabel(tr("Off"), this);
    m_fastText = new QLabel(tr("Fast"), this);
    m_frameSpeed = PageSlider(1, 20, tr("Frame Speed"), this);
    m_attachSlider = PageSlider(1, 10, tr("Attach amount"), this);
    m_btnSingle = new QCheckBox(tr("Single Particle"), this);
    m_btnPreserve = new QCheckBox(tr("Preserve Color"), this);
    m_btnIntense = new QCheckBox(tr("Intense"), this);
    m_btnAttached = new QCheckBox(tr("Attached to Emitter"), this);
    m_shapePreview = new CShapePreviewStatic(m_app.m_showShapeAlpha, this);
    m_shapePreview->setFixedSize(kShapePreviewSize, kShapePreviewSize);
    m_shapePreview->setToolTip(tr("Particle shape"));
    m_sheet = new QTabWidget(this);

    auto* frames = new QHBoxLayout;
    frames->addWidget(m_btnPrevFrame);
    frames->addWidget(m_btnNextFrame);
    frames->addWidget(m_colorMark);
    frames->addWidget(m_greyMark);
    frames->addStretch(1);
    auto* shapeColumn = new QVBoxLayout;
    shapeColumn->addWidget(m_shapePreview);
    shapeColumn->addLayout(frames);
    shapeColumn->addWidget(m_btnRefPoint);

    auto* speed = new QHBoxLayout;
    speed->addWidget(m_offText);
    speed->addWidget(m_frameSpeed, 1);
    speed->addWidget(m_fastText);

    auto* flags = new QGridLayout;
    flags->addWidget(m_btnIntense, 0, 0);
    flags->addWidget(m_btnPreserve, 0, 1);
    flags->addWidget(m_btnSingle, 1, 0);
    flags->addWidget(m_btnAttached, 2, 0);
    flags->addWidget(m_attachSlider, 2, 1);
    flags->addWidget(m_btnApplyToAll, 3, 1);
    flags->addWidget(m_btnFlipX, 4, 0);
    flags->addWidget(m_btnFlipY, 4, 1);
    flags->addWidget(m_btnRandomStartFrame, 5, 0);
    flags->addLayout(speed, 6, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addLayout(shapeColumn);
    top->addLayout(flags, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_sheet, 1);

    // Each checkbox and button is connected through clicked, which Qt emits only on user
    // interaction and not on setChecked. ShowParticleType can therefore fill the boxes without
    // triggering these handlers and writing back.
    connect(m_btnIntense, &QCheckBox::clicked, this, &CEPPage2::OnIntense);
    connect(m_btnPreserve, &QCheckBox::clicked, this, &CEPPage2::OnPreserveColor);
    connect(m_btnSingle, &QCheckBox::clicked, this, &CEPPage2::OnSingleParticle);
    connect(m_btnAttached, &QCheckBox::clicked, this, &CEPPage2::OnAttached);
    connect(m_btnApplyToAll, &QCheckBox::clicked, this, &CEPPage2::OnApplyToAll);
    connect(m_btnFlipX, &QCheckBox::clicked, this, &CEPPage2::OnFlipX);
    connect(m_btnFlipY, &QCheckBox::clicked, this, &CEPPage2::OnFlipY);
    connect(m_btnRandomStartFrame, &QCheckBox::clicked, this, &CEPPage2::OnRandomStartFrame);
    connect(m_btnPrevFrame, &QPushButton::clicked, this, &CEPPage2::OnPrevFrame);
    connect(m_btnNextFrame, &QPushButton::clicked, this, &CEPPage2::OnNextFrame);
    connect(m_btnRefPoint, &QPushButton::clicked, this, &CEPPage2::OnRefPoint);
    // Slider positions reach the particle type only through these callbacks, which receive the
    // position the slider settled on. ShowParticleType places the sliders through Show rather than
    // setValue.
    m_attachStore = new CSliderSettleStore(*m_attachSlider, [this](int position) { OnAttachScrollEnd(position); });
    m_frameSpeedStore =
        new CSliderSettleStore(*m_frameSpeed, [this](int position) { OnFrameSpeedScrollEnd(position); });
}

CEPPage2::~CEPPage2()
{
    // Clears the flag set in the constructor.
    m_app.m_particlePageOpen = 0;
}

CEmParticleType* CEPPage2::SelectedType() const
{
    // Both the emitter and its type must exist before the particle type list can be indexed.
    if (!m_emitter || !m_emitter->m_emitterType)
        return nullptr;
    return ElementAt(m_emitter->m_emitterType->m_particleTypes, m_selParticleType);
}

void CEPPage2::ShowParticleType()
{
    const CEmParticleType* type = SelectedType();
    if (!type)
        return;
    // These setChecked calls do not emit clicked, so no handler runs and nothing is written back.
    m_btnIntense->setChecked(type->m_intense != 0);
    m_btnPreserve->setChecked(type->m_preserveColor != 0);
    m_btnSingle->setChecked(type->m_singleParticle != 0);
    m_btnAttached->setChecked(type->m_attached != 0);
    // The stored amount and delay are converted to slider positions before they go through the
    // stores.
    m_attachStore->Show(AttachPosition(type->m_attachAmount));
    m_frameSpeedStore->Show(FrameSpeedPosition(type->m_frameDelay));
    m_btnFlipX->setChecked(type->m_flipX != 0);
    m_btnFlipY->setChecked(type->m_flipY != 0);
    m_btnRandomStartFrame->setChecked(type->m_randomStartFrame != 0);

    // Each newly shown type starts at frame 0. ShowFrame sets m_previewTexture, which then picks
    // the Color or Grey mark. With no frame, both marks are hidden.
    ShowFrame(0);
    m_colorMark->setVisible(m_previewTexture && m_previewTexture->m_hasColor);
    m_greyMark->setVisible(m_previewTexture && !m_previewTexture->m_hasColor);
}

void CEPPage2::ShowFrame(int index)
{
    const CEmParticleType* type = SelectedType();
    // If the requested frame does not exist, the index falls back to 0 and the preview is cleared.
    // For example, index 3 on a shape with 2 frames gives a null frame, so m_frameIndex becomes 0
    // and m_previewTexture becomes null.
    const CTexture* frame = type ? ShapeFrame(type->m_shape, index) : nullptr;
    m_frameIndex = frame ? index : 0;
    m_previewTexture = frame;
    m_shapePreview->SetShownFrame(frame);
}

void CEPPage2::ApplyControlStates(const CEmitterDialogControls& controls)
{
    // One flag, particleTypeControls, governs the preview, Intense, Single, Attached and the
    // nested sheet together.
    for (QWidget* control : {static_cast<QWidget*>(m_shapePreview), static_cast<QWidget*>(m_btnIntense), static_cast<QWidget*>(m_btnSingle),
                             static_cast<QWidget*>(m_btnAttached), static_cast<QWidget*>(m_sheet)})
        control->setVisible(controls.particleTypeControls);
    m_btnPreserve->setVisible(controls.preserveColor);
    m_attachSlider->setVisible(controls.attachSlider);
    for (QWidget* control : {static_cast<QWidget*>(m_frameSpeed), static_cast<QWidget*>(m_offText),
                             static_cast<QWidget*>(m_fastText), static_cast<QWidget*>(m_btnPrevFrame),
                             static_cast<QWidget*>(m_btnNextFrame), static_cast<QWidget*>(m_btnRandomStartFrame)})
        control->setVisible(controls.frameControls);
    const CEmParticleType* type = SelectedType();
    // This matches the guard in OnRefPoint: the button works only when a type exists and its shape
    // has a first frame.
    m_btnRefPoint->setEnabled(type && FirstShapeFrame(*type));
    // Without a particle type the frame shown may belong to a shape that is gone.
    if (!type)
        ShowFrame(0);
}

void CEPPage2::OnDialogClosing()
{
    // With no emitter type there is nothing to re-enable. Otherwise every particle type gets
    // m_enabled = 1.
    if (!m_emitter || !m_emitter->m_emitterType)
        return;
    for (auto& type : m_emitter->m_emitterType->m_particleTypes)
        type->m_enabled = 1;
}

void CEPPage2::OnIntense(bool checked)
{
    CEmParticleType* type = SelectedType();
    if (!type)
        return;
    // Unchecking Intense also clears Preserve Color, in both the checkbox and the type. Preserve
    // Color is visible only while Intense is checked. Particles are reset only for a
    // single-particle type.
    type->m_intense = checked ? 1 : 0;
    if (!checked)
    {
        m_btnPreserve->setChecked(false);
        type->m_preserveColor = 0;
    }
    m_btnPreserve->setVisible(checked);
    if (type->m_singleParticle)
        KillParticles();
}

void CEPPage2::OnPreserveColor(bool checked)
{
    if (CEmParticleType* type = SelectedType())
        type->m_preserveColor = checked ? 1 : 0;
}

void CEPPage2::OnSingleParticle(bool checked)
{
    CEmParticleType* type = SelectedType();
    if (!type)
        return;
    type->m_singleParticle = checked ? 1 : 0;
    // The order is: clear the type's emitted mark, reset the particles, then rebuild the emitter's
    // single-particle states from the fresh settings.
    m_emitter->SetSingleParticleEmitted(type, 0);
    KillParticles();
    m_emitter->RebuildSingleParticleStates();
}

void CEPPage2::OnAttached(bool checked)
{
    if (!SelectedType())
        return;
    // The attach slider is shown only while Attached is checked.
    m_attachSlider->setVisible(checked);
    // The amount written is the one the slider stands for, as ShownAttachAmount works it out.
    StoreAttachSettings(checked, ShownAttachAmount());
    KillParticles();
}

void CEPPage2::OnApplyToAll(bool checked)
{
    // Checking Apply to all at once pushes the current attach settings to every type. Unchecking
    // it writes nothing.
    if (checked && SelectedType())
        StoreAttachSettings(m_btnAttached->isChecked(), ShownAttachAmount());
}

float CEPPage2::ShownAttachAmount() const
{
    // Until the user moves the slider, the type's own amount is used. That keeps a stored amount
    // outside 1..10 from being snapped through the slider.
    if (m_attachStore->Moved())
        return AttachAmountFromPosition(m_attachSlider->value());
    // Callers check SelectedType before calling, so this dereference relies on that precondition.
    return SelectedType()->m_attachAmount;
}

void CEPPage2::StoreAttachSettings(bool attached, float amount)
{
    // Detaching leaves m_attachAmount untouched, so the old amount returns when the type is
    // attached again.
    const auto store = [attached, amount](CEmParticleType& type) {
        type.m_attached = attached ? 1 : 0;
        if (attached)
            type.m_attachAmount = amount;
    };
    // Without Apply to all, only the selected type is written. The selected type must not be null.
    if (!m_btnApplyToAll->isChecked())
    {
        store(*SelectedType());
        return;
    }
    // Apply to all writes the flag, and the amount when attached, into every particle type of the
    // emitter's type.
    for (auto& type : m_emitter->m_emitterType->m_particleTypes)
        store(*type);
}

void CEPPage2::OnAttachScrollEnd(int position)
{
    CEmParticleType* type = SelectedType();
    if (!type)
        return;
    // The amount is written whether or not the type is attached. With Apply to all, only the
    // amount is copied to the other types, not the attached flag. No particle reset follows.
    const float amount = AttachAmountFromPosition(position);
    type->m_attachAmount = amount;
    if (m_btnApplyToAll->isChecked())
        for (auto& other : m_emitter->m_emitterType->m_particleTypes)
            other->m_attachAmount = amount;
}

void CEPPage2::OnFrameSpeedScrollEnd(int position)
{
    // The frame delay changes without a particle reset.
    if (CEmParticleType* type = SelectedType())
        type->m_frameDelay = FrameDelayFromPosition(position);
}

void CEPPage2::OnFlipX(bool checked)
{
    if (CEmParticleType* type = SelectedType())
    {
        // Flipping restarts the particles so none keep the old orientation.
        type->m_flipX = checked ? 1 : 0;
        KillParticles();
    }
}

void CEPPage2::OnFlipY(bool checked)
{
    if (CEmParticleType* type = SelectedType())
    {
        type->m_flipY = checked ? 1 : 0;
        KillParticles();
    }
}

void CEPPage2::OnRandomStartFrame(bool checked)
{
    if (CEmParticleType* type = SelectedType())
    {
        type->m_randomStartFrame = checked ? 1 : 0;
        KillParticles();
    }
}

void CEPPage2::OnPrevFrame()
{
    // Going back needs a frame on show and an index above 0.
    if (m_previewTexture && m_frameIndex > 0)
        ShowFrame(m_frameIndex - 1);
}

void CEPPage2::OnNextFrame()
{
    const CEmParticleType* type = SelectedType();
    // The index is bounded by the shape's frame count. For example, with 3 frames at index 2, the
    // test 3 < 3 fails and the frame stays.
    if (m_previewTexture && type && m_frameIndex + 1 < ShapeFrameCount(type->m_shape))
        ShowFrame(m_frameIndex + 1);
}

void CEPPage2::OnRefPoint()
{
    CEmParticleType* type = SelectedType();
    if (!type || !FirstShapeFrame(*type))
        return;
    // A modal dialog edits the type through the pointer it is given. m_onStage takes the emitter's
    // m_layerRelative.
    CShapeRefPointDlg dialog(m_app, this);
    dialog.m_particleType = type;
    dialog.m_onStage = m_emitter->m_layerRelative;
    dialog.exec();
}

void CEPPage2::KillParticles()
{
    // Without an emitter this does nothing.
    if (m_emitter)
        m_emitter->ResetParticles();
}
