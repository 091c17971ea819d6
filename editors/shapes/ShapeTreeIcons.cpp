/*
 * Makes the shape tree's icons: the style's folder icon, and a drawn 14-pixel square whose colour
 * and count of squares follow a shape's frames.
 */
#include "editors/shapes/ShapeTreeIcons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "model/drawing/MultiTexture.h"

namespace
{

constexpr int kIconSize = 14;

// One square for one frame, two overlapping squares for several; grey or coloured.
QIcon DrawShapeIcon(bool color, bool severalFrames)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    const QColor fill = color ? QColor(230, 120, 40) : QColor(170, 170, 170);
    if (severalFrames)
    {
        // The back square uses the darkened fill so the two squares stand apart.
        painter.setBrush(fill.darker(130));
        painter.drawRect(4, 0, 9, 9);
        painter.setBrush(fill);
        painter.drawRect(0, 4, 9, 9);
    }
    else
    {
        painter.setBrush(fill);
        painter.drawRect(1, 1, 11, 11);
    }
    return QIcon(pixmap);
}

} // namespace

QIcon ShapeFolderIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

QIcon ShapeIcon(const CMultiTexture& shape)
{
    // A shape with no frames draws as a single grey square.
    const bool color = !shape.m_frames.empty() && shape.m_frames.front()->m_hasColor;
    return DrawShapeIcon(color, shape.m_frames.size() > 1);
}
