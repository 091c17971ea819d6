/*
 * A fixed-size vertical strip for picking a value. A left press, and any drag after it, stores the
 * value ValueAt gives for the pointer's height, redraws the marker and emits Picked each time.
 */
#include "mainwnd/dialogs/ValueStrip.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwnd/dialogs/ColorFields.h"

CValueStrip::CValueStrip(QWidget* parent) : QWidget(parent)
{
    setFixedSize(24, 170);
}

void CValueStrip::SetFromPoint(int y)
{
    m_value = ValueAt(y, height());
}

void CValueStrip::paintEvent(QPaintEvent*)
{
    if (m_strip.size() != size())
        m_strip = ValueStripImage(width(), height());
    QPainter painter(this);
    painter.drawImage(0, 0, m_strip);
    // Higher values sit higher: at height 170, value 255 puts the marker at y 0 and value 0 puts
    // it at y 170.
    const int markY = height() - m_value * height() / 255;
    painter.setPen(QColor(255, 0, 0));
    painter.drawRect(0, markY - 2, width(), 4);
}

void CValueStrip::PickAt(const QPointF& position)
{
    SetFromPoint(position.toPoint().y());
    update();
    emit Picked();
}

void CValueStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    PickAt(event->position());
}

void CValueStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        PickAt(event->position());
}

void CValueStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}
