// The double click, which finishes a shape or opens an object's properties, and the right-click
// cancels of the running edit.
#include <algorithm>
#include <cstddef>

#include "model/geometry/HitCodes.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditor.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

// A double click while points are being added finishes the shape; otherwise it opens the
// properties of the object under the point. It does nothing during playback or without a current
// layer.
void CStageEditor::OnLButtonDblClk(unsigned, CStagePoint point)
{
    if (m_app.m_playing || !CurrentLayer())
        return;
    const CStagePoint layerPoint = ToCurrentLayer(point);
    if (m_state.m_editModes.addingPoints)
    {
        // false clears the selected point instead of keeping it on the last remaining point, as
        // the right-click cancel does.
        EndAddingPoints(false);
        m_host->SelectObjectItem(Content().m_currentLayer, -1);
        FullRedraw();
        m_window->ChooseCursor();
        return;
    }
    OpenPropertiesAt(layerPoint);
}

// The last point of the lead is the follower that tracks the mouse, so it is popped first. For
// example, a blocker holding A, B and the follower keeps A and B; 2 is under its minimum of 3, so
// it is deleted. Emitters have no minimum.
void CStageEditor::EndAddingPoints(bool keepSelectedPoint)
{
    m_state.m_editModes.addingPoints = false;
    m_newObject = false;
    CLayer& layer = *CurrentLayer();
    const Kind kind = LeadKind();
    const int index = LeadIndex();
    if (kind == Kind::None)
        return;
    const int frame = m_app.m_currentFrame;
    bool tooFewPoints = false;
    // The lambda can only flag a shape as too short. The deletion runs after it returns, so the
    // object is not erased while WithObject still holds it.
    WithObject(layer, kind, index, [&](auto& object, int) {
        auto& points = Points(object);
        // The follower goes.
        if (!points.empty())
            points.pop_back();
        const std::size_t needed = kind == Kind::Blocker ? 3 : 2;
        tooFewPoints = kind != Kind::Emitter && points.size() < needed;
        if (tooFewPoints)
            return;
        // Example: with the selected point at 4 and 4 points left, min(4, 3) gives 3. An emitter
        // left with no points gets size - 1 = -1, so no point is selected.
        object.m_selectedPoint =
            keepSelectedPoint ? std::min(object.m_selectedPoint, static_cast<int>(points.size()) - 1) : -1;
        // Recentring moves the object's centre, so the new centre is keyed at the current frame to
        // hold it there.
        object.CenterOnPoints();
        object.SetPositionKey(frame, object.m_x, object.m_y);
        AfterShapeChange(object);
    });
    if (tooFewPoints)
        DeleteUnfinished(kind, index);
    else if (CEmitter* emitter = kind == Kind::Emitter ? LeadEmitter() : nullptr)
    {
        // One point or none cannot make a line, so the emitter falls back to a Point emitter.
        if (emitter->m_linePoints.size() < 2)
        {
            emitter->m_shape = EMITTER_SHAPE_POINT;
            emitter->m_selectedPoint = -1;
        }
        m_host->UpdateEmitterShapeItems(index);
        PushLead(kAdded);
    }
    else if (kind == Kind::Emitter)
        return;
    else
    {
        if (kind == Kind::Deflector)
            m_host->UpdateDeflectorShapeItems(index);
        else
            m_host->UpdateBlockerShapeItems(index);
        PushLead(kAdded);
    }
    // This also runs after DeleteUnfinished, so the host hears of an added deflector or blocker
    // even when the unfinished one was just erased.
    if (kind == Kind::Deflector)
        m_host->OnAddDeflector();
    else if (kind == Kind::Blocker)
        m_host->OnAddBlocker();
}

// The erase only happens for an index in range. After it, the selection falls back to the first
// object of the same kind, else to the first stage emitter, else to nothing.
void CStageEditor::DeleteUnfinished(Kind kind, int index)
{
    CLayer& layer = *CurrentLayer();
    if (kind == Kind::Deflector && static_cast<std::size_t>(index) < layer.m_deflectors.size())
    {
        layer.m_deflectors.erase(layer.m_deflectors.begin() + index);
        m_host->DeleteDeflectorItem(index);
    }
    else if (kind == Kind::Blocker && static_cast<std::size_t>(index) < layer.m_blockers.size())
    {
        layer.m_blockers.erase(layer.m_blockers.begin() + index);
        m_host->DeleteBlockerItem(index);
    }
    const int sameKind = kind == Kind::Deflector ? (layer.m_deflectors.empty() ? -1 : 0)
                                                 : (layer.m_blockers.empty() ? -1 : 0);
    // Emitters before FirstStageEmitter() are never offered, so an emitter is chosen only when one
    // exists at or past that index.
    const int emitter = layer.m_emitters.size() > layer.FirstStageEmitter()
                            ? static_cast<int>(layer.FirstStageEmitter())
                            : -1;
    if (sameKind != -1)
    {
        if (kind == Kind::Deflector)
        {
            SetSelection(-1, 0, -1);
            layer.SelectDeflector(0, 1);
        }
        else
        {
            SetSelection(-1, -1, 0);
            layer.SelectBlocker(0, 1);
        }
    }
    else if (emitter != -1)
    {
        SetSelection(emitter, -1, -1);
        layer.SelectEmitter(emitter, 1);
    }
    else
        SetSelection(-1, -1, -1);
    m_host->SelectObjectItem(Content().m_currentLayer, -1);
}

// Hit tests run over emitters, then deflectors, then blockers, and the first hit wins. It becomes
// the only selection in both the layer and the view. The host's OnEmitterProperties is called for
// all three kinds. A miss changes nothing.
void CStageEditor::OpenPropertiesAt(CStagePoint layerPoint)
{
    CLayer& layer = *CurrentLayer();
    for (std::size_t i = layer.FirstStageEmitter(); i < layer.m_emitters.size(); ++i)
    {
        if (layer.m_emitters[i]->HitTest(layerPoint.x, layerPoint.y) != HIT_NONE)
        {
            layer.SelectEmitter(static_cast<int>(i), 1);
            layer.SelectDeflector(-1, 1);
            layer.SelectBlocker(-1, 1);
            SetSelection(static_cast<int>(i), -1, -1);
            m_host->OnEmitterProperties();
            return;
        }
    }
    for (std::size_t i = 0; i < layer.m_deflectors.size(); ++i)
    {
        if (layer.m_deflectors[i]->HitTest(layerPoint.x, layerPoint.y) != HIT_NONE)
        {
            layer.SelectDeflector(static_cast<int>(i), 1);
            layer.SelectEmitter(-1, 1);
            layer.SelectBlocker(-1, 1);
            SetSelection(-1, static_cast<int>(i), -1);
            m_host->OnEmitterProperties();
            return;
        }
    }
    for (std::size_t i = 0; i < layer.m_blockers.size(); ++i)
    {
        if (layer.m_blockers[i]->HitTest(layerPoint.x, layerPoint.y) != HIT_NONE)
        {
            layer.SelectBlocker(static_cast<int>(i), 1);
            layer.SelectEmitter(-1, 1);
            layer.SelectDeflector(-1, 1);
            SetSelection(-1, -1, static_cast<int>(i));
            m_host->OnEmitterProperties();
            return;
        }
    }
}

bool CStageEditor::OnContextMenu()
{
    if (!CurrentLayer())
        return false;
    const bool cancelled = CancelMouseEdit();
    // The menu opens only when no cancel ran, the left button is up and the project is not
    // playing.
    if (!cancelled && !m_state.m_mouseDown && !m_app.m_playing)
        ShowContextMenu();
    return cancelled;
}

// Only one mode is cancelled, picked in this order of precedence. The flags after it stay as they
// were, and ClearGestureFlags then resets the per-gesture state.
bool CStageEditor::CancelMouseEdit()
{
    if (!CurrentLayer())
        return false;
    const CObjectEditModes& modes = m_state.m_editModes;
    if (modes.addingPoints)
        CancelAddingPoints();
    else if (modes.movingPoint)
        CancelPointMove();
    else if (modes.moveMode)
        CancelMoveMode();
    else if (modes.insertingPoint)
        CancelInsertingPoint();
    else if (modes.sizingRadiusX || modes.sizingRadiusY)
        CancelSizing();
    else
        return false;
    // With the left button still held the gesture is over too: nothing follows the mouse until
    // the next press.
    if (m_state.m_mouseDown)
        m_window->ReleaseMouse();
    ClearGestureFlags();
    m_window->ChooseCursor();
    return true;
}

// Unlike the other cancels, this one keeps the points already placed and only drops the follower,
// keeping the selected point.
void CStageEditor::CancelAddingPoints()
{
    EndAddingPoints(true);
    FullRedraw();
}

// The move started with a "before" entry (see MaybeStartPointMove), so reverting restores the
// point where the drag began.
void CStageEditor::CancelPointMove()
{
    m_state.m_editModes.movingPoint = false;
    RevertToBeforeRecords(LeadKind());
    FullRedraw();
}

void CStageEditor::CancelMoveMode()
{
    m_state.m_editModes.moveMode = false;
    RevertToBeforeRecords(LeadKind());
    FullRedraw();
}

// The revert removes the inserted copy. After it the selection is cleared on the lead, and the
// tree items are rebuilt to match the restored point list.
void CStageEditor::CancelInsertingPoint()
{
    m_state.m_editModes.insertingPoint = false;
    m_newObject = false;
    const Kind kind = LeadKind();
    const int index = LeadIndex();
    RevertToBeforeRecords(kind);
    WithObject(*CurrentLayer(), kind, index, [](auto& object, int) { object.m_selectedPoint = -1; });
    // The inserted point's item goes, and a Point emitter's line items with it.
    UpdateShapeItems(kind, index);
    FullRedraw();
}

// Only emitters have radii, so the revert always looks at the emitter store.
void CStageEditor::CancelSizing()
{
    CObjectEditModes& modes = m_state.m_editModes;
    modes.sizingRadiusX = false;
    modes.sizingRadiusY = false;
    m_newObject = false;
    RevertToBeforeRecords(Kind::Emitter);
    FullRedraw();
}

// Each pending "before" entry of the kind's store is restored into its object. The object is then
// evaluated at the current frame, so what is drawn matches the restored keys. DropLastGroup and
// the graph repaint run even when nothing was restored.
void CStageEditor::RevertToBeforeRecords(Kind kind)
{
    // Without undo operations the edit recorded nothing, and the history holds other edits.
    if (kind != Kind::None && m_host->UndoOperations())
    {
        const CUndoHistory& history = m_app.m_undoHistory;
        const UndoStore store = kind == Kind::Emitter     ? UndoStore::Emitters
                                : kind == Kind::Deflector ? UndoStore::Deflectors
                                                          : UndoStore::Blockers;
        const int frame = m_app.m_currentFrame;
        auto& layers = Content().m_layers;
        for (const CPendingBeforeEntry& entry : history.PendingChange(store))
        {
            // An entry whose layer index is out of range is skipped rather than dereferenced.
            if (entry.layerIndex < 0 || static_cast<std::size_t>(entry.layerIndex) >= layers.size())
                continue;
            WithObject(*layers[static_cast<std::size_t>(entry.layerIndex)], kind, entry.index, [&](auto& object, int) {
                RestoreFromSnapshot(object, history, entry.snapshot);
                Evaluate(object, frame);
            });
        }
    }
    DropLastGroup(kind);
    m_host->RepaintGraph();
}
