#pragma once

// The undo history: snapshots of the objects that edits changed, in four stores by object kind,
// and one entry per recording in history order. One user action is one group of entries.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/project/LayerUndoRecord.h"
#include "model/project/UndoRecords.h"

class CBlocker;
class CDeflector;
class CEmitter;
class CLayer;

enum UndoKind : int
{
    UNDO_EMITTER_ADDED = 0,
    UNDO_EMITTER_DELETED = 1,
    UNDO_EMITTER_BEFORE = 2,
    UNDO_EMITTER_AFTER = 3,
    UNDO_DEFLECTOR_ADDED = 4,
    UNDO_DEFLECTOR_DELETED = 5,
    UNDO_DEFLECTOR_BEFORE = 6,
    UNDO_DEFLECTOR_AFTER = 7,
    UNDO_BLOCKER_ADDED = 8,
    UNDO_BLOCKER_DELETED = 9,
    UNDO_BLOCKER_BEFORE = 10,
    UNDO_BLOCKER_AFTER = 11,
    UNDO_LAYER_BEFORE = 12,
    UNDO_LAYER_AFTER = 13,
};

// The store that keeps the snapshots of a kind's entries.
enum class UndoStore
{
    Emitters,
    Deflectors,
    Blockers,
    Layers,
};

UndoStore StoreOfKind(int kind);
bool IsBeforeKind(int kind);
bool IsAfterKind(int kind);
bool IsAddedKind(int kind);
bool IsDeletedKind(int kind);

// An entry of a change under way: the object it names and its snapshot's place in the store.
struct CPendingBeforeEntry
{
    int index;
    int layerIndex;
    std::size_t snapshot;
};

class CUndoHistory
{
public:
    // `maxUndo` is the "Undo history" setting, read at every trim.
    explicit CUndoHistory(const int& maxUndo);
    ~CUndoHistory();
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Record one entry with a snapshot of the object. `kind` must be one of the object's four
    // kinds, else nothing is recorded. `layerIndex` is the layer that `index` refers to. An
    // "after" entry that opens a group is recorded only right after the "before" entry of its
    // object kind, as the newest entry; otherwise there is no change to pair it with.
    void PushEmitter(const CEmitter& emitter, int kind, int index, int layerIndex, int newGroup);
    void PushDeflector(const CDeflector& deflector, int kind, int index, int layerIndex, int newGroup);
    void PushBlocker(const CBlocker& blocker, int kind, int index, int layerIndex, int newGroup);
    // Always opens a group.
    void PushLayer(const CLayer& layer, int kind, int index, int layerIndex);

    // Drops the redo tail, then the oldest groups until there is room for one more group
    // within the limit. A change (its "before" and "after" groups) counts as one group.
    void TrimUndoHistory();
    // Removes the newest group while its entries belong to that store (a dialog that recorded a
    // "before" entry was cancelled).
    void DropLastGroup(UndoStore store);
    // The change under way in that store: the newest group, oldest entry first, when it is
    // applied and made only of "before" entries of the store; empty otherwise.
    std::vector<CPendingBeforeEntry> PendingChange(UndoStore store) const;
    void Clear();

    bool CanUndo() const { return m_undoPos >= 0; }
    bool CanRedo() const { return m_undoPos < EntryCount() - 1; }
    int EntryCount() const { return static_cast<int>(m_undoKinds.size()); }

    // The layers view swapped two layers: entries keep naming the same layers.
    void SwapLayerIndexes(int first, int second);
    // Two emitters of a layer swapped places: its emitter entries keep naming the same emitters.
    void SwapEmitterIndexes(int layerIndex, int first, int second);

    // The position of the store's newest applied snapshot (-1 none).
    int& StorePos(UndoStore store);

    std::vector<std::unique_ptr<CEmitterUndoRecord>> m_undoEmitters;
    std::vector<std::unique_ptr<CDeflector>> m_undoDeflectors;
    std::vector<std::unique_ptr<CBlocker>> m_undoBlockers;
    std::vector<std::unique_ptr<CLayerUndoRecord>> m_undoLayers;

    // The entries, element i of each array belonging to entry i.
    std::vector<int> m_undoKinds;
    std::vector<int> m_undoIndexes;
    std::vector<int> m_undoLayerIndexes;
    std::vector<std::uint8_t> m_undoGroupStarts;

    // The newest applied entry (-1 none); the entries after it are the redo tail.
    int m_undoPos = -1;
    int m_undoEmitterPos = -1;
    int m_undoDeflectorPos = -1;
    int m_undoBlockerPos = -1;
    int m_undoLayerPos = -1;

private:
    // Steps 1 and 3 of every push: whether to record at all, and the entry.
    bool BeginPush(int kind, UndoStore store, int newGroup);
    void AppendEntry(int kind, int index, int layerIndex, int newGroup);
    int CountGroupStarts() const;
    int GroupLimit() const;
    void RemoveRedoTail();
    // Removes the oldest group; a removed change takes its "after" group along.
    void RemoveOldestGroup();
    // Removes the first entry with the oldest snapshot of its store.
    void RemoveFirstEntry();
    // Removes the newest entry with the newest snapshot of its store.
    void RemoveLastEntry();
    std::size_t StoreSize(UndoStore store) const;

    const int& m_maxUndo;
};
