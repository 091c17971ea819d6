#pragma once

// Hands the keyboard from one window of the program to another. On X11 the focus is set on the
// window itself, as a program may do among its own windows: asked to activate it instead, a
// window manager may refuse a request that follows a click on another of the program's windows.

class QWindow;

void GiveKeyboardTo(QWindow& window);
