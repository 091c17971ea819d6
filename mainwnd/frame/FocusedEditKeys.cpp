/*
 * Decides which key presses a focused text box keeps for itself instead of passing them to the
 * window's shortcuts; the frame box runs the same test after taking Space out.
 */
#include "mainwnd/frame/FocusedEditKeys.h"

bool FocusedEditKeepsKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    switch (key)
    {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The arrows, Tab, Delete and Backspace stay with the edit under any modifier but Alt, so
        // Ctrl+Left stays in the edit while Alt+Left goes to the window.
        return !(modifiers & Qt::AltModifier);
    default:
        break;
    }
    const bool typed = key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
                       (key >= Qt::Key_A && key <= Qt::Key_Z);
    // A letter, digit or Space stays only when none of Ctrl, Alt or Meta is held; Shift alone
    // still types.
    return typed && !(modifiers & commandKeys);
}

bool FrameBoxKeepsKey(int key, Qt::KeyboardModifiers modifiers)
{
    return key != Qt::Key_Space && FocusedEditKeepsKey(key, modifiers);
}
