#pragma once

// The snapshots that undo entries keep of the objects they record.

#include <memory>

class CBlocker;
class CDeflector;
class CEmitter;
class CEmitterType;

// An emitter as it was: its settings, tracks, line points, position keys and position, with
// its own copy of the emitter type and of that type's shapes, so that the record stays whole
// whatever happens to the project's types and shapes afterwards.
class CEmitterUndoRecord
{
public:
    explicit CEmitterUndoRecord(const CEmitter& emitter);
    ~CEmitterUndoRecord();
    CEmitterUndoRecord(const CEmitterUndoRecord&) = delete;
    CEmitterUndoRecord& operator=(const CEmitterUndoRecord&) = delete;

    const CEmitter& Emitter() const { return *m_emitter; }
    // Null when the recorded emitter had no emitter type.
    const CEmitterType* EmitterType() const { return m_emitterType.get(); }

private:
    // Declared first: the emitter's per-type state points into the type, so the type goes last.
    std::unique_ptr<CEmitterType> m_emitterType;
    std::unique_ptr<CEmitter> m_emitter;
};

// A new stage emitter made from the record: settings, tracks, line points, position keys and
// position, with a new emitter type copied from the record's type that shares the record's
// shapes until the caller points it at the project's shapes. The caller owns the type.
struct CRestoredEmitter
{
    std::unique_ptr<CEmitterType> m_emitterType;
    std::unique_ptr<CEmitter> m_emitter;
};
CRestoredEmitter RestoreFromRecord(const CEmitterUndoRecord& record);

// The emitter takes back, in place, what the record holds: settings, tracks, line points,
// position keys and position. Its emitter type, its particles, its selection and its tree
// rebuild flag stay as they are.
void RestoreRecordedState(CEmitter& emitter, const CEmitterUndoRecord& record);
