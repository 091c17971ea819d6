/*
 * Carries out Add to Library and Replace between the current layer's selected emitter and the
 * library's selected folder and emitter. Add asks for a name through the context's dialogs, hands
 * the emitter to AddEmitterToLibrary and refreshes the library pane. Replace asks for confirmation
 * and a keep mask, then pushes a before-undo. It builds a new emitter from the library emitter
 * layered with the stage emitter's settings, the kept tracks and the path, and offers a rename.
 * Then it deletes the old emitter, inserts the new one at the same index and pushes an after-undo.
 */
#include "editors/exchange/StageLibraryExchange.h"

#include <memory>
#include <optional>
#include <string>

#include "editors/exchange/LibraryExchangeContext.h"
#include "editors/properties/EmitterStructureEdits.h"
#include "model/OwnedArrays.h"
#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "model/project/UndoHistory.h"
#include "model/project/UndoOperations.h"
#include "model/project/UndoViews.h"
#include "platform/ui/Ui.h"

namespace
{

CEmitterGroup* SelectedLibraryFolder(const CGlintmoteApp& app)
{
    return ElementAt(app.m_emitterFolders, app.m_selectedLibraryFolder);
}

CLayer* CurrentLayer(const CStageContent& stage)
{
    return ElementAt(stage.m_layers, stage.m_currentLayer);
}

// Null when there is no current layer; otherwise whatever ElementAt gives for the selected index.
CEmitter* SelectedStageEmitter(const CStageContent& stage)
{
    CLayer* layer = CurrentLayer(stage);
    return layer ? ElementAt(layer->m_emitters, stage.m_selEmitter) : nullptr;
}

void PushTreeRebuildingUndo(CUndoOperations& undo, CEmitter& emitter, int kind, int index)
{
    // The flag is raised only around PushEmitterUndo, so that call sees it set, and the emitter is
    // left with 0 afterwards.
    emitter.m_rebuildTreeItem = 1;
    undo.PushEmitterUndo(emitter, kind, index, 1);
    emitter.m_rebuildTreeItem = 0;
}

CReplaceOptionsShape OptionsShape(const CEmitter& emitter)
{
    CReplaceOptionsShape shape;
    // An ellipse enables X, and enables Y unless it is a circle; an area sets isArea. Any other
    // shape leaves all three fields 0.
    if (emitter.m_shape == EMITTER_SHAPE_ELLIPSE)
    {
        shape.xRadiusOn = 1;
        shape.yRadiusOn = emitter.m_circle ? 0 : 1;
    }
    else if (emitter.m_shape == EMITTER_SHAPE_AREA)
    {
        shape.isArea = 1;
    }
    return shape;
}

// The new stage emitter: the library emitter's settings and tracks on a project copy of its
// type, then the stage emitter's settings, the tracks `keepMask` selects and its path.
std::unique_ptr<CEmitter> BuildReplacement(CGlintmoteApp& app, CLayer& layer, const CEmitter& stageEmitter,
                                           CEmitterType& libraryType, const CEmitter& libraryEmitter, int keepMask)
{
    // The order of copies decides who wins. The library's settings and all its tracks go first;
    // the stage emitter's settings and masked tracks then overwrite them.
    auto emitter = std::make_unique<CEmitter>();
    emitter->m_layerRelative = 1;
    emitter->m_layer = &layer;
    // This switches on each particle type of the library type itself, before it is copied into the
    // project.
    for (auto& particleType : libraryType.m_particleTypes)
        particleType->m_enabled = 1;
    emitter->CopySettings(libraryEmitter);
    emitter->CopyTracks(libraryEmitter, TRACKMASK_ALL);

    auto projectType = std::make_unique<CEmitterType>(libraryType, 0);
    // The new type's index is the project list's size before the push: with 3 types already
    // present, both m_id and m_typeIndex become 3.
    const int projectIndex = static_cast<int>(app.m_projectEmitterTypes.size());
    projectType->m_id = projectIndex;
    app.m_projectEmitterTypes.push_back(std::move(projectType));
    CEmitterType& type = *app.m_projectEmitterTypes.back();
    app.AddEmitterTypeShapesToProject(type);
    emitter->m_emitterType = &type;
    emitter->m_typeIndex = projectIndex;
    emitter->m_birthsOff = 0;

    emitter->CopySettings(stageEmitter);
    emitter->CopyTracks(stageEmitter, static_cast<std::uint32_t>(keepMask));
    // Without the tint bit, the tint components come from the library emitter, set after the stage
    // settings were copied.
    if (!(static_cast<std::uint32_t>(keepMask) & TRACKMASK_TINT_COLOR))
    {
        emitter->m_tintRed = libraryEmitter.m_tintRed;
        emitter->m_tintGreen = libraryEmitter.m_tintGreen;
        emitter->m_tintBlue = libraryEmitter.m_tintBlue;
    }
    // The stage emitter's position keys are copied and appended, so the new emitter keeps the
    // stage path.
    CKeyTrack path = CopyTrack(stageEmitter.m_positionKeys);
    for (auto& key : path)
        emitter->m_positionKeys.push_back(std::move(key));
    // Line points are deep-copied only for line shapes.
    if (stageEmitter.m_shape == EMITTER_SHAPE_LINE)
        for (const auto& point : stageEmitter.m_linePoints)
            emitter->m_linePoints.push_back(std::make_unique<CEPoint>(*point));
    // Both rebuilds come after every copy, so they see the final settings and tracks.
    emitter->RebuildSingleParticleStates();
    emitter->RebuildAccumulators();
    return emitter;
}

} // namespace

CEmitterType* SelectedLibraryEmitterType(const CGlintmoteApp& app)
{
    CEmitterGroup* folder = SelectedLibraryFolder(app);
    return folder ? ElementAt(folder->m_emitterTypes, app.m_selectedLibraryEmitter) : nullptr;
}

CEmitter* SelectedLibraryEmitter(const CGlintmoteApp& app)
{
    CEmitterGroup* folder = SelectedLibraryFolder(app);
    return folder ? ElementAt(folder->m_emitters, app.m_selectedLibraryEmitter) : nullptr;
}

void AddStageEmitterToLibrary(CLibraryExchangeContext& context)
{
    CGlintmoteApp& app = context.app;
    const CEmitter* stageEmitter = SelectedStageEmitter(context.stage);
    // The stage emitter needs a type because its name is the default offered in the dialog.
    if (!stageEmitter || !stageEmitter->m_emitterType || !SelectedLibraryFolder(app))
        return;
    const std::optional<std::string> name = context.dialogs.AskLibraryEmitterName(stageEmitter->m_emitterType->m_name);
    if (!name)
        return;
    const CAddToLibraryResult result = AddEmitterToLibrary(app, *stageEmitter, *name);
    // A negative index means nothing was added, so the flag and the pane are left alone.
    if (result.emitter < 0)
        return;
    // Library textures are rebuilt only when the add brought new shapes into the library.
    if (result.shapesAdded)
        context.views.BuildLibraryTextures();
    context.views.LibraryChanged();
    context.libraryModified = 1;
}

void ReplaceStageEmitter(CLibraryExchangeContext& context)
{
    CGlintmoteApp& app = context.app;
    CStageContent& stage = context.stage;
    CLayer* layer = CurrentLayer(stage);
    CEmitter* stageEmitter = SelectedStageEmitter(stage);
    CEmitterType* libraryType = SelectedLibraryEmitterType(app);
    const CEmitter* libraryEmitter = SelectedLibraryEmitter(app);
    // A non-null stage emitter implies a current layer, so layer is used below without its own
    // check.
    if (!stageEmitter || !libraryType || !libraryEmitter)
        return;

    const std::string question = "Replace emitter:   " + stageEmitter->m_name + "  \n\nwith library emitter:   " +
                                 libraryType->m_name + "  ?  ";
    if (CurrentUi().AskYesNo(question) != Answer::Yes)
        return;
    const std::optional<int> keepMask = context.dialogs.AskKeepMask(OptionsShape(*stageEmitter));
    if (!keepMask)
        return;
    // The mask is stored as soon as the dialog returns it, so the next Replace opens with these
    // boxes ticked.
    app.m_replaceKeepMask = *keepMask;

    // The index is read before the deletion, and the replacement goes back in at the same
    // position.
    const int index = stage.m_selEmitter;
    // The before-undo is pushed while the old emitter is still unchanged and in place.
    PushTreeRebuildingUndo(context.undo, *stageEmitter, UNDO_EMITTER_BEFORE, index);
    std::unique_ptr<CEmitter> replacement =
        BuildReplacement(app, *layer, *stageEmitter, *libraryType, *libraryEmitter, app.m_replaceKeepMask);
    // On Cancel the replacement keeps the name that came with the copied settings.
    if (const std::optional<std::string> name = context.dialogs.AskStageEmitterName(replacement->m_name))
        replacement->m_name = *name;

    // The graph may show a track of the emitter that goes; the tree's selection sets it again.
    app.m_graphKeys = {};
    app.m_graphPropertyId = -1;
    context.undoViews.DeleteCurrentEmitter(0);
    // The reference is taken before the move, since `replacement` is empty afterwards.
    CEmitter& emitter = *replacement;
    layer->m_emitters.insert(layer->m_emitters.begin() + index, std::move(replacement));
    stage.m_selEmitter = index;

    PushTreeRebuildingUndo(context.undo, emitter, UNDO_EMITTER_AFTER, index);
    // The new emitter is evaluated at the current frame before the stage is redrawn.
    emitter.EvaluateAtFrame(app.m_currentFrame, 1, 1.0f);
    context.views.MarkProjectModified();
    context.views.RedrawStage();
    context.undoViews.RebuildEmitterItem(index);
    context.views.ApplyTreeSelection();
}
