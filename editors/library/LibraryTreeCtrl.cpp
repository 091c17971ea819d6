#include "editors/library/LibraryTreeCtrl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include "editors/library/LibraryDropRules.h"

namespace
{
constexpr int kAutoScrollMs = 75;
}

CLibraryTreeCtrl::CLibraryTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    // The tree's own drag and drop would move items by other rules.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    m_scrollTimer.setInterval(kAutoScrollMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CLibraryTreeCtrl::OnAutoScroll);
}

void CLibraryTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (m_pressed)
        m_pressed();
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton)
    {
        // The context menu acts on the item under the pointer.
        if (!m_dragging)
            if (QTreeWidgetItem* item = itemAt(position))
                setCurrentItem(item);
        return;
    }
    if (m_dragging)
        return;
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
    {
        m_pressedItem = itemAt(position);
        m_pressPosition = position;
    }
}

void CLibraryTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (!m_dragging)
    {
        // With the left button held the pointer drags; the tree's own handling would move the
        // selection along instead.
        const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
        if (!leftHeld)
        {
            QTreeWidget::mouseMoveEvent(event);
            return;
        }
        if (m_pressedItem &&
            (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        {
            QTreeWidgetItem* item = m_pressedItem;
            m_pressedItem = nullptr;
            if (!m_canDrag || m_canDrag(item))
                BeginDrag(item, position);
        }
        if (!m_dragging)
            return;
    }
    m_pointer = position;
    MoveDragImage(position);
    // Over no item there is no drop target, so a release there drops nowhere.
    SetDropTarget(itemAt(position));
}

void CLibraryTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressedItem = nullptr;
    const bool drops = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (!m_dragging || !drops)
    {
        QTreeWidget::mouseReleaseEvent(event);
        return;
    }
    QTreeWidgetItem* source = m_dragItem;
    QTreeWidgetItem* target = m_dropTarget;
    // The auto-scroll leaves a drop target while the pointer is beyond the edges; a release
    // outside the tree drops nowhere.
    const bool inTree = rect().contains(viewport()->mapTo(this, event->position().toPoint()));
    EndDrag();
    if (inTree && target && target != source && m_drop)
        m_drop(source, target);
}

void CLibraryTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && m_doubleClick)
        m_doubleClick();
}

void CLibraryTreeCtrl::focusOutEvent(QFocusEvent* event)
{
    // Another window took the keyboard: the drag ends without a drop.
    if (m_dragging)
        EndDrag();
    QTreeWidget::focusOutEvent(event);
}

void CLibraryTreeCtrl::hideEvent(QHideEvent* event)
{
    if (m_dragging)
        EndDrag();
    QTreeWidget::hideEvent(event);
}

void CLibraryTreeCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem row = option;
    if (m_dropTarget && itemFromIndex(index) == m_dropTarget)
        row.state |= QStyle::State_Selected;
    QTreeWidget::drawRow(painter, row, index);
}

void CLibraryTreeCtrl::BeginDrag(QTreeWidgetItem* item, const QPoint& position)
{
    m_dragItem = item;
    m_dropTarget = nullptr;
    setCurrentItem(item);
    m_dragImage = new QLabel(viewport());
    m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragImage->setPixmap(viewport()->grab(visualItemRect(item)));
    m_dragImage->adjustSize();
    m_dragging = true;
    m_pointer = position;
    MoveDragImage(position);
    m_dragImage->show();
    // The mouse events reach the tree's handlers through its viewport, so the viewport holds
    // the mouse.
    viewport()->grabMouse();
    m_ticks = 0;
    m_scrollTimer.start();
}

void CLibraryTreeCtrl::MoveDragImage(const QPoint& position)
{
    if (m_dragImage)
        m_dragImage->move(position - kDragHotSpot);
}

void CLibraryTreeCtrl::SetDropTarget(QTreeWidgetItem* target)
{
    if (target == m_dropTarget)
        return;
    m_dropTarget = target;
    viewport()->update();
}

void CLibraryTreeCtrl::OnAutoScroll()
{
    ++m_ticks;
    MoveDragImage(m_pointer);
    const std::optional<int> depth = AutoScrollDepth(m_pointer.y(), viewport()->height());
    if (!depth || m_ticks % AutoScrollPeriod(*depth < 0 ? -*depth : *depth) != 0)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (*depth < 0)
    {
        bar->setValue(bar->value() - bar->singleStep());
        SetDropTarget(itemAt(QPoint(1, 1)));
    }
    else
    {
        bar->setValue(bar->value() + bar->singleStep());
        QTreeWidgetItem* last = itemAt(QPoint(1, viewport()->height() - 1));
        SetDropTarget(last ? last : m_dropTarget);
    }
}

void CLibraryTreeCtrl::EndDrag()
{
    m_dragging = false;
    m_scrollTimer.stop();
    viewport()->releaseMouse();
    delete m_dragImage;
    m_dragImage = nullptr;
    SetDropTarget(nullptr);
    m_dragItem = nullptr;
}
