/*
 * Runs the shape import options dialog. BuildControls creates the controls and wires each one to a
 * handler. A handler stores its choice in the dialog's 0/1 fields, and UpdatePreview copies those
 * fields into the preview widget and has it rebuild its picture. Handlers whose choice changes how
 * the picture is loaded or resized call Reload first, so the preview loads its source again; the
 * transparency handlers only have the pixel rules applied again. Fixing a crop turns the crop size
 * into the shape size and refills the size lists, and accept copies the crop rectangle from the
 * preview so that Choices can report it.
 */
#include "editors/shapes/ShapeImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "editors/properties/RetainedLayout.h"
#include "editors/shapes/ShapeImportCropPreview.h"
#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/PreviewDialogLayout.h"
#include "platform/ui/StageCursors.h"

namespace
{
QSlider* MakeSlider(QWidget* parent)
{
    // The tolerance and threshold sliders both take values 0 to 255 and move by 10 on a page step.
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 255);
    slider->setPageStep(10);
    return slider;
}

// The side a list entry stands for: 16 x 2^index.
int SideOfEntry(int index)
{
    // This holds only because ShapeSizeLists starts each list at kSmallestShapeSide and doubles
    // with no gaps, so entry 3 is 128 and entry 0 is the smallest side.
    return 16 << index;
}
} // namespace

CShapeImportDlg::CShapeImportDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Particle Shape Import Options"));
    const auto cursors = LoadStageCursors();
    // Cursor 0 is the arrow and cursor 1 the picker; ShowPicking chooses between them by this
    // order.
    m_cursors = {cursors[StageCursor::Arrow], cursors[StageCursor::Picker]};
    BuildControls();
}

void CShapeImportDlg::BuildControls()
{
    // Every widget is created with the dialog or one of its groups as parent, so Qt deletes them
    // with the dialog.
    m_preview = new CCropPreviewWnd(this);
    m_sizeText = new QLabel(this);

    auto* sizeGroup = new QGroupBox(QStringLiteral("Shape Size"), this);
    m_cropButton = new QRadioButton(QStringLiteral("Crop"), sizeGroup);
    m_resizeButton = new QRadioButton(QStringLiteral("Resize"), sizeGroup);
    m_widthList = new QComboBox(sizeGroup);
    m_heightList = new QComboBox(sizeGroup);
    m_highQualityBox = new QCheckBox(QStringLiteral("High Quality"), sizeGroup);
    auto* sizeLayout = new QGridLayout(sizeGroup);
    sizeLayout->addWidget(m_cropButton, 0, 0);
    sizeLayout->addWidget(m_resizeButton, 0, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("w:"), sizeGroup), 1, 0);
    sizeLayout->addWidget(m_widthList, 1, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("h:"), sizeGroup), 2, 0);
    sizeLayout->addWidget(m_heightList, 2, 1);
    sizeLayout->addWidget(m_highQualityBox, 3, 0, 1, 2);

    auto* typeGroup = new QGroupBox(QStringLiteral("Shape Type"), this);
    m_greyButton = new QRadioButton(QStringLiteral("Grey Scale"), typeGroup);
    m_fullColorButton = new QRadioButton(QStringLiteral("Full-Color"), typeGroup);
    auto* typeLayout = new QVBoxLayout(typeGroup);
    typeLayout->addWidget(m_greyButton);
    typeLayout->addWidget(m_fullColorButton);

    auto* transparencyGroup = new QGroupBox(QStringLiteral("Transparency"), this);
    m_imageAlphaBox = new QCheckBox(QStringLiteral("Use existing image transparency"), transparencyGroup);
    m_colorKeyBox = new QCheckBox(QStringLiteral("Color:"), transparencyGroup);
    m_swatch = new CColorSwatch(transparencyGroup);
    m_swatch->setFixedSize(24, 16);
    // Clicks on the swatch reach eventFilter, which starts colour picking.
    m_swatch->installEventFilter(this);
    m_toleranceSlider = MakeSlider(transparencyGroup);
    m_toleranceText = new QLabel(QStringLiteral("0"), transparencyGroup);
    m_darkColorsBox = new QCheckBox(QStringLiteral("Dark Colors"), transparencyGroup);
    m_thresholdSlider = MakeSlider(transparencyGroup);
    m_thresholdText = new QLabel(QStringLiteral("0"), transparencyGroup);
    auto* transparencyLayout = new QGridLayout(transparencyGroup);
    transparencyLayout->addWidget(m_imageAlphaBox, 0, 0, 1, 4);
    transparencyLayout->addWidget(m_colorKeyBox, 1, 0);
    transparencyLayout->addWidget(m_swatch, 1, 1);
    transparencyLayout->addWidget(m_toleranceSlider, 1, 2);
    transparencyLayout->addWidget(m_toleranceText, 1, 3);
    transparencyLayout->addWidget(m_darkColorsBox, 2, 0, 1, 2);
    transparencyLayout->addWidget(m_thresholdSlider, 2, 2);
    transparencyLayout->addWidget(m_thresholdText, 2, 3);

    LayOutPreviewDialog(*this, m_preview, {m_sizeText, sizeGroup, typeGroup, transparencyGroup});
    // Crop hides High Quality: the groups below stay where the pointer left them.
    KeepSpaceOfHiddenWidgets(*layout());
    // Buttons and boxes use clicked, which fires only on a user click, so the setChecked calls
    // inside the handlers set off no other handler. The lists and sliders use value signals, which
    // also fire on changes made in code.
    connect(m_cropButton, &QRadioButton::clicked, this, &CShapeImportDlg::OnCrop);
    connect(m_resizeButton, &QRadioButton::clicked, this, &CShapeImportDlg::OnResize);
    connect(m_widthList, &QComboBox::currentIndexChanged, this, &CShapeImportDlg::OnWidthSelected);
    connect(m_heightList, &QComboBox::currentIndexChanged, this, &CShapeImportDlg::OnHeightSelected);
    connect(m_fullColorButton, &QRadioButton::clicked, this, &CShapeImportDlg::OnFullColor);
    connect(m_greyButton, &QRadioButton::clicked, this, &CShapeImportDlg::OnGreyScale);
    connect(m_imageAlphaBox, &QCheckBox::clicked, this, &CShapeImportDlg::OnImageAlpha);
    connect(m_colorKeyBox, &QCheckBox::clicked, this, &CShapeImportDlg::OnColorKey);
    connect(m_darkColorsBox, &QCheckBox::clicked, this, &CShapeImportDlg::OnDarkColors);
    connect(m_highQualityBox, &QCheckBox::clicked, this, &CShapeImportDlg::OnHighQuality);
    connect(m_toleranceSlider, &QSlider::valueChanged, this, &CShapeImportDlg::OnToleranceMoved);
    connect(m_thresholdSlider, &QSlider::valueChanged, this, &CShapeImportDlg::OnThresholdMoved);
    connect(m_preview, &CCropPreviewWnd::CropFixed, this, &CShapeImportDlg::OnCropFixed);
    // While picking, the swatch shows the colour under the pointer before any click.
    connect(m_preview, &CCropPreviewWnd::ColorUnderPointer, this,
            [this](int red, int green, int blue) { m_swatch->SetColor(qRgb(red, green, blue)); });
    // A pick keeps the picked colour in the swatch and puts the arrow cursor back.
    connect(m_preview, &CCropPreviewWnd::ColorPicked, this, [this](int red, int green, int blue) {
        m_swatch->SetColor(qRgb(red, green, blue));
        ShowPicking(false);
    });
    // Cancelling puts back the colour that OnSwatchClicked saved when picking began.
    connect(m_preview, &CCropPreviewWnd::PickingCancelled, this, [this] {
        m_swatch->SetColor(m_savedSwatchColor);
        ShowPicking(false);
    });
}

void CShapeImportDlg::Initialise(CImage picture)
{
    m_resizeButton->setChecked(true);
    // The slider starts at the preview's tolerance so the two agree.
    m_toleranceSlider->setValue(m_preview->m_tolerance);
    m_highQualityBox->setChecked(true);
    // Shown while m_shapeWidth and m_shapeHeight still hold the picture's own size; FillSizeLists
    // below replaces them with the largest sides offered.
    m_sizeText->setText(QStringLiteral("Original Image is %1 x %2").arg(m_shapeWidth).arg(m_shapeHeight));

    // While this is set, the selection handlers run by FillSizeLists and UpdateControls leave the
    // preview alone, because it has no picture yet.
    m_initialising = 1;
    // With selectCurrent false, each list selects its last and largest entry. A 300 x 100 picture
    // with the default limit of 1024 gets widths 16 to 256 and heights 16 to 64, so the shape
    // starts at 256 x 64.
    FillSizeLists(m_shapeWidth, m_shapeHeight, false);
    m_greyButton->setChecked(true);
    m_fullColorButton->setChecked(false);
    // Image transparency starts on whenever the picture has an alpha channel.
    m_useImageAlpha = m_imageHasAlpha;
    UpdateControls();

    m_preview->SetPicture(std::move(picture));
    // This is cleared only after the picture is in the preview, so the UpdatePreview below is the
    // first real rebuild.
    m_initialising = 0;
    UpdatePreview();
    // This runs after the rebuild because the key colour is read from the picture shown.
    m_preview->TakeKeyColorFromPicture();
    m_swatch->SetColor(qRgb(m_preview->m_keyColor[0], m_preview->m_keyColor[1], m_preview->m_keyColor[2]));
}

void CShapeImportDlg::FillSizeLists(int width, int height, bool selectCurrent)
{
    const CShapeSizeLists lists = ShapeSizeLists(width, height, m_maxTextureSize);
    const auto fill = [&](QComboBox* list, const std::vector<int>& sides, int current) {
        // The index is read before clear, so a refill can fall back on the entry that was
        // selected.
        const int previous = list->currentIndex();
        list->clear();
        for (const int side : sides)
            list->addItem(QString::number(side));
        int chosen = static_cast<int>(sides.size()) - 1;
        if (selectCurrent)
        {
            // After a crop, the entry equal to the crop side is chosen when the list has one;
            // otherwise the same index as before is kept.
            const int found = list->findText(QString::number(current));
            chosen = found >= 0 ? found : previous;
        }
        // The min keeps the index inside a list that came back shorter. On an empty list the index
        // is -1, which leaves nothing selected.
        list->setCurrentIndex(std::min(chosen, list->count() - 1));
    };
    // The lists come from the width and height passed in, which after a crop are the crop's, so no
    // side larger than the crop is offered.
    fill(m_widthList, lists.widths, width);
    fill(m_heightList, lists.heights, height);
    if (!selectCurrent)
    {
        // The selection handlers run once so that the shape takes the sizes selected.
        OnWidthSelected(m_widthList->currentIndex());
        OnHeightSelected(m_heightList->currentIndex());
    }
}

void CShapeImportDlg::UpdateControls()
{
    // Image transparency can be chosen only for a picture with an alpha channel, and dark colours
    // only in full colour.
    m_imageAlphaBox->setEnabled(m_imageHasAlpha != 0);
    m_darkColorsBox->setEnabled(m_fullColor != 0);
    // The box is set from the field so that it matches m_useImageAlpha as Initialise sets it.
    m_imageAlphaBox->setChecked(m_useImageAlpha != 0);
    UpdatePreview();
}

void CShapeImportDlg::UpdatePreview()
{
    // Nothing is rebuilt until Initialise has given the preview its picture.
    if (m_initialising)
        return;
    CCropPreviewWnd& preview = *m_preview;
    // A shape over kCropPreviewSide on either side is shown fitted: a 512 x 128 shape sets this, a
    // 256 x 256 one does not.
    preview.m_fitToWindow = m_shapeWidth > kCropPreviewSide || m_shapeHeight > kCropPreviewSide ? 1 : 0;
    preview.m_imageWidth = m_shapeWidth;
    preview.m_imageHeight = m_shapeHeight;
    preview.m_fullColor = m_fullColor;
    preview.m_useImageAlpha = m_useImageAlpha;
    preview.m_colorKeyOn = m_colorKeyOn;
    preview.m_highQuality = m_highQuality;
    preview.m_darkColors = m_darkColors;
    preview.m_cropMode = m_cropMode;
    // Rebuilds the preview picture, loading the source again only if m_reload was set; update then
    // schedules a repaint.
    preview.RebuildImage();
    preview.update();
}

void CShapeImportDlg::Reload()
{
    // Marks the preview's source to be loaded again at the next RebuildImage. Choices that change
    // the loaded or resized picture set this; the pixel-rule choices do not.
    m_preview->m_reload = 1;
}

void CShapeImportDlg::OnCrop()
{
    m_cropMode = 1;
    m_cropButton->setChecked(true);
    m_resizeButton->setChecked(false);
    Reload();
    // The preview is rebuilt in crop mode before the rectangle is placed, so the rectangle goes
    // over the picture now shown.
    UpdatePreview();
    m_highQualityBox->hide();
    m_preview->PlaceCropRect();
}

void CShapeImportDlg::OnResize()
{
    m_cropMode = 0;
    m_resizeButton->setChecked(true);
    m_cropButton->setChecked(false);
    Reload();
    UpdatePreview();
    m_highQualityBox->show();
}

void CShapeImportDlg::OnWidthSelected(int index)
{
    // Ignored while RefillSizeLists fills the lists, so a refill keeps the crop size as the shape
    // size. Also ignored for index -1, which a combo box reports when it has no current entry, as
    // while it is being cleared.
    if (m_refillingSizes || index < 0)
        return;
    // The shape side comes from the entry's position, not from its text.
    m_shapeWidth = SideOfEntry(index);
    Reload();
    UpdatePreview();
    // During Initialise the preview has no picture to place a rectangle on; after that, the
    // rectangle is placed again for the new size.
    if (!m_initialising)
        m_preview->PlaceCropRect();
}

// Works as OnWidthSelected does, for the height.
void CShapeImportDlg::OnHeightSelected(int index)
{
    if (m_refillingSizes || index < 0)
        return;
    m_shapeHeight = SideOfEntry(index);
    Reload();
    UpdatePreview();
    if (!m_initialising)
        m_preview->PlaceCropRect();
}

void CShapeImportDlg::OnFullColor(bool checked)
{
    m_fullColor = checked ? 1 : 0;
    m_fullColorButton->setChecked(checked);
    m_greyButton->setChecked(!checked);
    // The picture is loaded again in the new colour mode before the controls and the preview are
    // brought up to date.
    Reload();
    UpdateControls();
}

void CShapeImportDlg::OnGreyScale(bool checked)
{
    m_fullColor = checked ? 0 : 1;
    m_greyButton->setChecked(checked);
    m_fullColorButton->setChecked(!checked);
    // Dark colours apply only in full colour, so switching to grey scale turns them off along with
    // their box, which UpdateControls then disables.
    if (checked)
    {
        m_darkColors = 0;
        m_darkColorsBox->setChecked(false);
    }
    Reload();
    UpdateControls();
}

void CShapeImportDlg::OnImageAlpha(bool checked)
{
    m_useImageAlpha = checked ? 1 : 0;
    // The three ways of making transparency exclude each other: turning one on clears the other
    // two, both flag and box. Turning one off leaves the others as they are.
    if (checked)
    {
        m_colorKeyOn = m_darkColors = 0;
        m_colorKeyBox->setChecked(false);
        m_darkColorsBox->setChecked(false);
    }
    // There is no Reload here: the loaded picture stays and only the pixel rules are applied
    // again.
    UpdatePreview();
}

void CShapeImportDlg::OnColorKey(bool checked)
{
    // Uses the same exclusion as OnImageAlpha, with the colour key as the way kept.
    m_colorKeyOn = checked ? 1 : 0;
    if (checked)
    {
        m_useImageAlpha = m_darkColors = 0;
        m_imageAlphaBox->setChecked(false);
        m_darkColorsBox->setChecked(false);
    }
    UpdatePreview();
}

void CShapeImportDlg::OnDarkColors(bool checked)
{
    // Uses the same exclusion as OnImageAlpha, with dark colours as the way kept.
    m_darkColors = checked ? 1 : 0;
    if (checked)
    {
        m_useImageAlpha = m_colorKeyOn = 0;
        m_imageAlphaBox->setChecked(false);
        m_colorKeyBox->setChecked(false);
    }
    UpdatePreview();
}

void CShapeImportDlg::OnHighQuality(bool checked)
{
    m_highQuality = checked ? 1 : 0;
    // Resampling quality changes the resized picture, so the source is loaded again.
    Reload();
    UpdatePreview();
}

void CShapeImportDlg::OnSwatchClicked()
{
    // From here the preview takes clicks as colour picks and reports the colour under the pointer.
    m_preview->m_picking = 1;
    m_preview->update();
    // Saved so that the PickingCancelled handler can put the swatch back.
    m_savedSwatchColor = m_swatch->Color();
    ShowPicking(true);
}

void CShapeImportDlg::OnToleranceMoved(int position)
{
    m_toleranceText->setText(QString::number(position));
    m_preview->m_tolerance = position;
    // The ranges are worked out from the new tolerance before the rebuild applies them.
    m_preview->ComputeKeyRanges();
    UpdatePreview();
}

void CShapeImportDlg::OnThresholdMoved(int position)
{
    m_thresholdText->setText(QString::number(position));
    // The label shows the slider's position, but the threshold used is never below 1: position 0
    // gives 1, and position 40 gives 40.
    m_preview->m_darkThreshold = std::max(position, 1);
    UpdatePreview();
}

void CShapeImportDlg::OnCropFixed()
{
    // From now on the shape is made at the crop's size.
    m_shapeWidth = m_preview->m_cropWidth;
    m_shapeHeight = m_preview->m_cropHeight;
    // Refills the lists from the crop size without running the selection handlers, so m_shapeWidth
    // and m_shapeHeight keep the crop size even where no list entry equals it.
    RefillSizeLists();
    m_sizeText->setText(
        QStringLiteral("Cropped Image is %1 x %2").arg(m_preview->m_imageWidth).arg(m_preview->m_imageHeight));
    // Recorded for Choices, which reports whether the frames come from a crop.
    m_cropped = 1;
}

void CShapeImportDlg::RefillSizeLists()
{
    m_cropButton->setChecked(false);
    // Only one crop is fixed: the Crop button is disabled and the dialog returns to resize mode.
    m_cropButton->setEnabled(false);
    m_resizeButton->setChecked(true);
    m_cropMode = 0;
    m_highQualityBox->show();
    // Guards the selection handlers while FillSizeLists clears and fills the lists, because those
    // changes still send currentIndexChanged.
    m_refillingSizes = 1;
    FillSizeLists(m_shapeWidth, m_shapeHeight, true);
    m_refillingSizes = 0;
}

void CShapeImportDlg::ShowPicking(bool picking)
{
    setCursor(m_cursors[picking ? 1 : 0]);
    // The cursor is set on the preview too, because a widget given its own cursor shows that one
    // and not its parent's.
    m_preview->setCursor(m_cursors[picking ? 1 : 0]);
}

bool CShapeImportDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the swatch starts picking. It is consumed so the swatch does
    // not also handle it; every other event goes on to QDialog.
    if (watched == m_swatch && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
        OnSwatchClicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CShapeImportDlg::mousePressEvent(QMouseEvent* event)
{
    // A right-button press that reaches the dialog cancels picking, and the event still goes on to
    // QDialog.
    if (event->button() == Qt::RightButton)
        m_preview->CancelPicking();
    QDialog::mousePressEvent(event);
}

void CShapeImportDlg::accept()
{
    // The crop rectangle is copied from the preview only when the dialog is accepted; otherwise
    // these fields stay as they were.
    m_cropLeft = m_preview->m_cropLeft;
    m_cropTop = m_preview->m_cropTop;
    m_cropWidth = m_preview->m_cropWidth;
    m_cropHeight = m_preview->m_cropHeight;
    QDialog::accept();
}

CShapeImportChoices CShapeImportDlg::Choices() const
{
    CShapeImportChoices choices;
    choices.width = m_shapeWidth;
    choices.height = m_shapeHeight;
    choices.cropped = m_cropped != 0;
    // Holds what accept copied; the cropped flag says whether it applies.
    choices.crop = {m_cropLeft, m_cropTop, m_cropWidth, m_cropHeight};
    choices.highQuality = m_highQuality != 0;
    choices.rules = m_preview->PixelRules();
    // The preview's rules are taken whole, then the colour mode is set from the dialog's own flag.
    choices.rules.fullColor = m_fullColor != 0;
    return choices;
}
