#pragma once

// What the commands that move emitters between the stage and the emitter library ask of the
// windows and dialogs around them. The main window provides the real ones; tests their own.

#include <optional>
#include <string>

class CGlintmoteApp;
class CUndoOperations;
class CUndoViews;
struct CStageContent;

// What the Replace Emitter Options dialog offers for the stage emitter's shape.
struct CReplaceOptionsShape
{
    // The X Radius box is usable (an ellipse); the Y Radius box too (an ellipse that is not a
    // circle).
    int xRadiusOn = 0;
    int yRadiusOn = 0;
    // The two radius boxes read "Width" and "Height" and are both usable.
    int isArea = 0;
};

class CLibraryExchangeDialogs
{
public:
    virtual ~CLibraryExchangeDialogs() = default;

    // The Emitter Properties dialog on the library; true for OK. Any other end, a dialog that
    // could not open included, counts as Cancel. With `cancelDisabled` its Cancel is disabled.
    virtual bool RunLibraryDialog(bool cancelDisabled) = 0;
    // The Emitter Name dialog filled with `name`: the entered name, none on Cancel.
    virtual std::optional<std::string> AskLibraryEmitterName(const std::string& name) = 0;
    // The Replace Emitter Options dialog, opened with the application's last mask: the mask of
    // the ticked boxes, none on Cancel.
    virtual std::optional<int> AskKeepMask(const CReplaceOptionsShape& shape) = 0;
    // "New Stage Emitter Name" filled with `name`: the entered name, none on Cancel.
    virtual std::optional<std::string> AskStageEmitterName(const std::string& name) = 0;
};

class CLibraryExchangeViews
{
public:
    virtual ~CLibraryExchangeViews() = default;

    virtual void StopPlayback() = 0;
    // The shape textures and background tiles of the stage and the library's textures are
    // freed, then built again in the stage's own context.
    virtual void FreeStageTextures() = 0;
    virtual void RebuildStageTextures() = 0;
    // While set, the stage paints only its fill.
    virtual void SetStageFillOnly(bool fillOnly) = 0;
    // The library's shape textures, built with the library preview's context current.
    virtual void BuildLibraryTextures() = 0;
    // A full redraw of the stage, at once.
    virtual void RedrawStage() = 0;
    // The graph shows that it has no target.
    virtual void RepaintGraph() = 0;
    // The library changed: its pane refills the tree.
    virtual void LibraryChanged() = 0;
    // The project tree applies its chosen item again.
    virtual void ApplyTreeSelection() = 0;
    virtual void MarkProjectModified() = 0;
};

struct CLibraryExchangeContext
{
    CGlintmoteApp& app;
    CStageContent& stage;
    CUndoOperations& undo;
    // Deletes the selected stage emitter and keeps the project tree's emitter items.
    CUndoViews& undoViews;
    // The main frame's flag: the library changed since it was last written.
    int& libraryModified;
    CLibraryExchangeViews& views;
    CLibraryExchangeDialogs& dialogs;
};
