#pragma once

// A property page of the Emitter Properties dialog that embeds the keyframe graph: the graph
// with its scroll bars (the frame bar below it, optionally the value bar on its left) and the
// "Graph Information" box with the help text of the graphed property.

#include <QWidget>

#include "mainwnd/dialogs/FrameValueDlg.h"
#include "mainwnd/graph/GraphHost.h"

class CEmitter;
class CGlintmoteApp;
class CGraphCtrl;
class CGraphScrollBars;
class QPlainTextEdit;
class QScrollBar;

class CEmbeddedGraphPage : public QWidget, public CGraphHost
{
    Q_OBJECT

public:
    CEmbeddedGraphPage(CGlintmoteApp& app, bool withValueBar, QWidget* parent = nullptr);

    CGraphCtrl& Graph() const { return *m_graph; }
    // Null on a page without one.
    QScrollBar* ValueBar() const { return m_valueBar; }
    QScrollBar* FrameBar() const { return m_frameBar; }

    void SetHelpText(const QString& text);
    QString HelpText() const;

    void UpdateValueScrollBar();
    void UpdateFrameScrollBar();

    void RepaintGraph() override;
    void ValueScrollChanged() override { UpdateValueScrollBar(); }
    void FrameScrollChanged() override { UpdateFrameScrollBar(); }
    const CEmitter* PageEmitter() const override { return m_emitter; }

    // The emitter the dialog edits (the working copy in library mode).
    CEmitter* m_emitter = nullptr;

private:
    CGraphCtrl* m_graph = nullptr;
    QScrollBar* m_valueBar = nullptr;
    QScrollBar* m_frameBar = nullptr;
    CGraphScrollBars* m_scrollBars = nullptr;
    QPlainTextEdit* m_graphInfo = nullptr;
    CFrameValuePrompt m_numberPrompt{this};
};
