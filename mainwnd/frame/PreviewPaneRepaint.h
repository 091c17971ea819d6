#pragma once

// Repainting the library preview pane after a change to what it shows (the preview colour). The
// preview draws in an OpenGL window of its own inside the pane, which the pane's own
// invalidation does not reach: a paused preview would keep its last picture.

class QWidget;

void RepaintPreviewPane(QWidget& pane);
