#pragma once

// The graph pane: the keyframe graph with the value scroll bar in a 12-pixel strip on its left
// and the frame scroll bar in a 12-pixel strip below it. A hidden bar leaves its strip white.
// The pane is the graph's host: it answers the graph's repaints and scroll updates itself and
// passes everything else on to the main frame's host. The project tree shows and hides the bars
// through CHierarchyGraph.

#include <QWidget>

#include "mainwnd/dialogs/FrameValueDlg.h"
#include "mainwnd/graph/GraphHost.h"
#include "mainwnd/hierarchy/HierarchyHost.h"

class CGlintmoteApp;
class CGraphCtrl;
class CGraphScrollBars;
class CUndoOperations;
class QScrollBar;
struct CStageContent;

class CGraphView : public QWidget, public CHierarchyGraph, private CGraphHost
{
    Q_OBJECT

public:
    static constexpr int kBarThickness = 12;

    CGraphView(CGlintmoteApp& app, CGraphHost& frameHost, QWidget* parent = nullptr);

    // The stage whose objects own the edited keys and the undo operations the edits record into.
    void AttachStage(CStageContent* stage, CUndoOperations* undo);

    // The graph, for the frame's N and F keys and the playback marker.
    CGraphCtrl& Graph() const { return *m_graph; }
    QScrollBar* ValueBar() const { return m_valueBar; }
    QScrollBar* FrameBar() const { return m_frameBar; }

    void UpdateVertScrollBar();
    void UpdateHorzScrollBar();

    void BeginOverLifeView() override;
    void EndOverLifeView() override;
    void ResetValueScroll() override;
    void ShowScrollBars(bool vertical, bool horizontal) override;

public slots:
    // The graph's Scale command: "Scale Graph Points", then the keys are scaled.
    void OnScale();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RepaintGraph() override;
    void RepaintStage() override { m_frameHost.RepaintStage(); }
    void MarkProjectModified() override { m_frameHost.MarkProjectModified(); }
    void ShowFrameNumber(int frame) override { m_frameHost.ShowFrameNumber(frame); }
    void EnterFrameNumber(int number) override { m_frameHost.EnterFrameNumber(number); }
    void ValueScrollChanged() override { UpdateVertScrollBar(); }
    void FrameScrollChanged() override { UpdateHorzScrollBar(); }
    void RestoreStageCursor() override { m_frameHost.RestoreStageCursor(); }
    void GraphFocused() override { m_frameHost.GraphFocused(); }
    bool EditsAllowed() const override { return m_frameHost.EditsAllowed(); }

    CGraphHost& m_frameHost;
    CGraphCtrl* m_graph = nullptr;
    QScrollBar* m_valueBar = nullptr;
    QScrollBar* m_frameBar = nullptr;
    CGraphScrollBars* m_scrollBars = nullptr;
    CFrameValuePrompt m_numberPrompt{this};
};
