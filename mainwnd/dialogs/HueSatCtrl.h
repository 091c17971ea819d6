#pragma once

// The Choose Color dialog's hue-saturation field. A press or a drag sets the hue and the
// saturation from the point, also past the edges, and reports it; the current pair is marked
// with a small black square.

#include <QImage>
#include <QWidget>

class CHueSatCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit CHueSatCtrl(QWidget* parent = nullptr);

    // (x, y) in the control.
    void SetFromPoint(int x, int y);

    int m_hue = 0;
    int m_saturation = 0;

signals:
    // A press or a drag set m_hue and m_saturation.
    void Picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PickAt(const QPointF& position);

    // Made again only when the size changes.
    QImage m_field;
    bool m_dragging = false;
};
