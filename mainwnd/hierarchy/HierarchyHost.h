#pragma once

// What the project tree needs from the windows around it: the stage view with its layers and
// edit modes, the main frame's commands, the layers view, and the graph pane. The main frame
// connects them; tests stand in for them.

class CUndoOperations;
struct CStageContent;

class CHierarchyStage
{
public:
    virtual ~CHierarchyStage() = default;

    // The stage's layers and selection; null until the stage view exists.
    virtual CStageContent* Content() = 0;
    // The stage moves or adds points of a line, deflector or blocker.
    virtual bool IsPointEditing() const = 0;
    // The layer's offset or angle is edited as a whole on the stage.
    virtual bool IsLayerEditing() const = 0;
    // Work the user has not finished runs (a mouse edit waiting for its closing click, a drag, the
    // catch-up): until it ends the user chooses no other item, since the edit records and, when
    // cancelled, restores the objects it moves.
    virtual bool UnfinishedWorkRuns() const = 0;
    virtual void SetLayerModes(bool offsetMode, bool angleMode) = 0;
    // Sets the full-redraw flag and repaints the stage.
    virtual void RedrawFully() = 0;
    // The project document's modified flag.
    virtual void MarkModified() = 0;
    // The layers view shows the layer's row selected.
    virtual void SelectLayerRow(int layer) = 0;
    // The main frame's Emitter Properties and Delete commands.
    virtual void ShowProperties() = 0;
    virtual void DeleteSelection() = 0;
    // The tree took the focus: the library preview pauses and the stage's context is made
    // current again; the graph repaints.
    virtual void TreeFocused() = 0;
    // The main frame's undo operations; null records nothing.
    virtual CUndoOperations* UndoOperations() = 0;
    virtual void RepaintGraph() = 0;
};

class CHierarchyGraph
{
public:
    virtual ~CHierarchyGraph() = default;

    virtual void BeginOverLifeView() = 0;
    virtual void EndOverLifeView() = 0;
    virtual void ResetValueScroll() = 0;
    // Shows or hides the graph view's scroll bars, keeps the two flags, repaints the graph at
    // once and sets the shown bars from the graph's ranges.
    virtual void ShowScrollBars(bool vertical, bool horizontal) = 0;
};
