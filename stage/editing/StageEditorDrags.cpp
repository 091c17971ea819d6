// The mouse moves: zoom and scroll drags, the layer modes, the rubber band, points, radii,
// key handles and the selection following the mouse.
#include "stage/editing/StageEditor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/geometry/EditGeometry.h"
#include "model/keys/PropertyIds.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// Subtracts (dx, dy) from every position key. Callers pass old minus new, so the keys move by new
// minus old. For example, old x 10 and new x 14 give dx -4, which adds 4 to each key.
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

// --- Move ---

void CStageEditor::OnMouseMove(unsigned flags, CStagePoint point)
{
    if (!m_state.m_contextCreated || !CurrentLayer())
        return;
    // The zoom and scroll drags take precedence over every other edit while the button is held.
    if (m_state.m_zoomDrag && m_state.m_mouseDown)
        return DragZoom(point);
    if (m_state.m_scrollDrag && m_state.m_mouseDown)
        return DragScroll(point);

    CLayer& layer = *CurrentLayer();
    const int frame = m_app.m_currentFrame;
    // The layer modes work on the stage point before the layer offset is removed, because they set
    // that offset.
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
            // atan2 gives radians and 360 / 2π turns them into degrees, then the sign is flipped.
            // A point at (10, 10) gives 45°, keyed as -45.
            layer.SetAngleKey(frame, static_cast<float>(-std::atan2(stage.y, stage.x) * 360 / 6.2831853));
            m_host->RepaintGraph();
        }
        // Both are re-evaluated, so what is drawn follows the key that was just set.
        layer.UpdateOffset(frame);
        layer.UpdateAngle(frame);
        FullRedraw();
        return;
    }

    const CStagePoint layerPoint = SubtractLayerOffset(stage, layer);
    if (m_state.m_mouseDown && m_state.m_paint.rubberBand)
        return DragRubberBand(layerPoint);
    CObjectEditModes& modes = m_state.m_editModes;
    const bool handleDrag = m_dragInHandle || m_dragOutHandle;
    // A press-drag on a selected point turns into a point move. Setting movingPoint makes this
    // condition false afterwards, so the "before" entry is recorded once per drag.
    if (!m_app.m_playing && m_state.m_mouseDown && !modes.movingPoint && !m_placePending && !handleDrag)
        MaybeStartPointMove();
    // During playback nothing below edits objects.
    if (m_app.m_playing)
        return;
    if (modes.addingPoints || modes.movingPoint || modes.insertingPoint)
        return MoveSelectedPoint(layerPoint);
    if (modes.sizingRadiusX || modes.sizingRadiusY)
        return SizeRadius(layerPoint);
    // The selection follows the mouse only in select mode, and either with the button held or in
    // move mode, where no button is needed.
    if (!m_state.m_selectMode || (!m_state.m_mouseDown && !modes.moveMode))
        return;
    if (m_state.m_mouseDown && handleDrag)
        return DragHandle(layerPoint);
    MoveSelection(flags, layerPoint);
}

void CStageEditor::DragZoom(CStagePoint point)
{
    // The horizontal distance from the press scales the zoom taken at the drag's start. Three
    // decimals are shown below 0.1.
    const float zoom = DraggedZoom(m_state.m_zoomAtDragStart, point.x - m_downPoint.x);
    m_state.m_paint.zoom = zoom;
    m_window->ShowLabeledCursor(FormatZoom(zoom < 0.1 ? "%0.3f" : "%0.2f", zoom));
    m_state.PlaceStage();
    // Only without hardware GL and below 1x zoom are the background images and blocker images
    // rescaled to the new zoom.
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
    // Pixels are divided by the zoom to give stage units. Dragging 100 pixels left at zoom 2 adds
    // 50 to the scroll taken at the press.
    view.scrollX = (m_downPoint.x - point.x) / view.zoom + m_state.m_scrollXAtDragStart;
    view.scrollY = (m_downPoint.y - point.y) / view.zoom + m_state.m_scrollYAtDragStart;
    m_state.PlaceStage();
    FullRedraw();
}

void CStageEditor::DragRubberBand(CStagePoint layerPoint)
{
    // The press corner stays as left/top and the mouse sets right/bottom. The bounds are then
    // ordered, so dragging up or left works too.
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
        PushLead(kBefore);
        m_state.m_editModes.movingPoint = true;
    });
}

void CStageEditor::MoveSelectedPoint(CStagePoint layerPoint)
{
    const int frame = m_app.m_currentFrame;
    WithObject(*CurrentLayer(), LeadKind(), LeadIndex(), [&](auto& object, int) {
        // The point is stored relative to the object's centre and unturned by the object's angle,
        // so the keyed values stay valid if the object moves or turns.
        CEPoint* point = SelectedPoint(object);
        if (!point)
            return;
        float x = 0.0f;
        float y = 0.0f;
        RotatePoint(layerPoint.x - object.m_x, layerPoint.y - object.m_y, -object.m_angle, &x, &y);
        point->m_x = x;
        point->m_y = y;
        // An object placed in this click sequence also keys frame 0, so it has that shape from the
        // start.
        if (m_newObject)
            point->SetKey(0, x, y);
        if (point->SetKey(frame, x, y))
            m_host->RepaintGraph();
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
    // For an Area emitter the radii hold the full width and height. Example: the mouse at (30,
    // -20) from the centre, unturned, gives radiusX 60 and radiusY 40.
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

    auto keyRadius = [&](int track, float value) {
        if (m_newObject)
            emitter.SetTrackKey(0, track, value);
        emitter.SetTrackKey(frame, track, value);
    };
    if (sizingX)
        keyRadius(PROP_RADIUS_X, emitter.m_radiusX);
    // Y is keyed whenever it may have changed: for a circle, an area or a Y handle.
    if (emitter.m_circle || area || !sizingX)
        keyRadius(PROP_RADIUS_Y, emitter.m_radiusY);
    m_host->RepaintGraph();
    FullRedraw();
    Modified();
}

void CStageEditor::DragHandle(CStagePoint layerPoint)
{
    // The lead's "before" entry is recorded unless this gesture has already done so.
    if (!m_beforePushed)
        PushLead(kBefore);
    if (CKey* key = m_dragKey)
    {
        if (m_dragInHandle)
        {
            // Handles are offsets from the key. The delta runs from the current handle tip to the
            // mouse. On a curved key the opposite handle moves the other way to keep them
            // mirrored. Example: key at (0, 0), in handle (-10, 0), out (10, 0), mouse at (-10,
            // 5): in becomes (-10, 5) and out becomes (10, -5).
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
    // Move mode skips this step because BeginMoveMode's caller already recorded the "before"
    // entries. Otherwise they are recorded once per drag.
    if (kind != Kind::None && !m_state.m_editModes.moveMode && !m_moveUndoPushed)
    {
        PushSelection(kBefore);
        m_moveUndoPushed = true;
    }
    // m_grabOffset keeps the grabbed spot under the mouse instead of jumping the object's centre
    // to it.
    const float px = static_cast<float>(layerPoint.x - m_grabOffset.x);
    const float py = static_cast<float>(layerPoint.y - m_grabOffset.y);
    const bool wholePath = (flags & MOUSE_CONTROL) != 0;

    auto keyAt = [&](auto& object, float x, float y, bool lead) {
        object.m_x = x;
        object.m_y = y;
        if (object.SetPositionKey(frame, x, y))
            m_host->RepaintGraph();
        // The lead's key at this frame is kept for a later handle drag.
        if (lead)
            m_dragKey = object.FindPositionKey(frame);
        object.UpdateLinearHandles();
    };

    WithObject(layer, kind, LeadIndex(), [&](auto& lead, int leadIndex) {
        const float oldX = lead.m_x;
        const float oldY = lead.m_y;
        // With Ctrl held the whole path moves: every position key shifts by the same delta and no
        // key is set at this frame. The other selected objects shift the same way.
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
        // Without Ctrl the lead is keyed at the frame, and each other selected object is keyed at
        // its position plus the lead's delta.
        keyAt(lead, px, py, true);
        ForEachSelected(layer, kind, [&](auto& other, int index) {
            if (index != leadIndex)
                keyAt(other, other.m_x + (px - oldX), other.m_y + (py - oldY), false);
        });
    });
    FullRedraw();
    Modified();
}

