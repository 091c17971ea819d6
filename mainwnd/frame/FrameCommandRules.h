#pragma once

// When each command of the main window is enabled and ticked, and where Rewind goes, as
// functions of the program's state.

struct CFrameCommandState
{
    bool playing = false;
    bool recording = false;
    bool writingOutput = false;
    int currentFrame = 0;
    // The stage has a lead selected emitter, deflector or blocker.
    bool selection = false;
    bool layerOffsetMode = false;
    bool selectMode = false;
    // The stage's mouse edits: adding, moving or inserting points, sizing a radius, move mode.
    bool addingPoints = false;
    bool movingPoint = false;
    bool insertingPoint = false;
    bool sizingRadius = false;
    bool moveMode = false;
    // A button is held on the stage (a drag of the selection, a handle, a rubber band, the layer's
    // keys, the zoom or the scroll) or in the graph (a key, the frame line, an axis).
    bool stageButtonHeld = false;
    bool graphButtonHeld = false;
    // The stage is catching the simulation up to the frame it is to show.
    bool catchingUp = false;
    // The stage's clipboard holds an object.
    bool clipboardHolds = false;
    // The current layer has an emitter (the mouse emitter counts), a deflector or a blocker.
    bool layerHasObjects = false;
    int undoPos = -1;
    int undoCount = 0;
};

struct CFrameCommandEnables
{
    bool play = false;
    bool rewind = false;
    bool nextFrame = false;
    bool previousFrame = false;
    // The Playback bar's frame-number edit and its spin.
    bool frameNumber = false;
    bool saveOutput = false;
    // New, Open, Recent Files and the files dropped on the window or handed over by a later start.
    bool newOrOpen = false;
    bool save = false;
    bool saveAs = false;
    // Show Particles and Project Settings.
    bool stoppedOnly = false;
    bool keyJumps = false;
    bool placing = false;
    bool move = false;
    bool copy = false;
    bool cut = false;
    bool paste = false;
    bool nudge = false;
    bool deleteSelection = false;
    bool selectNext = false;
    bool selectAll = false;
    bool undo = false;
    bool redo = false;
    // The selected object's properties dialog.
    bool properties = false;
    bool deleteKey = false;
    // Every other command of the window that is not only a way of looking at it.
    bool others = false;
};

CFrameCommandEnables FrameCommandEnables(const CFrameCommandState& state);

// A mouse edit of the stage waits for the click that ends it.
bool MouseEditInProgress(const CFrameCommandState& state);
// Work the user has not finished runs: a mouse edit, a drag with a button held on the stage or
// in the graph, or the catch-up. Only commands that change no more than the window's look may
// run meanwhile.
bool UnfinishedWorkRuns(const CFrameCommandState& state);

// Rewind goes back to the frame where playback last started, and from there to frame 0.
int RewindTarget(int currentFrame, int playStartFrame);
