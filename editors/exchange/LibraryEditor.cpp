/*
 * Runs one session of the library dialog and undoes it on Cancel. Before the dialog it stops
 * playback, frees the stage textures and saves the library as bytes in its file layout, under a
 * wait cursor. It also records the selection, the modified flag, the frame rate and the stage
 * size. After the dialog, OK writes the library to disk. Cancel reads the saved bytes back and
 * restores the selection and the flag. Every outcome ends the same way: particle types are
 * enabled, textures are rebuilt and the stage and panes are redrawn.
 */
#include "editors/exchange/LibraryEditor.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "editors/exchange/LibraryExchangeContext.h"
#include "editors/exchange/StageLibraryExchange.h"
#include "model/emitters/Emitter.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/library/LibrarySnapshot.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WaitCursor.h"

namespace
{

// The library and shape selection indices, taken before the dialog so that Cancel can put them
// back once the library itself has been restored.
struct CLibrarySelection
{
    int folder;
    int emitter;
    int shapeFolder;
    int shape;
};

CLibrarySelection TakeSelection(const CGlintmoteApp& app)
{
    return {app.m_selectedLibraryFolder, app.m_selectedLibraryEmitter, app.m_selectedShapeFolder, app.m_selectedShape};
}

void PutBackSelection(CGlintmoteApp& app, const CLibrarySelection& selection)
{
    app.m_selectedLibraryFolder = selection.folder;
    app.m_selectedLibraryEmitter = selection.emitter;
    app.m_selectedShapeFolder = selection.shapeFolder;
    app.m_selectedShape = selection.shape;
}

// The library in its file's layout; none when it cannot be written.
std::optional<std::vector<std::uint8_t>> TakeSnapshot(CGlintmoteApp& app)
{
    // Any exception from the save becomes "no snapshot"; EditStyleLibrary then opens the dialog
    // with Cancel disabled, because there would be nothing to go back to.
    try
    {
        return SaveLibrarySnapshot(app);
    }
    catch (...)
    {
        return std::nullopt;
    }
}

// Replaces the library by the snapshot; false, with the library as the dialog left it, when
// that fails.
bool RestoreSnapshot(CGlintmoteApp& app, const std::optional<std::vector<std::uint8_t>>& snapshot)
{
    // With no snapshot there is nothing to read back, so the Cancel path treats it like a failed
    // restore: it warns and marks the library modified.
    if (!snapshot)
        return false;
    try
    {
        RestoreLibrarySnapshot(app, *snapshot);
    }
    catch (...)
    {
        return false;
    }
    return true;
}

} // namespace

void EditStyleLibrary(CLibraryExchangeContext& context)
{
    CGlintmoteApp& app = context.app;
    CLibraryExchangeViews& views = context.views;
    if (app.m_playing)
        views.StopPlayback();

    std::optional<std::vector<std::uint8_t>> snapshot;
    {
        // The textures are freed before the snapshot is taken, and the scope ends the wait cursor
        // before the modal dialog opens.
        CWaitCursor wait;
        views.FreeStageTextures();
        snapshot = TakeSnapshot(app);
    }
    // These values are read before the dialog can change them; the frame rate and stage size are
    // put back whatever the outcome, the flag only on a successful Cancel.
    const int libraryModified = context.libraryModified;
    const CLibrarySelection selection = TakeSelection(app);
    const int frameRate = app.m_frameRate;
    const int stageWidth = context.stage.m_stageWidth;
    const int stageHeight = context.stage.m_stageHeight;
    // The selected library emitter is pointed at the selected library type and its layer-relative
    // flag is cleared before the dialog opens on it.
    if (CEmitter* emitter = SelectedLibraryEmitter(app))
    {
        emitter->m_emitterType = SelectedLibraryEmitterType(app);
        emitter->m_layerRelative = 0;
    }
    app.m_editingLibraryEmitter = 1;
    views.SetStageFillOnly(true);

    // Cancel is disabled exactly when no snapshot exists.
    const bool accepted = context.dialogs.RunLibraryDialog(!snapshot.has_value());

    // The graph may show a track of the dialog's working copy, which is gone now.
    app.m_graphKeys = {};
    app.m_graphPropertyId = -1;
    views.RepaintGraph();
    app.m_frameRate = frameRate;
    app.m_editingLibraryEmitter = 0;

    CWaitCursor wait;
    if (accepted)
    {
        // A successful write clears the flag; a failed one leaves the library marked modified.
        context.libraryModified = app.SaveEmitterLibrary() ? 0 : 1;
    }
    else if (RestoreSnapshot(app, snapshot))
    {
        // The indices refer to the restored library, so they are put back only after the restore
        // has succeeded.
        PutBackSelection(app, selection);
        context.libraryModified = libraryModified;
    }
    else
    {
        CurrentUi().ShowMessage("Error loading saved data -- cannot Cancel", MessageIcon::Warning);
        context.libraryModified = 1;
    }

    // This runs after OK, Cancel and failed Cancel alike: each particle type of whatever type is
    // now selected is switched on.
    if (CEmitterType* type = SelectedLibraryEmitterType(app))
        for (auto& particleType : type->m_particleTypes)
            particleType->m_enabled = 1;

    views.RebuildStageTextures();
    // The saved stage size is written back after the textures are rebuilt.
    context.stage.m_stageWidth = stageWidth;
    context.stage.m_stageHeight = stageHeight;
    views.SetStageFillOnly(false);
    views.RedrawStage();
    views.LibraryChanged();
    views.ApplyTreeSelection();
}
