#pragma once

// The Properties command on the stage's selection: the Emitter Properties dialog for an emitter,
// the Deflector or Blocker Properties dialog for a deflector or a blocker. The three dialogs
// change the object in place. The emitter's dialog can change a great deal, so the whole
// project is kept in memory while it is open and read back on Cancel, keeping the undo
// history; the other two bracket their dialog with undo entries.

#include <cstdint>
#include <string>
#include <vector>

class CBlocker;
class CDeflector;
class CEmitter;
class CGlintmoteApp;
class CGlintmoteDoc;
class CUndoOperations;
struct CStageContent;

// Runs the Emitter Properties dialog on a stage emitter, which it edits in place; with
// `cancelDisabled` the dialog's Cancel button is disabled. True for OK.
class CEmitterDialogRunner
{
public:
    virtual ~CEmitterDialogRunner() = default;
    virtual bool RunEmitterDialog(CEmitter& emitter, bool cancelDisabled) = 0;
};

// Runs the Deflector and Blocker Properties dialogs; true for OK.
class CStageObjectDialogRunner
{
public:
    virtual ~CStageObjectDialogRunner() = default;
    virtual bool RunDeflectorDialog(CDeflector& deflector) = 0;
    virtual bool RunBlockerDialog(CBlocker& blocker) = 0;
};

// The project as a whole in memory, and putting it back.
class CProjectSnapshotStore
{
public:
    virtual ~CProjectSnapshotStore() = default;
    // Raises an exception when the project cannot be written.
    virtual std::vector<std::uint8_t> Save() = 0;
    // Replaces the project by the snapshot and keeps the undo history; raises an exception,
    // with the project untouched, when the snapshot cannot be read.
    virtual void Restore(const std::vector<std::uint8_t>& snapshot) = 0;
};

// The snapshot in the project file's layout, through the document.
class CDocumentSnapshotStore final : public CProjectSnapshotStore
{
public:
    explicit CDocumentSnapshotStore(CGlintmoteDoc& doc) : m_doc(doc) {}
    std::vector<std::uint8_t> Save() override;
    void Restore(const std::vector<std::uint8_t>& snapshot) override;

private:
    CGlintmoteDoc& m_doc;
};

// What the command asks of the windows around the project.
class CPropertiesViews
{
public:
    virtual ~CPropertiesViews() = default;

    virtual void SuspendPreview() = 0;
    // While the emitter's dialog is open: the shape textures and background tiles the stage
    // holds are freed, then built again with the stage's projection in its own context.
    virtual void FreeStageTextures() = 0;
    virtual void RebuildStageTextures() = 0;
    // While set, the stage paints only its fill.
    virtual void SetStageFillOnly(bool fillOnly) = 0;
    // Shows the 0-based frame in the frame-number edit and moves the project there.
    virtual void ShowFrameNumber(int frame) = 0;
    // A full redraw of the stage, at once.
    virtual void RedrawStage() = 0;
    // The project tree is built again and shows the current layer's selected object.
    virtual void RebuildTree() = 0;
    virtual void RenameDeflectorItem(const std::string& name) = 0;
    virtual void RenameBlockerItem(const std::string& name) = 0;
    virtual void MarkModified() = 0;
};

struct CPropertiesContext
{
    CGlintmoteApp& app;
    CStageContent& stage;
    CUndoOperations& undo;
    CProjectSnapshotStore& snapshots;
    CPropertiesViews& views;
    // None: an emitter's properties cannot be shown and the command leaves it alone.
    CEmitterDialogRunner* emitterDialog = nullptr;
    CStageObjectDialogRunner& objectDialogs;
};

// The Properties command on the current layer's selected emitter, else its selected deflector,
// else its selected blocker; nothing without a selection.
void EditStageObjectProperties(CPropertiesContext& context);
