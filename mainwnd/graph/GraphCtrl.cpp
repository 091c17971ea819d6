/*
 * A Qt widget that draws the graph held in its CGraphModel and passes mouse, wheel and menu input
 * to it. Painting goes through an off-screen image: RenderCache draws grid, labels, name boxes,
 * references and the target curve, and paintEvent copies the needed part to the screen and draws
 * the current-frame marker over it, so the marker never enters the cache. When only the marker
 * moves, DrawFrameMarker records the changed region and repaints just that from the cache. A drag
 * that calls for scrolling drives a single-shot timer that re-arms itself until the model reports
 * no direction.
 */
#include "mainwnd/graph/GraphCtrl.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <tuple>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <limits>

#include "model/project/GlintmoteApp.h"

namespace
{
// The least space between two frame labels.
constexpr int kFrameLabelGap = 4;
} // namespace

CGraphCtrl::CGraphCtrl(CGlintmoteApp& app, CGraphHost& host, QWidget* parent)
    : QWidget(parent), m_model(app, host)
{
    // Every paint covers its rectangle from the cache, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // A small sans font, so that labels of three digits fit between grid lines ten frames apart.
    QFont labelFont = font();
    labelFont.setPixelSize(10);
    setFont(labelFont);
    // Single-shot and re-armed by StartAutoScroll after each tick, so each interval is read afresh
    // from the model.
    m_autoScrollTimer.setSingleShot(true);
    m_autoScrollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, &CGraphCtrl::OnAutoScrollTimer);
}

void CGraphCtrl::resizeEvent(QResizeEvent* event)
{
    // Dropping the cache forces a full render on the next paint.
    m_cache = QImage();
    QWidget::resizeEvent(event);
}

void CGraphCtrl::paintEvent(QPaintEvent* event)
{
    // A marker move repaints its columns from the cache; every other paint redraws the graph.
    const bool markerOnly = !m_cache.isNull() && m_cache.size() == size() && !m_markerRegion.isEmpty() &&
                            (event->region() - m_markerRegion).isEmpty();
    // The recorded region serves one paint only, so a later unrelated paint cannot pass as a
    // marker move.
    m_markerRegion = QRegion();
    if (!markerOnly)
        RenderCache();
    QPainter painter(this);
    // The marker is drawn over this copy, so the cache keeps the graph without it.
    painter.drawImage(event->rect(), m_cache, event->rect());
    // An embedded graph with no target stays blank; the pane draws the marker even then.
    if (m_model.HasTarget() || !m_model.m_embedded)
        DrawFrameOverlay(painter);
}

void CGraphCtrl::RenderCache()
{
    m_cache = QImage(size(), QImage::Format_RGB32);
    m_cache.fill(Qt::white);
    QPainter painter(&m_cache);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // The layout is updated from the current size and font height before any grid or curve is
    // read.
    m_model.UpdateLayout(width(), height(), metrics.height());
    if (!m_model.HasTarget() && m_model.m_embedded)
        return;

    painter.setPen(QColor(235, 235, 235));
    const int labelRowY = m_model.m_labelRowY;
    // A label that would run into the one before it or past an edge is left out.
    int labelsEnd = std::numeric_limits<int>::min();
    for (const CGraphGridLine& line : m_model.FrameGrid())
    {
        painter.drawLine(line.pixel, 0, line.pixel, labelRowY);
        const QString label = QString::fromStdString(line.label);
        const int labelLeft = line.pixel - metrics.horizontalAdvance(label) / 2;
        const int labelRight = labelLeft + metrics.horizontalAdvance(label);
        // The grid line is drawn regardless. With 20 px labels centred at x 100 and 118, the first
        // ends at 110 and the second starts at 108, before 110 + 4, so it is skipped and labelsEnd
        // stays 110.
        if (labelLeft < 0 || labelRight > width() || labelLeft < labelsEnd + kFrameLabelGap)
            continue;
        labelsEnd = labelRight;
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(labelLeft, labelRowY + metrics.ascent(), label);
        painter.restore();
    }
    const QFont valueFont = ValueLabelFont();
    const QFontMetrics valueMetrics(valueFont);
    for (const CGraphGridLine& line : m_model.ValueGrid())
    {
        painter.drawLine(kGraphGridLeft, line.pixel, width(), line.pixel);
        if (line.label.empty())
            continue;
        const QString label = QString::fromStdString(line.label);
        painter.save();
        painter.setPen(Qt::black);
        painter.setFont(valueFont);
        // Centred on its line, but never cut by the control's top or bottom edge.
        const int top =
            std::clamp(line.pixel - valueMetrics.height() / 2, 0, std::max(height() - valueMetrics.height(), 0));
        // Right-aligned to x 28, but a wider label starts at 0.
        painter.drawText(std::max(kGraphValueLabelRight - valueMetrics.horizontalAdvance(label), 0),
                         top + valueMetrics.ascent(), label);
        painter.restore();
    }
    DrawNameBoxes(painter);

    const std::vector<CGraphCurve> references = m_model.ShownReferences();
    const QColor referenceColors[] = {QColor(190, 190, 220), QColor(190, 220, 190)};
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        // With two references their order picks the colours; with one, the A flag tells whether it
        // is A or B.
        const int which = references.size() == 2 ? static_cast<int>(i) : (m_model.m_showRefA ? 0 : 1);
        DrawCurve(painter, references[i], referenceColors[which], false);
    }
    // The target is drawn last, over the references, and only it marks its selected key in red.
    DrawCurve(painter, m_model.TargetCurve(), Qt::black, true);
}

QFont CGraphCtrl::ValueLabelFont() const
{
    // The widest label fits left of the grid, with a pixel to spare at the control's edge.
    constexpr int kSmallestPixelSize = 6;
    constexpr int kRoom = kGraphValueLabelRight - 1;
    QFont labelFont = font();
    // Starts at the widget's 10 px and drops one pixel while any label is wider than 27 px; the
    // loop stops at 6 px, which is used even if labels still do not fit.
    for (int size = labelFont.pixelSize(); size > kSmallestPixelSize; --size)
    {
        const QFontMetrics metrics(labelFont);
        const std::vector<CGraphGridLine>& grid = m_model.ValueGrid();
        const bool fits = std::all_of(grid.begin(), grid.end(), [&](const CGraphGridLine& line) {
            return metrics.horizontalAdvance(QString::fromStdString(line.label)) <= kRoom;
        });
        if (fits)
            break;
        labelFont.setPixelSize(size - 1);
    }
    return labelFont;
}

void CGraphCtrl::DrawNameBoxes(QPainter& painter) const
{
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    auto drawBox = [&](const QRect& box, const QString& text, const QColor& color) {
        painter.setPen(color);
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        // Puts the text's top one pixel below the box's top edge.
        painter.drawText(box.left() + 3, 5 + (box.top() - 4) + metrics.ascent(), text);
        painter.setBrush(Qt::NoBrush);
    };
    const QString name = QString::fromStdString(m_model.PropertyName(m_model.m_app.m_graphPropertyId));
    drawBox(QRect(QPoint(51, 4), QPoint(metrics.horizontalAdvance(name) + 57, textHeight + 6)), name,
            QColor(160, 160, 160));

    const QColor colors[] = {QColor(190, 190, 220), QColor(190, 220, 190)};
    int top = 4;
    for (int which = 0; which < 2; ++which)
    {
        if (!m_model.IsReferenceShown(which))
            continue;
        const QString reference = QString::fromStdString(m_model.ReferenceName(which));
        const int left = width() - metrics.horizontalAdvance(reference) - 8 - 3;
        drawBox(QRect(QPoint(left, top), QPoint(width() - 3, top + textHeight + 2)), reference, colors[which]);
        // Each shown reference box sits textHeight + 4 below the one before, down from the top
        // right.
        top += textHeight + 4;
    }
}

void CGraphCtrl::DrawCurve(QPainter& painter, const CGraphCurve& curve, const QColor& color, bool target) const
{
    if (!HasGraphKeys(curve.keys))
        return;
    const std::vector<CGraphPoint> points = m_model.CurvePoints(curve);
    if (points.empty())
        return;
    painter.save();
    // From x 32, right of the grid's start at 31, down to two pixels below the baseline, so keys
    // and lines never cover the value labels.
    painter.setClipRect(QRect(QPoint(32, 0), QPoint(width(), m_model.Axes().m_baseline + 2)));
    painter.setBrush(Qt::NoBrush);
    // Capped to the last point, so a selection past the end marks the last key.
    const int selected = std::min(m_model.m_selectedKey, static_cast<int>(points.size()) - 1);
    const CKeyTrack* const* positionKeys = std::get_if<CKeyTrack*>(&curve.keys);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const QPoint point(points[i].x, points[i].y);
        painter.setPen(color);
        // An on/off row joins only points 0-1, 2-3 and so on, one segment per on span; other modes
        // join each pair in turn.
        if (i > 0 && (curve.mode != GRAPH_ON_OFF_ROW || i % 2 == 1))
            painter.drawLine(QPoint(points[i - 1].x, points[i - 1].y), point);
        painter.setPen(target && static_cast<int>(i) == selected ? QColor(255, 0, 0) : color);
        painter.drawRect(point.x() - 2, point.y() - 2, 4, 4);
        // Key tracks of id 51 draw a vertical tick through each curved key.
        if (curve.id == 51 && positionKeys && (**positionKeys)[i]->m_curved)
            painter.drawLine(point.x(), point.y() - 5, point.x(), point.y() + 5);
    }
    // Value and stepped curves run their last value to the right edge; an on/off row does so only
    // when its last point has no partner.
    const bool openEnd = curve.mode == GRAPH_VALUE_CURVE || curve.mode == GRAPH_STEPPED_CURVE ||
                         (curve.mode == GRAPH_ON_OFF_ROW && points.size() % 2 == 1);
    if (openEnd)
    {
        painter.setPen(color);
        painter.drawLine(points.back().x, points.back().y, width(), points.back().y);
    }
    painter.restore();
}

void CGraphCtrl::DrawFrameOverlay(QPainter& painter)
{
    const int x = m_model.CurrentFrameX();
    // Stored even when negative, so the next marker move knows where to clear; a negative x gives
    // an empty region.
    m_markerX = x;
    if (x < 0)
        return;
    const int labelRowY = m_model.m_labelRowY;
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(x, 0, x, labelRowY);
    if (m_model.m_embedded)
        return;

    const QFontMetrics metrics(font());
    // Never below 1, so a current frame under 0 still reads 1.
    const QString text = QString::number(std::max(m_model.m_app.m_currentFrame + 1, 1));
    const int textWidth = metrics.horizontalAdvance(text);
    const QRect box(QPoint(x - textWidth / 2 - 4, labelRowY - 1), QPoint(x + textWidth / 2 + 5, labelRowY + metrics.height() + 1));
    painter.fillRect(box, palette().button());
    painter.setPen(palette().light().color());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.topLeft(), box.topRight());
    painter.setPen(palette().dark().color());
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.setPen(QColor(255, 0, 0));
    painter.drawText(x - textWidth / 2, labelRowY + metrics.ascent(), text);
    m_model.m_frameBoxLeft = box.left() + 1;
}

QRegion CGraphCtrl::FrameOverlayRegion(int x) const
{
    if (x < 0)
        return {};
    // The line and the widest frame box that can sit on it.
    const QFontMetrics metrics(font());
    // Sized for a five-digit number plus 6 px each side, wider than any box DrawFrameOverlay
    // draws, so the current frame need not be measured.
    const int halfBox = metrics.horizontalAdvance(QStringLiteral("32767")) / 2 + 6;
    return QRegion(x, 0, 1, m_model.m_labelRowY + 1) +
           QRegion(x - halfBox, m_model.m_labelRowY - 1, 2 * halfBox + 1, metrics.height() + 3);
}

void CGraphCtrl::DrawFrameMarker()
{
    const CGraphMarkerMove move = m_model.AdvanceFrameMarker();
    // A paged move shifts the whole graph, so everything goes through the full render.
    if (move.paged)
    {
        repaint();
        return;
    }
    if (!move.moved)
        return;
    // Covers where the marker was last drawn and both positions the model reports, so no trace of
    // an old box remains.
    const QRegion changed = FrameOverlayRegion(m_markerX) + FrameOverlayRegion(move.oldX) + FrameOverlayRegion(move.newX);
    m_markerRegion = changed;
    // repaint paints straight away, so the paint that reads m_markerRegion is this one.
    repaint(changed);
}

void CGraphCtrl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_model.m_host.GraphFocused();
}

void CGraphCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A right press only records the point and takes focus; the context-menu event that follows
    // uses it.
    if (event->button() == Qt::RightButton)
    {
        setFocus();
        m_model.m_rightClick = {pos.x(), pos.y()};
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    m_model.ButtonDown(pos.x(), pos.y(), event->modifiers().testFlag(Qt::ControlModifier));
    if (m_model.DraggingKey())
        setCursor(m_model.m_groupMove ? Qt::SizeAllCursor : Qt::SizeHorCursor);
    repaint();
}

void CGraphCtrl::mouseMoveEvent(QMouseEvent* event)
{
    // Moves count only between a left press and its release.
    if (!m_model.m_buttonDown)
        return;
    const QPoint pos = event->position().toPoint();
    m_model.MouseMove(pos.x(), pos.y());
    repaint();
    StartAutoScroll();
}

void CGraphCtrl::StartAutoScroll()
{
    // A running timer is left alone, so quick moves do not keep putting off its tick.
    if (m_model.AutoScrollDirection() == GraphAutoScroll::None)
        m_autoScrollTimer.stop();
    else if (!m_autoScrollTimer.isActive())
        m_autoScrollTimer.start(m_model.AutoScrollInterval());
}

void CGraphCtrl::OnAutoScrollTimer()
{
    // Each tick scrolls once, repaints and re-arms, so scrolling goes on until the model reports
    // no direction or the button is released.
    m_model.AutoScrollTick();
    repaint();
    StartAutoScroll();
}

void CGraphCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Stopped before ButtonUp, so no tick scrolls a finished drag.
    m_autoScrollTimer.stop();
    m_model.ButtonUp();
    unsetCursor();
    repaint();
}

void CGraphCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_model.DoubleClick(pos.x(), pos.y());
    repaint();
}

void CGraphCtrl::wheelEvent(QWheelEvent* event)
{
    m_model.Wheel(event->angleDelta().y(), event->buttons().testFlag(Qt::MiddleButton));
    repaint();
    // Accepted so the wheel does not also reach a parent widget.
    event->accept();
}

void CGraphCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu opened from the keyboard has no right press before it, so the event's own position
    // becomes the clicked point.
    if (event->reason() != QContextMenuEvent::Mouse)
        m_model.m_rightClick = {event->pos().x(), event->pos().y()};
    if (!m_model.PrepareContextMenu())
        return;
    // Shows a key newly selected by the right-click in red while the menu is open.
    repaint();

    QMenu menu(this);
    const auto add = [](QMenu& to, const char* text, const char* prompt, auto slot) {
        QAction* action = to.addAction(QString::fromUtf8(text), slot);
        // The status tip is what the status bar shows while the pointer rests on the action.
        action->setStatusTip(QString::fromUtf8(prompt));
        return action;
    };
    QAction* remove = add(menu, "&Delete", "Deletes the point that was right-clicked", [this] { m_model.DeletePoint(); });
    // Delete, the zooms and the reference toggles are enabled from the model's checks at menu
    // time; Reset, Mirror and Flip check again inside the model.
    remove->setEnabled(m_model.CanDelete());
    add(menu, "&Reset", "Deletes every key and starts the curve again from its default", [this] { m_model.Reset(); });
    add(menu, "&Scale", "Scales the keys' values or frames by a factor", [this] { emit scaleRequested(); });
    if (m_model.IsOverLifeMode())
    {
        add(menu, "&Mirror", "Mirrors the curve over the particle's life", [this] { m_model.Mirror(); });
        add(menu, "&Flip", "Turns the curve upside down", [this] { m_model.Flip(); });
    }
    menu.addSeparator();
    QMenu* zoom = menu.addMenu(QStringLiteral("&Zoom"));
    const std::tuple<const char*, const char*, GraphZoom> zooms[] = {
        {"&Y in", "Shows fewer values over the graph's height", GraphZoom::ValueIn},
        {"Y &out", "Shows more values over the graph's height", GraphZoom::ValueOut},
        {"&X in", "Shows fewer frames over the graph's width", GraphZoom::FrameIn},
        {"X o&ut", "Shows more frames over the graph's width", GraphZoom::FrameOut}};
    for (const auto& [text, prompt, which] : zooms)
    {
        QAction* action = add(*zoom, text, prompt, [this, which = which] { m_model.Zoom(which); });
        action->setEnabled(m_model.CanZoom(which));
    }
    QMenu* reference = menu.addMenu(QStringLiteral("R&eference"));
    add(*reference, "Create &A", "Keeps a copy of the curve as reference A", [this] { m_model.CreateReference(0); });
    add(*reference, "Create &B", "Keeps a copy of the curve as reference B", [this] { m_model.CreateReference(1); });
    reference->addSeparator();
    const std::pair<const char*, const char*> shows[] = {
        {"&Show A", "Shows or hides reference A behind the curve"},
        {"S&how B", "Shows or hides reference B behind the curve"}};
    for (int which = 0; which < 2; ++which)
    {
        QAction* show = add(*reference, shows[which].first, shows[which].second,
                            [this, which] { m_model.ToggleReference(which); });
        // Must run before IsReferenceShown, since it clears an empty slot's flag and the check
        // mark has to reflect that.
        show->setEnabled(m_model.CanShowReference(which));
        show->setCheckable(true);
        show->setChecked(m_model.IsReferenceShown(which));
    }
    // exec returns once the menu closes, after any chosen action has run, and the repaint then
    // shows its result.
    menu.exec(event->globalPos());
    repaint();
}

void CGraphCtrl::OnEnterValue()
{
    // Does nothing until a number prompt has been set.
    if (!m_numberPrompt)
        return;
    m_model.EnterValue(*m_numberPrompt);
    repaint();
}

void CGraphCtrl::OnEnterFrame()
{
    if (!m_numberPrompt)
        return;
    m_model.EnterFrame(*m_numberPrompt);
    repaint();
}
