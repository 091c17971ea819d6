#pragma once

// A horizontal strip showing one gradient of a particle type, with a marker on each point and a
// wider one on the selected point. It keeps its own working copy of the points; the page that
// owns it edits them through the strip's mouse reports and copies them back into the type.

#include <QImage>
#include <QWidget>

#include "editors/properties/GradientStripPoints.h"

class CGradientStatic : public QWidget
{
    Q_OBJECT

public:
    explicit CGradientStatic(QWidget* parent = nullptr);

    // The strip's picture: the gradient between neighbouring points, black right of the last
    // point, a single point as one flat colour, and the markers when asked for.
    static QImage Render(const CGradientStripPoints& points, int width, int height, bool showMarkers);

    // Draws the working points again and repaints.
    void Render();

    CGradientStripPoints m_points;
    int m_showMarkers = 1;

signals:
    // Left button pressed, dragged or released at x along the strip.
    void Pressed(int x);
    void Dragged(int x);
    void Released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_image;
    bool m_dragging = false;
};
