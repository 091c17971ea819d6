/*
 * Edits a copy of a layer's CTransparencyKeys: either the picture's own alpha, or up to
 * kTransparencyKeyCount colour keys, each with a use box, a swatch, a 0..255 tolerance slider and
 * its number, plus the stencil flag. Each handler writes m_keys and, except for the stencil box,
 * then has the preview Reload with it, and the use and alpha handlers also call UpdateControls to
 * show or hide rows. Clicking a swatch starts picking for that key. The preview then reports a
 * picked colour or a cancel, and a right press on the dialog also stops picking. Keys() gives the
 * result.
 */
#include "mainwnd/dialogs/ImageTransparencyDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>

#include "mainwnd/dialogs/ColorSwatch.h"
#include "mainwnd/dialogs/PreviewDialogLayout.h"
#include "mainwnd/dialogs/TransparencyPreviewWnd.h"
#include "model/layers/Layer.h"
#include "platform/ui/StageCursors.h"

namespace
{
QRgb SwatchColor(const CRgbBytes& color)
{
    // Bytes 0, 1 and 2 are read as red, green and blue, the same order OnColorPicked stores them
    // in.
    return qRgb(color[0], color[1], color[2]);
}
} // namespace

CImageTransparencyDlg::CImageTransparencyDlg(const CLayer& layer, CImage background,
                                             std::function<std::optional<CImage>()> reload, QWidget* parent)
    : QDialog(parent), m_keys(TransparencyKeysOfLayer(layer))
{
    setWindowTitle(QStringLiteral("Image Transparency"));
    const auto cursors = LoadStageCursors();
    // Index 0 is the arrow and index 1 the picker; StopPicking and StartPicking rely on that
    // order.
    m_cursors = {cursors[StageCursor::Arrow], cursors[StageCursor::Picker]};

    m_preview = new CTransparencyPreviewWnd(std::move(background), std::move(reload), this);
    m_imageAlphaBox = new QCheckBox(QStringLiteral("Use existing image transparency"), this);
    // The alpha box can be ticked only when the layer reports an alpha channel, while its starting
    // state still comes from the keys.
    m_imageAlphaBox->setEnabled(layer.m_imageHasAlpha != 0);
    m_imageAlphaBox->setChecked(m_keys.useImageAlpha != 0);
    m_stencilBox = new QCheckBox(QStringLiteral("Use image as Stencil"), this);
    m_stencilBox->setChecked(m_keys.useAsStencil != 0);

    m_colorGroup = new QGroupBox(QStringLiteral("Transparent color selection"), this);
    auto* keysLayout = new QGridLayout(m_colorGroup);
    for (int key = 0; key < kTransparencyKeyCount; ++key)
    {
        m_useBoxes[key] = new QCheckBox(QStringLiteral("Color %1").arg(key + 1), m_colorGroup);
        m_useBoxes[key]->setChecked(m_keys.use[key] != 0);
        m_swatches[key] = new CColorSwatch(m_colorGroup);
        m_swatches[key]->setFixedSize(24, 16);
        m_swatches[key]->SetColor(SwatchColor(m_keys.color[key]));
        // The dialog filters the swatch's clicks instead of arming ChooseOnClick, so a click
        // starts picking from the preview rather than opening a colour dialog.
        m_swatches[key]->installEventFilter(this);
        m_sliders[key] = new QSlider(Qt::Horizontal, m_colorGroup);
        m_sliders[key]->setRange(0, 255);
        m_sliders[key]->setPageStep(10);
        m_sliders[key]->setValue(m_keys.tolerance[key]);
        m_valueTexts[key] = new QLabel(QString::number(m_keys.tolerance[key]), m_colorGroup);
        keysLayout->addWidget(m_useBoxes[key], key, 0);
        keysLayout->addWidget(m_swatches[key], key, 1);
        keysLayout->addWidget(m_sliders[key], key, 2);
        keysLayout->addWidget(m_valueTexts[key], key, 3);
        // clicked fires only on user clicks, so the setChecked calls in UpdateControls never
        // re-enter OnUseKey.
        connect(m_useBoxes[key], &QCheckBox::clicked, this, [this, key](bool checked) { OnUseKey(key, checked); });
        // Connected after the starting setValue, so building the rows triggers no reload; the
        // single Reload at the end covers them all.
        connect(m_sliders[key], &QSlider::valueChanged, this, [this, key](int position) { OnSliderMoved(key, position); });
    }
    m_noColorText = new QLabel(QStringLiteral("No transparent\ncolor selected"), m_colorGroup);
    // The note spans all four columns in the row below the last key.
    keysLayout->addWidget(m_noColorText, kTransparencyKeyCount, 0, 1, 4);

    LayOutPreviewDialog(*this, m_preview, {m_imageAlphaBox, m_colorGroup, m_stencilBox});
    connect(m_imageAlphaBox, &QCheckBox::clicked, this, &CImageTransparencyDlg::OnImageAlpha);
    connect(m_stencilBox, &QCheckBox::clicked, this, [this](bool checked) { m_keys.useAsStencil = checked ? 1 : 0; });
    connect(m_preview, &CTransparencyPreviewWnd::ColorPicked, this, &CImageTransparencyDlg::OnColorPicked);
    connect(m_preview, &CTransparencyPreviewWnd::PickingCancelled, this, &CImageTransparencyDlg::StopPicking);

    // A picture background is read again so that its own alpha shows.
    m_preview->m_reload = 1;
    m_preview->Reload(m_keys);
    UpdateControls();
}

void CImageTransparencyDlg::UpdateControls()
{
    // With image alpha in use, the whole colour group hides. Otherwise a row's swatch, slider and
    // number show only for a used key, and the note only when no key is used.
    const bool keysShown = !m_keys.useImageAlpha;
    m_colorGroup->setVisible(keysShown);
    for (int key = 0; key < kTransparencyKeyCount; ++key)
    {
        m_useBoxes[key]->setChecked(m_keys.use[key] != 0);
        const bool keyShown = keysShown && m_keys.use[key];
        m_swatches[key]->setVisible(keyShown);
        m_sliders[key]->setVisible(keyShown);
        m_valueTexts[key]->setVisible(keyShown);
    }
    m_noColorText->setVisible(keysShown && !m_keys.AnyKeyUsed());
}

void CImageTransparencyDlg::StopPicking()
{
    m_preview->m_picking = 0;
    m_preview->update();
    setCursor(m_cursors[0]);
    m_preview->setCursor(m_cursors[0]);
}

void CImageTransparencyDlg::StartPicking(int key)
{
    m_preview->m_picking = 1;
    m_preview->m_pickedKey = key;
    m_preview->update();
    setCursor(m_cursors[1]);
    m_preview->setCursor(m_cursors[1]);
}

void CImageTransparencyDlg::OnSliderMoved(int key, int position)
{
    m_keys.tolerance[key] = position;
    m_valueTexts[key]->setText(QString::number(position));
    m_keys.ComputeRanges();
    m_preview->Reload(m_keys);
}

void CImageTransparencyDlg::OnImageAlpha(bool checked)
{
    // Picking ends before the mode changes, so the preview is not left picking for a key that may
    // now be hidden.
    StopPicking();
    if (checked)
    {
        // Turning alpha on clears every key and asks for the file to be read again; turning it off
        // starts over with only the first key in use.
        m_keys.use = {0, 0, 0};
        m_preview->m_reload = 1;
    }
    else
    {
        m_keys.use = {1, 0, 0};
    }
    m_keys.useImageAlpha = checked ? 1 : 0;
    m_preview->Reload(m_keys);
    UpdateControls();
}

void CImageTransparencyDlg::OnUseKey(int key, bool checked)
{
    StopPicking();
    m_keys.use[key] = checked ? 1 : 0;
    m_preview->Reload(m_keys);
    UpdateControls();
}

void CImageTransparencyDlg::OnColorPicked(int key, int red, int green, int blue)
{
    // ComputeRanges runs after each colour or tolerance change and before Reload, so the preview
    // always gets keys that match the controls.
    m_keys.color[key] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
    m_swatches[key]->SetColor(qRgb(red, green, blue));
    m_keys.ComputeRanges();
    StopPicking();
    m_preview->Reload(m_keys);
}

bool CImageTransparencyDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left release on one of the swatches starts picking and is consumed; every other event
    // goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
        for (int key = 0; key < kTransparencyKeyCount; ++key)
        {
            if (watched == m_swatches[key])
            {
                StartPicking(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CImageTransparencyDlg::mousePressEvent(QMouseEvent* event)
{
    // A right press reaching the dialog itself cancels picking, and the event still goes on to
    // QDialog.
    if (event->button() == Qt::RightButton && m_preview->m_picking)
        StopPicking();
    QDialog::mousePressEvent(event);
}
