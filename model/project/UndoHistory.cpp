/*
 * Keeps the undo history as parallel lists with one entry per recorded change, plus one snapshot
 * list per store. Each entry holds its kind, object index, layer index and group-start flag, and
 * its snapshot sits in the store its kind maps to, in the order of that store's entries. m_undoPos
 * is the last applied entry and each store position the last applied snapshot, so pushes, trims
 * and removals shift both together. Groups bound each undo and redo step and count toward the size
 * limit.
 */
#include "model/project/UndoHistory.h"

#include <algorithm>
#include <utility>

#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"

namespace {

// Kinds run in fours per object kind: added, deleted, before, after; the layer has only the last
// two.
constexpr int kKindsPerObject = 4;

int KindRole(int kind)
{
    // Object kinds take their role from kind % 4, and layer kinds map to roles 2 and 3 by their
    // distance from UNDO_LAYER_BEFORE; e.g. kind 6 has role 2, a before entry.
    return kind >= UNDO_LAYER_BEFORE ? kind - UNDO_LAYER_BEFORE + 2 : kind % kKindsPerObject;
}

bool IsValidKind(int kind)
{
    return kind >= UNDO_EMITTER_ADDED && kind <= UNDO_LAYER_AFTER;
}

template <class T>
void EraseFirst(std::vector<T>& items)
{
    items.erase(items.begin());
}

}  // namespace

UndoStore StoreOfKind(int kind)
{
    // kind / 4 picks the store, capped at Layers so both layer kinds land there; e.g. kind 6 gives
    // the store of value 1.
    return static_cast<UndoStore>(std::min(kind / kKindsPerObject, static_cast<int>(UndoStore::Layers)));
}

bool IsBeforeKind(int kind)
{
    return IsValidKind(kind) && KindRole(kind) == 2;
}

bool IsAfterKind(int kind)
{
    return IsValidKind(kind) && KindRole(kind) == 3;
}

bool IsAddedKind(int kind)
{
    return IsValidKind(kind) && KindRole(kind) == 0;
}

bool IsDeletedKind(int kind)
{
    return IsValidKind(kind) && KindRole(kind) == 1;
}

// m_maxUndo refers to the caller's int, so each trim reads its current value; that int must
// outlive the history.
CUndoHistory::CUndoHistory(const int& maxUndo) : m_maxUndo(maxUndo) {}

CUndoHistory::~CUndoHistory() = default;

bool CUndoHistory::BeginPush(int kind, UndoStore store, int newGroup)
{
    if (!IsValidKind(kind) || StoreOfKind(kind) != store)
        return false;
    // An after entry that starts a group is accepted only right behind a before entry of the same
    // store, with nothing left to redo.
    if (newGroup && IsAfterKind(kind))
    {
        const bool followsItsBefore = m_undoPos >= 0 && m_undoPos == EntryCount() - 1 &&
                                      IsBeforeKind(m_undoKinds.back()) && StoreOfKind(m_undoKinds.back()) == store;
        if (!followsItsBefore)
            return false;
    }
    // A new group drops the redo tail and trims old groups; a continued group only drops the redo
    // tail.
    if (newGroup)
        TrimUndoHistory();
    else
        RemoveRedoTail();
    return true;
}

void CUndoHistory::AppendEntry(int kind, int index, int layerIndex, int newGroup)
{
    m_undoKinds.push_back(kind);
    m_undoIndexes.push_back(index);
    m_undoLayerIndexes.push_back(layerIndex);
    m_undoGroupStarts.push_back(newGroup ? 1 : 0);
    ++m_undoPos;
    // The store position moves onto the snapshot the push has just appended.
    ++StorePos(StoreOfKind(kind));
}

void CUndoHistory::PushEmitter(const CEmitter& emitter, int kind, int index, int layerIndex, int newGroup)
{
    if (!BeginPush(kind, UndoStore::Emitters, newGroup))
        return;
    m_undoEmitters.push_back(std::make_unique<CEmitterUndoRecord>(emitter));
    AppendEntry(kind, index, layerIndex, newGroup);
}

void CUndoHistory::PushDeflector(const CDeflector& deflector, int kind, int index, int layerIndex, int newGroup)
{
    if (!BeginPush(kind, UndoStore::Deflectors, newGroup))
        return;
    m_undoDeflectors.push_back(std::make_unique<CDeflector>(deflector));
    AppendEntry(kind, index, layerIndex, newGroup);
}

void CUndoHistory::PushBlocker(const CBlocker& blocker, int kind, int index, int layerIndex, int newGroup)
{
    if (!BeginPush(kind, UndoStore::Blockers, newGroup))
        return;
    m_undoBlockers.push_back(std::make_unique<CBlocker>(blocker));
    AppendEntry(kind, index, layerIndex, newGroup);
}

void CUndoHistory::PushLayer(const CLayer& layer, int kind, int index, int layerIndex)
{
    // Layer entries always start a group of their own.
    if (!BeginPush(kind, UndoStore::Layers, 1))
        return;
    auto record = std::make_unique<CLayerUndoRecord>();
    layer.SaveKeys(*record);
    m_undoLayers.push_back(std::move(record));
    AppendEntry(kind, index, layerIndex, 1);
}

int CUndoHistory::CountGroupStarts() const
{
    return static_cast<int>(std::count(m_undoGroupStarts.begin(), m_undoGroupStarts.end(), 1));
}

int CUndoHistory::GroupLimit() const
{
    // A pending "before" group must never be trimmed away before its "after" arrives, so at
    // least one completed group fits.
    int limit = std::max(m_maxUndo, 1);
    // Each group that starts with a before entry raises the limit by one. E.g. with m_maxUndo 2
    // and two plain groups, 2 >= 2 trims the oldest, and the next push brings the count back to
    // two.
    for (int i = 0; i < EntryCount(); ++i)
    {
        if (m_undoGroupStarts[static_cast<std::size_t>(i)] && IsBeforeKind(m_undoKinds[static_cast<std::size_t>(i)]))
            ++limit;
    }
    return limit;
}

void CUndoHistory::TrimUndoHistory()
{
    RemoveRedoTail();
    while (EntryCount() > 0 && CountGroupStarts() >= GroupLimit())
        RemoveOldestGroup();
}

void CUndoHistory::RemoveRedoTail()
{
    while (EntryCount() - 1 > m_undoPos)
        RemoveLastEntry();
}

void CUndoHistory::RemoveOldestGroup()
{
    // A group that began with a before entry also takes a following group that starts with an
    // after entry, so no after is left without its before.
    const bool removesBefore = IsBeforeKind(m_undoKinds.front());
    do
        RemoveFirstEntry();
    while (EntryCount() > 0 && !m_undoGroupStarts.front());
    if (removesBefore && EntryCount() > 0 && IsAfterKind(m_undoKinds.front()))
        RemoveOldestGroup();
}

void CUndoHistory::RemoveFirstEntry()
{
    const UndoStore store = StoreOfKind(m_undoKinds.front());
    switch (store)
    {
    case UndoStore::Emitters: EraseFirst(m_undoEmitters); break;
    case UndoStore::Deflectors: EraseFirst(m_undoDeflectors); break;
    case UndoStore::Blockers: EraseFirst(m_undoBlockers); break;
    case UndoStore::Layers: EraseFirst(m_undoLayers); break;
    }
    // Every later snapshot moves down one place, so the store position and m_undoPos move down
    // with them.
    --StorePos(store);
    EraseFirst(m_undoKinds);
    EraseFirst(m_undoIndexes);
    EraseFirst(m_undoLayerIndexes);
    EraseFirst(m_undoGroupStarts);
    --m_undoPos;
}

void CUndoHistory::RemoveLastEntry()
{
    const UndoStore store = StoreOfKind(m_undoKinds.back());
    switch (store)
    {
    case UndoStore::Emitters: m_undoEmitters.pop_back(); break;
    case UndoStore::Deflectors: m_undoDeflectors.pop_back(); break;
    case UndoStore::Blockers: m_undoBlockers.pop_back(); break;
    case UndoStore::Layers: m_undoLayers.pop_back(); break;
    }
    m_undoKinds.pop_back();
    m_undoIndexes.pop_back();
    m_undoLayerIndexes.pop_back();
    m_undoGroupStarts.pop_back();
    // A removed redo entry leaves the positions as they were; a removed applied one takes them
    // back by one.
    m_undoPos = std::min(m_undoPos, EntryCount() - 1);
    int& storePos = StorePos(store);
    storePos = std::min(storePos, static_cast<int>(StoreSize(store)) - 1);
}

void CUndoHistory::DropLastGroup(UndoStore store)
{
    // Removes the newest entries of the store back through its group start, and stops earlier at
    // an entry of another store, which stays.
    while (EntryCount() > 0 && StoreOfKind(m_undoKinds.back()) == store)
    {
        const bool groupStart = m_undoGroupStarts.back() != 0;
        RemoveLastEntry();
        if (groupStart)
            break;
    }
}

std::vector<CPendingBeforeEntry> CUndoHistory::PendingChange(UndoStore store) const
{
    std::vector<CPendingBeforeEntry> entries;
    // Entries after m_undoPos are a redo tail, and no change is under way then.
    if (EntryCount() == 0 || m_undoPos != EntryCount() - 1)
        return entries;
    int first = m_undoPos;
    // first walks back to the latest group start, or to entry 0.
    while (first > 0 && !m_undoGroupStarts[static_cast<std::size_t>(first)])
        --first;
    const int count = EntryCount() - first;
    if (static_cast<std::size_t>(count) > StoreSize(store))
        return entries;
    // The group's snapshots are the store's last ones, one per entry: e.g. five snapshots and two
    // entries give snapshots 3 and 4.
    std::size_t snapshot = StoreSize(store) - static_cast<std::size_t>(count);
    for (int entry = first; entry < EntryCount(); ++entry, ++snapshot)
    {
        const auto at = static_cast<std::size_t>(entry);
        // Any entry that is not a before entry of this store makes the result empty.
        if (!IsBeforeKind(m_undoKinds[at]) || StoreOfKind(m_undoKinds[at]) != store)
            return {};
        entries.push_back({m_undoIndexes[at], m_undoLayerIndexes[at], snapshot});
    }
    return entries;
}

void CUndoHistory::Clear()
{
    m_undoEmitters.clear();
    m_undoDeflectors.clear();
    m_undoBlockers.clear();
    m_undoLayers.clear();
    m_undoKinds.clear();
    m_undoIndexes.clear();
    m_undoLayerIndexes.clear();
    m_undoGroupStarts.clear();
    // -1 for every position means that nothing is applied.
    m_undoPos = -1;
    m_undoEmitterPos = -1;
    m_undoDeflectorPos = -1;
    m_undoBlockerPos = -1;
    m_undoLayerPos = -1;
}

// Every entry tagged first becomes second and the reverse; other layer indexes stay.
void CUndoHistory::SwapLayerIndexes(int first, int second)
{
    for (int& layerIndex : m_undoLayerIndexes)
    {
        if (layerIndex == first)
            layerIndex = second;
        else if (layerIndex == second)
            layerIndex = first;
    }
}

// Only emitter entries tagged with layerIndex have their object indexes exchanged.
void CUndoHistory::SwapEmitterIndexes(int layerIndex, int first, int second)
{
    for (std::size_t i = 0; i < m_undoKinds.size(); ++i)
    {
        if (StoreOfKind(m_undoKinds[i]) != UndoStore::Emitters || m_undoLayerIndexes[i] != layerIndex)
            continue;
        int& index = m_undoIndexes[i];
        if (index == first)
            index = second;
        else if (index == second)
            index = first;
    }
}

int& CUndoHistory::StorePos(UndoStore store)
{
    switch (store)
    {
    case UndoStore::Emitters: return m_undoEmitterPos;
    case UndoStore::Deflectors: return m_undoDeflectorPos;
    case UndoStore::Blockers: return m_undoBlockerPos;
    case UndoStore::Layers: break;
    }
    // The Layers store, and any value outside the cases above, uses m_undoLayerPos.
    return m_undoLayerPos;
}

std::size_t CUndoHistory::StoreSize(UndoStore store) const
{
    switch (store)
    {
    case UndoStore::Emitters: return m_undoEmitters.size();
    case UndoStore::Deflectors: return m_undoDeflectors.size();
    case UndoStore::Blockers: return m_undoBlockers.size();
    case UndoStore::Layers: break;
    }
    return m_undoLayers.size();
}
