#pragma once

// The keyframe graph as a widget: maps mouse, wheel and menu events to CGraphModel and draws
// what it lays out. The grid, labels and curves are drawn into a cached image; the
// current-frame line and frame box are drawn over it, so that playback redraws only the
// columns the line leaves and enters.

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <string>

#include "mainwnd/graph/GraphModel.h"

class CGraphCtrl : public QWidget
{
    Q_OBJECT

public:
    CGraphCtrl(CGlintmoteApp& app, CGraphHost& host, QWidget* parent = nullptr);

    CGraphModel& Model() { return m_model; }
    // The dialog of the N and F keys (not owned; none leaves the keys without effect).
    void SetNumberPrompt(CGraphNumberPrompt* prompt) { m_numberPrompt = prompt; }

    void BeginOverLifeView() { m_model.BeginOverLifeView(); }
    void EndOverLifeView() { m_model.EndOverLifeView(); }
    std::string GetPropertyName(int id) const { return m_model.PropertyName(id); }
    // After a played frame: moves the current-frame line.
    void DrawFrameMarker();
    // The keys N and F, forwarded by the host's accelerators.
    void OnEnterValue();
    void OnEnterFrame();

signals:
    // The context menu's Scale command, which the graph pane carries out.
    void scaleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void RenderCache();
    // The label font, made smaller where a value label would not fit left of the grid.
    QFont ValueLabelFont() const;
    void DrawCurve(QPainter& painter, const CGraphCurve& curve, const QColor& color, bool target) const;
    void DrawNameBoxes(QPainter& painter) const;
    // The current-frame line and, unless embedded, the frame box.
    void DrawFrameOverlay(QPainter& painter);
    // What the line at x and its frame box can cover.
    QRegion FrameOverlayRegion(int x) const;
    void StartAutoScroll();
    void OnAutoScrollTimer();

    CGraphModel m_model;
    CGraphNumberPrompt* m_numberPrompt = nullptr;
    QImage m_cache;
    // The part of the widget a marker move asked to redraw: painted from the cache.
    QRegion m_markerRegion;
    int m_markerX = -1;
    QTimer m_autoScrollTimer;
};
