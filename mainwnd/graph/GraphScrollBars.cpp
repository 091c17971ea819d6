/*
 * Adapts Qt scroll bars to the graph's scrolling arithmetic. Each bound bar's arrow and page
 * actions, and its released thumb, are turned into GraphScrollCode values and applied to the graph
 * model through ScrollGraphValues or ScrollGraphFrames. The bar is then set back from the model's
 * new state through UpdateValueBar or UpdateFrameBar, so the model, not the bar, decides where the
 * bar stands.
 */
#include "mainwnd/graph/GraphScrollBars.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>

#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphScrolling.h"

CGraphScrollBars::CGraphScrollBars(CGraphCtrl& graph, QScrollBar* valueBar, QScrollBar* frameBar, QObject* parent)
    : QObject(parent), m_graph(graph), m_valueBar(valueBar), m_frameBar(frameBar)
{
    Bind(m_valueBar);
    Bind(m_frameBar);
}

void CGraphScrollBars::Bind(QScrollBar* bar)
{
    if (!bar)
        return;
    // With tracking off, dragging the thumb does not change the bar's value, and the graph scrolls
    // once, on release.
    bar->setTracking(false);
    // The bar's own menu would move it past the graph's rules.
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->installEventFilter(this);
    connect(bar, &QScrollBar::actionTriggered, this, [this, bar](int action) { OnAction(bar, action); });
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] { OnThumbReleased(bar); });
}

bool CGraphScrollBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
    {
        // Wheel events are consumed here, so they never reach the bar and cannot move it.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CGraphScrollBars::OnAction(QScrollBar* bar, int action)
{
    GraphScrollCode code;
    switch (action)
    {
    case QAbstractSlider::SliderSingleStepSub:
        code = GraphScrollCode::LineBack;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = GraphScrollCode::LineForward;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = GraphScrollCode::PageBack;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = GraphScrollCode::PageForward;
        break;
    case QAbstractSlider::SliderMove:
        // The thumb is being dragged: only its release scrolls.
        if (bar->isSliderDown())
            return;
        // Outside a thumb drag, the proposed position is put back to the bar's current value.
        bar->setSliderPosition(bar->value());
        return;
    default:
        // Any other move of the bar is taken back.
        bar->setSliderPosition(bar->value());
        return;
    }
    // The scroll is applied to the model first and the bar is then reset from it, since the model
    // clamps the origin.
    if (bar == m_valueBar)
        ScrollGraphValues(m_graph.Model(), code, 0);
    else
        ScrollGraphFrames(m_graph.Model(), code, 0);
    Scrolled(bar);
}

void CGraphScrollBars::OnThumbReleased(QScrollBar* bar)
{
    if (bar == m_valueBar)
        ScrollGraphValues(m_graph.Model(), GraphScrollCode::ThumbReleased, bar->sliderPosition());
    else
        ScrollGraphFrames(m_graph.Model(), GraphScrollCode::ThumbReleased, bar->sliderPosition());
    Scrolled(bar);
}

void CGraphScrollBars::Scrolled(QScrollBar* bar)
{
    m_graph.repaint();
    if (bar == m_valueBar)
        UpdateValueBar();
    else
        UpdateFrameBar();
}

void CGraphScrollBars::LayOutGraph()
{
    // The font's line height is passed to the layout as the text height.
    m_graph.Model().UpdateLayout(m_graph.width(), m_graph.height(), QFontMetrics(m_graph.font()).height());
}

void CGraphScrollBars::UpdateValueBar()
{
    if (!m_valueBar)
        return;
    // Raising an origin that lay below the axis changes what is drawn, so in that case the graph
    // is scheduled for a repaint.
    const bool raised = ClampValueOrigin(m_graph.Model());
    LayOutGraph();
    const CGraphScrollBarState state = ValueScrollBarState(m_graph.Model());
    Apply(*m_valueBar, state);
    m_valueBar->setVisible(state.visible);
    if (raised)
        m_graph.update();
}

void CGraphScrollBars::UpdateFrameBar()
{
    if (!m_frameBar)
        return;
    LayOutGraph();
    Apply(*m_frameBar, FrameScrollBarState(m_graph.Model()));
}

void CGraphScrollBars::Apply(QScrollBar& bar, const CGraphScrollBarState& state)
{
    // Signals stay blocked while the bar is set from the model. The range is set before the value,
    // so the value is not clamped to the old range.
    const QSignalBlocker quiet(bar);
    bar.setRange(state.minimum, state.maximum);
    bar.setPageStep(state.page);
    bar.setValue(state.position);
}
