/*
 * Runs the AVI options dialog. The constructor lays out the widgets in a grid, loads the caller's
 * options, fills the compressor list for the frame size and applies the remembered choices on top.
 * Picking a compressor loads that encoder's defaults and enables only the controls it supports.
 * accept checks the counts and writes everything back to the options reference. The selection
 * signal is connected last, so setup changes the list without calling OnSelectionChanged except
 * where ApplyRemembered calls it itself.
 */
#include "stage/media/AviCompressDialog.h"

#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>

#include "platform/movie/MovieEncoders.h"
#include "platform/ui/LimitedSpinBox.h"
#include "platform/ui/Ui.h"

namespace
{

// Put in when the chosen compressor has a data rate and the edit reads 0.
constexpr int kDefaultDataRate = 300;

// Upper bound of both count edits: six digits.
constexpr int kLargestCount = 999999;

// A count typed as into a plain edit: no spin buttons.
QSpinBox* NumberEdit(QWidget* parent, const char* name)
{
    // Zero is allowed while typing; accept rejects it only when its check box is on and the
    // encoder supports the feature.
    auto* edit = new CLimitedSpinBox(0, kLargestCount, parent);
    edit->setObjectName(name);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

} // namespace

CAviOptionsDlg::CAviOptionsDlg(CAviCompressOptions& options, const CAviFrameFormat& frameFormat,
                               const CAviRememberedChoices& remembered, QWidget* parent)
    : QDialog(parent), m_options(options)
{
    setWindowTitle(QStringLiteral("AVI Options"));
    m_compressorList = new QComboBox(this);
    m_compressorList->setObjectName("compressorList");
    m_qualityLabel = new QLabel(QStringLiteral("Compression Quality:"), this);
    m_lowLabel = new QLabel(QStringLiteral("Low"), this);
    m_highLabel = new QLabel(QStringLiteral("High"), this);
    m_qualitySlider = new QSlider(Qt::Horizontal, this);
    m_qualitySlider->setObjectName("qualitySlider");
    // Quality from 0 to 10000; a page step moves one hundredth of the range.
    m_qualitySlider->setRange(0, 10000);
    m_qualitySlider->setPageStep(100);
    m_keyFramesCheck = new QCheckBox(QStringLiteral("Key Frame Every"), this);
    m_keyFramesCheck->setObjectName("keyFramesCheck");
    m_keyFramesEdit = NumberEdit(this, "keyFramesEdit");
    m_framesLabel = new QLabel(QStringLiteral("Frames"), this);
    m_dataRateCheck = new QCheckBox(QStringLiteral("Data Rate"), this);
    m_dataRateCheck->setObjectName("dataRateCheck");
    m_dataRateEdit = NumberEdit(this, "dataRateEdit");
    m_dataRateLabel = new QLabel(QStringLiteral("KB/sec"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Compressor:"), this), 0, 0);
    layout->addWidget(m_compressorList, 0, 1, 1, 3);
    layout->addWidget(m_qualityLabel, 1, 0);
    layout->addWidget(m_lowLabel, 1, 1);
    layout->addWidget(m_qualitySlider, 1, 2);
    layout->addWidget(m_highLabel, 1, 3);
    layout->addWidget(m_keyFramesCheck, 2, 0);
    layout->addWidget(m_keyFramesEdit, 2, 1, 1, 2);
    layout->addWidget(m_framesLabel, 2, 3);
    layout->addWidget(m_dataRateCheck, 3, 0);
    layout->addWidget(m_dataRateEdit, 3, 1, 1, 2);
    layout->addWidget(m_dataRateLabel, 3, 3);
    layout->addWidget(buttons, 4, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAviOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAviOptionsDlg::reject);

    // Caller's options first. FillCompressorList then picks the compressor, and ApplyRemembered
    // may override both.
    m_qualitySlider->setValue(options.m_quality);
    m_keyFramesCheck->setChecked(options.m_keyFramesOn != 0);
    m_keyFramesEdit->setValue(options.m_keyFrameEvery);
    m_dataRateCheck->setChecked(options.m_dataRateOn != 0);
    m_dataRateEdit->setValue(options.m_dataRate);
    FillCompressorList(frameFormat);
    ApplyRemembered(remembered);
    connect(m_compressorList, &QComboBox::currentIndexChanged, this, &CAviOptionsDlg::OnSelectionChanged);
}

// The compressors that take frames of this size, then "Full Frames (Uncompressed)", which
// takes every size and is chosen when the options name none of the others.
void CAviOptionsDlg::FillCompressorList(const CAviFrameFormat& frameFormat)
{
    for (const CMovieEncoder& encoder : AvailableMovieEncoders())
    {
        // Example: sizeMultiple 4 with 640 by -480 fits; std::abs lets a negative height pass the
        // test.
        const bool fits = frameFormat.width % encoder.sizeMultiple == 0 &&
                          std::abs(frameFormat.height) % encoder.sizeMultiple == 0;
        // The uncompressed entry is skipped here, so it appears exactly once, as the last item.
        if (encoder.name != kUncompressedEncoderName && fits)
            m_compressorList->addItem(QString::fromStdString(encoder.name));
    }
    m_compressorList->addItem(QString::fromStdString(std::string(kUncompressedEncoderName)));
    const int current = m_compressorList->findText(QString::fromStdString(m_options.m_compressorName));
    // An unlisted name (findText gives -1) falls back to the last item, the uncompressed one.
    m_compressorList->setCurrentIndex(current >= 0 ? current : m_compressorList->count() - 1);
}

void CAviOptionsDlg::ApplyRemembered(const CAviRememberedChoices& remembered)
{
    const int index = m_compressorList->findText(QString::fromStdString(remembered.compressorName));
    if (index >= 0)
        m_compressorList->setCurrentIndex(index);
    // Called directly because the signal is not connected yet. It loads the encoder's defaults,
    // which the remembered values below then override.
    OnSelectionChanged();
    if (remembered.sliderPosition != -1)
        m_qualitySlider->setValue(remembered.sliderPosition);
    // keyFrameEvery of -1 means no counts were remembered; all four controls are restored
    // together.
    if (remembered.keyFrameEvery != -1)
    {
        m_dataRateCheck->setChecked(remembered.dataRateOn != 0);
        m_dataRateEdit->setValue(remembered.dataRate);
        m_keyFramesCheck->setChecked(remembered.keyFramesOn != 0);
        m_keyFramesEdit->setValue(remembered.keyFrameEvery);
    }
}

const CMovieEncoder* CAviOptionsDlg::SelectedEncoder() const
{
    return FindMovieEncoder(m_compressorList->currentText().toStdString());
}

// The chosen compressor's defaults: its key frame distance, a data rate to start from and its
// quality; controls it has no use for are unchecked.
void CAviOptionsDlg::OnSelectionChanged()
{
    // With no encoder found for the name, all three features count as absent.
    const CMovieEncoder* encoder = SelectedEncoder();
    if (encoder != nullptr && encoder->hasKeyFrames)
        m_keyFramesEdit->setValue(encoder->defaultKeyFrameEvery);
    else
        m_keyFramesCheck->setChecked(false);
    if (encoder != nullptr && encoder->hasDataRate)
    {
        // A nonzero data rate already entered is kept; only 0 is replaced.
        if (m_dataRateEdit->value() == 0)
            m_dataRateEdit->setValue(kDefaultDataRate);
    }
    else
    {
        m_dataRateCheck->setChecked(false);
    }
    if (encoder != nullptr && encoder->HasQuality())
        m_qualitySlider->setValue(encoder->defaultQuality);
    UpdateEnabling();
}

void CAviOptionsDlg::UpdateEnabling()
{
    const CMovieEncoder* encoder = SelectedEncoder();
    const bool keyFrames = encoder != nullptr && encoder->hasKeyFrames;
    const bool dataRate = encoder != nullptr && encoder->hasDataRate;
    const bool quality = encoder != nullptr && encoder->HasQuality();
    for (QWidget* widget : {static_cast<QWidget*>(m_keyFramesCheck), static_cast<QWidget*>(m_keyFramesEdit),
                            static_cast<QWidget*>(m_framesLabel)})
        widget->setEnabled(keyFrames);
    for (QWidget* widget : {static_cast<QWidget*>(m_dataRateCheck), static_cast<QWidget*>(m_dataRateEdit),
                            static_cast<QWidget*>(m_dataRateLabel)})
        widget->setEnabled(dataRate);
    for (QWidget* widget : {static_cast<QWidget*>(m_qualitySlider), static_cast<QWidget*>(m_qualityLabel),
                            static_cast<QWidget*>(m_lowLabel), static_cast<QWidget*>(m_highLabel)})
        widget->setEnabled(quality);
}

void CAviOptionsDlg::accept()
{
    const CMovieEncoder* encoder = SelectedEncoder();
    // Features that are unchecked or unsupported are saved as off and their counts are not
    // checked. For example, key frames checked with 0 under an encoder without key frames raises
    // no message.
    const bool keyFramesOn = encoder->hasKeyFrames && m_keyFramesCheck->isChecked();
    const bool dataRateOn = encoder->hasDataRate && m_dataRateCheck->isChecked();
    const int keyFrameEvery = m_keyFramesEdit->value();
    const int dataRate = m_dataRateEdit->value();
    if ((keyFramesOn && keyFrameEvery < 1) || (dataRateOn && dataRate < 1))
    {
        CurrentUi().ShowMessage("Please enter a number greater than zero");
        // Returning without QDialog::accept keeps the dialog open for correction.
        return;
    }
    m_options.m_compressorName = encoder->name;
    // The slider position is saved even when the encoder has no quality, while m_quality is then
    // 0.
    m_options.m_sliderPosition = m_qualitySlider->value();
    m_options.m_quality = encoder->HasQuality() ? m_qualitySlider->value() : 0;
    m_options.m_keyFramesOn = keyFramesOn ? 1 : 0;
    m_options.m_keyFrameEvery = keyFrameEvery;
    m_options.m_dataRateOn = dataRateOn ? 1 : 0;
    m_options.m_dataRate = dataRate;
    QDialog::accept();
}
