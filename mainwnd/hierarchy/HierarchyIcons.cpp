/*
 * Paints every project-tree image with QPainter into one transparent pixmap strip and cuts it back
 * into icons. HierarchyIconStrip gives each image code its own cell: it moves the painter's origin
 * to that cell and clips to it before DrawImage paints that code's shapes. DrawImage therefore
 * works in cell-local pixels and cannot spill into a neighbouring cell. HierarchyIcons copies the
 * cells out in the same order, so an icon's position in the vector equals its image code.
 */
#include "mainwnd/hierarchy/HierarchyIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "mainwnd/hierarchy/HierarchyCodes.h"

namespace
{

// Draws three filled bars of different heights that share a bottom edge at y = 11; the middle bar,
// for example, spans y 3 to 11. The two value images differ only in the colour passed here.
void DrawBars(QPainter& p, const QColor& color)
{
    p.fillRect(1, 7, 2, 5, color);
    p.fillRect(5, 3, 2, 9, color);
    p.fillRect(9, 5, 2, 7, color);
}

void DrawAngle(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 1));
    p.drawLine(1, 11, 11, 11);
    p.drawLine(1, 11, 9, 2);
    // Qt angles are in sixteenths of a degree, so 48 * 16 draws a 48 degree arc. The arc starts at
    // the 3 o'clock direction of a circle centred at (1, 11), which is the corner the two lines
    // share.
    p.drawArc(QRect(-4, 6, 10, 10), 0, 48 * 16);
}

// Sets the pen to the dark ink and changes the brush only where a case needs it. The caller's save
// and restore keep these settings from reaching the next cell. A code without a case leaves its
// cell transparent.
void DrawImage(QPainter& p, int index)
{
    const QColor ink(40, 40, 40);
    p.setPen(ink);
    switch (index)
    {
    case HIER_IMAGE_LAYER:
        p.fillRect(3, 1, 8, 7, QColor(150, 170, 210));
        p.drawRect(3, 1, 8, 7);
        p.fillRect(0, 4, 8, 7, QColor(90, 120, 190));
        p.drawRect(0, 4, 8, 7);
        break;
    case HIER_IMAGE_EMITTER:
        p.setBrush(QColor(240, 150, 30));
        p.drawEllipse(3, 4, 5, 5);
        p.drawLine(5, 0, 5, 2);
        p.drawLine(5, 11, 5, 12);
        p.drawLine(0, 6, 1, 6);
        p.drawLine(10, 6, 11, 6);
        break;
    case HIER_IMAGE_DEFLECTOR:
        p.setPen(QPen(QColor(30, 120, 40), 2));
        p.drawLine(1, 11, 10, 2);
        break;
    case HIER_IMAGE_BLOCKER:
        p.fillRect(2, 2, 8, 9, QColor(180, 40, 40));
        // With a 1 pixel pen, drawRect covers one pixel more than its size in each direction. A 7
        // by 8 outline therefore borders the 8 by 9 fill exactly.
        p.drawRect(2, 2, 7, 8);
        break;
    case HIER_IMAGE_PARTICLE_TYPE:
        p.setBrush(QColor(200, 80, 200));
        p.drawEllipse(1, 7, 3, 3);
        p.drawEllipse(5, 2, 3, 3);
        p.drawEllipse(8, 8, 3, 3);
        break;
    case HIER_IMAGE_EMITTER_VALUE:
        DrawBars(p, QColor(40, 90, 200));
        break;
    case HIER_IMAGE_PARTICLE_VALUE:
        DrawBars(p, QColor(40, 160, 70));
        break;
    case HIER_IMAGE_EMITTER_LOOK:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(0, 3, 11, 6);
        p.setBrush(QColor(40, 90, 200));
        p.drawEllipse(4, 4, 3, 4);
        break;
    case HIER_IMAGE_POINT:
    {
        const QPoint diamond[] = {{5, 2}, {9, 6}, {5, 10}, {1, 6}};
        p.setBrush(QColor(230, 200, 40));
        p.drawPolygon(diamond, 4);
        break;
    }
    case HIER_IMAGE_SPARE:
        p.fillRect(5, 5, 2, 2, QColor(150, 150, 150));
        break;
    case HIER_IMAGE_VARIATION:
    {
        const QPoint zigzag[] = {{0, 9}, {3, 3}, {6, 9}, {9, 3}, {11, 7}};
        p.setPen(QPen(QColor(200, 110, 30), 1));
        p.drawPolyline(zigzag, 5);
        break;
    }
    case HIER_IMAGE_ACTIVE:
    {
        const QPoint wave[] = {{0, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 10}, {11, 10}};
        p.setPen(QPen(QColor(30, 130, 30), 1));
        p.drawPolyline(wave, 6);
        break;
    }
    case HIER_IMAGE_ANGLE:
        DrawAngle(p, ink);
        break;
    case HIER_IMAGE_LAYER_ANGLE:
        DrawAngle(p, QColor(60, 90, 180));
        break;
    case HIER_IMAGE_OVER_LIFE:
    {
        QPainterPath curve(QPointF(0, 11));
        curve.cubicTo(4, 0, 7, 12, 11, 2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(160, 40, 160), 1));
        p.drawPath(curve);
        break;
    }
    case HIER_IMAGE_FOLDER:
        p.fillRect(0, 4, 11, 7, QColor(235, 200, 90));
        p.fillRect(0, 2, 5, 2, QColor(235, 200, 90));
        p.drawRect(0, 4, 10, 7);
        break;
    case HIER_IMAGE_VISIBILITY:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(1, 1, 10, 10);
        p.setBrush(ink);
        p.drawPie(1, 1, 10, 10, 90 * 16, 180 * 16);
        break;
    case HIER_IMAGE_LAYER_OFFSET:
        p.setPen(QPen(QColor(60, 90, 180), 1));
        p.drawLine(6, 1, 6, 11);
        p.drawLine(1, 6, 11, 6);
        p.drawLine(4, 3, 6, 1);
        p.drawLine(8, 3, 6, 1);
        p.drawLine(9, 4, 11, 6);
        p.drawLine(9, 8, 11, 6);
        break;
    default:
        break;
    }
}

} // namespace

QPixmap HierarchyIconStrip()
{
    // The strip is kHierarchyIconWidth times the code count wide. It is filled transparent first
    // because a new QPixmap's content is undefined, and any pixel an image leaves unpainted must
    // stay clear.
    QPixmap strip(kHierarchyIconWidth * HIER_IMAGE_COUNT, kHierarchyIconHeight);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (int i = 0; i < HIER_IMAGE_COUNT; ++i)
    {
        painter.save();
        painter.translate(i * kHierarchyIconWidth, 0);
        painter.setClipRect(0, 0, kHierarchyIconWidth, kHierarchyIconHeight);
        DrawImage(painter, i);
        painter.restore();
    }
    return strip;
}

std::vector<QIcon> HierarchyIcons()
{
    const QPixmap strip = HierarchyIconStrip();
    std::vector<QIcon> icons;
    for (int i = 0; i < HIER_IMAGE_COUNT; ++i)
        icons.emplace_back(strip.copy(i * kHierarchyIconWidth, 0, kHierarchyIconWidth, kHierarchyIconHeight));
    return icons;
}
