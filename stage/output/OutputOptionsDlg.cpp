/*
 * Builds the Output options dialog from a COutputOptions record, keeps some controls in step with
 * each other while it is open, and writes the choices back into that same record only when OK is
 * pressed. The constructor lays out the controls from the record's starting values. It then
 * connects their signals to the Update methods and calls those methods once, so the labels and
 * visibility match the starting values. UpdateOutputSize caches the computed size in m_width and
 * m_height, which accept copies into the record. Cancel goes to the base reject, so the record
 * keeps what it held.
 */
#include "stage/output/OutputOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "model/project/AppSettings.h"
#include "stage/output/GreyLineAdjustDlg.h"
#include "stage/output/OutputFormulas.h"
#include "platform/ui/LimitedSpinBox.h"

namespace
{

// The frame spin boxes show each stored 0-based frame plus one, so stored frame 0 appears as 1.
constexpr int kMinFrameValue = 1;
constexpr int kMaxFrameValue = 10000;
// Range of the quality slider; a type that allows no quality leaves the slider parked at
// kMaxQuality.
constexpr int kMinQuality = 2;
constexpr int kMaxQuality = 255;
// The shrink slider runs over positions 0 to 20, and the position that ShrinkSliderPosition gives
// is clamped into that range.
constexpr int kMaxShrink = 20;

// The range goes to the CLimitedSpinBox constructor before the value is set, and the parent owns
// the new box.
QSpinBox* NewSpin(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* spin = new CLimitedSpinBox(minimum, maximum, parent);
    spin->setObjectName(name);
    spin->setValue(value);
    return spin;
}

} // namespace

// Every widget and layout ends up owned by this dialog, so they are deleted with it and none is
// freed by hand.
COutputOptionsDlg::COutputOptionsDlg(COutputOptions& options, CAppSettings& settings, QWidget* parent)
    : QDialog(parent), m_options(options), m_settings(settings)
{
    setWindowTitle("Output options");
    auto* grid = new QGridLayout;
    int row = 0;

    // Adding one turns the stored 0-based frames into the numbers shown, e.g. the default endFrame
    // 119 shows as 120.
    m_startFrame = NewSpin(this, "startFrame", kMinFrameValue, kMaxFrameValue, options.startFrame + 1);
    m_endFrame = NewSpin(this, "endFrame", kMinFrameValue, kMaxFrameValue, options.endFrame + 1);
    grid->addWidget(new QLabel("Start frame:", this), row, 0);
    grid->addWidget(m_startFrame, row++, 1);
    grid->addWidget(new QLabel("End frame:", this), row, 0);
    grid->addWidget(m_endFrame, row++, 1);

    m_singleFrame = new QCheckBox("Single frame only", this);
    m_singleFrame->setObjectName("singleFrame");
    // Single frame applies to pictures only: for a movie the box is disabled and unchecked,
    // whatever singleImage held.
    m_singleFrame->setEnabled(!options.movie);
    m_singleFrame->setChecked(!options.movie && options.singleImage);
    grid->addWidget(m_singleFrame, row++, 0, 1, 2);

    // A stored zoom outside the spin range shows at its nearest limit, e.g. 0 shows as 1% and 5000
    // as 1000%.
    m_zoom = NewSpin(this, "zoom", 1, 1000, std::clamp(options.zoomPercent, 1, 1000));
    m_zoom->setSuffix("%");
    m_outputSize = new QLabel(this);
    m_outputSize->setObjectName("outputSize");
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(m_zoom);
    zoomRow->addWidget(m_outputSize);
    grid->addWidget(new QLabel("Zoom:", this), row, 0);
    grid->addLayout(zoomRow, row++, 1);

    m_quality = new QSlider(Qt::Horizontal, this);
    m_quality->setObjectName("quality");
    m_quality->setRange(kMinQuality, kMaxQuality);
    // With quality allowed, the stored quality is clamped to 2..255 before QualitySliderPosition
    // maps it; otherwise the slider is disabled and accept leaves options.quality as it was.
    m_quality->setValue(options.qualityAllowed ? QualitySliderPosition(std::clamp(options.quality, kMinQuality, kMaxQuality))
                                               : kMaxQuality);
    m_quality->setEnabled(options.qualityAllowed);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(new QLabel("Low", this));
    qualityRow->addWidget(m_quality);
    qualityRow->addWidget(new QLabel("High", this));
    grid->addWidget(new QLabel("Compressed Image Quality", this), row++, 0, 1, 2);
    grid->addLayout(qualityRow, row++, 0, 1, 2);

    m_saveAlpha = new QCheckBox("Save Alpha", this);
    m_saveAlpha->setObjectName("saveAlpha");
    // When the type has no alpha the box is disabled and unchecked, so accept writes saveAlpha as
    // false.
    m_saveAlpha->setEnabled(options.alphaAllowed);
    m_saveAlpha->setChecked(options.alphaAllowed && options.saveAlpha);
    grid->addWidget(m_saveAlpha, row++, 0, 1, 2);

    m_shrinkLabel = new QLabel("Shrink:", this);
    m_shrink = new QSlider(Qt::Horizontal, this);
    m_shrink->setObjectName("shrink");
    m_shrink->setRange(0, kMaxShrink);
    // A shrink factor whose position falls outside 0..20 shows at the nearer end of the slider.
    m_shrink->setValue(std::clamp(ShrinkSliderPosition(options.alphaShrink), 0, kMaxShrink));
    m_shrinkValue = new QLabel(this);
    m_shrinkValue->setObjectName("shrinkValue");
    auto* shrinkRow = new QHBoxLayout;
    shrinkRow->addWidget(m_shrinkLabel);
    shrinkRow->addWidget(m_shrink);
    shrinkRow->addWidget(m_shrinkValue);
    grid->addLayout(shrinkRow, row++, 0, 1, 2);
    // This box and the shrink row are visible only while Save Alpha is checked (see
    // UpdateAlphaControls).
    m_removeBlackBackground = new QCheckBox("Remove black bg from RGB channels", this);
    m_removeBlackBackground->setObjectName("removeBlackBackground");
    m_removeBlackBackground->setChecked(options.removeBlackBackground);
    grid->addWidget(m_removeBlackBackground, row++, 0, 1, 2);

    m_useAudio = new QCheckBox("Use audio from layer", this);
    m_useAudio->setObjectName("useAudio");
    m_audioLayers = new QComboBox(this);
    m_audioLayers->setObjectName("audioLayers");
    for (const std::string& name : options.audioLayers)
        m_audioLayers->addItem(QString::fromStdString(name));
    // Use audio can be ticked only for a movie with at least one sound layer; the layer list stays
    // disabled until the box is ticked.
    m_useAudio->setEnabled(options.movie && !options.audioLayers.empty());
    m_audioLayers->setEnabled(false);
    auto* audioRow = new QHBoxLayout;
    audioRow->addWidget(m_useAudio);
    audioRow->addWidget(m_audioLayers);
    grid->addLayout(audioRow, row++, 0, 1, 2);

    auto* adjust = new QPushButton("Adjust Frame", this);
    adjust->setObjectName("adjustFrame");
    grid->addWidget(adjust, row++, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &COutputOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COutputOptionsDlg::reject);
    connect(adjust, &QPushButton::clicked, this, &COutputOptionsDlg::OnAdjustFrame);
    // The size is recomputed on each zoom change, so m_width and m_height follow the value that
    // accept reads.
    connect(m_zoom, &QSpinBox::valueChanged, this, &COutputOptionsDlg::UpdateOutputSize);
    connect(m_saveAlpha, &QCheckBox::toggled, this, &COutputOptionsDlg::UpdateAlphaControls);
    connect(m_singleFrame, &QCheckBox::toggled, this, &COutputOptionsDlg::UpdateSingleFrame);
    connect(m_shrink, &QSlider::valueChanged, this,
            [this](int value) { m_shrinkValue->setText(QString("%1%").arg(value)); });
    // Ticking the box selects the first layer each time, even if another layer was picked before
    // it was last unticked.
    connect(m_useAudio, &QCheckBox::toggled, this, [this](bool checked) {
        m_audioLayers->setEnabled(checked);
        if (checked)
            m_audioLayers->setCurrentIndex(0);
    });

    // The values above were set before the signals were connected, so the shrink text, output size
    // and alpha rows are brought in line by hand here.
    m_shrinkValue->setText(QString("%1%").arg(m_shrink->value()));
    UpdateOutputSize();
    UpdateAlphaControls();
    // UpdateSingleFrame is needed only when the box starts checked; otherwise the end frame is
    // already enabled.
    if (m_singleFrame->isChecked())
        UpdateSingleFrame();
}

// Gathers the stage and client sizes from the record and the current zoom, asks ComputeOutputSize
// for the size of the written frames, keeps it for accept and shows it as "(w x h)".
void COutputOptionsDlg::UpdateOutputSize()
{
    COutputSizeRequest request;
    request.stageWidth = m_options.stageWidth;
    request.stageHeight = m_options.stageHeight;
    request.clientWidth = m_options.clientWidth;
    request.clientHeight = m_options.clientHeight;
    request.zoomPercent = m_zoom->value();
    request.movie = m_options.movie;
    const COutputSize size = ComputeOutputSize(request);
    // These are the only writes to m_width and m_height, which accept copies to outputWidth and
    // outputHeight.
    m_width = size.width;
    m_height = size.height;
    m_outputSize->setText(QString("(%1 x %2)").arg(m_width).arg(m_height));
}

// The alpha controls are hidden, not disabled, so they keep their values; accept still reads
// removeBlackBackground while it is hidden.
void COutputOptionsDlg::UpdateAlphaControls()
{
    const bool visible = m_saveAlpha->isChecked();
    m_shrinkLabel->setVisible(visible);
    m_shrink->setVisible(visible);
    m_shrinkValue->setVisible(visible);
    m_removeBlackBackground->setVisible(visible);
}

// Checking moves the start to the current frame (plus one for display); unchecking enables the end
// frame again but leaves the start where it is.
void COutputOptionsDlg::UpdateSingleFrame()
{
    const bool single = m_singleFrame->isChecked();
    m_endFrame->setEnabled(!single);
    if (single)
        m_startFrame->setValue(m_options.currentFrame + 1);
}

// The grey-line dialog runs modally on m_settings and its result is ignored here; cancelling this
// dialog does not undo anything it changed.
void COutputOptionsDlg::OnAdjustFrame()
{
    CGreyLineAdjustDlg dialog(m_settings, this);
    dialog.exec();
}

// Copies the controls into the record, then closes the dialog as accepted.
void COutputOptionsDlg::accept()
{
    COutputOptions& options = m_options;
    // The range is checked only here, so that typing an end frame never moves the start.
    options.startFrame = FrameFromSpinValue(m_startFrame->value());
    // An end below the start is raised to it, e.g. start 50 with end 20 gives end 50.
    options.endFrame = std::max(FrameFromSpinValue(m_endFrame->value()), options.startFrame);
    // With quality not allowed, the stored quality keeps its starting value.
    if (options.qualityAllowed)
        options.quality = QualityFromSlider(m_quality->value());
    options.saveAlpha = m_saveAlpha->isChecked();
    // The shrink factor changes only while Save Alpha is on, so turning alpha off keeps the old
    // factor.
    if (options.saveAlpha)
        options.alphaShrink = AlphaShrinkFromSlider(m_shrink->value());
    options.removeBlackBackground = m_removeBlackBackground->isChecked();
    options.singleImage = m_singleFrame->isChecked();
    // A single image forces the end onto the start, after the raise above.
    if (options.singleImage)
        options.endFrame = options.startFrame;
    options.zoomPercent = m_zoom->value();
    options.outputWidth = m_width;
    options.outputHeight = m_height;
    // currentIndex is -1 when the list is empty, which keeps useAudio false; audioLayer is then
    // -1, otherwise an index into options.audioLayers.
    options.useAudio = m_useAudio->isChecked() && m_audioLayers->currentIndex() >= 0;
    options.audioLayer = options.useAudio ? m_audioLayers->currentIndex() : -1;
    // The base accept closes the dialog with Accepted, which the callers of exec test.
    QDialog::accept();
}
