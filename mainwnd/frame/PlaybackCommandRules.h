#pragma once

// When the playback and document commands of the main window are enabled, and where Rewind
// goes, as functions of the program's state.

struct CPlaybackCommandState
{
    bool playing = false;
    bool recording = false;
    bool writingOutput = false;
    int currentFrame = 0;
};

struct CPlaybackCommandEnables
{
    bool play = false;
    bool rewind = false;
    bool nextFrame = false;
    bool previousFrame = false;
    bool saveOutput = false;
    bool newOrOpen = false;
    bool save = false;
};

CPlaybackCommandEnables PlaybackCommandEnables(const CPlaybackCommandState& state);

// Rewind goes back to the frame where playback last started, and from there to frame 0.
int RewindTarget(int currentFrame, int playStartFrame);
