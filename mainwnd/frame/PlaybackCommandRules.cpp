/*
 * Derives the main window's command enables from the playing, recording and output-writing flags,
 * and picks the frame Rewind goes to.
 */
#include "mainwnd/frame/PlaybackCommandRules.h"

CPlaybackCommandEnables PlaybackCommandEnables(const CPlaybackCommandState& state)
{
    CPlaybackCommandEnables enables;
    enables.play = !state.writingOutput && !state.recording;
    enables.rewind = !state.playing;
    enables.nextFrame = !state.playing;
    enables.previousFrame = !state.playing && state.currentFrame > 0;
    // While output is being written Save Output stays enabled, whatever else runs.
    enables.saveOutput = (!state.playing && !state.recording) || state.writingOutput;
    enables.newOrOpen = !state.playing && !state.recording;
    enables.save = !state.playing;
    return enables;
}

int RewindTarget(int currentFrame, int playStartFrame)
{
    // Example: at frame 40 after starting at 25 gives 25; at 25 it gives 0.
    return currentFrame != playStartFrame ? playStartFrame : 0;
}
