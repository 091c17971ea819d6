// The status bar's message pane: a command's prompt shows over the lasting message while it is
// up, and the lasting message, as it is by then, comes back when the prompt ends.
#include <gtest/gtest.h>

#include "mainwnd/frame/StatusMessagePane.h"

TEST(StatusMessagePane, APromptShowsOverTheMessageAndItsEndBringsBackTheLatestMessage)
{
    CStatusMessagePane pane;
    EXPECT_EQ(pane.Shown(), "");
    pane.SetMessage("Writing frame 1 of 5");
    pane.ShowPrompt("Starts a new project");
    EXPECT_EQ(pane.Shown(), "Starts a new project");
    // Output goes on while the pointer rests on the button.
    pane.SetMessage("Writing frame 2 of 5");
    EXPECT_EQ(pane.Shown(), "Starts a new project");
    pane.ShowPrompt("Opens a saved project");
    EXPECT_EQ(pane.Shown(), "Opens a saved project");
    pane.ShowPrompt("");
    EXPECT_EQ(pane.Shown(), "Writing frame 2 of 5");
    pane.ClearMessage();
    EXPECT_EQ(pane.Shown(), "");
}

TEST(StatusMessagePane, WithoutAMessageTheEndOfAPromptLeavesThePaneEmpty)
{
    CStatusMessagePane pane;
    pane.ShowPrompt("Saves the project");
    pane.ShowPrompt("");
    EXPECT_EQ(pane.Shown(), "");
}
