#pragma once

// The main frame's undo operations, as the stage, the hierarchy, the graph and the commands
// reach them.

class CBlocker;
class CDeflector;
class CEmitter;
class CLayer;

class CUndoOperations
{
public:
    virtual ~CUndoOperations() = default;

    // Record one entry (an UndoKind of the object) for the object at `index` of the current
    // layer. A change is a "before" entry opening a group, the change, then an "after" entry
    // opening a group; several objects changed by one command form one group whose first entry
    // opens it.
    virtual void PushEmitterUndo(const CEmitter& emitter, int kind, int index, int newGroup) = 0;
    virtual void PushDeflectorUndo(const CDeflector& deflector, int kind, int index, int newGroup) = 0;
    virtual void PushBlockerUndo(const CBlocker& blocker, int kind, int index, int newGroup) = 0;
    // Records the layer's offset and angle keys; always opens a group.
    virtual void PushLayerUndo(const CLayer& layer, int kind, int index) = 0;

    // Walk one group back or forward.
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;

    // Remove the newest group when it holds entries of that object kind (a dialog that recorded
    // a "before" entry was cancelled).
    virtual void DropLastEmitterUndo() = 0;
    virtual void DropLastDeflectorUndo() = 0;
    virtual void DropLastBlockerUndo() = 0;
};
