/*
 * Keeps three pictures: the full-size background for picking colours, a source scaled once to the
 * preview size, and a working copy of the source with the keys applied, converted to a QImage for
 * painting. Until Reload runs, only the checkerboard is drawn. A set m_reload makes the next
 * Reload read the source again first, and while m_picking is set, clicks pick a colour for key
 * m_pickedKey.
 */
#include "mainwnd/dialogs/TransparencyPreviewWnd.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwnd/dialogs/PreviewPainting.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/ui/Ui.h"

namespace
{
const QColor kBackground(102, 102, 102);
const QColor kCells(255, 255, 255);
constexpr int kCellSide = 10;

CImage PreviewSized(const CImage& picture, QSize size)
{
    if (picture.IsEmpty())
        return {};
    return ResizedImage(picture, size.width(), size.height(), EResampling::Smooth);
}
} // namespace

CTransparencyPreviewWnd::CTransparencyPreviewWnd(CImage background, std::function<std::optional<CImage>()> reload,
                                                 QWidget* parent)
    : QWidget(parent), m_background(std::move(background)), m_reloadPicture(std::move(reload))
{
    setFixedSize(TransparencyPreviewSize(m_background.Width(), m_background.Height()));
    m_source = PreviewSized(m_background, size());
}

void CTransparencyPreviewWnd::Reload(const CTransparencyKeys& keys)
{
    // A movie background has no file to read its alpha again from: its frame stays the source.
    if (m_reload && m_reloadPicture)
    {
        m_reload = 0;
        const std::optional<CImage> picture = m_reloadPicture();
        if (picture && !picture->IsEmpty())
            m_source = PreviewSized(*picture, size());
        else
            CurrentUi().ShowMessage("Error reloading image!");
    }
    m_reload = 0;
    m_working = m_source;
    // Each call starts again from the source, so keys turned off since the last call no longer
    // apply.
    ApplyTransparencyKeys(keys, m_working);
    m_workingImage = PreviewImageFromRgba(m_working);
    update();
}

QImage CTransparencyPreviewWnd::Render() const
{
    QImage canvas(size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    PaintCheckerboard(painter, size(), kCellSide, kBackground, kCells);
    // While picking, the picture is drawn with its alpha ignored, so keyed-out colours can still
    // be seen and clicked.
    PaintPicture(painter, m_workingImage, !m_picking);
    return canvas;
}

std::optional<CRgbBytes> CTransparencyPreviewWnd::ColorAt(QPoint point) const
{
    if (m_background.IsEmpty() || point.x() < 0 || point.y() < 0 || point.x() >= width() || point.y() >= height())
        return std::nullopt;
    // Scales the point to the full-size background: in a 320 x 240 preview of a 640 x 480 picture,
    // point (100, 50) reads pixel (200, 100).
    const int column = point.x() * m_background.Width() / width();
    const int row = point.y() * m_background.Height() / height();
    const CRgba pixel = m_background.Pixel(column, row);
    return CRgbBytes{pixel[0], pixel[1], pixel[2]};
}

void CTransparencyPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

void CTransparencyPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    if (!m_picking)
        return;
    // A right click ends picking without a colour and redraws with blending back on.
    if (event->button() == Qt::RightButton)
    {
        m_picking = 0;
        update();
        emit PickingCancelled();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<CRgbBytes> color = ColorAt(event->position().toPoint());
    // With an empty background no colour is found, and picking stays on.
    if (!color)
        return;
    m_picking = 0;
    emit ColorPicked(m_pickedKey, (*color)[0], (*color)[1], (*color)[2]);
}
