#pragma once

// What mouse editing asks of the windows around the stage. The stage view answers the window's
// own part (repaints, mouse capture, cursors); the main window answers the rest (project tree,
// graph, document, commands, undo) through the host it sets. Every hook is optional.

#include <string>

#include "stage/editing/StageMouseMapping.h"

class CEmitter;
struct CRgbColor;
struct CStageMenu;
class CUndoOperations;

// The stage window's part.
class CStageEditorWindow
{
public:
    virtual ~CStageEditorWindow() = default;

    // Redraw the stage before returning (the full-redraw mark is already set).
    virtual void RepaintNow() {}
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}
    virtual void ShowLabeledCursor(const std::string& /*label*/) {}
    virtual void RemoveLabeledCursor() {}
    // The cursor of the stage's modes; the held scroll cursor while a scroll drag runs.
    virtual void ChooseCursor() {}
    virtual void ShowHeldScrollCursor() {}
    // Puts the pointer on the client point, where the platform lets a program move it.
    virtual void WarpCursor(CStagePoint /*client*/) {}
    // Shows the context menu at the client point and runs the chosen item.
    virtual void ShowContextMenu(const CStageMenu& /*menu*/, CStagePoint /*client*/) {}
};

// The main window's part.
class CStageEditorHost
{
public:
    virtual ~CStageEditorHost() = default;

    // The undo operations every stage edit records into; none records nothing.
    virtual CUndoOperations* UndoOperations() { return nullptr; }
    virtual void MarkModified() {}
    // The graph redraws the keys it shows.
    virtual void RepaintGraph() {}

    // The project tree. SelectObjectItem's item: -1 the stage's selected object itself, 15 or 16
    // its X or Y radius property, 55 its selected point.
    virtual void SelectObjectItem(int /*layer*/, int /*item*/) {}
    virtual void InsertEmitterItem(int /*index*/) {}
    virtual void InsertDeflectorItem(int /*index*/) {}
    virtual void InsertBlockerItem(int /*index*/) {}
    virtual void DeleteDeflectorItem(int /*index*/) {}
    virtual void DeleteBlockerItem(int /*index*/) {}
    // The main frame's delete operations on the stage's selected object of the current layer;
    // with `updateTree` its tree item goes too.
    virtual void DeleteCurrentEmitter(int /*updateTree*/) {}
    virtual void DeleteCurrentDeflector(int /*updateTree*/) {}
    virtual void DeleteCurrentBlocker(int /*updateTree*/) {}
    virtual void UpdateEmitterShapeItems(int /*index*/) {}
    virtual void UpdateDeflectorShapeItems(int /*index*/) {}
    virtual void UpdateBlockerShapeItems(int /*index*/) {}

    // The main frame's Add Deflector and Add Blocker commands (they toggle the add modes).
    virtual void OnAddDeflector() {}
    virtual void OnAddBlocker() {}
    // The properties of the stage's selected object.
    virtual void OnEmitterProperties() {}
    // Add to Library and Replace on the stage's selected emitter.
    virtual void OnAddToLibrary() {}
    virtual void OnReplaceEmitter() {}
    // The colour dialog on `color`; false when cancelled.
    virtual bool ChooseBackgroundColor(CRgbColor& /*color*/) { return false; }
    // The library preview shows the preview colour again.
    virtual void RepaintLibraryPreview() {}

    // Mouse recording: playback starts with the first click and stops with the second, after
    // which the user smooths the path recorded from `startFrame` on.
    virtual void TogglePlayback() {}
    virtual void SmoothRecordedPath(CEmitter& /*emitter*/, int /*startFrame*/) {}
};
