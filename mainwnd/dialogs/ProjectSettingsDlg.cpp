/*
 * Builds the Project Settings dialog and keeps its public values in step with its controls. Each
 * control's change signal writes straight into its member, so OK only has to close the dialog. The
 * controls are filled from the members once, with signals blocked, on the first show or on an OK
 * before any show. The stage-size combo mirrors the caller's vector of "W x H" strings: Add and
 * Del change the vector and the combo together, and ShowStageSizeInList selects the entry that
 * parses to the spins' size.
 */
#include "mainwnd/dialogs/ProjectSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>

#include "mainwnd/dialogs/ColorSwatch.h"
#include "platform/ui/LimitedSpinBox.h"
#include "platform/ui/Ui.h"

namespace
{
// Accepts the whole string only as a decimal number with an optional leading minus. from_chars
// reports overflow as an error and stops at any other character: "640" gives 640, while " 640" and
// "64a" give nothing.
std::optional<int> DecimalNumber(const std::string& text)
{
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || last != end)
        return std::nullopt;
    return number;
}

// A page step of 1 makes a click on the groove move one notch, as an arrow key does.
QSlider* NewSlider(int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(1, maximum);
    slider->setPageStep(1);
    return slider;
}

QString PercentText(int tenths)
{
    return QStringLiteral("%1%").arg(tenths * 10);
}
}

std::string StageSizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

// Only the first and last spaces matter: "640 x 480" reads as 640 and 480, and "640 480" works
// too. Out-of-range numbers are clamped, not refused, so "1 x 9000" gives 2 by 8192.
std::optional<CStageSize> ParseStageSize(const std::string& text)
{
    const std::size_t firstSpace = text.find(' ');
    if (firstSpace == std::string::npos)
        return std::nullopt;
    const std::optional<int> width = DecimalNumber(text.substr(0, firstSpace));
    const std::optional<int> height = DecimalNumber(text.substr(text.rfind(' ') + 1));
    if (!width || !height)
        return std::nullopt;
    return CStageSize{std::clamp(*width, kMinStageSide, kMaxStageSide),
                      std::clamp(*height, kMinStageSide, kMaxStageSide)};
}

// Builds the controls in four groups and then connects each one to the member it edits. The
// controls show no values until InitControls runs.
CProjectSettingsDlg::CProjectSettingsDlg(std::vector<std::string>& stageSizes, std::function<void()> showNotes,
                                         QWidget* parent)
    : QDialog(parent), m_stageSizes(stageSizes), m_showNotes(std::move(showNotes))
{
    setWindowTitle(QStringLiteral("Project Settings"));

    auto* output = new QGroupBox(QStringLiteral("Output"), this);
    m_frameRateSpin = new CLimitedSpinBox(1, 120, output);
    auto* outputLayout = new QFormLayout(output);
    outputLayout->addRow(QStringLiteral("Frame rate:"), m_frameRateSpin);

    auto* stage = new QGroupBox(QStringLiteral("Stage Size"), this);
    m_widthSpin = new CLimitedSpinBox(kMinStageSide, kMaxStageSide, stage);
    m_heightSpin = new CLimitedSpinBox(kMinStageSide, kMaxStageSide, stage);
    m_stageSizeList = new QComboBox(stage);
    // Wide enough for the longest entry, "8192 x 8192".
    m_stageSizeList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_stageSizeList->setMinimumContentsLength(11);
    m_addButton = new QPushButton(QStringLiteral("Add"), stage);
    m_delButton = new QPushButton(QStringLiteral("Del"), stage);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_stageSizeList, 1);
    listRow->addWidget(m_addButton);
    listRow->addWidget(m_delButton);
    auto* stageLayout = new QFormLayout(stage);
    stageLayout->addRow(QStringLiteral("width:"), m_widthSpin);
    stageLayout->addRow(QStringLiteral("height:"), m_heightSpin);
    stageLayout->addRow(listRow);

    auto* colors = new QGroupBox(QStringLiteral("Colors"), this);
    m_backgroundSwatch = new CColorSwatch(colors);
    m_backgroundSwatch->ChooseOnClick();
    auto* colorsLayout = new QFormLayout(colors);
    colorsLayout->addRow(QStringLiteral("Background:"), m_backgroundSwatch);

    auto* blur = new QGroupBox(QStringLiteral("Motion Blur"), this);
    m_motionBlurBox = new QCheckBox(QStringLiteral("Enable"), blur);
    m_motionBlurControls = new QWidget(blur);
    m_extraFramesSpin = new CLimitedSpinBox(1, 50, m_motionBlurControls);
    m_blurAmountSlider = NewSlider(10, m_motionBlurControls);
    m_blurAmountLabel = new QLabel(QStringLiteral("100%"), m_motionBlurControls);
    m_blurIntensitySlider = NewSlider(20, m_motionBlurControls);
    m_blurIntensityLabel = new QLabel(QStringLiteral("100%"), m_motionBlurControls);
    m_previewBox = new QCheckBox(QStringLiteral("Preview"), m_motionBlurControls);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_blurAmountSlider, 1);
    amountRow->addWidget(m_blurAmountLabel);
    auto* intensityRow = new QHBoxLayout;
    intensityRow->addWidget(m_blurIntensitySlider, 1);
    intensityRow->addWidget(m_blurIntensityLabel);
    auto* controlsLayout = new QFormLayout(m_motionBlurControls);
    controlsLayout->setContentsMargins(0, 0, 0, 0);
    controlsLayout->addRow(QStringLiteral("Extra Frames:"), m_extraFramesSpin);
    controlsLayout->addRow(QStringLiteral("Blur Amount:"), amountRow);
    controlsLayout->addRow(QStringLiteral("Intensity Adj.:"), intensityRow);
    controlsLayout->addRow(m_previewBox);
    auto* blurLayout = new QVBoxLayout(blur);
    blurLayout->addWidget(m_motionBlurBox);
    blurLayout->addWidget(m_motionBlurControls);

    m_notesButton = new QPushButton(QStringLiteral("Notes"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(m_notesButton, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* group : {static_cast<QWidget*>(output), static_cast<QWidget*>(stage),
                           static_cast<QWidget*>(colors), static_cast<QWidget*>(blur)})
        layout->addWidget(group);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CProjectSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProjectSettingsDlg::reject);
    // Each handler writes straight into a public member, so the members hold the user's last edits
    // and accept() has nothing to copy.
    connect(m_frameRateSpin, &QSpinBox::valueChanged, this, [this](int rate) { m_frameRate = rate; });
    // A change to the width or height selects the list entry for the new size, or clears the
    // selection when no entry matches.
    connect(m_widthSpin, &QSpinBox::valueChanged, this, [this](int width) {
        m_stageWidth = width;
        ShowStageSizeInList();
    });
    connect(m_heightSpin, &QSpinBox::valueChanged, this, [this](int height) {
        m_stageHeight = height;
        ShowStageSizeInList();
    });
    // Every index change this class makes runs under a QSignalBlocker, so this slot runs only on
    // changes from the user.
    connect(m_stageSizeList, &QComboBox::currentIndexChanged, this, &CProjectSettingsDlg::OnStageSizeChosen);
    connect(m_addButton, &QPushButton::clicked, this, &CProjectSettingsDlg::OnAdd);
    connect(m_delButton, &QPushButton::clicked, this, &CProjectSettingsDlg::OnDel);
    connect(m_backgroundSwatch, &CColorSwatch::ColorChosen, this, [this](int red, int green, int blue) {
        m_bgRed = red;
        m_bgGreen = green;
        m_bgBlue = blue;
    });
    connect(m_motionBlurBox, &QCheckBox::toggled, this, [this](bool on) {
        m_motionBlur = on ? 1 : 0;
        m_motionBlurControls->setVisible(on);
    });
    // The spin counts the extra frames after the first.
    connect(m_extraFramesSpin, &QSpinBox::valueChanged, this, [this](int position) { m_extraFrames = position + 1; });
    connect(m_blurAmountSlider, &QSlider::valueChanged, this, &CProjectSettingsDlg::OnBlurAmount);
    connect(m_blurIntensitySlider, &QSlider::valueChanged, this, &CProjectSettingsDlg::OnBlurIntensity);
    connect(m_previewBox, &QCheckBox::toggled, this, [this](bool on) { m_blurPreview = on ? 1 : 0; });
    connect(m_notesButton, &QPushButton::clicked, this, [this] {
        if (m_showNotes)
            m_showNotes();
    });
}

// Filling on the first show, not in the constructor, lets the caller set the public values after
// construction.
void CProjectSettingsDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised)
        InitControls();
    QDialog::showEvent(event);
}

void CProjectSettingsDlg::InitControls()
{
    // Set first, so a later show or OK does not add the stage sizes to the list a second time.
    m_initialised = true;
    // Filled without signals: a value follows its control only when the user changes it, so one
    // the control shows coarser or narrower than it is kept on OK.
    const QSignalBlocker blockFrameRate(m_frameRateSpin), blockWidth(m_widthSpin), blockHeight(m_heightSpin),
        blockList(m_stageSizeList), blockMotionBlur(m_motionBlurBox), blockPreview(m_previewBox),
        blockExtraFrames(m_extraFramesSpin), blockAmount(m_blurAmountSlider), blockIntensity(m_blurIntensitySlider);
    m_widthSpin->setValue(m_stageWidth);
    m_heightSpin->setValue(m_stageHeight);
    m_frameRateSpin->setValue(m_frameRate);
    m_backgroundSwatch->SetColor(qRgb(m_bgRed, m_bgGreen, m_bgBlue));
    for (const std::string& size : m_stageSizes)
        m_stageSizeList->addItem(QString::fromStdString(size));
    // The spins already hold the stage size, so this selects its entry if the list has one.
    ShowStageSizeInList();
    // Opened on a size that no entry has, the list shows its first entry, not an empty line.
    if (m_stageSizeList->currentIndex() < 0 && m_stageSizeList->count() > 0)
        m_stageSizeList->setCurrentIndex(0);
    m_motionBlurBox->setChecked(m_motionBlur != 0);
    m_previewBox->setChecked(m_blurPreview != 0);
    // The inverse of the +1 in the spin's handler, with a floor so the spin starts at 1:
    // m_extraFrames 5 shows 4, and 0, 1 or 2 all show 1.
    m_extraFramesSpin->setValue(std::max(m_extraFrames, 2) - 1);
    m_blurAmountSlider->setValue(m_blurAmount);
    m_blurAmountLabel->setText(PercentText(m_blurAmount));
    m_blurIntensitySlider->setValue(m_blurIntensity);
    m_blurIntensityLabel->setText(PercentText(m_blurIntensity));
    m_motionBlurControls->setVisible(m_motionBlur != 0);
}

// Compares against the spins, which show clamped sizes. Each entry goes through the same clamping,
// so "9000 x 480" matches spins at 8192 and 480. When the vector holds duplicates, the first match
// wins.
void CProjectSettingsDlg::ShowStageSizeInList()
{
    const CStageSize shown{m_widthSpin->value(), m_heightSpin->value()};
    const auto entry = std::find_if(m_stageSizes.begin(), m_stageSizes.end(),
                                    [&shown](const std::string& text) { return ParseStageSize(text) == shown; });
    const QSignalBlocker blockList(m_stageSizeList);
    // Index -1 leaves the combo with no current entry; the blocker keeps this from calling
    // OnStageSizeChosen again.
    m_stageSizeList->setCurrentIndex(entry == m_stageSizes.end() ? -1
                                                                  : static_cast<int>(entry - m_stageSizes.begin()));
}

// Setting the spins fires their handlers, so m_stageWidth and m_stageHeight follow the chosen
// entry. Between the two setValue calls, the list can select another entry for a moment; the final
// call settles it. A clamped entry such as "9000 x 480" stays selected, because it parses to the
// size now in the spins.
void CProjectSettingsDlg::OnStageSizeChosen(int index)
{
    if (index >= 0 && index < static_cast<int>(m_stageSizes.size()))
        if (const std::optional<CStageSize> size = ParseStageSize(m_stageSizes[static_cast<std::size_t>(index)]))
        {
            m_widthSpin->setValue(size->width);
            m_heightSpin->setValue(size->height);
        }
    // An entry that is no size leaves the list at the size in the spins.
    ShowStageSizeInList();
}

// Appends the spins' size even when the list already has it. Adding 640 x 480 twice leaves two
// entries, and the first of them stays selected.
void CProjectSettingsDlg::OnAdd()
{
    const std::string text = StageSizeText(m_widthSpin->value(), m_heightSpin->value());
    m_stageSizes.push_back(text);
    {
        const QSignalBlocker blockList(m_stageSizeList);
        m_stageSizeList->addItem(QString::fromStdString(text));
    }
    ShowStageSizeInList();
}

// With nothing selected (index -1), this does nothing. Otherwise, after a yes, the vector and the
// combo lose the same index, which keeps their entries aligned.
void CProjectSettingsDlg::OnDel()
{
    const int index = m_stageSizeList->currentIndex();
    if (index < 0 || index >= static_cast<int>(m_stageSizes.size()))
        return;
    const std::string question = "Remove " + m_stageSizes[static_cast<std::size_t>(index)] + " ?";
    if (CurrentUi().AskYesNo(question) != Answer::Yes)
        return;
    m_stageSizes.erase(m_stageSizes.begin() + index);
    {
        const QSignalBlocker blockList(m_stageSizeList);
        m_stageSizeList->removeItem(index);
    }
    ShowStageSizeInList();
}

void CProjectSettingsDlg::OnBlurAmount(int position)
{
    m_blurAmount = position;
    m_blurAmountLabel->setText(PercentText(position));
}

void CProjectSettingsDlg::OnBlurIntensity(int position)
{
    m_blurIntensity = position;
    m_blurIntensityLabel->setText(PercentText(position));
}

// An OK before the dialog was ever shown still fills the controls. Because that happens with
// signals blocked, the public values stay as the caller set them.
void CProjectSettingsDlg::accept()
{
    if (!m_initialised)
        InitControls();
    QDialog::accept();
}
