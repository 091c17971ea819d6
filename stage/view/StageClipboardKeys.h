#pragma once

// The stage's clipboard keys: Ctrl+C or Ctrl+Insert copies, Ctrl+X or Shift+Delete cuts,
// Ctrl+V or Shift+Insert pastes. Other modifiers held with them make no command.

#include <Qt>

enum class StageClipboardCommand
{
    None,
    Copy,
    Cut,
    Paste,
};

StageClipboardCommand ClipboardCommandForKey(int key, Qt::KeyboardModifiers modifiers);
