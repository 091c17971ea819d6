#pragma once

// The picture of one shape frame that the shape preview control shows, drawn without a display.

#include <QImage>
#include <QSize>

class CTexture;

// The frame scaled so that its longer side fills the size less 4 pixels, nearest pixel, each
// pixel over a checkerboard of 8-pixel cells (pink when `showAlpha`, the frame's colour times
// its alpha over black without); cells that show the frame's last row or column (of a frame more
// than one pixel across), and the rest of the picture, are grey 96. Without a frame, or for a
// frame with no pixels to show, the whole picture is grey 96.
QImage RenderShapePreview(const CTexture* frame, QSize size, bool showAlpha);
