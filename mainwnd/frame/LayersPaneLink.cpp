/*
 * Connects the layers pane to the rest of the main window. It creates the layers view, makes
 * itself the view's host and places it in the frame's layers pane. It then answers the view's
 * requests by passing each one to the stage view, the frame, the document controller or the
 * project panes. Apart from these references and the view pointer it keeps no state.
 */
#include "mainwnd/frame/LayersPaneLink.h"

#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/frame/ProjectPanes.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayersView.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "stage/backgrounds/QtBackgroundDialogs.h"
#include "stage/view/GlintmoteView.h"

CLayersPaneLink::CLayersPaneLink(CGlintmoteApp& app, CMainFrame& frame, CGlintmoteView& view,
                                 CDocumentController& document, CProjectPanes& panes)
    : m_app(app), m_frame(frame), m_view(view), m_document(document), m_panes(panes), m_layers(new CLayersView(app))
{
    m_layers->SetHost(*this);
    m_frame.SetPaneWidget(FramePane::Layers, m_layers);
}

void CLayersPaneLink::ProjectReplaced()
{
    m_layers->UpdateScrollSizes();
    m_layers->viewport()->update();
}

CStageContent* CLayersPaneLink::Content()
{
    return &m_view.Content();
}

void CLayersPaneLink::RedrawStageFully()
{
    // The stage view learns first that the shown layers changed, then every pane is redrawn fully.
    m_view.ShownLayersChanged();
    m_panes.RedrawFully();
}

void CLayersPaneLink::ReloadShownBackgrounds()
{
    // This only raises the paint flag and redraws nothing, unlike RepaintWithNewBackgrounds.
    m_view.State().m_paint.refreshBackgrounds = true;
}

void CLayersPaneLink::MarkModified()
{
    m_document.SetModified(true);
}

void CLayersPaneLink::RebuildHierarchy()
{
    // A hierarchy rebuild uses the panes' full refresh for a replaced project.
    m_panes.ProjectReplaced();
}

void CLayersPaneLink::SelectLayerInHierarchy(int layer)
{
    // Item code -1 picks the layer's own item.
    m_panes.Hierarchy().SelectObjectItem(layer, -1);
}

bool CLayersPaneLink::UnfinishedWorkRuns() const
{
    return m_frame.UnfinishedWorkRuns();
}

void CLayersPaneLink::SuspendPreview()
{
    m_frame.PausePreview();
}

bool CLayersPaneLink::UsesBackgroundTiles() const
{
    // Background tiles are used only with hardware GL and a nonzero setting for background texture
    // memory.
    return m_view.HardwareGL() && m_app.m_hwBgUseTextureRAM != 0;
}

void CLayersPaneLink::BuildBackgroundTextures(CLayer& layer)
{
    m_view.BuildBackgroundTextures(layer);
}

void CLayersPaneLink::FreeBackgroundTextures(CLayer& layer)
{
    m_view.FreeBackgroundTextures(layer);
}

void CLayersPaneLink::LoadBackground()
{
    // The preview is suspended before the background dialogs open.
    m_frame.SuspendPreview();
    CQtBackgroundDialogs dialogs(&m_frame);
    LoadLayerBackground(m_view.Content(), dialogs, *this);
}

void CLayersPaneLink::SetAllObjectsOnTop(bool onTop)
{
    m_view.State().m_paint.allObjectsOnTop = onTop;
}

void CLayersPaneLink::SetModified()
{
    MarkModified();
}

void CLayersPaneLink::StageResized()
{
    m_view.PlaceStage();
}

void CLayersPaneLink::RepaintWithNewBackgrounds()
{
    // This sets the same refresh flag as ReloadShownBackgrounds and redraws at once.
    m_view.State().m_paint.refreshBackgrounds = true;
    m_panes.RedrawFully();
}

void CLayersPaneLink::InvalidateLayersPane()
{
    m_layers->viewport()->update();
}
