#pragma once

// The keys that a focused text box or label editor keeps for itself although the main window
// has a shortcut on them: plain letters, digits and Space, the arrows, Tab, Delete and
// Backspace.

#include <Qt>

bool FocusedEditKeepsKey(int key, Qt::KeyboardModifiers modifiers);

// The frame-number box keeps the same keys but Space, which plays and stops from there as from
// anywhere in the window: a frame number holds no space.
bool FrameBoxKeepsKey(int key, Qt::KeyboardModifiers modifiers);
