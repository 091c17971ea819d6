// Delete: the selected point of the selected object, or every selected object of the kind that
// holds the lead selection, with undo entries around each change.

#include "mainwnd/frame/ProjectPanes.h"

#include "mainwnd/frame/MainFrame.h"
#include "mainwnd/hierarchy/HierarchyView.h"
#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/UndoHistory.h"
#include "stage/view/GlintmoteView.h"

namespace
{

// Removes the object's selected point; the selection stays on the point that takes its place,
// or on the new last point.
template <class Object>
void DeleteSelectedPoint(Object& object, std::vector<std::unique_ptr<CEPoint>>& points)
{
    points.erase(points.begin() + object.m_selectedPoint);
    if (object.m_selectedPoint >= static_cast<int>(points.size()))
        object.m_selectedPoint = static_cast<int>(points.size()) - 1;
}

template <class Object>
bool HasSelectedPoint(const Object& object, std::size_t pointCount)
{
    return object.m_selectedPoint >= 0 && static_cast<std::size_t>(object.m_selectedPoint) < pointCount;
}

// The indexes of the layer's selected objects from `first` on, in index order.
template <class Object>
std::vector<int> SelectedIndexes(const std::vector<std::unique_ptr<Object>>& objects, std::size_t first)
{
    std::vector<int> indexes;
    for (std::size_t i = first; i < objects.size(); ++i)
        if (objects[i]->m_selected)
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

} // namespace

void CProjectPanes::OnDelete()
{
    m_frame.SuspendPreview();
    const CObjectEditModes& modes = m_view.State().m_editModes;
    CLayer* layer = CurrentLayer();
    if (modes.addingPoints || modes.movingPoint || modes.insertingPoint || !layer)
        return;
    CStageContent& content = m_view.Content();
    const int frame = m_app.m_currentFrame;

    if (content.m_selEmitter >= 1 && content.m_selEmitter < static_cast<int>(layer->m_emitters.size()))
    {
        CEmitter& emitter = *layer->m_emitters[static_cast<std::size_t>(content.m_selEmitter)];
        if (HasSelectedPoint(emitter, emitter.m_linePoints.size()))
        {
            m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_BEFORE, content.m_selEmitter, 1);
            DeleteSelectedPoint(emitter, emitter.m_linePoints);
            if (emitter.m_linePoints.size() == 1)
            {
                const CEPoint& last = *emitter.m_linePoints.front();
                emitter.m_shape = EMITTER_SHAPE_POINT;
                for (auto& key : emitter.m_positionKeys)
                {
                    key->m_x += last.m_x;
                    key->m_y += last.m_y;
                }
                emitter.m_selectedPoint = -1;
                emitter.EvaluateAtFrame(frame, 1, 1.0f);
            }
            m_hierarchy->UpdateEmitterShapeItems(emitter);
            m_undo.PushEmitterUndo(emitter, UNDO_EMITTER_AFTER, content.m_selEmitter, 0);
        }
        else
        {
            const std::vector<int> selected = SelectedIndexes(layer->m_emitters, layer->FirstStageEmitter());
            // Deleting lowers the indexes above, so the later ones are taken from the top down.
            for (std::size_t n = selected.size(); n-- > 0;)
            {
                const int index = selected[n];
                m_undo.PushEmitterUndo(*layer->m_emitters[static_cast<std::size_t>(index)], UNDO_EMITTER_DELETED,
                                       index, n + 1 == selected.size() ? 1 : 0);
                content.m_selEmitter = index;
                DeleteCurrentEmitter(1);
            }
            content.m_selEmitter = layer->m_emitters.size() > 1 ? 1 : -1;
        }
    }
    else if (content.m_selDeflector >= 0 && content.m_selDeflector < static_cast<int>(layer->m_deflectors.size()))
    {
        CDeflector& deflector = *layer->m_deflectors[static_cast<std::size_t>(content.m_selDeflector)];
        if (HasSelectedPoint(deflector, deflector.m_points.size()))
        {
            if (deflector.m_points.size() >= 3)
            {
                m_undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_BEFORE, content.m_selDeflector, 1);
                DeleteSelectedPoint(deflector, deflector.m_points);
                m_hierarchy->UpdateDeflectorShapeItems(deflector);
                m_undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_AFTER, content.m_selDeflector, 0);
            }
        }
        else
        {
            const std::vector<int> selected = SelectedIndexes(layer->m_deflectors, 0);
            for (std::size_t n = selected.size(); n-- > 0;)
            {
                const int index = selected[n];
                m_undo.PushDeflectorUndo(*layer->m_deflectors[static_cast<std::size_t>(index)],
                                         UNDO_DEFLECTOR_DELETED, index, n + 1 == selected.size() ? 1 : 0);
                content.m_selDeflector = index;
                DeleteCurrentDeflector(1);
            }
            content.m_selDeflector = layer->m_deflectors.empty() ? -1 : 0;
        }
    }
    else if (content.m_selBlocker >= 0 && content.m_selBlocker < static_cast<int>(layer->m_blockers.size()))
    {
        CBlocker& blocker = *layer->m_blockers[static_cast<std::size_t>(content.m_selBlocker)];
        if (HasSelectedPoint(blocker, blocker.m_points.size()))
        {
            if (blocker.m_points.size() >= 4)
            {
                m_undo.PushBlockerUndo(blocker, UNDO_BLOCKER_BEFORE, content.m_selBlocker, 1);
                DeleteSelectedPoint(blocker, blocker.m_points);
                m_hierarchy->UpdateBlockerShapeItems(blocker);
                m_undo.PushBlockerUndo(blocker, UNDO_BLOCKER_AFTER, content.m_selBlocker, 0);
                blocker.RebuildImage();
            }
        }
        else
        {
            const std::vector<int> selected = SelectedIndexes(layer->m_blockers, 0);
            for (std::size_t n = selected.size(); n-- > 0;)
            {
                const int index = selected[n];
                m_undo.PushBlockerUndo(*layer->m_blockers[static_cast<std::size_t>(index)], UNDO_BLOCKER_DELETED,
                                       index, n + 1 == selected.size() ? 1 : 0);
                content.m_selBlocker = index;
                DeleteCurrentBlocker(1);
            }
            content.m_selBlocker = layer->m_blockers.empty() ? -1 : 0;
        }
    }
    layer->m_selectedEmitter = content.m_selEmitter;
    layer->m_selectedDeflector = content.m_selDeflector;
    layer->m_selectedBlocker = content.m_selBlocker;
    MarkModified();
    RedrawFully();
}
