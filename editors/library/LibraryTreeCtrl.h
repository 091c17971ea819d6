#pragma once

// The library pane's tree: its own drag and drop of folders and emitter types on the mouse
// events (a drag image beside the pointer, the drop target highlighted, auto-scroll near the
// edges, a right-button release dropping like the left, a release outside the tree, hiding the
// tree or its losing the keyboard ending the drag without a drop), a right-button press that selects the item under
// the pointer, and a double click that opens the library editor.

#include <QPoint>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

class QLabel;

class CLibraryTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CLibraryTreeCtrl(QWidget* parent = nullptr);

    // Whether an item may be dragged.
    void SetCanDrag(std::function<bool(QTreeWidgetItem*)> canDrag) { m_canDrag = std::move(canDrag); }
    // Called on a drop on another item than the dragged one.
    void SetDrop(std::function<void(QTreeWidgetItem* source, QTreeWidgetItem* target)> drop) { m_drop = std::move(drop); }
    // Called on a press of either button, before the tree moves its selection.
    void SetPressed(std::function<void()> pressed) { m_pressed = std::move(pressed); }
    // Called on a double click.
    void SetDoubleClick(std::function<void()> doubleClick) { m_doubleClick = std::move(doubleClick); }

    bool IsDragging() const { return m_dragging; }
    QTreeWidgetItem* DropTarget() const { return m_dropTarget; }
    const QTimer& AutoScrollTimer() const { return m_scrollTimer; }
    // The drag image's top-left corner lies this far from the pointer's hot spot.
    static constexpr QPoint kDragHotSpot{-15, -15};

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void BeginDrag(QTreeWidgetItem* item, const QPoint& position);
    void MoveDragImage(const QPoint& position);
    void SetDropTarget(QTreeWidgetItem* target);
    void OnAutoScroll();
    void EndDrag();

    std::function<bool(QTreeWidgetItem*)> m_canDrag;
    std::function<void(QTreeWidgetItem*, QTreeWidgetItem*)> m_drop;
    std::function<void()> m_pressed;
    std::function<void()> m_doubleClick;
    bool m_dragging = false;
    QTreeWidgetItem* m_pressedItem = nullptr;
    QPoint m_pressPosition;
    QTreeWidgetItem* m_dragItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QLabel* m_dragImage = nullptr;
    // The pointer in viewport coordinates, as the last mouse move left it.
    QPoint m_pointer;
    QTimer m_scrollTimer;
    int m_ticks = 0;
};
