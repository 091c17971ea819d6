#pragma once

// The undo operations on the application's history, the stage's layers and the windows' views:
// recording, walking one group back or forward and dropping the newest group.

#include "model/project/UndoOperations.h"

class CEmitterUndoRecord;
class CGlintmoteApp;
class CLayer;
class CUndoHistory;
class CUndoViews;
struct CStageContent;

class CUndoController : public CUndoOperations
{
public:
    CUndoController(CGlintmoteApp& app, CStageContent& stage, CUndoViews& views);

    void PushEmitterUndo(const CEmitter& emitter, int kind, int index, int newGroup) override;
    void PushDeflectorUndo(const CDeflector& deflector, int kind, int index, int newGroup) override;
    void PushBlockerUndo(const CBlocker& blocker, int kind, int index, int newGroup) override;
    void PushLayerUndo(const CLayer& layer, int kind, int index) override;

    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;

    void DropLastEmitterUndo() override;
    void DropLastDeflectorUndo() override;
    void DropLastBlockerUndo() override;

    // Insert a new object made from a snapshot into the current layer at `index` and make it the
    // selection; with `addItem` the project tree gets its item. A restored emitter gets its own
    // project emitter type showing project shapes. The snapshot's values are those of the frame it
    // was taken at: the restored object is evaluated at the current frame.
    void RestoreEmitter(const CEmitterUndoRecord& snapshot, int index, int addItem);
    void RestoreDeflector(const CDeflector& snapshot, int index, int addItem);
    void RestoreBlocker(const CBlocker& snapshot, int index, int addItem);

private:
    CUndoHistory& History() const;
    // Makes the entry's layer current; null when the layer is gone.
    CLayer* MakeEntryLayerCurrent(int entry);
    CLayer* CurrentLayer() const;
    // Undo of entry m_undoPos, which is not an "after" entry; the position is not moved.
    void UndoEntry(int entry);
    // Redo of entry m_undoPos, which is not a "before" entry, its store position already moved.
    void RedoEntry(int entry);
    // Selects the object at the index and deletes it through the views.
    void DeleteObject(int kind, int index, int updateTree);
    // Puts the object at the index back from the store's snapshot at the store position.
    void RestoreObject(int kind, int index, int addItem);
    // The object at the index is replaced by the snapshot at the store position.
    void ReplaceObject(int kind, int index);
    void RestoreLayerKeys(CLayer& layer);

    CGlintmoteApp& m_app;
    CStageContent& m_stage;
    CUndoViews& m_views;
};
