/*
 * Builds the embedded graph page: a graph control hosted by this page, a horizontal frame bar and,
 * when asked, a vertical value bar, both handed to one CGraphScrollBars, above a read-only help
 * box. The graph reaches the page through the host interface, and its scroll callbacks land in the
 * Update methods, which forward to the scroll-bar object. The value bar is optional, so every use
 * of it is guarded.
 */
#include "editors/properties/EmbeddedGraphPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphScrollBars.h"

CEmbeddedGraphPage::CEmbeddedGraphPage(CGlintmoteApp& app, bool withValueBar, QWidget* parent) : QWidget(parent)
{
    m_graph = new CGraphCtrl(app, *this, this);
    m_graph->Model().m_embedded = 1;
    m_graph->SetNumberPrompt(&m_numberPrompt);
    m_graph->setMinimumSize(240, 120);
    m_frameBar = new QScrollBar(Qt::Horizontal, this);
    if (withValueBar)
        m_valueBar = new QScrollBar(Qt::Vertical, this);
    // When withValueBar is false, m_valueBar is still null here, so the scroll-bar object is built
    // with a null value bar.
    m_scrollBars = new CGraphScrollBars(*m_graph, m_valueBar, m_frameBar, this);
    // Nothing is graphed yet: choosing a property shows the bars it scrolls.
    m_frameBar->hide();
    if (m_valueBar)
        m_valueBar->hide();

    auto* graphGrid = new QGridLayout;
    graphGrid->setSpacing(0);
    // Without a value bar, column 0 stays empty and the graph and frame bar still sit in column 1,
    // keeping the frame bar under the graph.
    if (m_valueBar)
        graphGrid->addWidget(m_valueBar, 0, 0);
    graphGrid->addWidget(m_graph, 0, 1);
    graphGrid->addWidget(m_frameBar, 1, 1);

    auto* infoBox = new QGroupBox(tr("Graph Information"), this);
    m_graphInfo = new QPlainTextEdit(infoBox);
    m_graphInfo->setReadOnly(true);
    m_graphInfo->setMaximumHeight(60);
    auto* infoLayout = new QVBoxLayout(infoBox);
    infoLayout->addWidget(m_graphInfo);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the graph grid all extra height; the info box stays small because its
    // text edit is capped at 60 pixels.
    layout->addLayout(graphGrid, 1);
    layout->addWidget(infoBox);
}

void CEmbeddedGraphPage::SetHelpText(const QString& text)
{
    m_graphInfo->setPlainText(text);
}

QString CEmbeddedGraphPage::HelpText() const
{
    return m_graphInfo->toPlainText();
}

void CEmbeddedGraphPage::UpdateValueScrollBar()
{
    // The guard is needed because the page may have been built without a value bar.
    if (m_valueBar)
        m_scrollBars->UpdateValueBar();
}

void CEmbeddedGraphPage::UpdateFrameScrollBar()
{
    m_scrollBars->UpdateFrameBar();
}

void CEmbeddedGraphPage::RepaintGraph()
{
    m_graph->update();
}
