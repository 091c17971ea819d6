#pragma once

// The state of the keys and buttons that comes with a mouse event of the stage.

enum StageMouseFlag : unsigned
{
    MOUSE_LBUTTON = 1u,
    MOUSE_RBUTTON = 2u,
    MOUSE_CONTROL = 4u,
    MOUSE_SHIFT = 8u,
    // Alt, or a key that stands in for it where the window manager takes Alt+drag.
    MOUSE_ALT = 16u,
};
