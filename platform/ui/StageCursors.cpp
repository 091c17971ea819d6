#include "platform/ui/StageCursors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace
{
constexpr int kSize = 32;

QCursor DrawnCursor(QPoint hotSpot, const std::function<void(QPainter&)>& draw)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Whole coordinates name pixel centres, so one-pixel lines stay sharp.
    painter.translate(0.5, 0.5);
    draw(painter);
    painter.end();
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

// A white line of the given width with a one-pixel black border.
void StrokeOutlined(QPainter& painter, const QPainterPath& path, qreal width)
{
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path, QPen(Qt::black, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.strokePath(path, QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void FillOutlined(QPainter& painter, const QPainterPath& path)
{
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
}

QPainterPath Line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// An eyedropper with its tip at the hot spot, bottom left.
QCursor PickerCursor()
{
    return DrawnCursor({2, 29}, [](QPainter& painter) {
        StrokeOutlined(painter, Line({2, 29}, {18, 13}), 3);
        painter.strokePath(Line({20, 11}, {26, 5}), QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
        StrokeOutlined(painter, Line({14, 11}, {20, 17}), 2);
    });
}

// A magnifier with the hot spot at the lens centre; the bottom rows stay free for a label.
QCursor ZoomCursor()
{
    return DrawnCursor({10, 10}, [](QPainter& painter) {
        painter.strokePath(Line({15, 15}, {20, 20}), QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(10, 10), 7, 7);
    });
}

// Arrows to all four sides around the hot spot in the middle.
QCursor LayerOffsetCursor()
{
    // One arm pointing up; the others are the same turned by quarter turns.
    const QPointF arm[] = {{-2, -2}, {-2, -9}, {-5, -9}, {0, -14}, {5, -9}, {2, -9}};
    QPolygonF outline;
    for (int quarter = 0; quarter < 4; ++quarter)
        for (QPointF point : arm) {
            for (int turn = 0; turn < quarter; ++turn)
                point = QPointF(-point.y(), point.x());
            outline << point + QPointF(16, 16);
        }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return DrawnCursor({16, 16}, [path](QPainter& painter) { FillOutlined(painter, path); });
}

// Cross hairs around a small circle: where an emitter is placed or recorded.
QCursor PlaceCursor()
{
    QPainterPath path;
    path.addPath(Line({16, 2}, {16, 10}));
    path.addPath(Line({16, 22}, {16, 30}));
    path.addPath(Line({2, 16}, {10, 16}));
    path.addPath(Line({22, 16}, {30, 16}));
    path.addEllipse(QPointF(16, 16), 5, 5);
    return DrawnCursor({16, 16}, [path](QPainter& painter) { StrokeOutlined(painter, path, 1); });
}

// Three quarters of a circle ending in an arrow head: turning around the hot spot.
QCursor LayerAngleCursor()
{
    const QRectF circle(7, 7, 18, 18);
    QPainterPath arc;
    arc.arcMoveTo(circle, 180);
    arc.arcTo(circle, 180, -270);
    QPainterPath head;
    head.addPolygon(QPolygonF({QPointF(9, 25), QPointF(16, 19), QPointF(16, 31)}));
    head.closeSubpath();
    return DrawnCursor({16, 16}, [arc, head](QPainter& painter) {
        StrokeOutlined(painter, arc, 2);
        FillOutlined(painter, head);
    });
}
} // namespace

std::array<QCursor, StageCursor::Count> LoadStageCursors()
{
    return {QCursor(Qt::ArrowCursor),    PickerCursor(),
            QCursor(Qt::CrossCursor),    ZoomCursor(),
            QCursor(Qt::OpenHandCursor), QCursor(Qt::ClosedHandCursor),
            QCursor(Qt::PointingHandCursor), LayerOffsetCursor(),
            PlaceCursor(),               LayerAngleCursor()};
}
