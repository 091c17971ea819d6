/*
 * Carries out the Properties command on the current layer's selection. For an emitter,
 * CEmitterPropertiesRun frees the stage textures, takes a whole-project snapshot and the layers'
 * display switches, and pushes a before entry. It then runs the dialog and keeps the changes with
 * an after entry on OK. On Cancel it restores the snapshot and drops the before entry; when that
 * restore fails, it warns and keeps the changes. On every path it then puts back the frame rate
 * and the stage size and rebuilds the textures. Deflectors and blockers push a before entry, drop
 * it on Cancel and push an after entry on OK.
 */
#include "mainwnd/frame/PropertiesCommand.h"

#include <optional>

#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/GlintmoteDoc.h"
#include "model/project/StageContent.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{

// The layers' switches of the layers pane that the dialog's Cancel puts back.
struct CLayerDisplayFlags
{
    int colorKeysOn;
    int showObjects;
    int showParticles;
};

// Holds one entry per layer, in layer order, so that index i matches the layer at index i when the
// switches are put back.
std::vector<CLayerDisplayFlags> TakeDisplayFlags(const CStageContent& stage)
{
    std::vector<CLayerDisplayFlags> flags;
    for (const auto& layer : stage.m_layers)
        flags.push_back({layer->m_colorKeysOn, layer->m_showObjects, layer->m_showParticles});
    return flags;
}

void PutBackDisplayFlags(CStageContent& stage, const std::vector<CLayerDisplayFlags>& flags)
{
    // Stops at the shorter of the two lists, because after a restore the layer count need not
    // match the saved one. Every layer reached also gets m_showBackground set to 1, whatever it
    // was before.
    for (std::size_t i = 0; i < stage.m_layers.size() && i < flags.size(); ++i)
    {
        CLayer& layer = *stage.m_layers[i];
        layer.m_colorKeysOn = flags[i].colorKeysOn;
        layer.m_showObjects = flags[i].showObjects;
        layer.m_showParticles = flags[i].showParticles;
        layer.m_showBackground = 1;
    }
}

// The emitter's m_rebuildTreeItem is 1 only for the duration of the push, and 0 after it, whatever
// it was before.
void PushTreeRebuildingUndo(CUndoOperations& undo, CEmitter& emitter, int kind, int index)
{
    emitter.m_rebuildTreeItem = 1;
    undo.PushEmitterUndo(emitter, kind, index, 1);
    emitter.m_rebuildTreeItem = 0;
}

// Holds one emitter edit. The selection indices and the frame are read at the start so that the
// emitter can be found again after a snapshot read replaces every object.
class CEmitterPropertiesRun
{
public:
    CEmitterPropertiesRun(CPropertiesContext& context, CEmitterDialogRunner& dialog)
        : m_context(context), m_app(context.app), m_stage(context.stage), m_dialog(dialog)
    {
    }

    void Run(CEmitter& selected);

private:
    // The snapshot of the project; none when it could not be written.
    std::optional<std::vector<std::uint8_t>> TakeSnapshot();
    // Reads the snapshot back; false, with the project as the dialog left it, when that fails.
    bool RestoreSnapshot(const std::optional<std::vector<std::uint8_t>>& snapshot);
    // The dialog's changes stay: they become one undo group with the entry taken before it.
    void KeepChanges(CEmitter& emitter);

    CPropertiesContext& m_context;
    CGlintmoteApp& m_app;
    CStageContent& m_stage;
    CEmitterDialogRunner& m_dialog;
    // The selected layer and emitter when the dialog opened. They are used for the undo entries
    // and to locate the emitter again after a Cancel.
    int m_layerIndex = 0;
    int m_emitterIndex = -1;
    // The current frame when the dialog opened, which is put back on every path through Run.
    int m_frame = 0;
};

std::optional<std::vector<std::uint8_t>> CEmitterPropertiesRun::TakeSnapshot()
{
    try
    {
        return m_context.snapshots.Save();
    }
    catch (...)
    {
        // Without a snapshot the dialog runs with its Cancel disabled; nothing is reported.
        return std::nullopt;
    }
}

bool CEmitterPropertiesRun::RestoreSnapshot(const std::optional<std::vector<std::uint8_t>>& snapshot)
{
    if (!snapshot)
        return false;
    try
    {
        m_context.snapshots.Restore(*snapshot);
    }
    catch (...)
    {
        return false;
    }
    // A background file that has gone since is dropped by the read: the project changed.
    if (m_app.m_modifiedWhileLoading)
    {
        m_app.m_modifiedWhileLoading = 0;
        m_context.views.MarkModified();
    }
    return true;
}

void CEmitterPropertiesRun::KeepChanges(CEmitter& emitter)
{
    // The frame is put back before the after entry is pushed. The emitter is then evaluated at
    // that frame.
    m_app.m_currentFrame = m_frame;
    PushTreeRebuildingUndo(m_context.undo, emitter, UNDO_EMITTER_AFTER, m_emitterIndex);
    m_context.views.MarkModified();
    emitter.EvaluateAtFrame(m_frame, 1, 1.0f);
}

void CEmitterPropertiesRun::Run(CEmitter& selected)
{
    CPropertiesViews& views = m_context.views;
    CEmitter* emitter = &selected;
    m_layerIndex = m_stage.m_currentLayer;
    m_emitterIndex = m_stage.m_selEmitter;
    std::optional<std::vector<std::uint8_t>> snapshot;
    std::vector<CLayerDisplayFlags> displayFlags;
    {
        // The textures are freed and the emitter's m_layer is cleared before the snapshot is
        // written. m_layer is set again once the dialog returns. The wait cursor lasts only for
        // this block.
        CWaitCursor wait;
        views.FreeStageTextures();
        emitter->m_layer = nullptr;
        snapshot = TakeSnapshot();
        displayFlags = TakeDisplayFlags(m_stage);
    }
    // The stage size and the frame rate are saved here and written back after the dialog on every
    // path, including OK.
    const int stageWidth = m_stage.m_stageWidth;
    const int stageHeight = m_stage.m_stageHeight;
    const int frameRate = m_app.m_frameRate;
    views.SetStageFillOnly(true);
    PushTreeRebuildingUndo(m_context.undo, *emitter, UNDO_EMITTER_BEFORE, m_emitterIndex);
    m_frame = m_app.m_currentFrame;

    // Without a snapshot there is nothing to go back to, so the dialog's Cancel is disabled.
    const bool accepted = m_dialog.RunEmitterDialog(*emitter, !snapshot.has_value());
    // The dialog played the emitter on a layer of its own, which went with it.
    emitter->m_layer = ElementAt(m_stage.m_layers, m_layerIndex);

    CWaitCursor wait;
    if (accepted)
    {
        KeepChanges(*emitter);
    }
    else if (RestoreSnapshot(snapshot))
    {
        // The read replaced the selection state together with the objects, so the selection
        // indices from the start are written back.
        m_stage.m_currentLayer = m_layerIndex;
        m_stage.m_selEmitter = m_emitterIndex;
        // The read replaced every object: the emitter is the one at the same place.
        CLayer* layer = ElementAt(m_stage.m_layers, m_layerIndex);
        // The emitter becomes null when no layer or emitter is found at the saved indices. The
        // m_layer step below is then skipped.
        emitter = layer ? ElementAt(layer->m_emitters, m_emitterIndex) : nullptr;
        m_app.m_currentFrame = m_frame;
        views.ShowFrameNumber(m_frame);
        PutBackDisplayFlags(m_stage, displayFlags);
        // The project is back as it was before the dialog, so the before entry pushed for it is
        // removed.
        m_context.undo.DropLastEmitterUndo();
    }
    else
    {
        // On this path the dialog's changes stay, with their after entry, but the layers' display
        // switches are still put back.
        CurrentUi().ShowMessage("Error loading saved data -- cannot Cancel", MessageIcon::Warning);
        PutBackDisplayFlags(m_stage, displayFlags);
        KeepChanges(*emitter);
    }

    // RebuildStageTextures runs between the frame-rate and stage-size writes, so it sees the saved
    // frame rate but the stage size as the dialog left it.
    m_app.m_frameRate = frameRate;
    views.RebuildStageTextures();
    m_stage.m_stageWidth = stageWidth;
    m_stage.m_stageHeight = stageHeight;
    views.SetStageFillOnly(false);
    views.RedrawStage();
    if (emitter)
        emitter->m_layer = ElementAt(m_stage.m_layers, m_stage.m_currentLayer);
    views.RebuildTree();
}

// The before entry is pushed with the selected deflector's index and is dropped again on Cancel.
// On OK, the tree item is renamed, the stage is redrawn, the project is marked modified and the
// after entry is pushed.
void EditDeflector(CPropertiesContext& context, CDeflector& deflector)
{
    const int index = context.stage.m_selDeflector;
    context.undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_BEFORE, index, 1);
    if (!context.objectDialogs.RunDeflectorDialog(deflector))
    {
        context.undo.DropLastDeflectorUndo();
        return;
    }
    context.views.RenameDeflectorItem(deflector.m_name);
    context.views.RedrawStage();
    context.views.MarkModified();
    context.undo.PushDeflectorUndo(deflector, UNDO_DEFLECTOR_AFTER, index, 1);
}

void EditBlocker(CPropertiesContext& context, CBlocker& blocker)
{
    const int index = context.stage.m_selBlocker;
    // The setting is saved before the dialog. If the dialog changes it, for example from 0 to 1,
    // the blocker chooses its background layer among the stage's layers, rebuilds its image and
    // the stage is redrawn again.
    const int useLayersBelow = blocker.m_useLayersBelow;
    context.undo.PushBlockerUndo(blocker, UNDO_BLOCKER_BEFORE, index, 1);
    if (!context.objectDialogs.RunBlockerDialog(blocker))
    {
        context.undo.DropLastBlockerUndo();
        return;
    }
    context.views.RenameBlockerItem(blocker.m_name);
    context.views.RedrawStage();
    context.views.MarkModified();
    context.undo.PushBlockerUndo(blocker, UNDO_BLOCKER_AFTER, index, 1);
    if (blocker.m_useLayersBelow != useLayersBelow)
    {
        blocker.ChooseBackgroundLayer(context.stage.m_layers, context.stage.m_currentLayer);
        blocker.RebuildImage();
        context.views.RedrawStage();
    }
}

} // namespace

std::vector<std::uint8_t> CDocumentSnapshotStore::Save()
{
    return m_doc.SaveProjectSnapshot();
}

// m_keepUndo is 1 only while the read runs. It goes back to 0 both on success and before an
// exception is passed on to the caller.
void CDocumentSnapshotStore::Restore(const std::vector<std::uint8_t>& snapshot)
{
    // The read goes into fresh arrays and replaces the project only once all of it was read.
    m_doc.m_keepUndo = 1;
    try
    {
        m_doc.RestoreProjectSnapshot(snapshot);
    }
    catch (...)
    {
        m_doc.m_keepUndo = 0;
        throw;
    }
    m_doc.m_keepUndo = 0;
}

// The preview is suspended even when there is no current layer and the command does nothing else.
void EditStageObjectProperties(CPropertiesContext& context)
{
    context.views.SuspendPreview();
    CStageContent& stage = context.stage;
    CLayer* layer = ElementAt(stage.m_layers, stage.m_currentLayer);
    if (!layer)
        return;
    // Only the first selection that is not -1 is considered. When it names an object that is not
    // found, or the emitter has no dialog runner, no other kind is tried.
    if (stage.m_selEmitter != -1)
    {
        CEmitter* emitter = ElementAt(layer->m_emitters, stage.m_selEmitter);
        if (emitter && context.emitterDialog)
            CEmitterPropertiesRun(context, *context.emitterDialog).Run(*emitter);
    }
    else if (stage.m_selDeflector != -1)
    {
        if (CDeflector* deflector = ElementAt(layer->m_deflectors, stage.m_selDeflector))
            EditDeflector(context, *deflector);
    }
    else if (stage.m_selBlocker != -1)
    {
        if (CBlocker* blocker = ElementAt(layer->m_blockers, stage.m_selBlocker))
            EditBlocker(context, *blocker);
    }
}
