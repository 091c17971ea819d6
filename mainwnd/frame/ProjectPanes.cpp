/*
 * Carries out what the project tree, the graph pane, the undo controller and the stage editor ask
 * of the windows around them, mostly by forwarding to the main frame, the stage view's state, the
 * document or the tree. The constructor makes the tree and the graph, wires them to each other, to
 * the stage content and to the undo controller, and puts them in the frame's panes. Frame commands
 * arrive later through the Set calls and are kept in std::function members; each runs only once
 * set, so until then its request does nothing. Per-object tree updates look up the current layer's
 * object by index and do nothing when either is missing.
 */
#include "mainwnd/frame/ProjectPanes.h"

#include "mainwnd/dialogs/ChooseColorDlg.h"
#include "mainwnd/dialogs/PointSmoothingDlg.h"
#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/frame/PreviewPaneRepaint.h"
#include "mainwnd/graph/GraphCtrl.h"
#include "mainwnd/graph/GraphView.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "mainwnd/layers/LayersView.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/DocumentController.h"
#include "stage/view/GlintmoteView.h"

// Members start in declaration order, so the undo controller receives this object before
// m_hierarchy and m_graphPane are made; its construction must not yet reach the tree or the graph.
CProjectPanes::CProjectPanes(CGlintmoteApp& app, CMainFrame& frame, CGlintmoteView& view,
                             CDocumentController& document)
    : m_app(app),
      m_frame(frame),
      m_view(view),
      m_document(document),
      m_modelViews(app, view.Content()),
      m_undo(app, view.Content(), *this),
      m_hierarchy(new CHierarchyView(app)),
      m_graphPane(new CGraphView(app, *this))
{
    m_hierarchy->SetStage(this);
    m_hierarchy->SetGraph(m_graphPane);
    // The graph gets the stage content and this object's undo controller.
    m_graphPane->AttachStage(&view.Content(), &m_undo);
    m_frame.SetPaneWidget(FramePane::Hierarchy, m_hierarchy);
    m_frame.SetPaneWidget(FramePane::Graph, m_graphPane);
    // From here on, the stage view's editor calls back into this object.
    view.SetEditorHost(*this);
}

void CProjectPanes::SetCommands(std::function<void()> addDeflector, std::function<void()> addBlocker)
{
    m_addDeflector = std::move(addDeflector);
    m_addBlocker = std::move(addBlocker);
}

CGraphCtrl& CProjectPanes::Graph()
{
    return m_graphPane->Graph();
}

// The tree is rebuilt before anything is selected in it, and the layers pane's scroll sizes are
// updated before it repaints, since the project's layers changed.
void CProjectPanes::ProjectReplaced()
{
    m_hierarchy->RebuildTree();
    CStageContent& content = m_view.Content();
    m_hierarchy->SelectObjectItem(content.m_currentLayer, -1);
    RepaintGraph();
    if (m_layers)
        m_layers->UpdateScrollSizes();
    RefreshLayersPane();
}

// Does nothing until SetLayersView has given a pane.
void CProjectPanes::RefreshLayersPane()
{
    if (m_layers)
        m_layers->viewport()->update();
}

// May be null; every caller here tests the result.
CLayer* CProjectPanes::CurrentLayer()
{
    CStageContent& content = m_view.Content();
    return ElementAt(content.m_layers, content.m_currentLayer);
}

// --- CHierarchyStage ---

CStageContent* CProjectPanes::Content()
{
    return &m_view.Content();
}

bool CProjectPanes::IsPointEditing() const
{
    const CObjectEditModes& modes = m_view.State().m_editModes;
    // The sizing radius modes do not count here, though EndPointModes ends them too.
    return modes.addingPoints || modes.movingPoint || modes.insertingPoint;
}

bool CProjectPanes::IsLayerEditing() const
{
    return LayerOffsetMode() || LayerAngleMode();
}

bool CProjectPanes::UnfinishedWorkRuns() const
{
    return m_frame.UnfinishedWorkRuns();
}

void CProjectPanes::SetLayerModes(bool offsetMode, bool angleMode)
{
    m_view.State().m_paint.layerOffsetMode = offsetMode;
    m_view.State().m_paint.layerAngleMode = angleMode;
}

void CProjectPanes::RedrawFully()
{
    // The flag is set before repaint(), which paints at once, so that paint sees it.
    m_view.State().m_needsFullRedraw = true;
    m_view.repaint();
}

void CProjectPanes::MarkModified()
{
    m_document.SetModified(true);
}

void CProjectPanes::SelectLayerRow(int layer)
{
    if (m_layers)
        m_layers->SelectLayerRow(layer);
}

void CProjectPanes::ShowProperties()
{
    OnEmitterProperties();
}

void CProjectPanes::DeleteSelection()
{
    OnDelete();
}

void CProjectPanes::TreeFocused()
{
    // The preview is paused and the graph repainted whenever the tree takes the focus.
    m_frame.PausePreview();
    RepaintGraph();
}

// --- CGraphHost ---

void CProjectPanes::RepaintGraph()
{
    Graph().update();
}

void CProjectPanes::RepaintStage()
{
    RedrawFully();
}

void CProjectPanes::MarkProjectModified()
{
    MarkModified();
}

void CProjectPanes::ShowFrameNumber(int frame)
{
    m_frame.SetFrameNumber(frame);
}

void CProjectPanes::EnterFrameNumber(int number)
{
    // The entered number is one higher than the frame: entering 1 shows frame 0, the value
    // ShowFrameNumber would pass.
    m_frame.SetFrameNumber(number - 1);
}

bool CProjectPanes::EditsAllowed() const
{
    // The graph may edit only while no unfinished work runs.
    return !m_frame.UnfinishedWorkRuns();
}

bool CProjectPanes::LayerOffsetMode() const
{
    return m_view.State().m_paint.layerOffsetMode;
}

bool CProjectPanes::LayerAngleMode() const
{
    return m_view.State().m_paint.layerAngleMode;
}

void CProjectPanes::RestoreStageCursor()
{
    m_view.ChooseCursor();
}

void CProjectPanes::GraphFocused()
{
    m_frame.PausePreview();
}

// --- CUndoViews ---

void CProjectPanes::DeleteCurrentEmitter(int updateTree)
{
    // With updateTree set, the tree item goes first and then the model's object; the point modes
    // end because the object they edited is gone, and the tree selects the layer's new current
    // object. Without it, only the graph is repainted.
    if (updateTree)
        m_hierarchy->DeleteEmitterItem(-1);
    m_modelViews.DeleteCurrentEmitter(updateTree);
    EndPointModes();
    if (updateTree)
        SelectCurrentObjectItem();
    else
        RepaintGraph();
}

void CProjectPanes::DeleteCurrentDeflector(int updateTree)
{
    // Same order as DeleteCurrentEmitter, for the current deflector.
    if (updateTree)
        m_hierarchy->DeleteDeflectorItem(-1);
    m_modelViews.DeleteCurrentDeflector(updateTree);
    EndPointModes();
    if (updateTree)
        SelectCurrentObjectItem();
    else
        RepaintGraph();
}

void CProjectPanes::DeleteCurrentBlocker(int updateTree)
{
    // Same order as DeleteCurrentEmitter, for the current blocker.
    if (updateTree)
        m_hierarchy->DeleteBlockerItem(-1);
    m_modelViews.DeleteCurrentBlocker(updateTree);
    EndPointModes();
    if (updateTree)
        SelectCurrentObjectItem();
    else
        RepaintGraph();
}

void CProjectPanes::EndPointModes()
{
    // Ends every point and sizing mode, not only those IsPointEditing tests.
    CObjectEditModes& modes = m_view.State().m_editModes;
    modes.addingPoints = false;
    modes.movingPoint = false;
    modes.insertingPoint = false;
    modes.sizingRadiusX = false;
    modes.sizingRadiusY = false;
}

void CProjectPanes::InsertEmitterItem(int index)
{
    // Nothing is inserted when there is no current layer or no object at index.
    if (CLayer* layer = CurrentLayer())
        if (const CEmitter* emitter = ElementAt(layer->m_emitters, index))
            m_hierarchy->InsertEmitterItem(*emitter, index);
}

void CProjectPanes::InsertDeflectorItem(int index)
{
    if (CLayer* layer = CurrentLayer())
        if (const CDeflector* deflector = ElementAt(layer->m_deflectors, index))
            m_hierarchy->InsertDeflectorItem(*deflector, index);
}

void CProjectPanes::InsertBlockerItem(int index)
{
    if (CLayer* layer = CurrentLayer())
        if (const CBlocker* blocker = ElementAt(layer->m_blockers, index))
            m_hierarchy->InsertBlockerItem(*blocker, index);
}

void CProjectPanes::RebuildEmitterItem(int index)
{
    // Skipped, as above, when the layer or the emitter is missing.
    if (CLayer* layer = CurrentLayer())
        if (const CEmitter* emitter = ElementAt(layer->m_emitters, index))
            m_hierarchy->RebuildEmitterItem(index, *emitter);
}

void CProjectPanes::ApplyTreeSelection()
{
    // The chosen item stays: a track that was put back is shown again, not its object's path.
    m_hierarchy->ApplySelection();
}

void CProjectPanes::ChooseWalkedSelection()
{
    m_hierarchy->ChooseSelectedObject();
}

void CProjectPanes::RedrawAfterUndo(bool layerChanged)
{
    // The project is no longer the one that was saved, undone or redone.
    MarkModified();
    RedrawFully();
    // Only a changed current layer moves the layers pane's row.
    if (layerChanged)
        SelectLayerRow(m_view.Content().m_currentLayer);
    RepaintGraph();
}

void CProjectPanes::SelectCurrentObjectItem()
{
    // The app's m_graphPropertyId gives the item to select in the current layer.
    m_hierarchy->SelectObjectItem(m_view.Content().m_currentLayer, m_app.m_graphPropertyId);
}

// --- CStageEditorHost ---

void CProjectPanes::SelectObjectItem(int layer, int item)
{
    m_hierarchy->SelectObjectItem(layer, item);
}

void CProjectPanes::DeleteDeflectorItem(int index)
{
    m_hierarchy->DeleteDeflectorItem(index);
}

void CProjectPanes::DeleteBlockerItem(int index)
{
    m_hierarchy->DeleteBlockerItem(index);
}

void CProjectPanes::UpdateEmitterShapeItems(int index)
{
    // The shape items of the current layer's emitter at index are refreshed; skipped when either
    // is missing.
    if (CLayer* layer = CurrentLayer())
        if (const CEmitter* emitter = ElementAt(layer->m_emitters, index))
            m_hierarchy->UpdateEmitterShapeItems(*emitter);
}

void CProjectPanes::UpdateDeflectorShapeItems(int index)
{
    if (CLayer* layer = CurrentLayer())
        if (const CDeflector* deflector = ElementAt(layer->m_deflectors, index))
            m_hierarchy->UpdateDeflectorShapeItems(*deflector);
}

void CProjectPanes::UpdateBlockerShapeItems(int index)
{
    if (CLayer* layer = CurrentLayer())
        if (const CBlocker* blocker = ElementAt(layer->m_blockers, index))
            m_hierarchy->UpdateBlockerShapeItems(*blocker);
}

void CProjectPanes::OnAddDeflector()
{
    // Does nothing until SetCommands has given this command.
    if (m_addDeflector)
        m_addDeflector();
}

void CProjectPanes::OnAddBlocker()
{
    if (m_addBlocker)
        m_addBlocker();
}

void CProjectPanes::OnEmitterProperties()
{
    // Does nothing until SetPropertiesCommand has given the command; ShowProperties comes here
    // too.
    if (m_properties)
        m_properties();
}

void CProjectPanes::TogglePlayback()
{
    // Does nothing until SetPlaybackCommand has given the toggle.
    if (m_togglePlayback)
        m_togglePlayback();
}

void CProjectPanes::SmoothRecordedPath(CEmitter& emitter, int startFrame)
{
    // The dialog gets a callback that redraws the whole stage; exec is modal and returns when the
    // dialog closes.
    CPointSmoothingDlg dialog(emitter, startFrame, [this] { RedrawFully(); }, &m_view);
    dialog.exec();
}

void CProjectPanes::OnAddToLibrary()
{
    // Runs only once SetLibraryExchangeCommands has given it.
    if (m_addToLibrary)
        m_addToLibrary();
}

void CProjectPanes::OnReplaceEmitter()
{
    if (m_replaceEmitter)
        m_replaceEmitter();
}

bool CProjectPanes::ChooseBackgroundColor(CRgbColor& color)
{
    // The dialog opens on the current colour.
    CChooseColorDlg dialog(&m_view);
    dialog.m_red = color.red;
    dialog.m_green = color.green;
    dialog.m_blue = color.blue;
    // On cancel the colour is left untouched and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    color = {dialog.m_red, dialog.m_green, dialog.m_blue};
    return true;
}

void CProjectPanes::RepaintLibraryPreview()
{
    // There is nothing to repaint when the frame has no preview pane widget.
    if (QWidget* preview = m_frame.PaneWidget(FramePane::Preview))
        RepaintPreviewPane(*preview);
}
