// Delete from the frame's key, its object menus and the project tree: the selected point of the
// selected object, or every selected object of the kind that holds the lead selection; the
// frame's key in the graph pane deletes the graph's chosen key.

#include "mainwnd/frame/ProjectPanes.h"

#include "mainwnd/frame/FrameObjectCommands.h"
#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "model/project/GlintmoteApp.h"
#include "stage/view/GlintmoteView.h"

namespace
{

class CPanesCommandViews final : public CFrameCommandViews
{
public:
    explicit CPanesCommandViews(CProjectPanes& panes) : m_panes(panes) {}

    void RedrawStage() override { m_panes.RedrawFully(); }

private:
    CProjectPanes& m_panes;
};

} // namespace

void CProjectPanes::OnDelete()
{
    m_frame.SuspendPreview();
    CPanesCommandViews views(*this);
    CFrameObjectCommands(m_app, m_view.State(), m_view.Editor(), *this, views).Delete();
}

void CProjectPanes::OnDeleteCommand()
{
    CGraphCtrl& graph = Graph();
    if (!graph.hasFocus() || !graph.Model().HasTarget())
    {
        OnDelete();
        return;
    }
    // The key the user chose is what the key means there. The graph edits nothing while the
    // project plays, and its first key (and an over-life curve's last) cannot go.
    if (m_app.m_playing || !EditsAllowed())
        return;
    graph.Model().DeletePoint();
    graph.repaint();
}
