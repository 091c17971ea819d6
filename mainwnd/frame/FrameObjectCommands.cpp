/*
 * Carries out the main frame's object commands on the stage's current layer. Each command finds
 * the lead object's kind from the content's selection indices, then runs a generic lambda through
 * WithObject, so one body serves emitters, deflectors and blockers. A null pointer of the object's
 * type picks the kind's overload of each helper. Changes are wrapped in before and after undo
 * entries, and the content's selection indices are copied to the layer after each change. Delete,
 * SelectNext and Move do nothing while a mouse edit mode runs.
 */
#include "mainwnd/frame/FrameObjectCommands.h"

#include <cstddef>
#include <type_traits>

#include "model/OwnedArrays.h"
#include "model/emitters/EmitterShapes.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// Item code of an object's selected point in the project tree.
constexpr int kSelectedPointItem = 55;
// Item code that picks the object's own item in the tree rather than one of its points.
constexpr int kObjectItem = -1;
// By StageObjectKind: a point goes only while the object has more points than this. A line
// left with one becomes a point emitter; a deflector needs 2 and a blocker 3, so below that
// Delete takes the whole object.
constexpr std::size_t kFewestPoints[] = {0, 1, 2, 3};

// The table is indexed by the kind's enum value, so its order must match the enum's.
std::size_t FewestPoints(StageObjectKind kind) { return kFewestPoints[static_cast<int>(kind)]; }

// The lead is searched in the order emitter, deflector, blocker. An emitter index below the
// layer's first stage emitter never leads, so the search goes on to the deflectors and blockers.
StageObjectKind LeadKind(const CStageContent& content, const CLayer& layer)
{
    if (content.m_selEmitter >= static_cast<int>(layer.FirstStageEmitter()) &&
        NamesElement(layer.m_emitters, content.m_selEmitter))
        return StageObjectKind::Emitter;
    if (NamesElement(layer.m_deflectors, content.m_selDeflector))
        return StageObjectKind::Deflector;
    if (NamesElement(layer.m_blockers, content.m_selBlocker))
        return StageObjectKind::Blocker;
    return StageObjectKind::None;
}

// None gives -1, the value the selection fields hold for no selection.
int LeadIndex(const CStageContent& content, StageObjectKind kind)
{
    switch (kind)
    {
    case StageObjectKind::Emitter:
        return content.m_selEmitter;
    case StageObjectKind::Deflector:
        return content.m_selDeflector;
    case StageObjectKind::Blocker:
        return content.m_selBlocker;
    case StageObjectKind::None:
        break;
    }
    return -1;
}

// These overloads are chosen only by the type of a null pointer, so the generic lambdas reach the
// field or call that belongs to their kind.
int& Selection(CStageContent& content, const CEmitter*) { return content.m_selEmitter; }
int& Selection(CStageContent& content, const CDeflector*) { return content.m_selDeflector; }
int& Selection(CStageContent& content, const CBlocker*) { return content.m_selBlocker; }

// The layer's own selection follows the index the content now holds.
void SelectOnly(CLayer& layer, const CEmitter*, int index) { layer.SelectEmitter(index, 1); }
void SelectOnly(CLayer& layer, const CDeflector*, int index) { layer.SelectDeflector(index, 1); }
void SelectOnly(CLayer& layer, const CBlocker*, int index) { layer.SelectBlocker(index, 1); }

void DeleteCurrent(CStageEditorHost& host, const CEmitter*) { host.DeleteCurrentEmitter(1); }
void DeleteCurrent(CStageEditorHost& host, const CDeflector*) { host.DeleteCurrentDeflector(1); }
void DeleteCurrent(CStageEditorHost& host, const CBlocker*) { host.DeleteCurrentBlocker(1); }

void UpdateShapeItems(CStageEditorHost& host, const CEmitter*, int index) { host.UpdateEmitterShapeItems(index); }
void UpdateShapeItems(CStageEditorHost& host, const CDeflector*, int index) { host.UpdateDeflectorShapeItems(index); }
void UpdateShapeItems(CStageEditorHost& host, const CBlocker*, int index) { host.UpdateBlockerShapeItems(index); }

// An emitter evaluates with fixed extra arguments, and a blocker also rebuilds its image once its
// shape is evaluated at the frame.
void EvaluateObject(CEmitter& emitter, int frame) { emitter.EvaluateAtFrame(frame, 1, 1.0f); }
void EvaluateObject(CDeflector& deflector, int frame) { deflector.EvaluateAtFrame(frame); }
void EvaluateObject(CBlocker& blocker, int frame)
{
    blocker.EvaluateAtFrame(frame);
    blocker.RebuildImage();
}

// The layer keeps its own copy of the three indices, so this runs after every change to the
// content's selection.
void SetLayerSelections(const CStageContent& content, CLayer& layer)
{
    layer.m_selectedEmitter = content.m_selEmitter;
    layer.m_selectedDeflector = content.m_selDeflector;
    layer.m_selectedBlocker = content.m_selBlocker;
}

// One point left of a line emitter: the emitter becomes a point emitter standing where the point
// was drawn, so its path moves by the point's turned offset.
void MakePointEmitter(CEmitter& emitter, int frame)
{
    // It runs only when exactly one point is left, so front() is that point.
    const CEPoint& last = *emitter.m_linePoints.front();
    float dx = 0.0f;
    float dy = 0.0f;
    // The point is stored unturned relative to the emitter, so it is turned by the emitter's angle
    // before it shifts every position key; the emitter then stands where the point was drawn.
    CEmitter::RotatePoint(last.m_x, last.m_y, emitter.m_angle, &dx, &dy);
    emitter.m_shape = EMITTER_SHAPE_POINT;
    for (auto& key : emitter.m_positionKeys)
    {
        key->m_x += dx;
        key->m_y += dy;
    }
    // A point emitter has no points left to select.
    emitter.m_selectedPoint = -1;
    emitter.EvaluateAtFrame(frame, 1, 1.0f);
}

// The index `step` places on from `index` among first..count-1, wrapping at both ends.
int Wrapped(int index, int step, int first, int count)
{
    // The second modulo corrects C++'s negative remainder. For example, Wrapped(1, -1, 1, 4) gives
    // span 3 and (-1 % 3 + 3) % 3 = 2, so the result is 3: stepping back from the first index
    // wraps to the last. The span must be positive.
    const int span = count - first;
    return first + ((index - first + step) % span + span) % span;
}

} // namespace

CFrameObjectCommands::CFrameObjectCommands(CGlintmoteApp& app, CStageViewState& state, CStageEditor& editor,
                                           CStageEditorHost& host, CFrameCommandViews& views)
    : m_app(app), m_state(state), m_editor(editor), m_host(host), m_views(views)
{
}

CLayer* CFrameObjectCommands::CurrentLayer() const
{
    CStageContent& content = m_state.m_content;
    // This is null when the current layer index names no layer, and each command checks for that.
    return ElementAt(content.m_layers, content.m_currentLayer);
}

void CFrameObjectCommands::Delete()
{
    CLayer* layer = CurrentLayer();
    // A running edit or move holds the selection it started with and records it when it ends.
    if (!layer || m_state.m_editModes.Any())
        return;
    CStageContent& content = m_state.m_content;
    const StageObjectKind kind = LeadKind(content, *layer);
    CUndoOperations* undo = m_host.UndoOperations();
    const int frame = m_app.m_currentFrame;
    WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int leadIndex) {
        using Object = std::remove_reference_t<decltype(lead)>;
        const Object* tag = nullptr;
        auto& points = Points(lead);
        // A selected point goes only while the object has more than its kind's fewest points.
        // Otherwise the whole selection of the lead's kind goes, just as with no selected point.
        if (SelectedPoint(lead) && points.size() > FewestPoints(kind))
        {
            if (undo)
                Push(*undo, lead, UndoBase(tag) + kBefore, leadIndex, 1);
            points.erase(points.begin() + lead.m_selectedPoint);
            // Erasing the last point leaves the index one past the end, so it is clamped to the
            // new last point.
            if (lead.m_selectedPoint >= static_cast<int>(points.size()))
                lead.m_selectedPoint = static_cast<int>(points.size()) - 1;
            if constexpr (std::is_same_v<Object, CEmitter>)
            {
                // Only an emitter can fall to one point here, because the fewest-points rule stops
                // a deflector at 2 and a blocker at 3.
                if (points.size() == 1)
                    MakePointEmitter(lead, frame);
            }
            AfterShapeChange(lead);
            UpdateShapeItems(m_host, tag, leadIndex);
            if (undo)
                Push(*undo, lead, UndoBase(tag) + kAfter, leadIndex, 1);
            return;
        }
        int& selection = Selection(content, tag);
        // For each object deleted, the index is written to both selection copies first so that the
        // host's delete call finds the right object and tree item.
        DeleteSelectedObjects<Object>(*layer, undo, [&](int index) {
            // The tree finds the item to remove by the layer's copy of the selection.
            selection = index;
            SetLayerSelections(content, *layer);
            DeleteCurrent(m_host, tag);
        });
        const auto& objects = Objects(*layer, tag);
        // The emitter selection goes to index 1 while more than one emitter is left, else to none;
        // the other kinds take index 0, or none when the list is empty.
        if constexpr (std::is_same_v<Object, CEmitter>)
            selection = objects.size() > 1 ? 1 : -1;
        else
            selection = objects.empty() ? -1 : 0;
    });
    // The final selection is copied to the layer here even when the lambda did not run.
    SetLayerSelections(content, *layer);
    m_host.MarkModified();
    m_views.RedrawStage();
}

void CFrameObjectCommands::SelectNext(int step)
{
    CLayer* layer = CurrentLayer();
    if (!layer || m_state.m_editModes.Any())
        return;
    CStageContent& content = m_state.m_content;
    const StageObjectKind kind = LeadKind(content, *layer);
    WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int leadIndex) {
        using Object = std::remove_reference_t<decltype(lead)>;
        const Object* tag = nullptr;
        if (SelectedPoint(lead))
        {
            // With a point selected, cycling wraps over every point, so +1 from the last point
            // comes back to point 0.
            lead.m_selectedPoint = Wrapped(lead.m_selectedPoint, step, 0, static_cast<int>(Points(lead).size()));
            m_host.SelectObjectItem(content.m_currentLayer, kSelectedPointItem);
            return;
        }
        auto& objects = Objects(*layer, tag);
        // Objects below the first editable index are left out of the cycle.
        const int first = static_cast<int>(FirstEditable(*layer, tag));
        const int count = static_cast<int>(objects.size());
        // Fewer than two editable objects leave nothing else to step to.
        if (count - first < 2)
            return;
        const int index = Wrapped(leadIndex, step, first, count);
        Selection(content, tag) = index;
        SetLayerSelections(content, *layer);
        SelectOnly(*layer, tag, index);
        m_host.SelectObjectItem(content.m_currentLayer, kObjectItem);
    });
    m_views.RedrawStage();
}

void CFrameObjectCommands::JumpToKey(bool next)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int frame = m_app.m_currentFrame;
    const CKeyTrack* keys = nullptr;
    // In layer offset mode the layer's offset keys are walked even when an object is selected.
    if (m_state.m_paint.layerOffsetMode)
        keys = &layer->m_offsetKeys;
    else
    {
        const CStageContent& content = m_state.m_content;
        const StageObjectKind kind = LeadKind(content, *layer);
        WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int) { keys = &lead.m_positionKeys; });
    }
    if (!keys)
        return;
    const CKey* found = nullptr;
    // The walk relies on the keys being in frame order. Forward takes the first key after the
    // frame, backward the last key before it. For example, with keys at 0, 10 and 20 and the frame
    // at 15, Down goes to 20 and Up goes to 10.
    for (const auto& key : *keys)
    {
        if (next && key->m_frame > frame)
        {
            found = key.get();
            break;
        }
        if (!next && key->m_frame < frame)
            found = key.get();
    }
    if (!found)
        return;
    // Nothing moves when no key lies in that direction.
    m_app.m_currentFrame = found->m_frame;
    m_views.ShowFrameNumber(found->m_frame);
}

void CFrameObjectCommands::DeleteKey()
{
    CLayer* layer = CurrentLayer();
    const int frame = m_app.m_currentFrame;
    CUndoOperations* undo = m_host.UndoOperations();
    // The index of the key that may go: never at frame 0, never the only key.
    auto deletable = [frame](const CKeyTrack& keys) -> int {
        // Only a key exactly at the current frame can go, and never at frame 0 or when it is the
        // track's only key.
        if (frame == 0 || keys.size() < 2)
            return -1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i]->m_frame == frame)
                return static_cast<int>(i);
        return -1;
    };
    auto erase = [](CKeyTrack& keys, int index) {
        keys.erase(keys.begin() + index);
        // A lone remaining key is set to frame 0 whatever its frame was.
        if (keys.size() == 1)
            keys.front()->m_frame = 0;
    };
    if (layer && m_state.m_paint.layerOffsetMode)
    {
        const int index = deletable(layer->m_offsetKeys);
        if (index >= 0)
        {
            const int layerIndex = m_state.m_content.m_currentLayer;
            // Before and after snapshots of the whole layer make the deletion one undo step.
            if (undo)
                undo->PushLayerUndo(*layer, UNDO_LAYER_BEFORE, layerIndex);
            erase(layer->m_offsetKeys, index);
            // The offset is evaluated again at the current frame, so the stage shows the path
            // without the key.
            layer->UpdateOffset(frame);
            m_host.RepaintGraph();
            if (undo)
                undo->PushLayerUndo(*layer, UNDO_LAYER_AFTER, layerIndex);
            m_host.MarkModified();
        }
    }
    else if (layer)
    {
        const CStageContent& content = m_state.m_content;
        const StageObjectKind kind = LeadKind(content, *layer);
        WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int leadIndex) {
            using Object = std::remove_reference_t<decltype(lead)>;
            const Object* tag = nullptr;
            const int index = deletable(lead.m_positionKeys);
            if (index < 0)
                return;
            if (undo)
                Push(*undo, lead, UndoBase(tag) + kBefore, leadIndex, 1);
            erase(lead.m_positionKeys, index);
            // The key before the deleted one now leads into the next: its straight handles are
            // taken again at its own frame.
            const CKey& before = *lead.m_positionKeys[static_cast<std::size_t>(index > 0 ? index - 1 : 0)];
            // The current frame is changed only for the handle update and is put back before the
            // object is evaluated at the original frame.
            m_app.m_currentFrame = before.m_frame;
            lead.UpdateLinearHandles();
            m_app.m_currentFrame = frame;
            // The object is evaluated at the frame the user is on, so the stage and graph show the
            // changed path.
            EvaluateObject(lead, frame);
            m_host.RepaintGraph();
            if (undo)
                Push(*undo, lead, UndoBase(tag) + kAfter, leadIndex, 1);
            m_host.MarkModified();
        });
    }
    m_views.RedrawStage();
}

void CFrameObjectCommands::Nudge(int dx, int dy, bool wholePath)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    CStageContent& content = m_state.m_content;
    CUndoOperations* undo = m_host.UndoOperations();
    const int frame = m_app.m_currentFrame;
    const auto fx = static_cast<float>(dx);
    const auto fy = static_cast<float>(dy);
    if (m_state.m_paint.layerOffsetMode)
    {
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_BEFORE, content.m_currentLayer);
        // In layer offset mode only the layer's offset key at the current frame moves, whatever
        // object is selected.
        layer->MoveOffsetKey(frame, fx, fy);
        layer->UpdateOffset(frame);
        if (undo)
            undo->PushLayerUndo(*layer, UNDO_LAYER_AFTER, content.m_currentLayer);
    }
    else
    {
        const StageObjectKind kind = LeadKind(content, *layer);
        WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int leadIndex) {
            using Object = std::remove_reference_t<decltype(lead)>;
            const Object* tag = nullptr;
            if (CEPoint* point = SelectedPoint(lead))
            {
                if (undo)
                    Push(*undo, lead, UndoBase(tag) + kBefore, leadIndex, 1);
                // The points are kept unturned: the stage step turns back by the object's angle.
                float px = 0.0f;
                float py = 0.0f;
                // Turning by the negative angle converts the stage offset into the object's
                // unturned frame; at angle 0 the point moves by exactly (dx, dy).
                Object::RotatePoint(fx, fy, -lead.m_angle, &px, &py);
                point->m_x += px;
                point->m_y += py;
                // The point's key at the current frame takes the new position, so the change holds
                // at this frame.
                point->SetKey(frame, point->m_x, point->m_y);
                AfterShapeChange(lead);
                if (undo)
                    Push(*undo, lead, UndoBase(tag) + kAfter, leadIndex, 1);
                return;
            }
            // This records one entry per selected object, and only the first entry opens a new
            // undo group, so the whole nudge undoes in one step.
            auto record = [&](int offset) {
                int newGroup = 1;
                ForEachSelected(*layer, kind, [&](auto& object, int index) {
                    if (undo)
                        Push(*undo, object, UndoBase(tag) + offset, index, newGroup);
                    newGroup = 0;
                });
            };
            record(kBefore);
            ForEachSelected(*layer, kind, [&](auto& object, int index) {
                object.m_x += fx;
                object.m_y += fy;
                // The whole path shifts without adding a key; otherwise the objects get a position
                // key at the current frame.
                if (wholePath)
                {
                    for (auto& key : object.m_positionKeys)
                    {
                        key->m_x += fx;
                        key->m_y += fy;
                    }
                    return;
                }
                object.SetPositionKey(frame, object.m_x, object.m_y);
                CKey* key = object.FindPositionKey(frame);
                // The editor's drag key is pointed at the lead's key at this frame, which may be
                // null.
                if (index == leadIndex)
                    m_editor.m_dragKey = key;
                // The handles are rebuilt only when a key stands at that frame.
                if (key)
                    object.UpdateLinearHandles();
            });
            record(kAfter);
        });
    }
    // The graph, the stage and the modified flag are updated even when no lead was found.
    m_host.RepaintGraph();
    m_views.RedrawStage();
    m_host.MarkModified();
}

void CFrameObjectCommands::Move()
{
    CLayer* layer = CurrentLayer();
    if (!layer || m_state.m_editModes.Any())
        return;
    const CStageContent& content = m_state.m_content;
    const StageObjectKind kind = LeadKind(content, *layer);
    CUndoOperations* undo = m_host.UndoOperations();
    WithObject(*layer, kind, LeadIndex(content, kind), [&](auto& lead, int leadIndex) {
        using Object = std::remove_reference_t<decltype(lead)>;
        const Object* tag = nullptr;
        if (CEPoint* point = SelectedPoint(lead))
        {
            if (undo)
                Push(*undo, lead, UndoBase(tag) + kBefore, leadIndex, 1);
            float px = 0.0f;
            float py = 0.0f;
            // The point is turned by the object's angle and added to its position to find where
            // the cursor goes.
            Object::RotatePoint(point->m_x, point->m_y, lead.m_angle, &px, &py);
            // Only the before entry is recorded here, and movingPoint passes the drag to the
            // stage's mouse editing.
            m_state.m_editModes.movingPoint = true;
            m_views.WarpCursor(LayerToClient(m_state.m_paint, lead.m_x + px, lead.m_y + py, *layer));
            return;
        }
        // Only the first selected object opens a new undo group, so all their before entries form
        // one group.
        int newGroup = 1;
        ForEachSelected(*layer, kind, [&](auto& object, int index) {
            if (undo)
                Push(*undo, object, UndoBase(tag) + kBefore, index, newGroup);
            newGroup = 0;
        });
        // The editor keeps the cursor's distance from the lead, none here.
        const CStagePoint client = LayerToClient(m_state.m_paint, lead.m_x, lead.m_y, *layer);
        m_views.WarpCursor(client);
        // Move mode starts at the same client point the cursor was put on, so the drag begins with
        // no distance from the lead.
        m_editor.BeginMoveMode(client);
    });
}
