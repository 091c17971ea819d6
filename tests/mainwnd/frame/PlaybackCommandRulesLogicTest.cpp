/*
 * Tests the rules that enable the playback and file commands from whether the project is playing,
 * recording or writing output and from the current frame, and the frame that Rewind moves to.
 */
#include <gtest/gtest.h>

#include "mainwnd/frame/PlaybackCommandRules.h"

TEST(PlaybackCommandRules, EnablesFollowPlayingRecordingAndOutput)
{
    struct Case
    {
        CPlaybackCommandState state;
        // play, rewind, next, previous, new/open, save, save output
        bool expected[7];
    };
    // Each state gives playing, recording, writing output and the current frame. At frame 0 only
    // previous frame is off, playing alone leaves only play on, and recording turns off play,
    // new/open and save output.
    const Case cases[] = {
        {{false, false, false, 5}, {true, true, true, true, true, true, true}},
        {{false, false, false, 0}, {true, true, true, false, true, true, true}},
        {{true, false, false, 5}, {true, false, false, false, false, false, false}},
        {{false, true, false, 5}, {false, true, true, true, false, true, false}},
        {{false, false, true, 5}, {false, true, true, true, true, true, true}},
        // Output plays the project: its Save Output button stops it.
        {{true, false, true, 5}, {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        const CPlaybackCommandEnables e = PlaybackCommandEnables(c.state);
        const bool actual[7] = {e.play,      e.rewind, e.nextFrame, e.previousFrame,
                                e.newOrOpen, e.save,   e.saveOutput};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(actual[i], c.expected[i]) << "command " << i << ", playing " << c.state.playing
                                                << ", recording " << c.state.recording << ", output "
                                                << c.state.writingOutput << ", frame " << c.state.currentFrame;
    }
}

// RewindTarget takes the current frame and the play start. From any frame other than the start,
// even one before it, it returns the start, and from the start itself it returns 0.
TEST(PlaybackCommandRules, RewindGoesToThePlayStartThenToFrameZero)
{
    EXPECT_EQ(RewindTarget(80, 12), 12);
    EXPECT_EQ(RewindTarget(12, 12), 0);
    EXPECT_EQ(RewindTarget(3, 12), 12);
    EXPECT_EQ(RewindTarget(0, 0), 0);
}
