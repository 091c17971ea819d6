/*
 * Builds the graph pane: the graph control, the value bar in the left strip, the frame bar in the
 * bottom strip, and a CGraphScrollBars that ties the bars to the graph. The pane is the graph
 * control's host. Repaints and scroll notifications are answered here, and everything else is
 * forwarded to the frame host. The value bar starts hidden until ShowScrollBars sets the
 * visibility of both bars.
 */
#include "mainwnd/graph/GraphView.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphScrollBars.h"
#include "mainwnd/graph/ScaleGraphPointsDlg.h"

CGraphView::CGraphView(CGlintmoteApp& app, CGraphHost& frameHost, QWidget* parent)
    : QWidget(parent), m_frameHost(frameHost)
{
    // The pane passes itself as the graph's host, so the graph's callbacks land in the private
    // overrides.
    m_graph = new CGraphCtrl(app, *this, this);
    m_graph->SetNumberPrompt(&m_numberPrompt);
    m_valueBar = new QScrollBar(Qt::Vertical, this);
    m_valueBar->hide();
    m_frameBar = new QScrollBar(Qt::Horizontal, this);
    m_scrollBars = new CGraphScrollBars(*m_graph, m_valueBar, m_frameBar, this);
    connect(m_graph, &CGraphCtrl::scaleRequested, this, &CGraphView::OnScale);
}

void CGraphView::AttachStage(CStageContent* stage, CUndoOperations* undo)
{
    m_graph->Model().AttachStage(stage, undo);
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    const int height = event->size().height();
    // Example: for 300 by 200, the graph gets 288 by 188 at x 12, the value bar 12 by 200 at the
    // left, and the frame bar 288 by 12 at (12, 188). The strips are kept even when their bars are
    // hidden.
    m_graph->setGeometry(kBarThickness, 0, width - kBarThickness, height - kBarThickness);
    m_valueBar->setGeometry(0, 0, kBarThickness, height);
    m_frameBar->setGeometry(kBarThickness, height - kBarThickness, width - kBarThickness, kBarThickness);
    QWidget::resizeEvent(event);
}

void CGraphView::paintEvent(QPaintEvent*)
{
    // Only the strips of hidden bars show through.
    QPainter(this).fillRect(rect(), Qt::white);
}

void CGraphView::wheelEvent(QWheelEvent* event)
{
    // Accepting the event without scrolling keeps a wheel turn on the pane from passing on to its
    // parent.
    event->accept();
}

void CGraphView::RepaintGraph()
{
    m_graph->update();
}

void CGraphView::UpdateVertScrollBar()
{
    m_scrollBars->UpdateValueBar();
}

void CGraphView::UpdateHorzScrollBar()
{
    m_scrollBars->UpdateFrameBar();
}

void CGraphView::BeginOverLifeView()
{
    m_graph->BeginOverLifeView();
}

void CGraphView::EndOverLifeView()
{
    m_graph->EndOverLifeView();
}

void CGraphView::ResetValueScroll()
{
    // Only the origin is reset; nothing is repainted here.
    m_graph->Model().m_axes.m_valueOrigin = 0;
}

void CGraphView::ShowScrollBars(bool vertical, bool horizontal)
{
    m_valueBar->setVisible(vertical);
    m_frameBar->setVisible(horizontal);
    // repaint() paints at once rather than scheduling a paint as update() does; after that, only
    // the bars being shown are set from the graph's ranges.
    m_graph->repaint();
    if (vertical)
        UpdateVertScrollBar();
    if (horizontal)
        UpdateHorzScrollBar();
}

// The dialog may return without changing anything, yet the graph is repainted either way.
void CGraphView::OnScale()
{
    ScaleGraphWithDialog(m_graph->Model(), this);
    m_graph->repaint();
}
