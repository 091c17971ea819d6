#include "mainwnd/frame/FrameCommandRules.h"

#include "mainwnd/playback/FrameNumberText.h"

CFrameCommandEnables FrameCommandEnables(const CFrameCommandState& state)
{
    const bool pointEdit = state.addingPoints || state.movingPoint || state.insertingPoint || state.sizingRadius;
    // A mouse edit records its object when it ends: nothing may delete, cut, paste over, reselect
    // it, change the frame it keys, walk the history under it, write it to a file half done or
    // carry it on into another project meanwhile.
    const bool mouseEdit = MouseEditInProgress(state);
    CFrameCommandEnables enables;
    enables.play = !state.writingOutput && !state.recording && !mouseEdit;
    enables.rewind = !state.playing && !mouseEdit;
    enables.nextFrame = !state.playing && !mouseEdit && state.currentFrame < kMaxFrameNumber;
    enables.previousFrame = !state.playing && !mouseEdit && state.currentFrame > 0;
    // While the project plays the edit only refreshes the particle count.
    enables.frameNumber = !mouseEdit;
    enables.saveOutput = (!state.playing && !state.recording && !mouseEdit) || state.writingOutput;
    enables.newOrOpen = !state.playing && !state.recording && !mouseEdit;
    enables.save = !state.playing && !mouseEdit;
    enables.saveAs = !mouseEdit;
    enables.stoppedOnly = !state.playing;
    enables.keyJumps = (state.selection || state.layerOffsetMode) && !mouseEdit;
    enables.placing = !state.playing && !state.recording && !state.layerOffsetMode && !pointEdit;
    enables.move = state.selectMode && !state.playing && !state.recording && !state.layerOffsetMode &&
                   !state.movingPoint && !state.moveMode && state.selection;
    enables.copy = !state.playing && state.selection && !state.layerOffsetMode;
    enables.cut = enables.copy && !state.recording && !mouseEdit;
    enables.paste = !state.playing && state.clipboardHolds && !state.layerOffsetMode && !state.recording && !mouseEdit;
    enables.nudge = !state.playing && !state.recording && (state.selection || state.layerOffsetMode);
    enables.deleteSelection = !mouseEdit;
    enables.selectNext = !mouseEdit;
    enables.selectAll = !state.playing && state.layerHasObjects && !mouseEdit;
    enables.undo = state.undoPos >= 0 && !mouseEdit;
    enables.redo = state.undoPos < state.undoCount - 1 && !mouseEdit;
    // The dialogs record their own undo steps, which the edit's cancel would take for its own.
    enables.properties = !state.playing && !mouseEdit;
    return enables;
}

bool MouseEditInProgress(const CFrameCommandState& state)
{
    return state.addingPoints || state.movingPoint || state.insertingPoint || state.sizingRadius || state.moveMode;
}

int RewindTarget(int currentFrame, int playStartFrame)
{
    return currentFrame != playStartFrame ? playStartFrame : 0;
}
