// Selecting with a click: the hit tests of every shown layer in its own coordinates and the
// action of the hit handle or point.
#include "stage/editing/StageEditor.h"

#include "model/geometry/EditGeometry.h"
#include "model/geometry/HitCodes.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// The tree item that a hit code selects under the hit object.
int TreeItemForHit(int hit)
{
    // Radius handles map to items 15 and 16, the same numbers ToggleCircle uses as track indexes.
    // Point handles of all three kinds map to 55, and every other hit maps to -1.
    switch (hit)
    {
    case HIT_EMITTER_RADIUS_X:
        return 15;
    case HIT_EMITTER_RADIUS_Y:
        return 16;
    case HIT_EMITTER_LINE_POINT:
    case HIT_DEFLECTOR_POINT:
    case HIT_BLOCKER_POINT:
        return 55;
    default:
        return -1;
    }
}

} // namespace

// --- Selecting ---

void CStageEditor::SelectOrPlace(unsigned flags, CStagePoint client, CStagePoint layerPoint)
{
    CStageContent& content = Content();
    // The previous emitter selection is saved, then cleared on every press in either mode.
    m_prevSelEmitter = content.m_selEmitter;
    m_state.m_mouseDown = true;
    content.m_selEmitter = -1;
    // Outside select mode the press only notes the point and marks a placement pending. A redraw
    // is needed only if a deflector or blocker is still drawn selected.
    if (!m_state.m_selectMode)
    {
        m_downPoint = layerPoint;
        m_placePending = true;
        if (content.m_selDeflector != -1 || content.m_selBlocker != -1)
            FullRedraw();
        return;
    }
    // Without Ctrl the press replaces the selection, so all three kinds in the current layer are
    // deselected first; with Ctrl it adds to the selection.
    if (!(flags & MOUSE_CONTROL))
    {
        SetSelection(-1, -1, -1);
        CLayer& layer = *CurrentLayer();
        layer.SelectEmitter(-1, 1);
        layer.SelectDeflector(-1, 1);
        layer.SelectBlocker(-1, 1);
    }
    bool hit = false;
    // Shown layers are tried in order and the first with a hit wins. Each is tested in its own
    // coordinates, converted from the client point, because layerPoint is in the current layer's
    // coordinates.
    for (std::size_t i = 0; i < content.m_layers.size() && !hit; ++i)
    {
        const CLayer& layer = *content.m_layers[i];
        if (layer.m_showObjects)
            hit = SelectInLayer(flags, static_cast<int>(i), ClientToLayer(m_state.m_paint, client, layer));
    }
    // A hit captures the mouse so the drag that follows keeps receiving moves. A miss starts a
    // zero-size rubber band at the press point.
    if (hit)
    {
        m_window->CaptureMouse();
        FullRedraw();
        return;
    }
    m_state.m_paint.rubberBand = true;
    m_state.m_paint.rubberBandRect = {layerPoint.x, layerPoint.y, layerPoint.x, layerPoint.y};
    m_rubberBandKind = 0;
}

// Tests emitters from FirstStageEmitter on, then deflectors, then blockers, each kind only if no
// earlier kind was hit. It returns whether anything in this layer was hit.
bool CStageEditor::SelectInLayer(unsigned flags, int layerIndex, CStagePoint layerPoint)
{
    CLayer& layer = *Content().m_layers[static_cast<std::size_t>(layerIndex)];
    const bool ctrl = (flags & MOUSE_CONTROL) != 0;
    const bool alt = (flags & MOUSE_ALT) != 0;
    bool hit = false;
    Kind hitKind = Kind::None;
    int hitIndex = -1;
    int hitCode = HIT_NONE;
    // Every object of the first kind hit becomes the lead in turn; the last one hit stays it,
    // and the gesture edits it alone.
    auto testAll = [&](auto& objects, Kind kind, std::size_t first) {
        for (std::size_t i = first; i < objects.size(); ++i)
        {
            auto& object = *objects[i];
            const int code = object.HitTest(layerPoint.x, layerPoint.y, alt);
            if (code == HIT_NONE)
                continue;
            hit = true;
            const int index = static_cast<int>(i);
            // The hit layer becomes current before DoHitAction, which works on CurrentLayer.
            Content().m_currentLayer = layerIndex;
            // With Ctrl the object is added through its own flag; without, it alone is selected.
            // The other two kinds are always cleared, so a selection never spans two kinds.
            if (ctrl)
                object.m_selected = 1;
            if (kind == Kind::Emitter)
            {
                if (!ctrl)
                    layer.SelectEmitter(index, 1);
                layer.SelectDeflector(-1, 1);
                layer.SelectBlocker(-1, 1);
                SetSelection(index, -1, -1);
            }
            else if (kind == Kind::Deflector)
            {
                if (!ctrl)
                    layer.SelectDeflector(index, 1);
                layer.SelectEmitter(-1, 1);
                layer.SelectBlocker(-1, 1);
                SetSelection(-1, index, -1);
            }
            else
            {
                if (!ctrl)
                    layer.SelectBlocker(index, 1);
                layer.SelectEmitter(-1, 1);
                layer.SelectDeflector(-1, 1);
                SetSelection(-1, -1, index);
            }
            hitKind = kind;
            hitIndex = index;
            hitCode = code;
            // The press point less the object's whole-number position. Example: a press at (105,
            // 40) on an object at (100, 38) gives (5, 2).
            m_grabOffset = {layerPoint.x - TruncateToInt(object.m_x), layerPoint.y - TruncateToInt(object.m_y)};
        }
    };
    testAll(layer.m_emitters, Kind::Emitter, layer.FirstStageEmitter());
    if (!hit)
        testAll(layer.m_deflectors, Kind::Deflector, 0);
    if (!hit)
        testAll(layer.m_blockers, Kind::Blocker, 0);
    // The action and the tree item both come from the last object hit.
    if (hit)
    {
        DoHitAction(hitKind, hitIndex, hitCode);
        m_host->SelectObjectItem(layerIndex, TreeItemForHit(hitCode));
    }
    return hit;
}

// Starts the edit that the hit code names on object `index` of the current layer: a handle drag, a
// curve toggle, radius sizing or a circle toggle. Any other code starts nothing here.
void CStageEditor::DoHitAction(Kind kind, int index, int hit)
{
    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    // The drag records its "before" entry at its first move, so that a click alone records
    // nothing.
    auto startHandleDrag = [&](bool in, bool breakHandles) {
        (in ? m_dragInHandle : m_dragOutHandle) = true;
        // The handle drag edits the key at the current frame. If there is none, m_dragKey is null
        // and the Alt variant breaks nothing.
        WithObject(layer, kind, index, [&](auto& object, int) { m_dragKey = object.FindPositionKey(frame); });
        if (breakHandles && m_dragKey)
        {
            // Breaking the handles is an undo step of its own.
            PushLead(kBefore);
            m_dragKey->m_curved = 0;
            PushLead(kAfter);
            // Cleared after this finished step so that the drag's own first move still pushes its
            // before entry.
            m_beforePushed = false;
            Modified();
        }
    };
    // The before entry is pushed at the press. A circle sizes both radii whichever handle was hit:
    // with m_circle set and x false, both sizing flags become true.
    auto startSizing = [&](bool x) {
        CEmitter& emitter = *layer.m_emitters[static_cast<std::size_t>(index)];
        PushLead(kBefore);
        const bool both = emitter.m_circle != 0;
        m_state.m_editModes.sizingRadiusX = x || both;
        m_state.m_editModes.sizingRadiusY = !x || both;
    };
    switch (hit)
    {
    case HIT_EMITTER_KEY_IN:
    case HIT_DEFLECTOR_KEY_IN:
    case HIT_BLOCKER_KEY_IN:
        startHandleDrag(true, false);
        break;
    case HIT_EMITTER_KEY_IN_ALT:
    case HIT_DEFLECTOR_KEY_IN_ALT:
    case HIT_BLOCKER_KEY_IN_ALT:
        startHandleDrag(true, true);
        break;
    case HIT_EMITTER_KEY_OUT:
    case HIT_DEFLECTOR_KEY_OUT:
    case HIT_BLOCKER_KEY_OUT:
        startHandleDrag(false, false);
        break;
    case HIT_EMITTER_KEY_OUT_ALT:
    case HIT_DEFLECTOR_KEY_OUT_ALT:
    case HIT_BLOCKER_KEY_OUT_ALT:
        startHandleDrag(false, true);
        break;
    case HIT_EMITTER_ALT:
        OnCurved();
        break;
    case HIT_EMITTER_RADIUS_X:
        startSizing(true);
        break;
    case HIT_EMITTER_RADIUS_Y:
        startSizing(false);
        break;
    case HIT_EMITTER_RADIUS_X_ALT:
    case HIT_EMITTER_RADIUS_Y_ALT:
        ToggleCircle(*layer.m_emitters[static_cast<std::size_t>(index)], index, hit);
        break;
    default:
        break;
    }
}

// With circle off, the hit radius is copied to the other and the other's track is cut to one key
// at frame 0. Example: X_ALT with radii 30 and 20 makes both 30, and track 16 keeps only (0, 30).
// With circle on, the hit radius's track is copied over the other's and circle is turned off.
void CStageEditor::ToggleCircle(CEmitter& emitter, int index, int hit)
{
    const int ownTrack = hit == HIT_EMITTER_RADIUS_X_ALT ? 15 : 16;
    const int otherTrack = hit == HIT_EMITTER_RADIUS_X_ALT ? 16 : 15;
    PushLead(kBefore);
    if (!emitter.m_circle)
    {
        emitter.m_circle = 1;
        float value = 0.0f;
        if (hit == HIT_EMITTER_RADIUS_X_ALT)
            value = emitter.m_radiusY = emitter.m_radiusX;
        else
            value = emitter.m_radiusX = emitter.m_radiusY;
        CDataTrack& other = emitter.m_tracks[static_cast<std::size_t>(otherTrack)];
        other.clear();
        SetValueKey(other, 0, value);
    }
    else
    {
        emitter.m_circle = 0;
        emitter.m_tracks[static_cast<std::size_t>(otherTrack)] =
            CopyTrack(emitter.m_tracks[static_cast<std::size_t>(ownTrack)]);
    }
    m_host->UpdateEmitterShapeItems(index);
    PushLead(kAfter);
    // A finished undo step, so the next drag pushes its own before entry.
    m_beforePushed = false;
    Modified();
    FullRedraw();
}

