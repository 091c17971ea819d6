/*
 * Draws a gradient strip into a cached image and forwards left-button presses, drags and releases
 * as x positions. On each resize the widget's width is given to the working points, so that
 * position 1.0 maps to the right edge, and the image is rebuilt. paintEvent only copies the cached
 * image.
 */
#include "editors/properties/GradientStatic.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace
{

QColor PointColor(const CColorPoint& point)
{
    return QColor(point.m_red, point.m_green, point.m_blue);
}

// Integer linear interpolation of offset over span: from 0 to 200 with span 100 gives 100 at
// offset 50. The caller's loop does not run when span is 0, so there is no division by zero here.
int Blend(int from, int to, int offset, int span)
{
    return from + (to - from) * offset / span;
}

} // namespace

CGradientStatic::CGradientStatic(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage CGradientStatic::Render(const CGradientStripPoints& points, int width, int height, bool showMarkers)
{
    // A size of at least 1 keeps the image non-empty when the widget has no width or height yet.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::black);
    const std::vector<CColorPoint>& list = points.m_points;
    if (list.empty())
        return image;
    if (list.size() == 1)
        image.fill(PointColor(list.front()));
    QPainter painter(&image);
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
    {
        const CColorPoint& from = list[i];
        const CColorPoint& to = list[i + 1];
        const int left = points.PositionToX(from.m_position);
        const int span = points.PositionToX(to.m_position) - left;
        // One column per pixel, from one point's x up to but not including the next point's x,
        // where the next segment starts.
        for (int k = 0; k < span; ++k)
        {
            painter.setPen(QColor(Blend(from.m_red, to.m_red, k, span), Blend(from.m_green, to.m_green, k, span),
                                  Blend(from.m_blue, to.m_blue, k, span)));
            painter.drawLine(left + k, 0, left + k, height - 1);
        }
    }
    if (!showMarkers)
        return image;
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
    {
        const int x = points.MarkerX(i);
        const bool selected = i == points.m_selected;
        // Each marker is a black bar 5 pixels wide with a white core 3 pixels wide. The selected
        // marker adds a black bar 9 wide and a white core 7 wide over it, reaching past the top
        // and bottom edges.
        painter.fillRect(QRect(QPoint(x - 2, 0), QPoint(x + 2, height - 1)), Qt::black);
        if (selected)
            painter.fillRect(QRect(QPoint(x - 4, -2), QPoint(x + 4, height + 1)), Qt::black);
        painter.fillRect(QRect(QPoint(x - 1, 1), QPoint(x + 1, height - 2)), Qt::white);
        if (selected)
            painter.fillRect(QRect(QPoint(x - 3, -1), QPoint(x + 3, height)), Qt::white);
    }
    return image;
}

void CGradientStatic::Render()
{
    m_image = Render(m_points, width(), height(), m_showMarkers);
    update();
}

void CGradientStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

void CGradientStatic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // PositionToX and MarkerX read m_width, so it must be set before Render draws.
    m_points.m_width = width();
    Render();
}

void CGradientStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_dragging ties moves and the release to a left press made on this widget, so Dragged and
    // Released are emitted only between them.
    m_dragging = true;
    emit Pressed(event->position().toPoint().x());
}

void CGradientStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        emit Dragged(event->position().toPoint().x());
}

void CGradientStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    emit Released();
}
