// Delete from the frame's key, its object menus and the project tree: the selected point of the
// selected object, or every selected object of the kind that holds the lead selection.

#include "mainwnd/frame/ProjectPanes.h"

#include "mainwnd/frame/FrameObjectCommands.h"
#include "mainwnd/frame/MainFrame.h"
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
