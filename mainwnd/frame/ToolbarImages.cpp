/*
 * Draws each toolbar picture as a vector outline in a unit square and turns it into an icon.
 * ButtonCoverage fills the scaled outline white on black, ButtonColourImage paints a vertical
 * gradient of the picture's colour, and ApplyCoverage puts the mask's red channel into the colour
 * image's alpha. ButtonIcon does this once for the colour image and once for its GreyImage copy,
 * giving the Normal and Disabled pixmaps under the same mask. The path helpers combine by union
 * and subtraction, so overlapping parts merge into one filled outline.
 */
#include "mainwnd/frame/ToolbarImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace
{
// Joins the last point back to the first, so the outline is a closed area that can be filled,
// united or subtracted.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath Rect(qreal x, qreal y, qreal w, qreal h)
{
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

QPainterPath Ellipse(qreal cx, qreal cy, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// Turns a line into the area a pen of this width covers, with round ends and corners, so open
// strokes such as the Cut blades become filled shapes that unite like any other.
QPainterPath Stroked(const QPainterPath& path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The base arrow points right along y = 0.5, from x 0.1 to its tip at 0.92; rotating about the
// centre with y growing downward makes 90 point down, 180 left and 270 up.
QPainterPath Arrow(qreal angleDegrees)
{
    const QPainterPath right = Polygon({{0.1, 0.4}, {0.55, 0.4}, {0.55, 0.2}, {0.92, 0.5},
                                        {0.55, 0.8}, {0.55, 0.6}, {0.1, 0.6}});
    QTransform turn;
    turn.translate(0.5, 0.5);
    turn.rotate(angleDegrees);
    turn.translate(-0.5, -0.5);
    return turn.map(right);
}

// A thick arc from (0.25, 0.75) over to (0.8, 0.7) with a downward head at its left foot;
// otherwise the matrix maps each x to 1 - x, mirroring the picture about x = 0.5.
QPainterPath TurnArrow(bool towardsLeft)
{
    QPainterPath arc;
    arc.moveTo(0.25, 0.75);
    arc.cubicTo(0.25, 0.2, 0.8, 0.2, 0.8, 0.7);
    QPainterPath path = Stroked(arc, 0.14).united(Polygon({{0.08, 0.55}, {0.42, 0.55}, {0.25, 0.85}}));
    if (!towardsLeft)
        path = QTransform(-1, 0, 0, 1, 1, 0).map(path);
    return path;
}

// A page 0.55 wide and 0.75 tall with its top-right corner cut 0.15 deep, its top-left at (x, y).
QPainterPath Page(qreal x, qreal y)
{
    return Polygon({{x, y}, {x + 0.4, y}, {x + 0.55, y + 0.15}, {x + 0.55, y + 0.75}, {x, y + 0.75}});
}

// Five discs of radius 0.1: ParticlesShown fills them, while ParticlesHidden strokes their outline
// and shows only rings.
QPainterPath Dots()
{
    QPainterPath path;
    for (const QPointF& p : {QPointF(0.3, 0.3), QPointF(0.7, 0.35), QPointF(0.45, 0.7),
                             QPointF(0.78, 0.75), QPointF(0.2, 0.68)})
        path.addPath(Ellipse(p.x(), p.y(), 0.1));
    return path;
}

// The picture's outline in a unit square.
QPainterPath Shape(ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::New: return Page(0.22, 0.1);
    case ButtonPicture::Open:
        return Polygon({{0.08, 0.25}, {0.38, 0.25}, {0.45, 0.33}, {0.92, 0.33}, {0.92, 0.82}, {0.08, 0.82}});
    case ButtonPicture::Save:
        return Rect(0.12, 0.12, 0.76, 0.76).subtracted(Rect(0.3, 0.12, 0.4, 0.25));
    case ButtonPicture::Cut: {
        QPainterPath blades;
        blades.moveTo(0.2, 0.1);
        blades.lineTo(0.7, 0.7);
        blades.moveTo(0.8, 0.1);
        blades.lineTo(0.3, 0.7);
        return Stroked(blades, 0.1).united(Stroked(Ellipse(0.25, 0.78, 0.1), 0.08))
            .united(Stroked(Ellipse(0.75, 0.78, 0.1), 0.08));
    }
    case ButtonPicture::Copy: return Page(0.1, 0.08).united(Page(0.38, 0.2));
    case ButtonPicture::Paste:
        return Rect(0.18, 0.15, 0.64, 0.75).subtracted(Rect(0.28, 0.3, 0.44, 0.5)).united(Rect(0.36, 0.08, 0.28, 0.14));
    case ButtonPicture::Undo: return TurnArrow(true);
    case ButtonPicture::Redo: return TurnArrow(false);
    case ButtonPicture::ProjectSettings:
        return Ellipse(0.5, 0.5, 0.38).subtracted(Ellipse(0.5, 0.5, 0.16));
    case ButtonPicture::Select:
        return Polygon({{0.25, 0.08}, {0.25, 0.8}, {0.42, 0.62}, {0.55, 0.9}, {0.66, 0.85},
                        {0.53, 0.58}, {0.76, 0.58}});
    case ButtonPicture::AddDeflector: {
        QPainterPath bar;
        bar.moveTo(0.15, 0.8);
        bar.lineTo(0.85, 0.3);
        return Stroked(bar, 0.16);
    }
    case ButtonPicture::AddBlocker: return Rect(0.2, 0.2, 0.6, 0.6);
    case ButtonPicture::ParticlesHidden: return Stroked(Dots(), 0.06);
    case ButtonPicture::ParticlesShown: return Dots();
    case ButtonPicture::Move:
        return Arrow(0).united(Arrow(90)).united(Arrow(180)).united(Arrow(270));
    case ButtonPicture::Rewind:
        return Rect(0.15, 0.2, 0.12, 0.6).united(Polygon({{0.85, 0.2}, {0.85, 0.8}, {0.3, 0.5}}));
    case ButtonPicture::Play: return Polygon({{0.25, 0.15}, {0.25, 0.85}, {0.85, 0.5}});
    case ButtonPicture::Stop: return Rect(0.22, 0.22, 0.56, 0.56);
    case ButtonPicture::SaveOutput:
        return Rect(0.1, 0.2, 0.8, 0.6).subtracted(Ellipse(0.5, 0.5, 0.16)).united(Ellipse(0.5, 0.5, 0.08));
    case ButtonPicture::NudgeLeft: return Arrow(180);
    case ButtonPicture::NudgeUp: return Arrow(270);
    case ButtonPicture::NudgeDown: return Arrow(90);
    case ButtonPicture::NudgeRight: return Arrow(0);
    }
    // Reached only for a value outside the enumeration; the empty path gives an all-black mask and
    // so a fully transparent icon.
    return {};
}

QColor Colour(ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::Open: return QColor(214, 170, 40);
    case ButtonPicture::Save:
    case ButtonPicture::SaveOutput: return QColor(40, 70, 160);
    case ButtonPicture::Cut:
    case ButtonPicture::Undo:
    case ButtonPicture::Redo: return QColor(60, 60, 60);
    case ButtonPicture::AddDeflector: return QColor(30, 140, 60);
    case ButtonPicture::AddBlocker:
    case ButtonPicture::Stop: return QColor(190, 40, 40);
    case ButtonPicture::ParticlesHidden:
    case ButtonPicture::ParticlesShown: return QColor(230, 120, 20);
    case ButtonPicture::Play:
    case ButtonPicture::Rewind: return QColor(20, 120, 40);
    default: return QColor(50, 80, 140);
    }
}
}

// ARGB32 is unpremultiplied, so the colour channels stay as they are while alpha is replaced. The
// coverage is read at the same x and y, so it must be at least the image's size, as ButtonIcon
// ensures. Its red equals the antialiased coverage: a pixel half inside the shape gets about 128
// and turns half transparent.
QImage ApplyCoverage(const QImage& image, const QImage& coverage)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), qRed(coverage.pixel(x, y)));
    }
    return result;
}

QImage GreyImage(const QImage& image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // Two parts of a fixed grey 160 to one part luminance: black gives (0 + 320) / 3 = 106
            // and white (255 + 320) / 3 = 191, so every pixel lands in 106..191.
            const int grey = (qGray(row[x]) + 2 * 160) / 3;
            row[x] = qRgba(grey, grey, grey, qAlpha(row[x]));
        }
    }
    return result;
}

QImage ButtonColourImage(ButtonPicture picture, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    const QColor colour = Colour(picture);
    QPainter painter(&image);
    QLinearGradient shade(0, 0, 0, size);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour);
    painter.fillRect(image.rect(), shade);
    return image;
}

QImage ButtonCoverage(ButtonPicture picture, int size)
{
    QImage mask(size, size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by size makes the unit outline fill the image: at size 18 a point at 0.5 lands on
    // pixel 9; antialiased edges become partial alpha later.
    painter.scale(size, size);
    painter.fillPath(Shape(picture), Qt::white);
    return mask;
}

QIcon ButtonIcon(ButtonPicture picture, int size)
{
    const QImage coverage = ButtonCoverage(picture, size);
    const QImage colour = ButtonColourImage(picture, size);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(ApplyCoverage(colour, coverage)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(ApplyCoverage(GreyImage(colour), coverage)), QIcon::Disabled);
    return icon;
}
