#pragma once

// Binds scroll bars to a graph control: their arrows, page clicks and released thumb scroll the
// graph, and the update operations set them from the graph's origins and ranges. The graph does
// not follow the thumb while it is dragged, and the mouse wheel over a bar does nothing. The
// graph pane binds both bars; a property page may bind only its frame bar.

#include <QObject>

class CGraphCtrl;
class QScrollBar;
struct CGraphScrollBarState;

class CGraphScrollBars : public QObject
{
    Q_OBJECT

public:
    // Either bar may be null.
    CGraphScrollBars(CGraphCtrl& graph, QScrollBar* valueBar, QScrollBar* frameBar, QObject* parent = nullptr);

    // Both lay the graph out first, so that a bar shows the visible extent and frame page of
    // the present origins, also when the graph asks from inside its own layout.
    //
    // The value bar: a value origin below the axis is raised first; the bar hides when the
    // whole span of the axis is visible and shows otherwise.
    void UpdateValueBar();
    void UpdateFrameBar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutGraph();
    void Bind(QScrollBar* bar);
    void OnAction(QScrollBar* bar, int action);
    void OnThumbReleased(QScrollBar* bar);
    void Scrolled(QScrollBar* bar);
    static void Apply(QScrollBar& bar, const CGraphScrollBarState& state);

    CGraphCtrl& m_graph;
    QScrollBar* m_valueBar;
    QScrollBar* m_frameBar;
};
