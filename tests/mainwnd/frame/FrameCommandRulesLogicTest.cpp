/*
 * Checks the pure rules that turn a CFrameCommandState snapshot into the enabled flags of the
 * frame window's commands, together with the rewind target and the unfinished-work test. Each test
 * either writes states out in full or copies a fully enabled idle state and changes one field. It
 * then calls FrameCommandEnables and compares chosen flags against a table of expected values. On
 * a mismatch it reports the command's index in that table and the case.
 */
#include <gtest/gtest.h>

#include "mainwnd/frame/FrameCommandRules.h"

TEST(FrameCommandRules, EnablesFollowPlayingRecordingAndOutput)
{
    struct Case
    {
        CFrameCommandState state;
        // play, rewind, next, previous, new/open, save, save output
        bool expected[7];
    };
    // A stopped state at frame 5 enables all seven commands; frame 0 greys only Previous, and
    // 32766 greys only Next, while 32765 still allows both.
    const Case cases[] = {
        {{false, false, false, 5}, {true, true, true, true, true, true, true}},
        {{false, false, false, 0}, {true, true, true, false, true, true, true}},
        // The frame box ends at frame 32767, the 0-based frame 32766.
        {{false, false, false, 32766}, {true, true, false, true, true, true, true}},
        {{false, false, false, 32765}, {true, true, true, true, true, true, true}},
        {{true, false, false, 5}, {true, false, false, false, false, false, false}},
        {{false, true, false, 5}, {false, true, true, true, false, true, false}},
        {{false, false, true, 5}, {false, true, true, true, true, true, true}},
        // Output plays the project: its Save Output button stops it.
        {{true, false, true, 5}, {false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        const CFrameCommandEnables e = FrameCommandEnables(c.state);
        // The flags are copied in the same order as the expected columns, so one loop can compare
        // them by index.
        const bool actual[7] = {e.play,      e.rewind, e.nextFrame, e.previousFrame,
                                e.newOrOpen, e.save,   e.saveOutput};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(actual[i], c.expected[i]) << "command " << i << ", playing " << c.state.playing
                                                << ", recording " << c.state.recording << ", output "
                                                << c.state.writingOutput << ", frame " << c.state.currentFrame;
    }
}

TEST(FrameCommandRules, RewindGoesToThePlayStartThenToFrameZero)
{
    // The second argument is the play start: from any other frame, even one before it such as 3,
    // rewind goes to the play start (12), and only from the play start itself does it go to frame
    // 0.
    EXPECT_EQ(RewindTarget(80, 12), 12);
    EXPECT_EQ(RewindTarget(12, 12), 0);
    EXPECT_EQ(RewindTarget(3, 12), 12);
    EXPECT_EQ(RewindTarget(0, 0), 0);
}

TEST(FrameCommandRules, ObjectCommandsFollowTheSelectionTheModesAndTheHistory)
{
    // Stopped at frame 5 in select mode with an emitter selected and something on the clipboard.
    CFrameCommandState idle;
    idle.currentFrame = 5;
    idle.selection = true;
    idle.selectMode = true;
    idle.clipboardHolds = true;
    idle.layerHasObjects = true;
    // undoPos 1 of undoCount 4 leaves entries both to undo and to redo, so every flag is on when
    // idle and each row shows what one change greys.
    idle.undoPos = 1;
    idle.undoCount = 4;

    struct Case
    {
        const char* name;
        // A lambda with no captures converts to this function pointer, so each row carries the
        // single change applied to a copy of idle.
        void (*change)(CFrameCommandState&);
        // move, copy, cut, paste, delete, tab, select all, nudge, key jumps, place, undo, redo,
        // next frame, previous frame, frame-number edit and spin, properties, play, rewind,
        // save output, new/open, save, save as
        bool expected[22];
    };
    // From the rows: move alone needs select mode; layer offset mode greys move, copy, cut, paste
    // and place with or without a selection; with undoCount 4, redo greys only at undoPos 3 and
    // undo only at -1, while undoPos 2 leaves both on.
    const Case cases[] = {
        {"idle", [](CFrameCommandState&) {},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"no select mode", [](CFrameCommandState& s) { s.selectMode = false; },
         {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"no selection", [](CFrameCommandState& s) { s.selection = false; },
         {0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"empty clipboard", [](CFrameCommandState& s) { s.clipboardHolds = false; },
         {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"empty layer", [](CFrameCommandState& s) { s.layerHasObjects = false; },
         {1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"playing", [](CFrameCommandState& s) { s.playing = true; },
         {0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}},
        {"recording", [](CFrameCommandState& s) { s.recording = true; },
         {0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1, 1}},
        {"layer offset mode", [](CFrameCommandState& s) { s.layerOffsetMode = true; },
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"offset mode alone", [](CFrameCommandState& s) { s.layerOffsetMode = true; s.selection = false; },
         {0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"newest entry", [](CFrameCommandState& s) { s.undoPos = 3; },
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"one below the newest", [](CFrameCommandState& s) { s.undoPos = 2; },
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"all undone", [](CFrameCommandState& s) { s.undoPos = -1; },
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        // Each row starts from a fresh copy of idle, so no change leaks into later rows.
        CFrameCommandState state = idle;
        c.change(state);
        const CFrameCommandEnables e = FrameCommandEnables(state);
        // Same order as the expected columns, 22 in all.
        const bool actual[22] = {e.move,      e.copy,  e.cut,      e.paste,   e.deleteSelection,
                                 e.selectNext, e.selectAll, e.nudge, e.keyJumps, e.placing,
                                 e.undo,      e.redo,  e.nextFrame, e.previousFrame, e.frameNumber,
                                 e.properties, e.play, e.rewind, e.saveOutput, e.newOrOpen, e.save,
                                 e.saveAs};
        for (int i = 0; i < 22; ++i)
            EXPECT_EQ(actual[i], c.expected[i]) << c.name << ", command " << i;
    }
}

TEST(FrameCommandRules, UnfinishedWorkGreysEveryCommand)
{
    // Stopped at frame 5 in select mode with an emitter selected, something on the clipboard and
    // steps to undo and redo: every command could run.
    CFrameCommandState idle;
    idle.currentFrame = 5;
    idle.selection = true;
    idle.selectMode = true;
    idle.clipboardHolds = true;
    idle.layerHasObjects = true;
    idle.undoPos = 1;
    idle.undoCount = 4;

    struct Case
    {
        const char* name;
        void (*change)(CFrameCommandState&);
    };
    // Each row sets one in-progress flag on a copy of idle, and UnfinishedWorkRuns must report
    // each one.
    const Case kinds[] = {
        {"move mode", [](CFrameCommandState& s) { s.moveMode = true; }},
        {"moving a point", [](CFrameCommandState& s) { s.movingPoint = true; }},
        {"adding points", [](CFrameCommandState& s) { s.addingPoints = true; }},
        {"inserting a point", [](CFrameCommandState& s) { s.insertingPoint = true; }},
        {"sizing", [](CFrameCommandState& s) { s.sizingRadius = true; }},
        {"button held on the stage", [](CFrameCommandState& s) { s.stageButtonHeld = true; }},
        {"button held in the graph", [](CFrameCommandState& s) { s.graphButtonHeld = true; }},
        {"catching up", [](CFrameCommandState& s) { s.catchingUp = true; }},
    };
    // The idle enables serve as reference: each compared command is first checked to be on when
    // idle, so seeing it off afterwards shows the work greyed it.
    const CFrameCommandEnables open = FrameCommandEnables(idle);
    EXPECT_FALSE(UnfinishedWorkRuns(idle));
    for (const Case& c : kinds)
    {
        CFrameCommandState state = idle;
        c.change(state);
        EXPECT_TRUE(UnfinishedWorkRuns(state)) << c.name;
        const CFrameCommandEnables e = FrameCommandEnables(state);
        // Pairs each flag under the work with the same flag when idle; unlike the table test, this
        // list also covers stoppedOnly, deleteKey and others.
        const std::pair<bool, bool> commands[] = {
            {e.play, open.play},           {e.rewind, open.rewind},       {e.nextFrame, open.nextFrame},
            {e.previousFrame, open.previousFrame}, {e.frameNumber, open.frameNumber},
            {e.saveOutput, open.saveOutput}, {e.newOrOpen, open.newOrOpen}, {e.save, open.save},
            {e.saveAs, open.saveAs},       {e.stoppedOnly, open.stoppedOnly}, {e.keyJumps, open.keyJumps},
            {e.placing, open.placing},     {e.move, open.move},           {e.copy, open.copy},
            {e.cut, open.cut},             {e.paste, open.paste},         {e.nudge, open.nudge},
            {e.deleteSelection, open.deleteSelection}, {e.selectNext, open.selectNext},
            {e.selectAll, open.selectAll}, {e.undo, open.undo},           {e.redo, open.redo},
            {e.properties, open.properties}, {e.deleteKey, open.deleteKey}, {e.others, open.others},
        };
        for (std::size_t i = 0; i < std::size(commands); ++i)
        {
            EXPECT_TRUE(commands[i].second) << "command " << i << " is grey when idle";
            EXPECT_FALSE(commands[i].first) << c.name << ", command " << i;
        }
    }
}
