/*
 * Fits a loaded picture inside a widget's one-pixel border. PreviewPlacement computes the
 * destination rectangle, and paintEvent draws the whole picture there on white, or a cross when no
 * picture is held. LoadDib and FreeDib change the held picture and schedule a repaint.
 */
#include "stage/previews/DibStatic.h"

#include <algorithm>
#include <cstdint>

#include <QPainter>

namespace
{

QRect InsideBorder(const QSize& area)
{
    // A 122 x 122 area gives the 120 x 120 rectangle at (1, 1).
    return QRect(1, 1, area.width() - 2, area.height() - 2);
}

} // namespace

QRect PreviewPlacement(const QSize& area, const QSize& picture)
{
    const QRect inside = InsideBorder(area);
    if (inside.width() <= 0 || inside.height() <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return {};
    // 64-bit, so the cross products below cannot overflow int.
    std::int64_t width = picture.width();
    std::int64_t height = picture.height();
    if (width >= inside.width() || height >= inside.height())
    {
        // The picture is wider, in proportion, than the area: it takes the area's width.
        if (height * inside.width() <= width * inside.height())
        {
            // A 240 x 60 picture in a 120 x 120 inside gives 7200 <= 28800, so the height becomes
            // 30 and the width 120, placed at (1, 46). The max keeps a very thin picture at least
            // one pixel high.
            height = std::max<std::int64_t>(height * inside.width() / width, 1);
            width = inside.width();
        }
        else
        {
            width = std::max<std::int64_t>(width * inside.height() / height, 1);
            height = inside.height();
        }
    }
    return QRect(inside.left() + (inside.width() - static_cast<int>(width)) / 2,
                 inside.top() + (inside.height() - static_cast<int>(height)) / 2, static_cast<int>(width),
                 static_cast<int>(height));
}

CDibStatic::CDibStatic(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(120, 120);
}

bool CDibStatic::LoadDib(const std::string& path)
{
    if (!m_dib.Load(path))
        return false;
    update();
    return true;
}

void CDibStatic::FreeDib()
{
    m_dib.Free();
    update();
}

void CDibStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside = InsideBorder(size());
    painter.fillRect(inside, Qt::white);
    if (m_dib.HasBitmap())
    {
        const QRect source(0, 0, m_dib.GetWidth(), m_dib.GetHeight());
        const QRect destination = PreviewPlacement(size(), source.size());
        if (!destination.isEmpty())
            m_dib.Draw(painter, destination, source);
        return;
    }
    painter.setPen(Qt::black);
    painter.drawLine(inside.topLeft(), inside.bottomRight());
    painter.drawLine(inside.topRight(), inside.bottomLeft());
}
