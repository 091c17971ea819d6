/*
 * Draws each switch of a layer row into a transparent 16 by 16 pixmap with QPainter, coloured when
 * on and grey when off. LayerIconPixmap picks the drawing for the icon; the helpers draw in pixmap
 * coordinates.
 */
#include "mainwnd/layers/LayerIcons.h"

#include <QPainter>

namespace
{

const QColor kOffColor(150, 150, 150);
const QColor kFrameColor(64, 64, 64);

// A chequered square with a magenta swatch: the transparent colour keyed out of a picture.
void DrawColorKeys(QPainter& painter, bool on)
{
    // Five by five cells of 3 pixels; (x + y) / 3 changes parity between neighbours, so cell (1,
    // 1) gives 0 and grey, cell (4, 1) gives 1 and white.
    for (int y = 1; y < 15; y += 3)
        for (int x = 1; x < 15; x += 3)
            painter.fillRect(x, y, 3, 3, ((x + y) / 3) % 2 ? QColor(255, 255, 255) : QColor(200, 200, 200));
    painter.fillRect(5, 5, 6, 6, on ? QColor(255, 0, 255) : kOffColor);
    painter.setPen(kFrameColor);
    painter.drawRect(1, 1, 13, 13);
}

// The emitter marker: a ring with cross hairs.
void DrawObjects(QPainter& painter, bool on)
{
    painter.setPen(QPen(on ? QColor(0, 0, 200) : kOffColor, 1.5));
    painter.drawEllipse(QPointF(8, 8), 4.5, 4.5);
    painter.drawLine(QPointF(8, 1), QPointF(8, 15));
    painter.drawLine(QPointF(1, 8), QPointF(15, 8));
}

// A spray of dots.
void DrawParticles(QPainter& painter, bool on)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? QColor(255, 120, 0) : kOffColor);
    const QPointF dots[] = {{4, 4}, {11, 3}, {8, 8}, {3, 11}, {12, 12}, {7, 13}, {13, 7}};
    for (const QPointF& dot : dots)
        painter.drawEllipse(dot, 1.6, 1.6);
}

// A landscape picture: sky over a green hill.
void DrawBackground(QPainter& painter, bool on)
{
    if (on)
    {
        painter.fillRect(1, 2, 14, 12, QColor(120, 180, 255));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 160, 40));
        painter.drawEllipse(QPointF(9, 16), 9, 7);
    }
    // Off, the picture is only a grey frame crossed by a diagonal line.
    painter.setPen(on ? kFrameColor : kOffColor);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 2, 13, 11);
    if (!on)
        painter.drawLine(1, 13, 14, 2);
}

} // namespace

QPixmap LayerIconPixmap(LayerIcon icon, bool on)
{
    QPixmap pixmap(CLayerRowLayout::kIconSize, CLayerRowLayout::kIconSize);
    // The transparent fill lets the row's background show around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Antialiasing stays off for the colour keys so the 3-pixel cells and frame fall on whole
    // pixels.
    painter.setRenderHint(QPainter::Antialiasing, icon != LayerIcon::ColorKeys);
    switch (icon)
    {
    case LayerIcon::ColorKeys: DrawColorKeys(painter, on); break;
    case LayerIcon::Objects: DrawObjects(painter, on); break;
    case LayerIcon::Particles: DrawParticles(painter, on); break;
    case LayerIcon::Background: DrawBackground(painter, on); break;
    case LayerIcon::None: break;
    }
    return pixmap;
}
