// The object commands of the stage's context menus: key handles, points, an emitter's shape, the
// layer offset's Break flag, the background colour and Select All.
#include "stage/editing/StageEditor.h"

#include <algorithm>
#include <memory>

#include "model/geometry/EditGeometry.h"
#include "model/keys/PropertyIds.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// The tree item of an emitter's X radius.
constexpr int kRadiusXItem = 15;

// Both radii of an emitter just made an ellipse; only the X radius is keyed, at frame 0 and at the
// current frame.
constexpr float kNewEllipseRadius = 30.0f;
// The full width and height of a new area; the sizing handle starts at half of each, so a corner
// at (80, 60) from the centre.
constexpr float kNewAreaWidth = 160.0f;
constexpr float kNewAreaHeight = 120.0f;

} // namespace

// --- Key handles ---

void CStageEditor::OnCurved()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int frame = m_app.m_currentFrame;
    // In layer offset mode the offset key at the current frame switches between linear and smooth,
    // and the layer recomputes that key's handles to match.
    if (m_state.m_paint.layerOffsetMode)
    {
        // An offset key's m_curved is its Break flag, which the handles leave alone.
        CKey* key = layer->FindOffsetKey(frame);
        if (!key)
            return;
        key->m_linear = key->m_linear ? 0 : 1;
        if (key->m_linear)
            layer->UpdateOffsetLinearHandles();
        else
            layer->UpdateOffsetSmoothHandles();
        Modified();
        FullRedraw();
        return;
    }
    // The lead object's position key at the current frame switches between linear and curved. The
    // switch sits between a before and an after undo entry, so it is one undo step.
    WithObject(*layer, LeadKind(), LeadIndex(), [&](auto& object, int) {
        CKey* key = object.FindPositionKey(frame);
        if (!key)
            return;
        m_dragKey = key;
        PushLead(kBefore);
        if (!key->m_linear)
        {
            key->m_linear = 1;
            key->m_curved = 0;
            object.UpdateLinearHandles();
        }
        else
        {
            key->m_linear = 0;
            key->m_curved = 1;
            object.UpdateSmoothHandles();
        }
        PushLead(kAfter);
        // The before entry pushed above now has its after entry.
        m_beforePushed = false;
        Modified();
        FullRedraw();
    });
}

void CStageEditor::OnConnected()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // Only the Curved flag is cleared; m_linear and the handles' positions stay as they are.
    WithObject(*layer, LeadKind(), LeadIndex(), [&](auto& object, int) {
        CKey* key = object.FindPositionKey(m_app.m_currentFrame);
        if (!key)
            return;
        PushLead(kBefore);
        key->m_curved = 0;
        m_dragKey = key;
        PushLead(kAfter);
        m_beforePushed = false;
        Modified();
        FullRedraw();
    });
}

// --- Points ---

void CStageEditor::OnMovePoint()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // This starts the move rather than making it. It turns on the moving-point mode, pushes the
    // before entry and puts the pointer back where the menu was opened.
    WithObject(*layer, LeadKind(), LeadIndex(), [&](auto& object, int) {
        const CEPoint* point = SelectedPoint(object);
        if (!point)
            return;
        m_state.m_editModes.movingPoint = true;
        PushLead(kBefore);
        m_window->WarpCursor(m_rightClickPoint);
    });
}

void CStageEditor::OnAddPoint()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int frame = m_app.m_currentFrame;
    const Kind kind = LeadKind();
    bool added = false;
    WithObject(*layer, kind, LeadIndex(), [&](auto& object, int index) {
        auto& points = Points(object);
        CEmitter* emitter = kind == Kind::Emitter ? LeadEmitter() : nullptr;
        if (emitter)
        {
            // The flag is set only while the before entry is recorded, so that entry carries it.
            emitter->m_rebuildTreeItem = 1;
            PushLead(kBefore);
            emitter->m_rebuildTreeItem = 0;
            // A point emitter, or a line with no points, becomes a line with one point at the
            // origin. The copy below then gives it two.
            if (emitter->m_shape == EMITTER_SHAPE_POINT || points.empty())
            {
                emitter->m_shape = EMITTER_SHAPE_LINE;
                emitter->m_geometryShape = EMITTER_SHAPE_LINE;
                points.clear();
                auto first = std::make_unique<CEPoint>(0.0f, 0.0f);
                first->SetKey(0, 0.0f, 0.0f);
                points.push_back(std::move(first));
                object.m_selectedPoint = 0;
            }
        }
        else
        {
            // A deflector or blocker with no points has nothing to copy, so nothing is added and
            // no undo entry is pushed.
            if (points.empty())
                return;
            PushLead(kBefore);
        }
        // The selected index is clamped into range, so -1 copies point 0. With 3 points and a
        // stale index of 5, point 2 is copied and the copy goes in at 3.
        const std::size_t selected =
            std::min(static_cast<std::size_t>(std::max(object.m_selectedPoint, 0)), points.size() - 1);
        auto copy = std::make_unique<CEPoint>(*points[selected]);
        // The copy is keyed where it stands, at frame 0 and at the current frame.
        copy->SetKey(0, copy->m_x, copy->m_y);
        copy->SetKey(frame, copy->m_x, copy->m_y);
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(selected) + 1, std::move(copy));
        object.m_selectedPoint = static_cast<int>(selected) + 1;
        AfterShapeChange(object);
        m_newObject = true;
        UpdateShapeItems(kind, index);
        added = true;
    });
    // Only after an add does the inserting-point mode start, with the pointer at the right-click
    // point so the new point follows it.
    if (!added)
        return;
    m_state.m_editModes.insertingPoint = true;
    m_window->WarpCursor(m_rightClickPoint);
    FullRedraw();
}

void CStageEditor::OnDeletePoint()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int frame = m_app.m_currentFrame;
    const Kind kind = LeadKind();
    WithObject(*layer, kind, LeadIndex(), [&](auto& object, int index) {
        auto& points = Points(object);
        // Deletion needs at least 2 points on an emitter, 3 on a deflector and 4 on a blocker.
        // Afterwards each keeps at least 1, 2 or 3.
        const std::size_t fewest = kind == Kind::Emitter ? 2 : kind == Kind::Deflector ? 3 : 4;
        if (points.size() < fewest || !SelectedPoint(object))
            return;
        CEmitter* emitter = kind == Kind::Emitter ? LeadEmitter() : nullptr;
        if (emitter)
            emitter->m_rebuildTreeItem = 1;
        PushLead(kBefore);
        points.erase(points.begin() + object.m_selectedPoint);
        // Deleting the last point moves the selection to the new last point.
        object.m_selectedPoint = std::min(object.m_selectedPoint, static_cast<int>(points.size()) - 1);
        if (emitter && points.size() == 1)
        {
            // The emitter takes the place where its last point is drawn, turned with it.
            float dx = 0.0f;
            float dy = 0.0f;
            RotatePoint(points[0]->m_x, points[0]->m_y, emitter->m_angle, &dx, &dy);
            emitter->m_shape = EMITTER_SHAPE_POINT;
            emitter->m_geometryShape = EMITTER_SHAPE_POINT;
            // Every position key moves by the same turned offset, so the path keeps its shape.
            for (auto& key : emitter->m_positionKeys)
            {
                key->m_x += dx;
                key->m_y += dy;
            }
            // The emitter's current position is evaluated again so that m_x and m_y show the
            // shift.
            Evaluate(*emitter, frame);
        }
        AfterShapeChange(object);
        UpdateShapeItems(kind, index);
        PushLead(kAfter);
        m_beforePushed = false;
        if (emitter)
            emitter->m_rebuildTreeItem = 0;
        Modified();
    });
    // The stage is redrawn even when nothing was deleted.
    FullRedraw();
}

// --- An emitter's shape ---

void CStageEditor::OnMakeEllipse()
{
    // BeginShapeChange has already pushed the before entry and dropped any line points.
    CEmitter* emitter = BeginShapeChange();
    if (!emitter)
        return;
    const int index = Content().m_selEmitter;
    const int frame = m_app.m_currentFrame;
    emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    emitter->m_geometryShape = EMITTER_SHAPE_ELLIPSE;
    emitter->m_circle = 1;
    m_host->UpdateEmitterShapeItems(index);
    emitter->m_radiusX = kNewEllipseRadius;
    emitter->m_radiusY = kNewEllipseRadius;
    emitter->SetTrackKey(0, PROP_RADIUS_X, kNewEllipseRadius);
    emitter->SetTrackKey(frame, PROP_RADIUS_X, kNewEllipseRadius);
    // The sizing handle sits on the X axis at the radius, turned with the emitter.
    BeginShapeSizing(*emitter, emitter->m_radiusX, 0.0f);
    // The project tree selects the X radius property, which the sizing changes.
    m_host->SelectObjectItem(Content().m_currentLayer, kRadiusXItem);
    FullRedraw();
}

void CStageEditor::OnMakeArea()
{
    CEmitter* emitter = BeginShapeChange();
    if (!emitter)
        return;
    const int index = Content().m_selEmitter;
    const int frame = m_app.m_currentFrame;
    emitter->m_radiusX = kNewAreaWidth;
    emitter->m_radiusY = kNewAreaHeight;
    emitter->m_circle = 0;
    // An ellipse's radius tracks are emptied, so only the new keys below remain.
    if (emitter->m_shape == EMITTER_SHAPE_ELLIPSE)
    {
        emitter->m_tracks[PROP_RADIUS_X].clear();
        emitter->m_tracks[PROP_RADIUS_Y].clear();
    }
    emitter->SetTrackKey(0, PROP_RADIUS_X, kNewAreaWidth);
    emitter->SetTrackKey(0, PROP_RADIUS_Y, kNewAreaHeight);
    emitter->m_shape = EMITTER_SHAPE_AREA;
    emitter->m_geometryShape = EMITTER_SHAPE_AREA;
    // An area that emits at points gets a single row.
    if (emitter->m_emitAtPoints)
        emitter->m_emitAtPointsRows = 1;
    m_host->UpdateEmitterShapeItems(index);
    emitter->SetTrackKey(frame, PROP_RADIUS_X, kNewAreaWidth);
    emitter->SetTrackKey(frame, PROP_RADIUS_Y, kNewAreaHeight);
    BeginShapeSizing(*emitter, kNewAreaWidth / 2, kNewAreaHeight / 2);
    FullRedraw();
}

void CStageEditor::OnMakePoint()
{
    CEmitter* emitter = BeginShapeChange();
    if (!emitter)
        return;
    // Leaving an ellipse resets its radius tracks to one frame-0 key each, holding the current
    // radii.
    if (emitter->m_shape == EMITTER_SHAPE_ELLIPSE)
    {
        for (int track : {PROP_RADIUS_X, PROP_RADIUS_Y})
            emitter->m_tracks[static_cast<std::size_t>(track)].clear();
        emitter->SetTrackKey(0, PROP_RADIUS_X, emitter->m_radiusX);
        emitter->SetTrackKey(0, PROP_RADIUS_Y, emitter->m_radiusY);
    }
    emitter->m_shape = EMITTER_SHAPE_POINT;
    emitter->m_geometryShape = EMITTER_SHAPE_POINT;
    emitter->m_emitAtPoints = 0;
    emitter->m_pointCounter = 0;
    m_host->UpdateEmitterShapeItems(Content().m_selEmitter);
    // No sizing follows here, so the after entry closes the undo step at once.
    PushLead(kAfter);
    m_beforePushed = false;
    // The flag goes back to 0 only after the after entry, so both entries carry it.
    emitter->m_rebuildTreeItem = 0;
    Modified();
    m_host->RepaintGraph();
    FullRedraw();
}

// --- The layer, the background and the selection ---

void CStageEditor::OnBreak()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    const int frame = m_app.m_currentFrame;
    CKey* key = layer->FindOffsetKey(frame);
    if (!key)
        return;
    // The layer's own before and after entries bracket the Break toggle, and UpdateOffset
    // recomputes the offset at this frame.
    PushLayer(UNDO_LAYER_BEFORE);
    key->m_curved = key->m_curved ? 0 : 1;
    layer->UpdateOffset(frame);
    PushLayer(UNDO_LAYER_AFTER);
    Modified();
    FullRedraw();
    m_host->RepaintGraph();
}

void CStageEditor::OnBackgroundColor()
{
    CRgbColor color = m_app.m_bgColor;
    if (m_host->ChooseBackgroundColor(color))
    {
        m_app.m_bgColor = color;
        // The preview colour follows the background only while preview choice 0 is selected.
        if (m_app.m_previewColorSel == 0)
            m_app.m_previewColor = color;
        Modified();
        // Only the current layer's blockers rebuild their images for the new colour.
        if (CLayer* layer = CurrentLayer())
            for (auto& blocker : layer->m_blockers)
                blocker->RebuildImage();
        m_host->RepaintLibraryPreview();
    }
    // The stage is redrawn even when the dialog is cancelled.
    FullRedraw();
}

void CStageEditor::SelectAllOnLayer()
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    Kind kind = LeadKind();
    // With no lead, the kind is the first one the layer has, in the order emitters (past the mouse
    // emitter), deflectors, blockers.
    if (kind == Kind::None)
    {
        if (layer->m_emitters.size() > layer->FirstStageEmitter())
            kind = Kind::Emitter;
        else if (!layer->m_deflectors.empty())
            kind = Kind::Deflector;
        else if (!layer->m_blockers.empty())
            kind = Kind::Blocker;
    }
    const bool hadLead = LeadKind() != Kind::None;
    auto selectAll = [](auto& objects, bool select) {
        for (auto& object : objects)
            object->m_selected = select ? 1 : 0;
    };
    // Objects of the other two kinds are deselected.
    selectAll(layer->m_emitters, kind == Kind::Emitter);
    selectAll(layer->m_deflectors, kind == Kind::Deflector);
    selectAll(layer->m_blockers, kind == Kind::Blocker);
    // The mouse emitter is never selected.
    if (layer->FirstStageEmitter() > 0)
        layer->m_emitters.front()->m_selected = 0;
    // An existing lead stays as it is. Otherwise the first object of the kind becomes the lead,
    // and the tree selects the object itself.
    if (!hadLead && kind != Kind::None)
    {
        if (kind == Kind::Emitter)
            SetSelection(static_cast<int>(layer->FirstStageEmitter()), -1, -1);
        else if (kind == Kind::Deflector)
            SetSelection(-1, 0, -1);
        else
            SetSelection(-1, -1, 0);
        m_host->SelectObjectItem(Content().m_currentLayer, -1);
    }
    FullRedraw();
}

// This leaves m_rebuildTreeItem at 1 and the before entry pushed, so the caller must go on to
// BeginShapeSizing or push the after entry itself. It returns null, and does nothing, when there
// is no lead emitter.
CEmitter* CStageEditor::BeginShapeChange()
{
    CEmitter* emitter = LeadEmitter();
    if (!emitter)
        return nullptr;
    emitter->m_rebuildTreeItem = 1;
    PushLead(kBefore);
    if (emitter->m_shape == EMITTER_SHAPE_LINE)
    {
        emitter->m_linePoints.clear();
        emitter->m_selectedPoint = -1;
    }
    return emitter;
}

void CStageEditor::BeginShapeSizing(CEmitter& emitter, float handleX, float handleY)
{
    m_newObject = true;
    m_state.m_editModes.sizingRadiusX = true;
    float turnedX = 0.0f;
    float turnedY = 0.0f;
    // The handle offset is turned by the emitter's angle and added to its position. The pointer
    // then goes to that point in client coordinates.
    RotatePoint(handleX, handleY, emitter.m_angle, &turnedX, &turnedY);
    m_window->WarpCursor(LayerPointToClient(emitter.m_x + turnedX, emitter.m_y + turnedY));
    // The shape change is one undo step; the sizing that follows is another.
    PushLead(kAfter);
    PushLead(kBefore);
    emitter.m_rebuildTreeItem = 0;
    Modified();
    m_host->RepaintGraph();
}

void CStageEditor::UpdateShapeItems(Kind kind, int index)
{
    // Kind::None updates no tree items.
    if (kind == Kind::Emitter)
        m_host->UpdateEmitterShapeItems(index);
    else if (kind == Kind::Deflector)
        m_host->UpdateDeflectorShapeItems(index);
    else if (kind == Kind::Blocker)
        m_host->UpdateBlockerShapeItems(index);
}
