#pragma once

// The window type that tells an X11 window manager a top-level window is a toolbar: one that it
// offers no minimise and no maximise for.

class QWidget;

// Gives the top-level widget's native window the toolbar type; to be called once the native
// window is made, before it is first shown. Does nothing off X11 or without a native window.
void MarkAsToolbarWindow(QWidget& window);
