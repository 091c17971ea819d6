/*
 * Paints the small buttons' icons in code. PartsOf splits each picture into a figure and a badge.
 * SmallButtonIcon scales a painter so that one unit is the icon's side, draws the figure and then
 * the badge over it, and wraps the pixmap in an icon. NewSmallButton puts that icon on a narrow
 * push button that takes no focus.
 */
#include "editors/properties/SmallButtons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace
{

// Fixed width, in pixels, of each button made by NewSmallButton; the icon inside is
// kSmallButtonIconSize square.
constexpr int kButtonWidth = 26;

// Each picture is a figure (what the button acts on) in a unit square, with a badge in its
// lower right corner for new, delete and export.
enum class Figure
{
    Folder, Emitter, ParticleType, Shape, MagnifyingGlass
};

enum class Badge
{
    None, Plus, Cross, Arrow
};

// Outline grey shared by the shape's frame and the magnifying glass's rim.
const QColor kOutline(60, 60, 60);

void DrawFolder(QPainter& painter)
{
    // The step at the polygon's top left forms the folder's tab.
    const QPolygonF outline({{0.04, 0.2}, {0.3, 0.2}, {0.38, 0.3}, {0.78, 0.3}, {0.78, 0.76}, {0.04, 0.76}});
    painter.setPen(QPen(QColor(150, 110, 20), 0.06));
    painter.setBrush(QColor(235, 195, 80));
    painter.drawPolygon(outline);
    painter.setPen(QPen(QColor(250, 225, 140), 0.05));
    // A light line across the front of the folder, just below the tab.
    painter.drawLine(QPointF(0.08, 0.36), QPointF(0.74, 0.36));
}

// A spark: rays round a glowing centre.
void DrawEmitter(QPainter& painter)
{
    const QPointF centre(0.38, 0.4);
    painter.setPen(QPen(QColor(230, 120, 20), 0.07, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 8; ++ray)
    {
        // Rays every 45 degrees, alternately long (0.34) and short (0.24). Each ray starts 0.12
        // from the centre, so it clears the glow of radius 0.1.
        const double angle = ray * std::numbers::pi / 4;
        const double length = ray % 2 ? 0.24 : 0.34;
        painter.drawLine(centre + QPointF(0.12 * std::cos(angle), 0.12 * std::sin(angle)),
                         centre + QPointF(length * std::cos(angle), length * std::sin(angle)));
    }
    painter.setPen(QPen(QColor(200, 80, 10), 0.04));
    painter.setBrush(QColor(255, 215, 60));
    painter.drawEllipse(centre, 0.1, 0.1);
}

// A few particles of different sizes.
void DrawParticleType(QPainter& painter)
{
    painter.setPen(QPen(QColor(30, 60, 140), 0.04));
    painter.setBrush(QColor(90, 150, 230));
    painter.drawEllipse(QPointF(0.22, 0.3), 0.14, 0.14);
    painter.drawEllipse(QPointF(0.56, 0.2), 0.09, 0.09);
    painter.drawEllipse(QPointF(0.4, 0.62), 0.11, 0.11);
    painter.drawEllipse(QPointF(0.12, 0.72), 0.06, 0.06);
}

// A framed picture: a hill under a sun.
void DrawShape(QPainter& painter)
{
    const QRectF frame(0.06, 0.12, 0.66, 0.6);
    painter.setPen(QPen(kOutline, 0.06));
    painter.setBrush(QColor(200, 225, 245));
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 150, 70));
    // The hill's base sits just inside the frame's bottom edge at 0.72.
    painter.drawPolygon(QPolygonF({{0.09, 0.69}, {0.3, 0.38}, {0.48, 0.6}, {0.56, 0.5}, {0.69, 0.69}}));
    painter.setBrush(QColor(245, 190, 40));
    painter.drawEllipse(QPointF(0.55, 0.28), 0.07, 0.07);
}

// A magnifying glass.
void DrawMagnifyingGlass(QPainter& painter)
{
    painter.setPen(QPen(QColor(90, 60, 30), 0.14, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn first, so the lens covers its inner end.
    painter.drawLine(QPointF(0.6, 0.6), QPointF(0.88, 0.88));
    painter.setPen(QPen(kOutline, 0.08));
    painter.setBrush(QColor(215, 235, 250));
    painter.drawEllipse(QPointF(0.4, 0.4), 0.26, 0.26);
}

// The badge's strokes, drawn over a white rim so that they stand out from the figure.
void DrawBadge(QPainter& painter, Badge badge)
{
    QPainterPath strokes;
    QColor colour;
    switch (badge)
    {
    case Badge::None:
        return;
    case Badge::Plus:
        strokes.moveTo(0.76, 0.56);
        strokes.lineTo(0.76, 0.96);
        strokes.moveTo(0.56, 0.76);
        strokes.lineTo(0.96, 0.76);
        colour = QColor(20, 140, 40);
        break;
    case Badge::Cross:
        strokes.moveTo(0.6, 0.6);
        strokes.lineTo(0.92, 0.92);
        strokes.moveTo(0.92, 0.6);
        strokes.lineTo(0.6, 0.92);
        colour = QColor(200, 30, 30);
        break;
    case Badge::Arrow:
        strokes.moveTo(0.5, 0.82);
        strokes.lineTo(0.92, 0.82);
        strokes.moveTo(0.76, 0.66);
        strokes.lineTo(0.92, 0.82);
        strokes.lineTo(0.76, 0.98);
        colour = QColor(30, 90, 190);
        break;
    }
    painter.setBrush(Qt::NoBrush);
    // The white pass is 0.3 wide and the coloured pass 0.14, leaving a white rim 0.08 wide on each
    // side of every stroke.
    painter.setPen(QPen(Qt::white, 0.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(strokes);
    painter.setPen(QPen(colour, 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(strokes);
}

void DrawFigure(QPainter& painter, Figure figure)
{
    switch (figure)
    {
    case Figure::Folder: DrawFolder(painter); break;
    case Figure::Emitter: DrawEmitter(painter); break;
    case Figure::ParticleType: DrawParticleType(painter); break;
    case Figure::Shape: DrawShape(painter); break;
    case Figure::MagnifyingGlass: DrawMagnifyingGlass(painter); break;
    }
}

struct CPictureParts
{
    Figure figure;
    Badge badge;
};

CPictureParts PartsOf(SmallButtonPicture picture)
{
    switch (picture)
    {
    case SmallButtonPicture::NewFolder: return {Figure::Folder, Badge::Plus};
    case SmallButtonPicture::DeleteFolder: return {Figure::Folder, Badge::Cross};
    case SmallButtonPicture::NewEmitter: return {Figure::Emitter, Badge::Plus};
    case SmallButtonPicture::DeleteEmitter: return {Figure::Emitter, Badge::Cross};
    case SmallButtonPicture::NewParticleType: return {Figure::ParticleType, Badge::Plus};
    case SmallButtonPicture::DeleteParticleType: return {Figure::ParticleType, Badge::Cross};
    case SmallButtonPicture::NewShape: return {Figure::Shape, Badge::Plus};
    case SmallButtonPicture::DeleteShape: return {Figure::Shape, Badge::Cross};
    case SmallButtonPicture::ExportShape: return {Figure::Shape, Badge::Arrow};
    case SmallButtonPicture::WhereUsed: return {Figure::MagnifyingGlass, Badge::None};
    }
    // Reached only for a value outside the enumeration's named ones, which then draws the plain
    // magnifying glass.
    return {Figure::MagnifyingGlass, Badge::None};
}

} // namespace

QIcon SmallButtonIcon(SmallButtonPicture picture)
{
    QPixmap pixmap(kSmallButtonIconSize, kSmallButtonIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // After the scale, coordinates and pen widths are fractions of the icon's side, so a pen of
    // 0.06 is 6 percent of it.
    painter.scale(kSmallButtonIconSize, kSmallButtonIconSize);
    const CPictureParts parts = PartsOf(picture);
    DrawFigure(painter, parts.figure);
    DrawBadge(painter, parts.badge);
    // Painting must end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

QPushButton* NewSmallButton(SmallButtonPicture picture, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setIcon(SmallButtonIcon(picture));
    button->setIconSize(QSize(kSmallButtonIconSize, kSmallButtonIconSize));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // The button takes no keyboard focus and, with auto-default off, does not become a dialog's
    // default button when Enter is pressed.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setFixedWidth(kButtonWidth);
    return button;
}
