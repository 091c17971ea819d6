#pragma once

// The Choose Color dialog's value strip, white at the top and black at the bottom whatever the
// hue. A press or a drag sets the value from the point's height and reports it; the current value
// is marked with a red bar.

#include <QImage>
#include <QWidget>

class CValueStrip : public QWidget
{
    Q_OBJECT

public:
    explicit CValueStrip(QWidget* parent = nullptr);

    // y in the control.
    void SetFromPoint(int y);

    int m_value = 0;

signals:
    void Picked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PickAt(const QPointF& position);

    QImage m_strip;
    bool m_dragging = false;
};
