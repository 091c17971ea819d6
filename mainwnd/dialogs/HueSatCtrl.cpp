/*
 * A 240 by 170 field whose image is built by HueSatFieldImage and cached until the size changes.
 * Presses and drags map the point through HueSaturationAt into m_hue and m_saturation, repaint,
 * and emit Picked; painting maps the pair back to a marker.
 */
#include "mainwnd/dialogs/HueSatCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwnd/dialogs/ColorFields.h"

CHueSatCtrl::CHueSatCtrl(QWidget* parent) : QWidget(parent)
{
    setFixedSize(240, 170);
}

void CHueSatCtrl::SetFromPoint(int x, int y)
{
    const CHueSaturation picked = HueSaturationAt(x, y, width(), height());
    m_hue = picked.hue;
    m_saturation = picked.saturation;
}

void CHueSatCtrl::paintEvent(QPaintEvent*)
{
    // The image is rebuilt only when its size no longer matches the widget's, so most repaints
    // just redraw the cached image.
    if (m_field.size() != size())
        m_field = HueSatFieldImage(width(), height());
    QPainter painter(this);
    painter.drawImage(0, 0, m_field);
    // Hue scales over 360 across the width and saturation over 255 up from the bottom. For
    // example, hue 180 and saturation 255 give the mark (120, 0).
    const int markX = width() * m_hue / 360;
    const int markY = height() - height() * m_saturation / 255;
    painter.setPen(Qt::black);
    painter.drawRect(markX - 2, markY - 2, 4, 4);
}

void CHueSatCtrl::PickAt(const QPointF& position)
{
    const QPoint point = position.toPoint();
    SetFromPoint(point.x(), point.y());
    update();
    emit Picked();
}

void CHueSatCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    PickAt(event->position());
}

void CHueSatCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // m_dragging is set only by a left press, so a move without one picks nothing.
    if (m_dragging)
        PickAt(event->position());
}

void CHueSatCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
