/*
 * Helpers for the 2-D previews: one copies a CImage's bytes into a QImage, and the others paint
 * the checkerboard, the picture and the crop outline onto a caller's painter.
 */
#include "mainwnd/dialogs/PreviewPainting.h"

#include <QPainter>

QImage PreviewImageFromRgba(const CImage& picture)
{
    if (picture.IsEmpty())
        return {};
    const QImage view(picture.Data(), picture.Width(), picture.Height(), static_cast<qsizetype>(picture.RowBytes()),
                      QImage::Format_RGBA8888);
    // The view only wraps the CImage's bytes; copy() gives the result its own buffer, so it stays
    // valid after the picture is gone.
    return view.copy();
}

void PaintCheckerboard(QPainter& painter, QSize area, int cell, QColor background, QColor cells)
{
    painter.fillRect(QRect(QPoint(0, 0), area), background);
    for (int row = 0; row * cell < area.height(); ++row)
    {
        // Starting each row at row % 2 offsets alternate rows by one cell: with cell 10, row 0
        // fills x = 0, 20, 40 and row 1 fills x = 10, 30, 50.
        for (int column = row % 2; column * cell < area.width(); column += 2)
            painter.fillRect(column * cell, row * cell, cell, cell, cells);
    }
}

void PaintPicture(QPainter& painter, const QImage& picture, bool blend)
{
    if (picture.isNull())
        return;
    if (blend)
    {
        painter.drawImage(0, 0, picture);
        return;
    }
    // The same bytes read with their alpha ignored.
    const QImage opaque(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                        QImage::Format_RGBX8888);
    painter.drawImage(0, 0, opaque);
}

void PaintCropRectangle(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(rect.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}
