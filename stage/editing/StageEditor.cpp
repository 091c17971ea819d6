// The press, move and release handlers and the undo records of mouse editing.
#include "stage/editing/StageEditor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>

#include "model/geometry/EditGeometry.h"
#include "model/geometry/HitCodes.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

std::string FormatZoom(const char* format, float zoom)
{
    char text[32];
    std::snprintf(text, sizeof(text), format, zoom);
    return text;
}

// The tree item that a hit code selects under the hit object.
int TreeItemForHit(int hit)
{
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

template <class Object>
void ShiftPositionKeys(Object& object, float dx, float dy)
{
    for (auto& key : object.m_positionKeys)
    {
        key->m_x -= dx;
        key->m_y -= dy;
    }
}

} // namespace

CStageEditor::CStageEditor(CGlintmoteApp& app, CStageViewState& state) : m_app(app), m_state(state) {}

CStageContent& CStageEditor::Content() const
{
    return m_state.m_content;
}

CLayer* CStageEditor::CurrentLayer() const
{
    const auto& layers = Content().m_layers;
    const int index = Content().m_currentLayer;
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size())
        return nullptr;
    return layers[static_cast<std::size_t>(index)].get();
}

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
    if (PressZoomOrScroll(point) || !CurrentLayer())
        return;
    const CStagePoint stage = ToCurrentLayerUnrotated(point);
    if (m_state.m_paint.layerOffsetMode)
        PressLayerOffset(stage);
    else if (m_state.m_paint.layerAngleMode)
        PressLayerAngle(stage);
    else if (!m_state.m_paint.recording && !m_app.m_playing)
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
            PushSelection(kAfter);
            // The selection stops following the mouse here, so nothing moves after its record.
            modes.moveMode = false;
            m_moveKeysAdded.clear();
        }
        else
            SelectOrPlace(flags, point, layerPoint);
    }
    m_window->ChooseCursor();
}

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
    if (layer.SetOffsetKey(frame, static_cast<float>(stage.x), static_cast<float>(stage.y)))
        m_host->RepaintGraph();
    layer.UpdateOffset(frame);
    layer.UpdateAngle(frame);
    Modified();
    m_state.m_mouseDown = true;
    FullRedraw();
}

void CStageEditor::PressLayerAngle(CStagePoint stage)
{
    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    PushLayer(UNDO_LAYER_BEFORE);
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
        const float x = layerPoint.x - object.m_x;
        const float y = layerPoint.y - object.m_y;
        auto point = std::make_unique<CEPoint>(x, y);
        point->SetKey(frame, x, y);
        if (m_newObject)
            point->SetKey(0, x, y);
        auto& points = Points(object);
        points.push_back(std::move(point));
        // The new point follows the mouse from here.
        object.m_selectedPoint = static_cast<int>(points.size()) - 1;
        AfterShapeChange(object);
    });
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
    m_keyAdded = false;
    m_moveKeysAdded.clear();
    const CStagePoint layerPoint = ToCurrentLayer(client);
    WithObject(*layer, kind, LeadIndex(), [&](auto& lead, int) {
        m_moveKeysAdded.assign(Objects(*layer, &lead).size(), false);
        m_savedX = lead.m_x;
        m_savedY = lead.m_y;
        m_grabOffset = {layerPoint.x - TruncateToInt(lead.m_x), layerPoint.y - TruncateToInt(lead.m_y)};
    });
    m_window->ChooseCursor();
}

// --- Selecting ---

void CStageEditor::SelectOrPlace(unsigned flags, CStagePoint client, CStagePoint layerPoint)
{
    CStageContent& content = Content();
    m_prevSelEmitter = content.m_selEmitter;
    m_state.m_mouseDown = true;
    content.m_selEmitter = -1;
    if (!m_state.m_selectMode)
    {
        m_downPoint = layerPoint;
        m_placePending = true;
        if (content.m_selDeflector != -1 || content.m_selBlocker != -1)
            FullRedraw();
        return;
    }
    if (!(flags & MOUSE_CONTROL))
    {
        SetSelection(-1, -1, -1);
        CLayer& layer = *CurrentLayer();
        layer.SelectEmitter(-1, 1);
        layer.SelectDeflector(-1, 1);
        layer.SelectBlocker(-1, 1);
    }
    bool hit = false;
    for (std::size_t i = 0; i < content.m_layers.size() && !hit; ++i)
    {
        const CLayer& layer = *content.m_layers[i];
        if (layer.m_showObjects)
            hit = SelectInLayer(flags, static_cast<int>(i), ClientToLayer(m_state.m_paint, client, layer));
    }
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

bool CStageEditor::SelectInLayer(unsigned flags, int layerIndex, CStagePoint layerPoint)
{
    CLayer& layer = *Content().m_layers[static_cast<std::size_t>(layerIndex)];
    const bool ctrl = (flags & MOUSE_CONTROL) != 0;
    const bool alt = (flags & MOUSE_ALT) != 0;
    bool hit = false;
    // Every object of the first kind hit becomes the lead in turn; the last one hit stays it.
    auto testAll = [&](auto& objects, Kind kind, std::size_t first) {
        for (std::size_t i = first; i < objects.size(); ++i)
        {
            auto& object = *objects[i];
            const int code = object.HitTest(layerPoint.x, layerPoint.y, alt);
            if (code == HIT_NONE)
                continue;
            hit = true;
            const int index = static_cast<int>(i);
            Content().m_currentLayer = layerIndex;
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
            DoHitAction(kind, index, code);
            m_host->SelectObjectItem(layerIndex, TreeItemForHit(code));
            m_grabOffset = {layerPoint.x - TruncateToInt(object.m_x), layerPoint.y - TruncateToInt(object.m_y)};
        }
    };
    testAll(layer.m_emitters, Kind::Emitter, layer.FirstStageEmitter());
    if (!hit)
        testAll(layer.m_deflectors, Kind::Deflector, 0);
    if (!hit)
        testAll(layer.m_blockers, Kind::Blocker, 0);
    return hit;
}

void CStageEditor::DoHitAction(Kind kind, int index, int hit)
{
    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    auto startHandleDrag = [&](bool in, bool breakHandles) {
        PushLead(kBefore);
        (in ? m_dragInHandle : m_dragOutHandle) = true;
        WithObject(layer, kind, index, [&](auto& object, int) { m_dragKey = object.FindPositionKey(frame); });
        if (breakHandles && m_dragKey)
        {
            // Breaking the handles is an undo step of its own.
            m_dragKey->m_curved = 0;
            PushLead(kAfter);
            PushLead(kBefore);
        }
    };
    auto startSizing = [&](bool x) {
        CEmitter& emitter = *layer.m_emitters[static_cast<std::size_t>(index)];
        PushLead(kBefore);
        const bool both = emitter.m_circle != 0;
        m_state.m_editModes.sizingRadiusX = x || both;
        m_state.m_editModes.sizingRadiusY = !x || both;
        m_savedX = emitter.m_radiusX;
        m_savedY = emitter.m_radiusY;
        m_keyAdded = false;
        m_keyAddedY = false;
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
        ToggleCurvedKey(*layer.m_emitters[static_cast<std::size_t>(index)]);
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

void CStageEditor::ToggleCurvedKey(CEmitter& emitter)
{
    CKey* key = emitter.FindPositionKey(m_app.m_currentFrame);
    if (!key)
        return;
    m_dragKey = key;
    PushLead(kBefore);
    if (!key->m_linear)
    {
        key->m_linear = 1;
        key->m_curved = 0;
        emitter.UpdateLinearHandles();
    }
    else
    {
        key->m_linear = 0;
        key->m_curved = 1;
        emitter.UpdateSmoothHandles();
    }
    PushLead(kAfter);
    m_beforePushed = false;
    Modified();
    FullRedraw();
}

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
    m_beforePushed = false;
    FullRedraw();
}

// --- Move ---

void CStageEditor::OnMouseMove(unsigned flags, CStagePoint point)
{
    if (!m_state.m_contextCreated || !CurrentLayer())
        return;
    if (m_state.m_zoomDrag && m_state.m_mouseDown)
        return DragZoom(point);
    if (m_state.m_scrollDrag && m_state.m_mouseDown)
        return DragScroll(point);

    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    const CStagePoint stage = ToCurrentLayerUnrotated(point);
    if (m_state.m_paint.layerOffsetMode || m_state.m_paint.layerAngleMode)
    {
        if (!m_state.m_mouseDown)
            return;
        if (m_state.m_paint.layerOffsetMode)
        {
            if (layer.SetOffsetKey(frame, static_cast<float>(stage.x), static_cast<float>(stage.y)))
                m_host->RepaintGraph();
            Modified();
        }
        else
        {
            layer.SetAngleKey(frame, static_cast<float>(-std::atan2(stage.y, stage.x) * 360 / 6.2831853));
            m_host->RepaintGraph();
        }
        layer.UpdateOffset(frame);
        layer.UpdateAngle(frame);
        FullRedraw();
        return;
    }

    const CStagePoint layerPoint = SubtractLayerOffset(stage, layer);
    if (m_state.m_mouseDown && m_state.m_paint.rubberBand)
        return DragRubberBand(layerPoint);
    CObjectEditModes& modes = m_state.m_editModes;
    if (!m_app.m_playing && m_state.m_mouseDown && !modes.movingPoint && !m_placePending)
        MaybeStartPointMove();
    if (m_app.m_playing)
        return;
    if (modes.addingPoints || modes.movingPoint || modes.insertingPoint)
        return MoveSelectedPoint(layerPoint);
    if (modes.sizingRadiusX || modes.sizingRadiusY)
        return SizeRadius(layerPoint);
    if (!m_state.m_selectMode || (!m_state.m_mouseDown && !modes.moveMode))
        return;
    if (m_state.m_mouseDown && (m_dragInHandle || m_dragOutHandle))
        return DragHandle(layerPoint);
    MoveSelection(flags, layerPoint);
}

void CStageEditor::DragZoom(CStagePoint point)
{
    const float zoom = DraggedZoom(m_state.m_zoomAtDragStart, point.x - m_downPoint.x);
    m_state.m_paint.zoom = zoom;
    m_window->ShowLabeledCursor(FormatZoom(zoom < 0.1 ? "%0.3f" : "%0.2f", zoom));
    m_state.PlaceStage();
    if (!m_state.m_paint.hardwareGL && zoom < 1.0f)
    {
        for (auto& layer : Content().m_layers)
        {
            if (!layer->m_imagePixels.empty())
                layer->ScaleBackgroundImage(zoom);
            for (auto& blocker : layer->m_blockers)
                blocker->BuildScaledImage(zoom);
        }
    }
    FullRedraw();
}

void CStageEditor::DragScroll(CStagePoint point)
{
    CStagePaintView& view = m_state.m_paint;
    view.scrollX = (m_downPoint.x - point.x) / view.zoom + m_state.m_scrollXAtDragStart;
    view.scrollY = (m_downPoint.y - point.y) / view.zoom + m_state.m_scrollYAtDragStart;
    m_state.PlaceStage();
    FullRedraw();
}

void CStageEditor::DragRubberBand(CStagePoint layerPoint)
{
    CStageRect& rect = m_state.m_paint.rubberBandRect;
    rect.right = layerPoint.x;
    rect.bottom = layerPoint.y;
    const float left = static_cast<float>(std::min(rect.left, rect.right));
    const float right = static_cast<float>(std::max(rect.left, rect.right));
    const float top = static_cast<float>(std::min(rect.top, rect.bottom));
    const float bottom = static_cast<float>(std::max(rect.top, rect.bottom));
    CLayer& layer = *CurrentLayer();
    // Once a kind is caught the band looks at no other kind for the rest of the drag.
    auto catchKind = [&](auto& objects, std::size_t first, int kind) {
        if (m_rubberBandKind != 0 && m_rubberBandKind != kind)
            return;
        for (std::size_t i = first; i < objects.size(); ++i)
        {
            auto& object = *objects[i];
            object.m_selected = 0;
            if (object.m_x >= left && object.m_x <= right && object.m_y >= top && object.m_y <= bottom)
            {
                object.m_selected = 1;
                m_rubberBandKind = kind;
            }
        }
    };
    catchKind(layer.m_emitters, layer.FirstStageEmitter(), 1);
    catchKind(layer.m_deflectors, 0, 2);
    catchKind(layer.m_blockers, 0, 3);
    FullRedraw();
}

void CStageEditor::MaybeStartPointMove()
{
    CLayer& layer = *CurrentLayer();
    WithObject(layer, LeadKind(), LeadIndex(), [&](auto& object, int) {
        const CEPoint* point = SelectedPoint(object);
        if (!point)
            return;
        m_savedX = point->m_x;
        m_savedY = point->m_y;
        PushLead(kBefore);
        m_state.m_editModes.movingPoint = true;
        m_keyAdded = false;
    });
}

void CStageEditor::MoveSelectedPoint(CStagePoint layerPoint)
{
    const int frame = m_app.m_currentFrame;
    WithObject(*CurrentLayer(), LeadKind(), LeadIndex(), [&](auto& object, int) {
        CEPoint* point = SelectedPoint(object);
        if (!point)
            return;
        float x = 0.0f;
        float y = 0.0f;
        RotatePoint(layerPoint.x - object.m_x, layerPoint.y - object.m_y, -object.m_angle, &x, &y);
        point->m_x = x;
        point->m_y = y;
        if (m_newObject)
            point->SetKey(0, x, y);
        if (point->SetKey(frame, x, y))
        {
            m_host->RepaintGraph();
            m_keyAdded = true;
        }
        AfterShapeChange(object);
        FullRedraw();
        Modified();
    });
}

void CStageEditor::SizeRadius(CStagePoint layerPoint)
{
    CEmitter* lead = LeadEmitter();
    if (!lead)
        return;
    CEmitter& emitter = *lead;
    const int frame = m_app.m_currentFrame;
    const bool sizingX = m_state.m_editModes.sizingRadiusX;
    const bool area = emitter.m_shape == EMITTER_SHAPE_AREA;
    float x = 0.0f;
    float y = 0.0f;
    RotatePoint(layerPoint.x - emitter.m_x, layerPoint.y - emitter.m_y, -emitter.m_angle, &x, &y);
    if (sizingX)
    {
        emitter.m_radiusX = x;
        if (area)
            emitter.m_radiusY = y;
    }
    else
        emitter.m_radiusY = y;
    if (area)
    {
        // Width and height: the corner handle lies half of each from the centre.
        if (sizingX)
            emitter.m_radiusX = std::fabs(2 * emitter.m_radiusX);
        emitter.m_radiusY = std::fabs(2 * emitter.m_radiusY);
    }
    else if (emitter.m_circle)
        emitter.m_radiusY = emitter.m_radiusX;

    auto keyRadius = [&](int track, float value, bool& keyAdded) {
        if (m_newObject)
            emitter.SetTrackKey(0, track, value);
        if (emitter.SetTrackKey(frame, track, value))
            keyAdded = true;
    };
    bool keyedY = false;
    if (sizingX)
    {
        keyRadius(15, emitter.m_radiusX, m_keyAdded);
        if (emitter.m_circle)
        {
            keyRadius(16, emitter.m_radiusY, m_keyAddedY);
            keyedY = true;
        }
    }
    if (!keyedY && (area || !sizingX))
        keyRadius(16, emitter.m_radiusY, m_keyAddedY);
    m_host->RepaintGraph();
    FullRedraw();
    Modified();
}

void CStageEditor::DragHandle(CStagePoint layerPoint)
{
    if (CKey* key = m_dragKey)
    {
        if (m_dragInHandle)
        {
            const float dx = layerPoint.x - key->m_x - key->m_inX;
            const float dy = layerPoint.y - key->m_y - key->m_inY;
            key->m_inX += dx;
            key->m_inY += dy;
            if (key->m_curved)
            {
                key->m_outX -= dx;
                key->m_outY -= dy;
            }
        }
        else
        {
            const float dx = layerPoint.x - key->m_x - key->m_outX;
            const float dy = layerPoint.y - key->m_y - key->m_outY;
            key->m_outX += dx;
            key->m_outY += dy;
            if (key->m_curved)
            {
                key->m_inX -= dx;
                key->m_inY -= dy;
            }
        }
    }
    FullRedraw();
    Modified();
}

void CStageEditor::MoveSelection(unsigned flags, CStagePoint layerPoint)
{
    CLayer& layer = *CurrentLayer();
    const Kind kind = LeadKind();
    const int frame = m_app.m_currentFrame;
    if (kind != Kind::None && !m_state.m_editModes.moveMode && !m_moveUndoPushed)
    {
        PushSelection(kBefore);
        m_moveUndoPushed = true;
    }
    const float px = static_cast<float>(layerPoint.x - m_grabOffset.x);
    const float py = static_cast<float>(layerPoint.y - m_grabOffset.y);
    const bool wholePath = (flags & MOUSE_CONTROL) != 0;
    const bool moveMode = m_state.m_editModes.moveMode;

    auto keyAt = [&](auto& object, int index, float x, float y, bool lead) {
        object.m_x = x;
        object.m_y = y;
        if (moveMode && !object.FindPositionKey(frame))
        {
            if (static_cast<std::size_t>(index) < m_moveKeysAdded.size())
                m_moveKeysAdded[static_cast<std::size_t>(index)] = true;
            if (lead)
                m_keyAdded = true;
        }
        if (object.SetPositionKey(frame, x, y))
            m_host->RepaintGraph();
        if (lead)
            m_dragKey = object.FindPositionKey(frame);
        object.UpdateLinearHandles();
    };

    WithObject(layer, kind, LeadIndex(), [&](auto& lead, int leadIndex) {
        const float oldX = lead.m_x;
        const float oldY = lead.m_y;
        if (wholePath)
        {
            const float dx = oldX - px;
            const float dy = oldY - py;
            ShiftPositionKeys(lead, dx, dy);
            lead.m_x = px;
            lead.m_y = py;
            AfterShapeChange(lead);
            ForEachSelected(layer, kind, [&](auto& other, int index) {
                if (index == leadIndex)
                    return;
                ShiftPositionKeys(other, dx, dy);
                other.m_x += px - oldX;
                other.m_y += py - oldY;
                AfterShapeChange(other);
            });
            return;
        }
        keyAt(lead, leadIndex, px, py, true);
        ForEachSelected(layer, kind, [&](auto& other, int index) {
            if (index != leadIndex)
                keyAt(other, index, other.m_x + (px - oldX), other.m_y + (py - oldY), false);
        });
    });
    FullRedraw();
    Modified();
}

// --- Release ---

void CStageEditor::OnLButtonUp(unsigned, CStagePoint)
{
    const bool wasDown = m_state.m_mouseDown;
    const CObjectEditModes& modes = m_state.m_editModes;
    if (m_state.m_paint.layerOffsetMode || m_state.m_paint.layerAngleMode)
    {
        if (wasDown)
            PushLayer(UNDO_LAYER_AFTER);
    }
    else if (m_state.m_paint.rubberBand)
        FinishRubberBand();
    else if (m_state.m_zoomDrag)
    {
        m_state.m_zoomDrag = false;
        m_window->RemoveLabeledCursor();
    }
    else if (m_state.m_scrollDrag)
        m_state.m_scrollDrag = false;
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
    const int emitter = firstSelected(layer.m_emitters, layer.FirstStageEmitter());
    const int deflector = emitter == -1 ? firstSelected(layer.m_deflectors, 0) : -1;
    const int blocker = emitter == -1 && deflector == -1 ? firstSelected(layer.m_blockers, 0) : -1;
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
    m_rightClickPoint = point;
}

void CStageEditor::PushLead(int offset)
{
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
    if (kind == Kind::Emitter)
        undo->DropLastEmitterUndo();
    else if (kind == Kind::Deflector)
        undo->DropLastDeflectorUndo();
    else if (kind == Kind::Blocker)
        undo->DropLastBlockerUndo();
}

void CStageEditor::PushLayer(int kind)
{
    if (CUndoOperations* undo = m_host->UndoOperations())
        undo->PushLayerUndo(*CurrentLayer(), kind, Content().m_currentLayer);
}

void CStageEditor::SetSelection(int emitter, int deflector, int blocker)
{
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
    m_state.m_needsFullRedraw = true;
    m_window->RepaintNow();
}

void CStageEditor::Modified()
{
    m_host->MarkModified();
}
