/*
 * Applies the undo history to the stage. Pushes record a snapshot in CUndoHistory tagged with a
 * layer index. Undo and Redo move the history's entry position and per-store positions one group
 * at a time; for each entry that needs work they make its layer current and then delete, restore
 * or replace an object, or put back a layer's keys. Deletes go through CUndoViews, so the views
 * follow, while restores insert the object here and ask the views only for its tree item. After a
 * walk the views choose a selection and redraw.
 */
#include "model/project/UndoController.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "model/OwnedArrays.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/layers/Layer.h"
#include "model/project/StageContent.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoViews.h"

namespace {

// Inserts at the index, or appends when the index lies past the end; returns where it went.
template <class T>
int InsertAt(std::vector<std::unique_ptr<T>>& items, std::unique_ptr<T> item, int index)
{
    // An index below zero goes to the front and one past the end appends: e.g. in a list of four,
    // -3 inserts at 0 and 10 at 4.
    const int at = std::clamp(index, 0, static_cast<int>(items.size()));
    items.insert(items.begin() + at, std::move(item));
    return at;
}

}  // namespace

CUndoController::CUndoController(CGlintmoteApp& app, CStageContent& stage, CUndoViews& views)
    : m_app(app), m_stage(stage), m_views(views)
{
}

CUndoHistory& CUndoController::History() const
{
    return m_app.m_undoHistory;
}

void CUndoController::PushEmitterUndo(const CEmitter& emitter, int kind, int index, int newGroup)
{
    // Object entries are tagged with the current layer's index, which the walk makes current again
    // before touching the object.
    History().PushEmitter(emitter, kind, index, m_stage.m_currentLayer, newGroup);
}

void CUndoController::PushDeflectorUndo(const CDeflector& deflector, int kind, int index, int newGroup)
{
    History().PushDeflector(deflector, kind, index, m_stage.m_currentLayer, newGroup);
}

void CUndoController::PushBlockerUndo(const CBlocker& blocker, int kind, int index, int newGroup)
{
    History().PushBlocker(blocker, kind, index, m_stage.m_currentLayer, newGroup);
}

void CUndoController::PushLayerUndo(const CLayer& layer, int kind, int index)
{
    // The entry names the layer whose keys it holds, which the stage always edits as the current
    // one; the walk must put the keys back into that layer.
    const auto& layers = m_stage.m_layers;
    const auto found =
        std::find_if(layers.begin(), layers.end(), [&layer](const auto& candidate) { return candidate.get() == &layer; });
    // A layer not found among the stage's layers falls back to the current layer's index.
    const int layerIndex = found != layers.end() ? static_cast<int>(found - layers.begin()) : m_stage.m_currentLayer;
    History().PushLayer(layer, kind, index, layerIndex);
}

bool CUndoController::CanUndo() const
{
    return History().CanUndo();
}

bool CUndoController::CanRedo() const
{
    return History().CanRedo();
}

void CUndoController::DropLastEmitterUndo()
{
    History().DropLastGroup(UndoStore::Emitters);
}

void CUndoController::DropLastDeflectorUndo()
{
    History().DropLastGroup(UndoStore::Deflectors);
}

void CUndoController::DropLastBlockerUndo()
{
    History().DropLastGroup(UndoStore::Blockers);
}

void CUndoController::Undo()
{
    CUndoHistory& history = History();
    if (!history.CanUndo())
        return;
    // Compared after the walk, so the views learn whether the walk switched layers.
    const int startLayer = m_stage.m_currentLayer;
    bool walkedObjects = false;
    for (;;)
    {
        // A change of several objects ends in several "after" entries: pass all of them, so that
        // each "before" entry puts its own object back.
        int entry = history.m_undoPos;
        while (entry > 0 && IsAfterKind(history.m_undoKinds[static_cast<std::size_t>(entry)]))
        {
            --history.StorePos(StoreOfKind(history.m_undoKinds[static_cast<std::size_t>(entry)]));
            entry = --history.m_undoPos;
        }
        // E.g. a before entry (group start, snapshot A at store position 0) followed by its after
        // entry (snapshot B at 1): the while passes the after, lowering the store position to 0,
        // then UndoEntry replaces the object with A and lowers the position to -1.
        const int kind = history.m_undoKinds[static_cast<std::size_t>(entry)];
        walkedObjects = walkedObjects || StoreOfKind(kind) != UndoStore::Layers;
        // An after entry reaches here only at entry 0; it has nothing to undo, so only its store
        // position steps back.
        if (IsAfterKind(kind))
            --history.StorePos(StoreOfKind(kind));
        else
            UndoEntry(entry);
        // Read before m_undoPos moves; the walk stops after undoing the group's first entry or at
        // the start of the history.
        const bool groupStart = history.m_undoGroupStarts[static_cast<std::size_t>(entry)] != 0;
        --history.m_undoPos;
        if (groupStart || history.m_undoPos < 0)
            break;
    }
    // Only walks that touched emitters, deflectors or blockers pick a new selection; a walk over
    // layer keys alone keeps it.
    if (walkedObjects)
        m_views.ChooseWalkedSelection();
    m_views.RedrawAfterUndo(m_stage.m_currentLayer != startLayer);
}

void CUndoController::Redo()
{
    CUndoHistory& history = History();
    if (!history.CanRedo())
        return;
    const int startLayer = m_stage.m_currentLayer;
    bool walkedObjects = false;
    do
    {
        // The mirror of Undo: pass every "before" entry of a change to reach its "after" entries.
        int entry = ++history.m_undoPos;
        while (entry + 1 < history.EntryCount() && IsBeforeKind(history.m_undoKinds[static_cast<std::size_t>(entry)]))
        {
            ++history.StorePos(StoreOfKind(history.m_undoKinds[static_cast<std::size_t>(entry)]));
            entry = ++history.m_undoPos;
        }
        const int kind = history.m_undoKinds[static_cast<std::size_t>(entry)];
        walkedObjects = walkedObjects || StoreOfKind(kind) != UndoStore::Layers;
        // The store position moves before RedoEntry, which reads the snapshot there; before
        // entries only move it.
        ++history.StorePos(StoreOfKind(kind));
        if (!IsBeforeKind(kind))
            RedoEntry(entry);
    } while (history.m_undoPos + 1 < history.EntryCount() &&
             !history.m_undoGroupStarts[static_cast<std::size_t>(history.m_undoPos + 1)]);
    if (walkedObjects)
        m_views.ChooseWalkedSelection();
    m_views.RedrawAfterUndo(m_stage.m_currentLayer != startLayer);
}

void CUndoController::UndoEntry(int entry)
{
    CUndoHistory& history = History();
    const int kind = history.m_undoKinds[static_cast<std::size_t>(entry)];
    const int index = history.m_undoIndexes[static_cast<std::size_t>(entry)];
    // When the entry's layer is gone nothing is undone, but the store position still steps back so
    // it stays paired with the entry position.
    if (CLayer* layer = MakeEntryLayerCurrent(entry))
    {
        // An added object is removed again, and a deleted one is put back from the snapshot at the
        // store position with its tree item. Any other object entry is a before entry whose
        // snapshot replaces the object now at the index.
        if (IsAddedKind(kind))
        {
            DeleteObject(kind, index, 1);
        }
        else if (IsDeletedKind(kind))
        {
            RestoreObject(kind, index, 1);
        }
        else if (kind == UNDO_LAYER_BEFORE)
        {
            RestoreLayerKeys(*layer);
            m_views.ApplyTreeSelection();
        }
        else
        {
            ReplaceObject(kind, index);
        }
    }
    --history.StorePos(StoreOfKind(kind));
}

void CUndoController::RedoEntry(int entry)
{
    CUndoHistory& history = History();
    const int kind = history.m_undoKinds[static_cast<std::size_t>(entry)];
    const int index = history.m_undoIndexes[static_cast<std::size_t>(entry)];
    // Unlike UndoEntry, nothing moves the store position here; Redo has already raised it.
    CLayer* layer = MakeEntryLayerCurrent(entry);
    if (!layer)
        return;
    if (IsAddedKind(kind))
    {
        RestoreObject(kind, index, 1);
    }
    else if (IsDeletedKind(kind))
    {
        DeleteObject(kind, index, 1);
    }
    else if (kind == UNDO_LAYER_AFTER)
    {
        RestoreLayerKeys(*layer);
        m_views.ApplyTreeSelection();
    }
    else
    {
        ReplaceObject(kind, index);
    }
}

// Null when m_currentLayer names no layer, so the helpers below then do nothing.
CLayer* CUndoController::CurrentLayer() const
{
    if (!NamesElement(m_stage.m_layers, m_stage.m_currentLayer))
        return nullptr;
    return m_stage.m_layers[static_cast<std::size_t>(m_stage.m_currentLayer)].get();
}

CLayer* CUndoController::MakeEntryLayerCurrent(int entry)
{
    const int layerIndex = History().m_undoLayerIndexes[static_cast<std::size_t>(entry)];
    if (!NamesElement(m_stage.m_layers, layerIndex))
        return nullptr;
    CLayer* layer = m_stage.m_layers[static_cast<std::size_t>(layerIndex)].get();
    // Only a change of layer reloads the selection; staying on the current layer keeps the stage's
    // selection as it is.
    if (layerIndex != m_stage.m_currentLayer)
    {
        // Each layer keeps its own selection; the stage takes the new current layer's.
        m_stage.m_currentLayer = layerIndex;
        m_stage.m_selEmitter = layer->m_selectedEmitter;
        m_stage.m_selDeflector = layer->m_selectedDeflector;
        m_stage.m_selBlocker = layer->m_selectedBlocker;
    }
    return layer;
}

void CUndoController::DeleteObject(int kind, int index, int updateTree)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // The views delete the selected object, so the index first becomes the selection of both stage
    // and layer; an index naming no object deletes nothing.
    switch (StoreOfKind(kind))
    {
    case UndoStore::Emitters:
        if (!NamesElement(layer->m_emitters, index))
            return;
        m_stage.m_selEmitter = index;
        layer->m_selectedEmitter = index;
        m_views.DeleteCurrentEmitter(updateTree);
        break;
    case UndoStore::Deflectors:
        if (!NamesElement(layer->m_deflectors, index))
            return;
        m_stage.m_selDeflector = index;
        layer->m_selectedDeflector = index;
        m_views.DeleteCurrentDeflector(updateTree);
        break;
    case UndoStore::Blockers:
        if (!NamesElement(layer->m_blockers, index))
            return;
        m_stage.m_selBlocker = index;
        layer->m_selectedBlocker = index;
        m_views.DeleteCurrentBlocker(updateTree);
        break;
    case UndoStore::Layers: break;
    }
}

void CUndoController::RestoreObject(int kind, int index, int addItem)
{
    CUndoHistory& history = History();
    const UndoStore store = StoreOfKind(kind);
    // The snapshot at the store's current position, which the walk keeps on this entry's snapshot;
    // a position outside the store restores nothing.
    const int position = history.StorePos(store);
    switch (store)
    {
    case UndoStore::Emitters:
        if (NamesElement(history.m_undoEmitters, position))
            RestoreEmitter(*history.m_undoEmitters[static_cast<std::size_t>(position)], index, addItem);
        break;
    case UndoStore::Deflectors:
        if (NamesElement(history.m_undoDeflectors, position))
            RestoreDeflector(*history.m_undoDeflectors[static_cast<std::size_t>(position)], index, addItem);
        break;
    case UndoStore::Blockers:
        if (NamesElement(history.m_undoBlockers, position))
            RestoreBlocker(*history.m_undoBlockers[static_cast<std::size_t>(position)], index, addItem);
        break;
    case UndoStore::Layers: break;
    }
}

void CUndoController::ReplaceObject(int kind, int index)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // Only an object that is there is replaced; putting a snapshot back where none was deleted
    // would add an object.
    const UndoStore store = StoreOfKind(kind);
    const bool present = (store == UndoStore::Emitters && NamesElement(layer->m_emitters, index)) ||
                         (store == UndoStore::Deflectors && NamesElement(layer->m_deflectors, index)) ||
                         (store == UndoStore::Blockers && NamesElement(layer->m_blockers, index));
    if (!present)
        return;
    // Deleting without a tree update and restoring without a tree item leaves the tree item in
    // place and puts the snapshot at the same index.
    DeleteObject(kind, index, 0);
    RestoreObject(kind, index, 0);
    if (store != UndoStore::Emitters)
        return;
    // The delete and the restore leave the store position as it was, so this reads the snapshot
    // just put back.
    const int position = History().StorePos(store);
    if (NamesElement(History().m_undoEmitters, position) &&
        History().m_undoEmitters[static_cast<std::size_t>(position)]->Emitter().m_rebuildTreeItem)
        m_views.RebuildEmitterItem(index);
}

void CUndoController::RestoreLayerKeys(CLayer& layer)
{
    const CUndoHistory& history = History();
    // Only the keys come from the snapshot at m_undoLayerPos; offset and angle are then evaluated
    // at the current frame so the layer shows them at once.
    const int position = history.m_undoLayerPos;
    if (!NamesElement(history.m_undoLayers, position))
        return;
    layer.RestoreKeys(*history.m_undoLayers[static_cast<std::size_t>(position)]);
    layer.UpdateOffset(m_app.m_currentFrame);
    layer.UpdateAngle(m_app.m_currentFrame);
}

namespace {

// The restored object becomes the lead selection of the stage and of its layer.
void SelectRestored(CStageContent& stage, CLayer& layer, int emitter, int deflector, int blocker)
{
    stage.m_selEmitter = layer.m_selectedEmitter = emitter;
    stage.m_selDeflector = layer.m_selectedDeflector = deflector;
    stage.m_selBlocker = layer.m_selectedBlocker = blocker;
}

}  // namespace

void CUndoController::RestoreEmitter(const CEmitterUndoRecord& snapshot, int index, int addItem)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // The record may bring an emitter type; it joins the project types, and its shapes are added
    // to the project, before the emitter is inserted.
    CRestoredEmitter restored = RestoreFromRecord(snapshot);
    // The emitter is linked to the current layer and evaluated at the current frame before it goes
    // into the list.
    restored.m_emitter->m_layer = layer;
    restored.m_emitter->EvaluateAtFrame(m_app.m_currentFrame, 1, 1.0f);
    if (restored.m_emitterType)
    {
        m_app.m_projectEmitterTypes.push_back(std::move(restored.m_emitterType));
        m_app.AddEmitterTypeShapesToProject(*m_app.m_projectEmitterTypes.back());
    }
    const int at = InsertAt(layer->m_emitters, std::move(restored.m_emitter), index);
    // The selection uses the clamped index the emitter went to and clears the deflector and
    // blocker selections.
    SelectRestored(m_stage, *layer, at, -1, -1);
    // In this file addItem is 1 for added or deleted entries and 0 for replaces, which keep their
    // existing item.
    if (addItem)
        m_views.InsertEmitterItem(at);
}

void CUndoController::RestoreDeflector(const CDeflector& snapshot, int index, int addItem)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    // A copy of the snapshot is inserted, so the history keeps its own snapshot for later walks.
    auto deflector = std::make_unique<CDeflector>(snapshot);
    deflector->m_layer = layer;
    deflector->EvaluateAtFrame(m_app.m_currentFrame);
    const int at = InsertAt(layer->m_deflectors, std::move(deflector), index);
    SelectRestored(m_stage, *layer, -1, at, -1);
    if (addItem)
        m_views.InsertDeflectorItem(at);
}

void CUndoController::RestoreBlocker(const CBlocker& snapshot, int index, int addItem)
{
    CLayer* layer = CurrentLayer();
    if (!layer)
        return;
    auto blocker = std::make_unique<CBlocker>(snapshot);
    blocker->m_layer = layer;
    blocker->EvaluateAtFrame(m_app.m_currentFrame);
    // The copy has no image; it is built from this background at the stage's next paint.
    blocker->ChooseBackgroundLayer(m_stage.m_layers, m_stage.m_currentLayer);
    const int at = InsertAt(layer->m_blockers, std::move(blocker), index);
    SelectRestored(m_stage, *layer, -1, -1, at);
    if (addItem)
        m_views.InsertBlockerItem(at);
}
