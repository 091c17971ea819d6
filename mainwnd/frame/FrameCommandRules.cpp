#include "mainwnd/frame/FrameCommandRules.h"

#include "mainwnd/playback/FrameNumberText.h"

CFrameCommandEnables FrameCommandEnables(const CFrameCommandState& state)
{
    const bool pointEdit = state.addingPoints || state.movingPoint || state.insertingPoint || state.sizingRadius;
    // Unfinished work records its object, or reaches the frame it simulates to, only when it
    // ends: nothing may delete, cut, paste over, nudge, reselect or copy that object meanwhile,
    // change the frame it keys, walk the history under it, write it to a file half done, open a
    // dialog on it or carry it on into another project.
    const bool unfinished = UnfinishedWorkRuns(state);
    CFrameCommandEnables enables;
    enables.play = !state.writingOutput && !state.recording && !unfinished;
    enables.rewind = !state.playing && !unfinished;
    enables.nextFrame = !state.playing && !unfinished && state.currentFrame < kMaxFrameNumber;
    enables.previousFrame = !state.playing && !unfinished && state.currentFrame > 0;
    // While the project plays the edit only refreshes the particle count.
    enables.frameNumber = !unfinished;
    enables.saveOutput = ((!state.playing && !state.recording) || state.writingOutput) && !unfinished;
    enables.newOrOpen = !state.playing && !state.recording && !unfinished;
    enables.save = !state.playing && !unfinished;
    enables.saveAs = !unfinished;
    enables.stoppedOnly = !state.playing && !unfinished;
    enables.keyJumps = (state.selection || state.layerOffsetMode) && !unfinished;
    enables.placing = !state.playing && !state.recording && !state.layerOffsetMode && !pointEdit && !unfinished;
    enables.move = state.selectMode && !state.playing && !state.recording && !state.layerOffsetMode &&
                   state.selection && !unfinished;
    enables.copy = !state.playing && state.selection && !state.layerOffsetMode && !unfinished;
    enables.cut = enables.copy && !state.recording;
    enables.paste = !state.playing && state.clipboardHolds && !state.layerOffsetMode && !state.recording && !unfinished;
    enables.nudge = !state.playing && !state.recording && (state.selection || state.layerOffsetMode) && !unfinished;
    enables.deleteSelection = !unfinished;
    enables.selectNext = !unfinished;
    enables.selectAll = !state.playing && state.layerHasObjects && !unfinished;
    enables.undo = state.undoPos >= 0 && !unfinished;
    enables.redo = state.undoPos < state.undoCount - 1 && !unfinished;
    enables.properties = !state.playing && !unfinished;
    enables.deleteKey = !unfinished;
    enables.others = !unfinished;
    return enables;
}

bool MouseEditInProgress(const CFrameCommandState& state)
{
    return state.addingPoints || state.movingPoint || state.insertingPoint || state.sizingRadius || state.moveMode;
}

bool UnfinishedWorkRuns(const CFrameCommandState& state)
{
    return MouseEditInProgress(state) || state.stageButtonHeld || state.graphButtonHeld || state.catchingUp;
}

int RewindTarget(int currentFrame, int playStartFrame)
{
    return currentFrame != playStartFrame ? playStartFrame : 0;
}
