/*
 * Maps a key press and its modifiers to one of the stage's clipboard commands, or to None.
 */
#include "stage/view/StageClipboardKeys.h"

StageClipboardCommand ClipboardCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad modifier is removed first, so keypad Insert and Delete act like the main keys;
    // for example, Ctrl with keypad Insert copies. Any other extra modifier defeats the exact
    // match: Ctrl+Shift+C leaves both Ctrl and Shift held, matches neither branch and gives None.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier)
    {
        switch (key)
        {
        case Qt::Key_C:
        case Qt::Key_Insert:
            return StageClipboardCommand::Copy;
        case Qt::Key_X:
            return StageClipboardCommand::Cut;
        case Qt::Key_V:
            return StageClipboardCommand::Paste;
        default:
            return StageClipboardCommand::None;
        }
    }
    if (held == Qt::ShiftModifier)
    {
        if (key == Qt::Key_Delete)
            return StageClipboardCommand::Cut;
        if (key == Qt::Key_Insert)
            return StageClipboardCommand::Paste;
    }
    return StageClipboardCommand::None;
}
