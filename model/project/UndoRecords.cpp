#include "model/project/UndoRecords.h"

#include "model/emitters/Emitter.h"
#include "model/library/EmitterType.h"

namespace {

// Everything of an emitter that undo brings back, apart from its emitter type.
void CopyRecordedState(CEmitter& target, const CEmitter& source)
{
    target.CopySettings(source);
    target.CopyTracks(source, TRACKMASK_ALL);
    target.m_layerRelative = 1;
    // Without a position key the position is not evaluated again, so it is kept as it was.
    target.m_x = source.m_x;
    target.m_y = source.m_y;
    target.m_prevX = source.m_prevX;
    target.m_prevY = source.m_prevY;
    RestorePoints(target.m_linePoints, source.m_linePoints);
    target.m_positionKeys = CopyTrack(source.m_positionKeys);
}

// The per-type state of a new emitter refers to the library type it started with; it must
// follow the type the emitter was given.
void SetEmitterType(CEmitter& emitter, CEmitterType* emitterType)
{
    emitter.m_emitterType = emitterType;
    emitter.RebuildSingleParticleStates();
    emitter.RebuildAccumulators();
}

}  // namespace

CEmitterUndoRecord::CEmitterUndoRecord(const CEmitter& emitter) : m_emitter(std::make_unique<CEmitter>())
{
    CopyRecordedState(*m_emitter, emitter);
    if (emitter.m_emitterType)
        m_emitterType = std::make_unique<CEmitterType>(*emitter.m_emitterType, 1);
    SetEmitterType(*m_emitter, m_emitterType.get());
}

CEmitterUndoRecord::~CEmitterUndoRecord() = default;

CRestoredEmitter RestoreFromRecord(const CEmitterUndoRecord& record)
{
    CRestoredEmitter restored;
    restored.m_emitter = std::make_unique<CEmitter>();
    CopyRecordedState(*restored.m_emitter, record.Emitter());
    if (record.EmitterType())
        restored.m_emitterType = std::make_unique<CEmitterType>(*record.EmitterType(), 0);
    SetEmitterType(*restored.m_emitter, restored.m_emitterType.get());
    return restored;
}

void RestoreRecordedState(CEmitter& emitter, const CEmitterUndoRecord& record)
{
    const int selected = emitter.m_selected;
    const int rebuildTreeItem = emitter.m_rebuildTreeItem;
    CopyRecordedState(emitter, record.Emitter());
    emitter.m_selected = selected;
    emitter.m_rebuildTreeItem = rebuildTreeItem;
}
