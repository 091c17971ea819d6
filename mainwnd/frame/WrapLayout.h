#pragma once

// A layout that puts its widgets in a row, left to right, and starts a new row below when the
// next one would not fit the width: a floating toolbar's buttons as the window's width allows.

#include <QLayout>
#include <QList>

class CWrapLayout : public QLayout
{
public:
    explicit CWrapLayout(QWidget* parent, int spacing);
    ~CWrapLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // All items in one row.
    QSize sizeHint() const override;
    // As narrow as the widest item, as low as one row.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `place` is false); the height used.
    int Arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
};
