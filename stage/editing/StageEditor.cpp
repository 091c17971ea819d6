// The press and release handlers of mouse editing, its undo records and the steps they share.
#include "stage/editing/StageEditor.h"

#include <cmath>
#include <memory>

#include "model/geometry/EditGeometry.h"
#include "model/keys/PropertyIds.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

CStageEditor::CStageEditor(CGlintmoteApp& app, CStageViewState& state) : m_app(app), m_state(state) {}

CStageContent& CStageEditor::Content() const
{
    return m_state.m_content;
}

// Returns null when the current-layer index is negative or past the end, so callers that
// dereference it rely on a valid layer.
CLayer* CStageEditor::CurrentLayer() const
{
    const auto& layers = Content().m_layers;
    const int index = Content().m_currentLayer;
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size())
        return nullptr;
    return layers[static_cast<std::size_t>(index)].get();
}

// If several indices are set, the emitter wins over the deflector, and the deflector over the
// blocker; LeadIndex follows the same order.
StageObjectKind CStageEditor::LeadKind() const
{
    if (Content().m_selEmitter >= 0)
        return Kind::Emitter;
    if (Content().m_selDeflector >= 0)
        return Kind::Deflector;
    if (Content().m_selBlocker >= 0)
        return Kind::Blocker;
    return Kind::None;
}

CEmitter* CStageEditor::LeadEmitter() const
{
    CLayer* layer = CurrentLayer();
    const int index = Content().m_selEmitter;
    if (!layer || index < 0 || static_cast<std::size_t>(index) >= layer->m_emitters.size())
        return nullptr;
    return layer->m_emitters[static_cast<std::size_t>(index)].get();
}

int CStageEditor::LeadIndex() const
{
    switch (LeadKind())
    {
    case Kind::Emitter:
        return Content().m_selEmitter;
    case Kind::Deflector:
        return Content().m_selDeflector;
    case Kind::Blocker:
        return Content().m_selBlocker;
    case Kind::None:
        break;
    }
    return -1;
}

CStagePoint CStageEditor::ClientToStagePoint(CStagePoint client) const
{
    return ClientToStage(m_state.m_paint, client);
}

// In layer angle mode the layer's rotation is not undone, because the angle is measured from the
// point as seen on the stage. Needs a current layer, which is dereferenced without a check.
CStagePoint CStageEditor::ToCurrentLayerUnrotated(CStagePoint client) const
{
    CStagePoint stage = ClientToStagePoint(client);
    if (!m_state.m_paint.layerAngleMode)
        stage = UnrotateForLayer(stage, *CurrentLayer());
    return stage;
}

CStagePoint CStageEditor::ToCurrentLayer(CStagePoint client) const
{
    return SubtractLayerOffset(ToCurrentLayerUnrotated(client), *CurrentLayer());
}

// --- Press ---

void CStageEditor::OnLButtonDown(unsigned flags, CStagePoint point)
{
    // The zoom and scroll drags take the press before anything else, even when there is no current
    // layer.
    if (PressZoomOrScroll(point) || !CurrentLayer())
        return;
    // While recording is armed, one click starts and the next stops. Recording starts only when
    // the recorded emitter is the selected one; a click in any other state disarms.
    if (m_state.m_paint.recording)
    {
        if (m_recordingStarted)
            StopRecording();
        else if (RecordedEmitterIndex() != -1 && RecordedEmitterIndex() == Content().m_selEmitter)
            StartRecording(ToCurrentLayer(point));
        else
            Disarm();
        m_window->ChooseCursor();
        return;
    }
    const CStagePoint stage = ToCurrentLayerUnrotated(point);
    if (m_state.m_paint.layerOffsetMode)
        PressLayerOffset(stage);
    else if (m_state.m_paint.layerAngleMode)
        PressLayerAngle(stage);
    else if (!m_app.m_playing)
    {
        const CStagePoint layerPoint = SubtractLayerOffset(stage, *CurrentLayer());
        CObjectEditModes& modes = m_state.m_editModes;
        if (modes.addingPoints)
            AppendPoint(layerPoint);
        else if (modes.movingPoint)
            EndPointMove();
        else if (modes.insertingPoint)
            EndInsertingPoint();
        else if (modes.sizingRadiusX || modes.sizingRadiusY)
            EndSizing();
        else if (modes.moveMode)
        {
            // The after record closes the before record pushed when the move began.
            PushSelection(kAfter);
            // The selection stops following the mouse here, so nothing moves after its record.
            modes.moveMode = false;
        }
        else
            SelectOrPlace(flags, point, layerPoint);
    }
    m_window->ChooseCursor();
}

// Both drags capture the mouse and set m_mouseDown, so that OnLButtonUp releases the capture.
bool CStageEditor::PressZoomOrScroll(CStagePoint point)
{
    if (m_state.m_zoomDrag)
    {
        m_downPoint = point;
        m_state.m_mouseDown = true;
        m_window->CaptureMouse();
        m_window->ShowLabeledCursor(FormatZoom("%0.2f", m_state.m_paint.zoom));
        return true;
    }
    if (m_state.m_scrollDrag)
    {
        m_downPoint = point;
        m_state.m_mouseDown = true;
        m_window->CaptureMouse();
        m_window->ShowHeldScrollCursor();
        return true;
    }
    return false;
}

void CStageEditor::PressLayerOffset(CStagePoint stage)
{
    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    PushLayer(UNDO_LAYER_BEFORE);
    // The graph is repainted only when SetOffsetKey returns true. Offset and angle are both
    // updated, since each key change can affect either.
    if (layer.SetOffsetKey(frame, static_cast<float>(stage.x), static_cast<float>(stage.y)))
        m_host->RepaintGraph();
    layer.UpdateOffset(frame);
    layer.UpdateAngle(frame);
    Modified();
    // Set so that the release pushes the layer's after record.
    m_state.m_mouseDown = true;
    FullRedraw();
}

void CStageEditor::PressLayerAngle(CStagePoint stage)
{
    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    PushLayer(UNDO_LAYER_BEFORE);
    // atan2 gives radians; times 360 over 2π gives degrees, negated. For example, the point (0, 1)
    // gives π/2, which becomes −90.
    layer.SetAngleKey(frame, static_cast<float>(-std::atan2(stage.y, stage.x) * 360 / 6.2831853));
    m_host->RepaintGraph();
    layer.UpdateOffset(frame);
    layer.UpdateAngle(frame);
    Modified();
    m_state.m_mouseDown = true;
    FullRedraw();
}

void CStageEditor::AppendPoint(CStagePoint layerPoint)
{
    const int frame = m_app.m_currentFrame;
    WithObject(*CurrentLayer(), LeadKind(), LeadIndex(), [&](auto& object, int) {
        // Points are kept relative to the object's position, so the click is made relative to it.
        const float x = layerPoint.x - object.m_x;
        const float y = layerPoint.y - object.m_y;
        auto point = std::make_unique<CEPoint>(x, y);
        point->SetKey(frame, x, y);
        // A new object's points also get a key at frame 0, so that they exist from its first
        // frame.
        if (m_newObject)
            point->SetKey(0, x, y);
        auto& points = Points(object);
        points.push_back(std::move(point));
        // The new point follows the mouse from here.
        object.m_selectedPoint = static_cast<int>(points.size()) - 1;
        AfterShapeChange(object);
    });
    // Passing -1 as the second argument asks the host to select the layer's item.
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
    FullRedraw();
}

void CStageEditor::EndPointMove()
{
    m_state.m_editModes.movingPoint = false;
    PushLead(kAfter);
}

void CStageEditor::EndInsertingPoint()
{
    m_state.m_editModes.insertingPoint = false;
    m_newObject = false;
    // Undoing an emitter's entry rebuilds its tree items.
    CEmitter* emitter = LeadEmitter();
    // The flag is set only while the record is pushed, so the record carries it and the live
    // emitter is reset to 0 afterwards.
    if (emitter)
        emitter->m_rebuildTreeItem = 1;
    PushLead(kAfter);
    if (emitter)
        emitter->m_rebuildTreeItem = 0;
}

void CStageEditor::EndSizing()
{
    m_state.m_editModes.sizingRadiusX = false;
    m_state.m_editModes.sizingRadiusY = false;
    m_newObject = false;
    PushLead(kAfter);
}

void CStageEditor::BeginMoveMode(CStagePoint client)
{
    CLayer* layer = CurrentLayer();
    const Kind kind = LeadKind();
    if (!layer || kind == Kind::None)
        return;
    m_state.m_editModes.moveMode = true;
    const CStagePoint layerPoint = ToCurrentLayer(client);
    WithObject(*layer, kind, LeadIndex(), [&](auto& lead, int) {
        // The grab offset is taken against the lead's position truncated to whole units, so the
        // object keeps its place relative to the mouse while it moves.
        m_grabOffset = {layerPoint.x - TruncateToInt(lead.m_x), layerPoint.y - TruncateToInt(lead.m_y)};
    });
    m_window->ChooseCursor();
}

// --- Release ---

void CStageEditor::OnLButtonUp(unsigned, CStagePoint)
{
    // Read before the branches, because ClearGestureFlags below resets m_mouseDown.
    const bool wasDown = m_state.m_mouseDown;
    const CObjectEditModes& modes = m_state.m_editModes;
    // The zoom and scroll drags come first: they run in the layer modes too.
    if (m_state.m_zoomDrag)
    {
        m_state.m_zoomDrag = false;
        m_window->RemoveLabeledCursor();
    }
    else if (m_state.m_scrollDrag)
        m_state.m_scrollDrag = false;
    else if (m_state.m_paint.layerOffsetMode || m_state.m_paint.layerAngleMode)
    {
        if (wasDown)
            PushLayer(UNDO_LAYER_AFTER);
    }
    else if (m_state.m_paint.rubberBand)
        FinishRubberBand();
    else if (modes.movingPoint)
        EndPointMove();
    else if (m_placePending)
    {
        m_placePending = false;
        PlaceObject();
    }
    else if (m_beforePushed && ((wasDown && !modes.moveMode) || m_dragInHandle || m_dragOutHandle) &&
             !modes.sizingRadiusX && !modes.sizingRadiusY)
    {
        // A handle drag recorded its key's object alone.
        if (m_dragInHandle || m_dragOutHandle)
            PushLead(kAfter);
        else
            PushSelection(kAfter);
    }
    if (wasDown)
        m_window->ReleaseMouse();
    // Runs on every release, whichever branch was taken, so no gesture state carries over to the
    // next press.
    ClearGestureFlags();
    m_window->ChooseCursor();
}

void CStageEditor::ClearGestureFlags()
{
    m_state.m_mouseDown = false;
    m_dragInHandle = false;
    m_dragOutHandle = false;
    m_state.m_editModes.moveMode = false;
    m_moveUndoPushed = false;
    m_state.m_paint.rubberBand = false;
    m_beforePushed = false;
    // Nothing may hold on to a key that a later edit or undo deletes.
    m_dragKey = nullptr;
}

void CStageEditor::FinishRubberBand()
{
    CLayer& layer = *CurrentLayer();
    auto firstSelected = [](auto& objects, std::size_t first) {
        for (std::size_t i = first; i < objects.size(); ++i)
            if (objects[i]->m_selected)
                return static_cast<int>(i);
        return -1;
    };
    // Emitters are searched from FirstStageEmitter on. Only the first kind that has a selected
    // object becomes the lead.
    const int emitter = firstSelected(layer.m_emitters, layer.FirstStageEmitter());
    const int deflector = emitter == -1 ? firstSelected(layer.m_deflectors, 0) : -1;
    const int blocker = emitter == -1 && deflector == -1 ? firstSelected(layer.m_blockers, 0) : -1;
    // If the band selected nothing, the old selection indices stay as they were.
    if (emitter != -1 || deflector != -1 || blocker != -1)
    {
        SetSelection(emitter, deflector, blocker);
        m_host->SelectObjectItem(Content().m_currentLayer, -1);
    }
    FullRedraw();
}

// --- Records and shared steps ---

void CStageEditor::OnRButtonDown(unsigned, CStagePoint point)
{
    // Only the client point is stored; nothing else happens on a right press.
    m_rightClickPoint = point;
}

void CStageEditor::PushLead(int offset)
{
    // The flag is set before the undo check, so it is set even when no record can be pushed.
    if (offset == kBefore)
        m_beforePushed = true;
    CUndoOperations* undo = m_host->UndoOperations();
    CLayer* layer = CurrentLayer();
    if (!undo || !layer)
        return;
    WithObject(*layer, LeadKind(), LeadIndex(),
               [&](auto& object, int index) { Push(*undo, object, UndoBase(&object) + offset, index, 1); });
}

void CStageEditor::PushSelection(int offset)
{
    if (offset == kBefore)
        m_beforePushed = true;
    CUndoOperations* undo = m_host->UndoOperations();
    CLayer* layer = CurrentLayer();
    if (!undo || !layer)
        return;
    // The first object's record opens a new group and the rest join it, so the whole selection
    // undoes as one step.
    int newGroup = 1;
    ForEachSelected(*layer, LeadKind(), [&](auto& object, int index) {
        Push(*undo, object, UndoBase(&object) + offset, index, newGroup);
        newGroup = 0;
    });
}

void CStageEditor::DropLastGroup(Kind kind)
{
    CUndoOperations* undo = m_host->UndoOperations();
    if (!undo)
        return;
    // Kind::None drops nothing.
    if (kind == Kind::Emitter)
        undo->DropLastEmitterUndo();
    else if (kind == Kind::Deflector)
        undo->DropLastDeflectorUndo();
    else if (kind == Kind::Blocker)
        undo->DropLastBlockerUndo();
}

void CStageEditor::PushLayer(int kind)
{
    // Needs a current layer, which is dereferenced without a check.
    if (CUndoOperations* undo = m_host->UndoOperations())
        undo->PushLayerUndo(*CurrentLayer(), kind, Content().m_currentLayer);
}

void CStageEditor::SetSelection(int emitter, int deflector, int blocker)
{
    // Both the view's indices and the layer's own are written, so the two stay in step.
    CStageContent& content = Content();
    content.m_selEmitter = emitter;
    content.m_selDeflector = deflector;
    content.m_selBlocker = blocker;
    if (CLayer* layer = CurrentLayer())
    {
        layer->m_selectedEmitter = emitter;
        layer->m_selectedDeflector = deflector;
        layer->m_selectedBlocker = blocker;
    }
}

void CStageEditor::FullRedraw()
{
    // Sets the flag before the immediate repaint, so that this repaint draws everything.
    m_state.m_needsFullRedraw = true;
    m_window->RepaintNow();
}

void CStageEditor::Modified()
{
    m_host->MarkModified();
}
