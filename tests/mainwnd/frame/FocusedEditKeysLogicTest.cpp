/*
 * Runs FocusedEditKeepsKey over a table of key and modifier pairs to check which presses stay with
 * a focused text edit and which pass on to the main window. Plain or shifted typing, caret, Tab,
 * Backtab and Delete keys are kept, while Ctrl and Alt chords and function keys are passed on;
 * Space is kept alone but not with Ctrl. A failure prints the key code in hex.
 */
#include <gtest/gtest.h>

#include "mainwnd/frame/FocusedEditKeys.h"

TEST(FocusedEditKeys, TypingAndCaretKeysStayWithTheEditWhileCommandChordsReachTheWindow)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool kept;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, true},
        {Qt::Key_M, Qt::ShiftModifier, true},
        {Qt::Key_5, Qt::NoModifier, true},
        {Qt::Key_Space, Qt::NoModifier, true},
        {Qt::Key_Left, Qt::NoModifier, true},
        {Qt::Key_Down, Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::NoModifier, true},
        {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_Delete, Qt::ShiftModifier, true},
        {Qt::Key_A, Qt::ControlModifier, false},
        {Qt::Key_D, Qt::ControlModifier, false},
        {Qt::Key_Space, Qt::ControlModifier, false},
        {Qt::Key_Backspace, Qt::AltModifier, false},
        {Qt::Key_F6, Qt::NoModifier, false},
        {Qt::Key_F1, Qt::NoModifier, false},
        {Qt::Key_Return, Qt::AltModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FocusedEditKeepsKey(c.key, c.modifiers), c.kept) << "key " << std::hex << c.key;
}
