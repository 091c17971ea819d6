// The double click, which finishes a shape or opens an object's properties, and the right-click
// cancels of the running edit.
#include <algorithm>
#include <utility>

#include "model/geometry/HitCodes.h"
#include "model/keys/PropertyIds.h"
#include "model/project/GlintmoteApp.h"
#include "stage/editing/StageEditor.h"
#include "stage/editing/StageEditorObjects.h"
#include "stage/view/StageViewState.h"

using namespace stage_editing;

namespace
{

// The position key at `frame` removed, whatever its place in the path; a single remaining key
// then lies at frame 0. True when a key went.
bool RemovePositionKeyAt(CKeyTrack& keys, int frame)
{
    const auto at = std::find_if(keys.begin(), keys.end(), [frame](const auto& key) { return key->m_frame == frame; });
    if (at == keys.end())
        return false;
    keys.erase(at);
    if (keys.size() == 1)
        keys.front()->m_frame = 0;
    return true;
}

} // namespace

void CStageEditor::OnLButtonDblClk(unsigned, CStagePoint point)
{
    if (m_app.m_playing || !CurrentLayer())
        return;
    const CStagePoint layerPoint = ToCurrentLayer(point);
    if (m_state.m_editModes.addingPoints)
    {
        EndAddingPoints(false);
        m_host->SelectObjectItem(Content().m_currentLayer, -1);
        FullRedraw();
        m_window->ChooseCursor();
        return;
    }
    OpenPropertiesAt(layerPoint);
}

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
    WithObject(layer, kind, index, [&](auto& object, int) {
        auto& points = Points(object);
        // The follower goes.
        if (!points.empty())
            points.pop_back();
        const std::size_t needed = kind == Kind::Blocker ? 3 : 2;
        tooFewPoints = kind != Kind::Emitter && points.size() < needed;
        if (tooFewPoints)
            return;
        object.m_selectedPoint =
            keepSelectedPoint ? std::min(object.m_selectedPoint, static_cast<int>(points.size()) - 1) : -1;
        object.CenterOnPoints();
        object.SetPositionKey(frame, object.m_x, object.m_y);
        AfterShapeChange(object);
    });
    if (tooFewPoints)
        DeleteUnfinished(kind, index);
    else if (CEmitter* emitter = kind == Kind::Emitter ? LeadEmitter() : nullptr)
    {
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
    if (kind == Kind::Deflector)
        m_host->OnAddDeflector();
    else if (kind == Kind::Blocker)
        m_host->OnAddBlocker();
}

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
    if (!cancelled && !m_state.m_mouseDown && !m_app.m_playing)
        ShowContextMenu();
    return cancelled;
}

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

void CStageEditor::CancelAddingPoints()
{
    EndAddingPoints(true);
    FullRedraw();
}

void CStageEditor::CancelPointMove()
{
    m_state.m_editModes.movingPoint = false;
    const int frame = m_app.m_currentFrame;
    const Kind kind = LeadKind();
    WithObject(*CurrentLayer(), kind, LeadIndex(), [&](auto& object, int) {
        CEPoint* point = SelectedPoint(object);
        if (!point)
            return;
        point->m_x = m_savedX;
        point->m_y = m_savedY;
        if (m_keyAdded)
            point->DeleteKey(frame);
        else
            point->SetKey(frame, m_savedX, m_savedY);
        AfterShapeChange(object);
    });
    DropLastGroup(kind);
    m_host->RepaintGraph();
    FullRedraw();
    m_keyAdded = false;
}

template <class Object>
void CStageEditor::RestoreMovedKey(Object& object, int index, float x, float y)
{
    const int frame = m_app.m_currentFrame;
    const bool created = static_cast<std::size_t>(index) < m_moveKeysAdded.size() &&
                         m_moveKeysAdded[static_cast<std::size_t>(index)];
    if (created)
    {
        if (RemovePositionKeyAt(object.m_positionKeys, frame))
            m_host->RepaintGraph();
    }
    else if (CKey* key = object.FindPositionKey(frame))
    {
        key->m_x = x;
        key->m_y = y;
    }
    // The straight handles of the key before the restored place, the first key when none is.
    CKey* before = object.m_positionKeys.empty() ? nullptr : object.m_positionKeys.front().get();
    for (const auto& key : object.m_positionKeys)
        if (key->m_frame < frame)
            before = key.get();
    if (before)
    {
        m_app.m_currentFrame = before->m_frame;
        object.UpdateLinearHandles();
        m_app.m_currentFrame = frame;
    }
    Evaluate(object, frame);
}

void CStageEditor::CancelMoveMode()
{
    m_state.m_editModes.moveMode = false;
    const int frame = m_app.m_currentFrame;
    const Kind kind = LeadKind();
    CLayer& layer = *CurrentLayer();
    WithObject(layer, kind, LeadIndex(), [&](auto& lead, int leadIndex) {
        // How far the lead's key moved, which every other selected key moves back.
        float dx = 0.0f;
        float dy = 0.0f;
        if (const CKey* key = lead.FindPositionKey(frame))
        {
            dx = key->m_x - m_savedX;
            dy = key->m_y - m_savedY;
        }
        RestoreMovedKey(lead, leadIndex, m_savedX, m_savedY);
        ForEachSelected(layer, kind, [&](auto& other, int index) {
            if (index == leadIndex)
                return;
            const CKey* key = other.FindPositionKey(frame);
            RestoreMovedKey(other, index, key ? key->m_x - dx : 0.0f, key ? key->m_y - dy : 0.0f);
        });
    });
    DropLastGroup(kind);
    m_keyAdded = false;
    m_moveKeysAdded.clear();
    FullRedraw();
}

void CStageEditor::CancelInsertingPoint()
{
    m_state.m_editModes.insertingPoint = false;
    m_newObject = false;
    const Kind kind = LeadKind();
    const int index = LeadIndex();
    WithObject(*CurrentLayer(), kind, index, [&](auto& object, int) {
        auto& points = Points(object);
        if (SelectedPoint(object))
            points.erase(points.begin() + object.m_selectedPoint);
        object.m_selectedPoint = -1;
        AfterShapeChange(object);
    });
    DropLastGroup(kind);
    CEmitter* emitter = kind == Kind::Emitter ? LeadEmitter() : nullptr;
    if (emitter && emitter->m_linePoints.size() < 2)
    {
        emitter->m_shape = EMITTER_SHAPE_POINT;
        m_host->UpdateEmitterShapeItems(index);
    }
    FullRedraw();
}

void CStageEditor::CancelSizing()
{
    CObjectEditModes& modes = m_state.m_editModes;
    if (CEmitter* emitter = LeadEmitter())
    {
        emitter->m_radiusX = m_savedX;
        emitter->m_radiusY = m_savedY;
        emitter->m_tracks[PROP_RADIUS_X] = std::move(m_savedRadiusXKeys);
        emitter->m_tracks[PROP_RADIUS_Y] = std::move(m_savedRadiusYKeys);
    }
    m_savedRadiusXKeys.clear();
    m_savedRadiusYKeys.clear();
    modes.sizingRadiusX = false;
    modes.sizingRadiusY = false;
    m_newObject = false;
    DropLastGroup(Kind::Emitter);
    FullRedraw();
    m_host->RepaintGraph();
}
