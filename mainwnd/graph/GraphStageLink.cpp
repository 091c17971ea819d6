// The graph pane's links to the stage: the owner of the edited keys, its undo records, and
// its re-evaluation after an edit.

#include <cstddef>

#include "mainwnd/graph/GraphKeyAccess.h"
#include "mainwnd/graph/GraphModel.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"

namespace
{

// The layer the stage has current, or null when there is no stage; every method below treats a
// null layer as nothing to do.
CLayer* CurrentLayer(CStageContent* stage)
{
    return stage ? ElementAt(stage->m_layers, stage->m_currentLayer) : nullptr;
}

} // namespace

// The layer offset and angle tracks belong to the layer itself, not to an object in it, so the
// methods below test these two modes before any selected object.
bool CGraphModel::EditsLayerOffset() const
{
    return m_app.m_graphPropertyId == PROP_LAYER_OFFSET;
}

bool CGraphModel::EditsLayerAngle() const
{
    return m_app.m_graphPropertyId == PROP_LAYER_ANGLE;
}

// Records the owner of the graph's keys in the undo history: called with false before an edit and
// true after it. The first owner found wins, so each call writes one record: the current layer in
// offset or angle mode, else the selected emitter, then deflector, then blocker. Without a layer
// or undo operations nothing is recorded.
void CGraphModel::PushOwnerUndo(bool after)
{
    CLayer* layer = CurrentLayer(m_stage);
    if (!layer || !m_undo)
        return;
    if (EditsLayerOffset() || EditsLayerAngle())
    {
        m_undo->PushLayerUndo(*layer, after ? UNDO_LAYER_AFTER : UNDO_LAYER_BEFORE, m_stage->m_currentLayer);
    }
    else if (CEmitter* emitter = ElementAt(layer->m_emitters, m_stage->m_selEmitter))
    {
        m_undo->PushEmitterUndo(*emitter, after ? UNDO_EMITTER_AFTER : UNDO_EMITTER_BEFORE, m_stage->m_selEmitter, 1);
    }
    else if (CDeflector* deflector = ElementAt(layer->m_deflectors, m_stage->m_selDeflector))
    {
        m_undo->PushDeflectorUndo(*deflector, after ? UNDO_DEFLECTOR_AFTER : UNDO_DEFLECTOR_BEFORE,
                                  m_stage->m_selDeflector, 1);
    }
    else if (CBlocker* blocker = ElementAt(layer->m_blockers, m_stage->m_selBlocker))
    {
        m_undo->PushBlockerUndo(*blocker, after ? UNDO_BLOCKER_AFTER : UNDO_BLOCKER_BEFORE, m_stage->m_selBlocker, 1);
    }
}

// Unlike PushOwnerUndo, this ignores the layer offset and angle modes and records only the
// selected emitter, if there is one.
void CGraphModel::PushSelectedEmitterUndo(bool after)
{
    CLayer* layer = CurrentLayer(m_stage);
    if (!layer || !m_undo)
        return;
    if (CEmitter* emitter = ElementAt(layer->m_emitters, m_stage->m_selEmitter))
        m_undo->PushEmitterUndo(*emitter, after ? UNDO_EMITTER_AFTER : UNDO_EMITTER_BEFORE, m_stage->m_selEmitter, 1);
}

// Re-evaluates the owner of the edited keys at the current frame, then repaints the stage. Outside
// the graph pane or without a current layer it returns before the repaint.
void CGraphModel::RefreshStage(Refresh scope, bool rebuildBlockerImage)
{
    CLayer* layer = CurrentLayer(m_stage);
    if (!InGraphPane() || !layer)
        return;
    const int frame = m_app.m_currentFrame;
    const bool offsetMode = EditsLayerOffset();
    const bool angleMode = EditsLayerAngle();
    CEmitter* emitter = ElementAt(layer->m_emitters, m_stage->m_selEmitter);
    CDeflector* deflector = ElementAt(layer->m_deflectors, m_stage->m_selDeflector);
    CBlocker* blocker = ElementAt(layer->m_blockers, m_stage->m_selBlocker);
    // Only called once `blocker` is known to be non-null; the image is rebuilt when the evaluation
    // reports true or when the caller forces it.
    auto evaluateBlocker = [&] {
        if (blocker->EvaluateAtFrame(frame) || rebuildBlockerImage)
            blocker->RebuildImage();
    };
    switch (scope)
    {
    // A drag can update two things: the layer track in offset or angle mode, and also the selected
    // emitter, or else the blocker. Deflectors are not evaluated here.
    case Refresh::Drag:
        if (offsetMode)
            layer->UpdateOffset(frame);
        else if (angleMode)
            layer->UpdateAngle(frame);
        if (emitter)
            emitter->EvaluateAtFrame(frame, 1, 1.0f);
        else if (blocker)
            evaluateBlocker();
        break;
    // In offset mode an insertion evaluates nothing and only repaints; in angle mode it updates
    // the angle; otherwise only an emitter is evaluated.
    case Refresh::Insertion:
        if (angleMode)
            layer->UpdateAngle(frame);
        else if (!offsetMode && emitter)
            emitter->EvaluateAtFrame(frame, 1, 1.0f);
        break;
    // Exactly one owner is evaluated, in the same priority order that PushOwnerUndo uses.
    case Refresh::AnyOwner:
        if (offsetMode)
            layer->UpdateOffset(frame);
        else if (angleMode)
            layer->UpdateAngle(frame);
        else if (emitter)
            emitter->EvaluateAtFrame(frame, 1, 1.0f);
        else if (deflector)
            deflector->EvaluateAtFrame(frame);
        else if (blocker)
            evaluateBlocker();
        break;
    }
    // The repaint runs for every scope, even when no owner was found.
    m_host.RepaintStage();
}

// Only object keys have handles, so the layer modes return early, and so does a key index at or
// past the key count.
void CGraphModel::UpdatePositionHandles(int keyIndex)
{
    CLayer* layer = CurrentLayer(m_stage);
    if (!layer || EditsLayerOffset() || EditsLayerAngle())
        return;
    if (keyIndex >= GraphKeyCount(m_app.m_graphKeys))
        return;
    // The owners straighten the handles of the key at the current frame.
    const int savedFrame = m_app.m_currentFrame;
    // Example: with the current frame at 40 and key 2 at frame 12, the handles at frame 12 are
    // straightened and the frame goes back to 40.
    m_app.m_currentFrame = GraphKeyFrame(m_app.m_graphKeys, keyIndex);
    if (CEmitter* emitter = ElementAt(layer->m_emitters, m_stage->m_selEmitter))
        emitter->UpdateLinearHandles();
    else if (CDeflector* deflector = ElementAt(layer->m_deflectors, m_stage->m_selDeflector))
        deflector->UpdateLinearHandles();
    else if (CBlocker* blocker = ElementAt(layer->m_blockers, m_stage->m_selBlocker))
        blocker->UpdateLinearHandles();
    // Any early return added between the frame change and this restore would leave the app on the
    // key's frame.
    m_app.m_currentFrame = savedFrame;
}
