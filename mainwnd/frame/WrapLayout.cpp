/*
 * Lays out items in rows: Arrange fills a row while the next item's preferred width plus spacing
 * still fits inside the margins, then starts the next row below. The one routine both measures,
 * for heightForWidth, and places, for setGeometry, so the reported height for a width matches what
 * placing at that width uses. Empty items are skipped throughout, and the layout owns and finally
 * deletes its items.
 */
#include "mainwnd/frame/WrapLayout.h"

#include <QWidget>
#include <algorithm>

CWrapLayout::CWrapLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
}

CWrapLayout::~CWrapLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CWrapLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int CWrapLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* CWrapLayout::itemAt(int index) const
{
    // QList::value gives a null pointer for an index out of range, which ends a caller's walk over
    // the items.
    return m_items.value(index);
}

QLayoutItem* CWrapLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int CWrapLayout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

QSize CWrapLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // Spacing goes only between items: the first visible item adds none, since width is still
        // 0.
        width += (width ? spacing() : 0) + size.width();
        height = std::max(height, size.height());
    }
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize CWrapLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            width = std::max(width, item->sizeHint().width());
    return QSize(width + margins.left() + margins.right(), sizeHint().height());
}

void CWrapLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int CWrapLayout::Arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int first = 0;
    while (first < m_items.size()) {
        // The items of this row, each at its preferred size, centred on the row's height.
        int width = 0;
        int rowHeight = 0;
        int last = first;
        for (; last < m_items.size(); ++last) {
            const QLayoutItem* item = m_items.at(last);
            if (item->isEmpty())
                continue;
            const QSize size = item->sizeHint();
            const int wider = width + (width ? spacing() : 0) + size.width();
            // A row always takes at least one item, even one wider than the area; with width 100,
            // spacing 6 and items 40 wide, two fit (86) and the third (132) starts a new row.
            if (width && wider > area.width())
                break;
            width = wider;
            rowHeight = std::max(rowHeight, size.height());
        }
        if (place) {
            int x = area.x();
            for (int index = first; index < last; ++index) {
                QLayoutItem* item = m_items.at(index);
                if (item->isEmpty())
                    continue;
                const QSize size = item->sizeHint();
                item->setGeometry(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size));
                x += size.width() + spacing();
            }
        }
        first = last;
        y += rowHeight + (first < m_items.size() ? spacing() : 0);
    }
    // y began at the top margin below rect's top, so adding the bottom margin gives the full
    // height; an empty layout measures just its margins.
    return y - rect.y() + contentsMargins().bottom();
}
