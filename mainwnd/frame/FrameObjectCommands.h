#pragma once

// The main frame's commands on the stage's objects, without a window: Delete, the selection
// cycling of Tab and Shift+Tab, the key jumps of Up and Down, Delete Key, Nudge and the start of
// Move. They change the current layer of the stage, record undo entries around each change
// through the editor host and ask the host to update the project tree and the graph.

#include "stage/editing/StageMouseMapping.h"

class CGlintmoteApp;
class CLayer;
class CStageEditor;
class CStageEditorHost;
class CStageViewState;

// The frame's part around the commands.
class CFrameCommandViews
{
public:
    virtual ~CFrameCommandViews() = default;

    // Moves the project to the frame and shows it.
    virtual void ShowFrameNumber(int /*frame*/) {}
    // Redraws the stage before returning.
    virtual void RedrawStage() {}
    // Puts the mouse cursor on the stage's client point.
    virtual void WarpCursor(CStagePoint /*client*/) {}
};

class CFrameObjectCommands
{
public:
    CFrameObjectCommands(CGlintmoteApp& app, CStageViewState& state, CStageEditor& editor, CStageEditorHost& host,
                         CFrameCommandViews& views);

    // The selected point of the lead object, or every selected object of the lead's kind. Nothing
    // happens while an edit or move of the mouse runs.
    void Delete();
    // Tab (+1) and Shift+Tab (-1): the next or previous point of the lead object in point mode,
    // else the next or previous object of its kind, wrapping at the ends.
    void SelectNext(int step);
    // Down (true) and Up (false): the next or previous key of the layer offset path in layer
    // offset mode, else of the lead object's position path.
    void JumpToKey(bool next);
    // Deletes the key at the current frame, never at frame 0 and never the only key.
    void DeleteKey();
    // Moves the selected point, or every selected object, by (dx, dy) stage pixels at the current
    // frame; `wholePath` moves every key of the objects instead.
    void Nudge(int dx, int dy, bool wholePath);
    // Starts moving the selected point, or every selected object, with the mouse: the cursor
    // goes onto it and the stage's mouse editing carries the move on.
    void Move();

private:
    CLayer* CurrentLayer() const;

    CGlintmoteApp& m_app;
    CStageViewState& m_state;
    CStageEditor& m_editor;
    CStageEditorHost& m_host;
    CFrameCommandViews& m_views;
};
