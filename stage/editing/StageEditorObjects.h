#pragma once

// What mouse editing does alike to emitters, deflectors and blockers: their arrays in a layer,
// their points, their undo entries and the image a blocker rebuilds after a change.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"
#include "stage/editing/StageEditor.h"

namespace stage_editing
{

// Undo kinds are the kind's "added" kind plus one of these.
constexpr int kAdded = 0;
constexpr int kBefore = 2;
constexpr int kAfter = 3;
constexpr int kDeleted = 1;

inline std::vector<std::unique_ptr<CEmitter>>& Objects(CLayer& layer, const CEmitter*) { return layer.m_emitters; }
inline std::vector<std::unique_ptr<CDeflector>>& Objects(CLayer& layer, const CDeflector*)
{
    return layer.m_deflectors;
}
inline std::vector<std::unique_ptr<CBlocker>>& Objects(CLayer& layer, const CBlocker*) { return layer.m_blockers; }

// The first index that editing touches: the mouse emitter is never selected, moved or hit.
inline std::size_t FirstEditable(const CLayer& layer, const CEmitter*) { return layer.FirstStageEmitter(); }
inline std::size_t FirstEditable(const CLayer&, const CKeyedPolyline*) { return 0; }

inline std::vector<std::unique_ptr<CEPoint>>& Points(CEmitter& emitter) { return emitter.m_linePoints; }
inline std::vector<std::unique_ptr<CEPoint>>& Points(CKeyedPolyline& object) { return object.m_points; }

// The selected point, or null when the index names none (it may be stale after the points
// were replaced); a stale index is reset.
template <class Object>
CEPoint* SelectedPoint(Object& object)
{
    auto& points = Points(object);
    if (object.m_selectedPoint < 0 || static_cast<std::size_t>(object.m_selectedPoint) >= points.size())
    {
        object.m_selectedPoint = -1;
        return nullptr;
    }
    return points[static_cast<std::size_t>(object.m_selectedPoint)].get();
}

inline void AfterShapeChange(CEmitter&) {}
inline void AfterShapeChange(CDeflector&) {}
inline void AfterShapeChange(CBlocker& blocker) { blocker.RebuildImage(); }

inline void Evaluate(CEmitter& emitter, int frame) { EvaluatePositionPath(emitter.m_positionKeys, frame, emitter.m_x, emitter.m_y); }
inline void Evaluate(CDeflector& deflector, int frame) { deflector.EvaluateAtFrame(frame); }
inline void Evaluate(CBlocker& blocker, int frame)
{
    blocker.EvaluateAtFrame(frame);
    blocker.RebuildImage();
}

inline int UndoBase(const CEmitter*) { return UNDO_EMITTER_ADDED; }
inline int UndoBase(const CDeflector*) { return UNDO_DEFLECTOR_ADDED; }
inline int UndoBase(const CBlocker*) { return UNDO_BLOCKER_ADDED; }

// The object takes back what the snapshot at `snapshot` of its store holds.
inline void RestoreFromSnapshot(CEmitter& emitter, const CUndoHistory& history, std::size_t snapshot)
{
    RestoreRecordedState(emitter, *history.m_undoEmitters[snapshot]);
}
inline void RestoreFromSnapshot(CDeflector& deflector, const CUndoHistory& history, std::size_t snapshot)
{
    deflector.RestoreKeysAndPoints(*history.m_undoDeflectors[snapshot]);
}
inline void RestoreFromSnapshot(CBlocker& blocker, const CUndoHistory& history, std::size_t snapshot)
{
    blocker.RestoreKeysAndPoints(*history.m_undoBlockers[snapshot]);
}

inline void Push(CUndoOperations& undo, const CEmitter& object, int kind, int index, int newGroup)
{
    undo.PushEmitterUndo(object, kind, index, newGroup);
}
inline void Push(CUndoOperations& undo, const CDeflector& object, int kind, int index, int newGroup)
{
    undo.PushDeflectorUndo(object, kind, index, newGroup);
}
inline void Push(CUndoOperations& undo, const CBlocker& object, int kind, int index, int newGroup)
{
    undo.PushBlockerUndo(object, kind, index, newGroup);
}

// Calls action(object, index) for the object of that kind at the index, when there is one.
template <class Action>
void WithObject(CLayer& layer, StageObjectKind kind, int index, Action action)
{
    auto call = [&](auto& objects) {
        if (index >= 0 && static_cast<std::size_t>(index) < objects.size())
            action(*objects[static_cast<std::size_t>(index)], index);
    };
    switch (kind)
    {
    case StageObjectKind::Emitter:
        call(layer.m_emitters);
        break;
    case StageObjectKind::Deflector:
        call(layer.m_deflectors);
        break;
    case StageObjectKind::Blocker:
        call(layer.m_blockers);
        break;
    case StageObjectKind::None:
        break;
    }
}

// Calls action(object, index) for every selected object of that kind, in index order.
template <class Action>
void ForEachSelected(CLayer& layer, StageObjectKind kind, Action action)
{
    auto each = [&](auto& objects) {
        using Object = std::remove_reference_t<decltype(*objects.front())>;
        for (std::size_t i = FirstEditable(layer, static_cast<const Object*>(nullptr)); i < objects.size(); ++i)
            if (objects[i]->m_selected)
                action(*objects[i], static_cast<int>(i));
    };
    switch (kind)
    {
    case StageObjectKind::Emitter:
        each(layer.m_emitters);
        break;
    case StageObjectKind::Deflector:
        each(layer.m_deflectors);
        break;
    case StageObjectKind::Blocker:
        each(layer.m_blockers);
        break;
    case StageObjectKind::None:
        break;
    }
}

// Deletes every selected object of the kind in index order, as one undo step: each one's
// "deleted" entry, then deleteAt(its index now). The objects are taken before the first goes,
// since a deletion may select the object that moves into its place.
template <class Object, class DeleteAt>
void DeleteSelectedObjects(CLayer& layer, CUndoOperations* undo, DeleteAt deleteAt)
{
    const Object* tag = nullptr;
    auto& objects = Objects(layer, tag);
    std::vector<const Object*> chosen;
    for (std::size_t i = FirstEditable(layer, tag); i < objects.size(); ++i)
        if (objects[i]->m_selected)
            chosen.push_back(objects[i].get());
    bool first = true;
    for (const Object* object : chosen)
    {
        const auto at =
            std::find_if(objects.begin(), objects.end(), [object](const auto& each) { return each.get() == object; });
        if (at == objects.end())
            continue;
        const int index = static_cast<int>(at - objects.begin());
        if (undo)
            Push(*undo, *object, UndoBase(tag) + kDeleted, index, first ? 1 : 0);
        first = false;
        deleteAt(index);
    }
}

} // namespace stage_editing
