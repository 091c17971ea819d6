/*
 * The calls must come in order. Init copies the cursor's image and hot spot, SetLabelArea lays out
 * the work image, and Build paints a fresh image from that layout. A new Init clears the layout
 * until SetLabelArea runs again.
 */
#include "platform/ui/LabeledCursor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace
{
constexpr int kMaxCursorSize = 32;

QFont LabelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    // Crisp one-colour glyphs: a soft edge would blur into the shadow.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
} // namespace

int CLabeledCursor::Init(const QCursor& base)
{
    const QPixmap pixmap = base.pixmap();
    m_workSize = QSize();
    if (pixmap.isNull()) {
        m_baseImage = QImage();
        m_textHeight = 0;
        return 0;
    }
    m_baseImage = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_baseHotSpot = base.hotSpot();
    m_font = LabelFont();
    m_textHeight = QFontMetrics(m_font).height();
    return 1;
}

int CLabeledCursor::SetLabelArea(int x, int y, int width, int height)
{
    if (m_baseImage.isNull())
        return 0;
    const QRect cursorRect(-m_baseHotSpot, m_baseImage.size());
    const QRect labelRect(x, y, width, height);
    const QRect area = cursorRect.united(labelRect);
    // Any non-empty width rounds up to a multiple of 32 and is then held to 32: width 40 gives 64,
    // then 32, and label parts beyond that are cut off.
    const int roundedWidth = (area.width() + kMaxCursorSize - 1) / kMaxCursorSize * kMaxCursorSize;
    m_workSize = QSize(std::min(roundedWidth, kMaxCursorSize),
                       std::min(area.height(), kMaxCursorSize));
    // With base hot spot (4,4), a 16x16 image and label area (10,10,20,10), the area starts at
    // (-4,-4), which puts the hot spot at (4,4), the base image at (0,0) and the label at (14,14).
    m_hotSpot = -area.topLeft();
    m_basePosition = m_hotSpot - m_baseHotSpot;
    m_labelPosition = m_hotSpot + labelRect.topLeft();
    return 1;
}

std::optional<QCursor> CLabeledCursor::Build(const std::string& text) const
{
    if (m_baseImage.isNull() || m_workSize.isEmpty())
        return std::nullopt;

    QImage work(m_workSize, QImage::Format_ARGB32_Premultiplied);
    work.fill(Qt::transparent);
    QPainter painter(&work);
    painter.drawImage(m_basePosition, m_baseImage);
    painter.setFont(m_font);
    const QString label = QString::fromStdString(text);
    // drawText takes a baseline, so the label's top edge moves down by the font's ascent.
    const QPoint baseline = m_labelPosition + QPoint(0, QFontMetrics(m_font).ascent());
    painter.setPen(Qt::black);
    painter.drawText(baseline + QPoint(1, 1), label);
    painter.setPen(Qt::white);
    painter.drawText(baseline, label);
    painter.end();

    return QCursor(QPixmap::fromImage(work), m_hotSpot.x(), m_hotSpot.y());
}
