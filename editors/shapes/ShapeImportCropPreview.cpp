/*
 * Previews an imported picture at the size the shape will have, with the transparency rules
 * applied, and lets the user place a crop or pick a key colour with the mouse. The owner sets
 * member fields and then calls RebuildImage. That call resizes the picture, or its cropped part,
 * into m_resized only when m_reload is set. ApplyRules then recolours a copy into m_shown and
 * m_shownImage, which painting and picking read. In crop mode the whole picture is shown, and a
 * left click settles the crop, switches to the cropped picture and rebuilds.
 */
#include "editors/shapes/ShapeImportCropPreview.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwnd/dialogs/PreviewPainting.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"

namespace
{
const QColor kBackground(255, 179, 179);
const QColor kCells(255, 230, 230);
constexpr int kCellSide = 16;
} // namespace

CCropPreviewWnd::CCropPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kCropPreviewSide, kCropPreviewSide);
    setMouseTracking(true);
}

void CCropPreviewWnd::SetPicture(CImage picture)
{
    m_picture = std::move(picture);
    // This only marks a resize as due; the new picture appears after the owner calls RebuildImage.
    m_reload = 1;
}

void CCropPreviewWnd::RebuildImage()
{
    CImage source;
    // Without m_reload, source stays empty and the last m_resized is reused; only the display size
    // and the rules are redone.
    if (m_reload)
    {
        // Once a crop is settled, every reload starts from the cut-out part instead of the whole
        // picture.
        source = m_cropped ? CroppedImage(m_picture, {m_cropLeft, m_cropTop, m_cropWidth, m_cropHeight}) : m_picture;
        // An empty picture or a target size below 1 clears every image, so painting shows only the
        // background and picking finds no pixel.
        if (source.IsEmpty() || m_imageWidth < 1 || m_imageHeight < 1)
        {
            m_resized = {};
            m_shown = {};
            m_shownImage = {};
            m_display = {};
            return;
        }
    }
    // In crop mode the requested size is kept in m_cropWidth and m_cropHeight as the crop's size.
    // The picture is shown whole, with m_imageWidth and m_imageHeight set to its display size for
    // the resize below.
    if (m_cropMode)
    {
        if (m_reload)
        {
            // The picture's size can only be read on a reload, when source holds it; otherwise the
            // values from the last reload stand.
            m_pictureWidth = source.Width();
            m_pictureHeight = source.Height();
        }
        m_display = CropDisplaySize(m_pictureWidth, m_pictureHeight);
        m_cropWidth = m_imageWidth;
        m_cropHeight = m_imageHeight;
        m_imageWidth = m_display.width;
        m_imageHeight = m_display.height;
    }
    else
    {
        m_display = ShapeDisplaySize(m_imageWidth, m_imageHeight, m_fitToWindow != 0);
    }
    if (m_reload)
    {
        const EResampling resampling = m_highQuality ? EResampling::Smooth : EResampling::Nearest;
        try
        {
            // The picture is resized twice: first to the shape's own size, so the preview shows
            // the shape's pixels, then to the display size.
            m_resized = ResizedImage(ResizedImage(source, m_imageWidth, m_imageHeight, resampling), m_display.width,
                                     m_display.height, resampling);
        }
        catch (const CImageError&)
        {
            // If the resize fails, no picture is shown rather than an old one.
            m_resized = {};
        }
    }
    m_reload = 0;
    ApplyRules();
}

CShapePixelRules CCropPreviewWnd::PixelRules() const
{
    CShapePixelRules rules;
    rules.fullColor = m_fullColor != 0;
    // Image alpha wins over the colour key, which wins over dark colours. With none of them on,
    // the rules keep their default transparency.
    if (m_useImageAlpha)
        rules.transparency = EShapeTransparency::ImageAlpha;
    else if (m_colorKeyOn)
        rules.transparency = EShapeTransparency::ColorKey;
    else if (m_darkColors)
        rules.transparency = EShapeTransparency::DarkColors;
    rules.keyRanges = m_keyRanges;
    rules.darkThreshold = m_darkThreshold;
    return rules;
}

void CCropPreviewWnd::ApplyRules()
{
    // The rules work on a copy of m_resized, so changing a rule needs only this call and not a new
    // resize.
    m_shown = m_resized;
    const CShapePixelRules rules = PixelRules();
    for (int y = 0; y < m_shown.Height(); ++y)
    {
        for (int x = 0; x < m_shown.Width(); ++x)
        {
            std::uint8_t* pixel = m_shown.PixelAt(x, y);
            const CRgba result = ApplyShapePixelRules(rules, {pixel[0], pixel[1], pixel[2], pixel[3]});
            std::copy(result.begin(), result.end(), pixel);
        }
    }
    m_shownImage = PreviewImageFromRgba(m_shown);
}

void CCropPreviewWnd::TakeKeyColorFromPicture()
{
    if (m_shown.IsEmpty())
        return;
    // Reads the pixel at x 0 of the last row of m_shown, after the rules have been applied to it.
    const CRgba pixel = m_shown.Pixel(0, m_shown.Height() - 1);
    m_keyColor = {pixel[0], pixel[1], pixel[2]};
    ComputeKeyRanges();
}

void CCropPreviewWnd::ComputeKeyRanges()
{
    m_keyRanges = ::ComputeKeyRanges(m_keyColor, m_tolerance);
}

void CCropPreviewWnd::PlaceCropRect()
{
    const CCropPlacement placement =
        PlaceCrop(m_pictureWidth, m_pictureHeight, m_cropWidth, m_cropHeight, m_display, m_cropCentreX, m_cropCentreY);
    // The rectangle on screen always follows the mouse. The picture offsets are recorded only
    // until a crop is settled.
    m_cropRect = placement.onDisplay;
    if (!m_cropped)
    {
        m_cropLeft = placement.inPicture.left;
        m_cropTop = placement.inPicture.top;
    }
    update();
}

void CCropPreviewWnd::CancelPicking()
{
    if (!m_picking)
        return;
    m_picking = 0;
    update();
    emit PickingCancelled();
}

QImage CCropPreviewWnd::Render() const
{
    QImage canvas(size(), QImage::Format_RGB32);
    QPainter painter(&canvas);
    // The checkerboard is painted first, so the picture and the crop rectangle lie over it.
    PaintCheckerboard(painter, size(), kCellSide, kBackground, kCells);
    PaintPicture(painter, m_shownImage, !m_picking);
    if (m_cropMode)
        PaintCropRectangle(painter, QRect(m_cropRect.left, m_cropRect.top, m_cropRect.width, m_cropRect.height));
    return canvas;
}

void CCropPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Render());
}

bool CCropPreviewWnd::InsideShownPicture(QPoint point) const
{
    // The point is tested against m_shown's size with no offset, so window coordinates are used
    // directly as picture coordinates.
    return point.x() >= 0 && point.y() >= 0 && point.x() < m_shown.Width() && point.y() < m_shown.Height();
}

void CCropPreviewWnd::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A right click only ends picking; in crop mode it does nothing.
    if (event->button() == Qt::RightButton)
    {
        CancelPicking();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_picking)
    {
        if (!InsideShownPicture(point))
            return;
        const CRgba pixel = m_shown.Pixel(point.x(), point.y());
        m_keyColor = {pixel[0], pixel[1], pixel[2]};
        ComputeKeyRanges();
        m_picking = 0;
        // The new key ranges change the shown pixels, so the image is recoloured before the
        // repaint and before the signal.
        RebuildImage();
        update();
        emit ColorPicked(pixel[0], pixel[1], pixel[2]);
        return;
    }
    if (!m_cropMode)
        return;
    // PlaceCropRect runs while m_cropped is still 0, so it records the picture offsets for the
    // crop. The crop size then becomes the shape size, and the picture is reloaded from the
    // cut-out.
    m_cropCentreX = point.x();
    m_cropCentreY = point.y();
    PlaceCropRect();
    m_cropMode = 0;
    m_cropped = 1;
    m_imageWidth = m_cropWidth;
    m_imageHeight = m_cropHeight;
    m_reload = 1;
    RebuildImage();
    update();
    emit CropFixed();
}

void CCropPreviewWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_picking)
    {
        if (InsideShownPicture(point))
        {
            const CRgba pixel = m_shown.Pixel(point.x(), point.y());
            emit ColorUnderPointer(pixel[0], pixel[1], pixel[2]);
        }
        return;
    }
    if (!m_cropMode)
        return;
    // Every move places the rectangle again, centred on the pointer, and repaints.
    m_cropCentreX = point.x();
    m_cropCentreY = point.y();
    PlaceCropRect();
}
