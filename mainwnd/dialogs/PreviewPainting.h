#pragma once

// The drawing shared by the 2-D picture previews (image transparency, shape import): a
// checkerboard behind the picture so that its transparency shows, the picture blended by its
// alpha, and a crop rectangle.

#include <QColor>
#include <QImage>
#include <QRect>

#include "platform/imaging/Image.h"

class QPainter;

// A copy of the picture as a QImage with straight (not premultiplied) alpha.
QImage PreviewImageFromRgba(const CImage& picture);

// `background` everywhere, and `cells` on every square of `cell` pixels whose column and row
// are both even or both odd.
void PaintCheckerboard(QPainter& painter, QSize area, int cell, QColor background, QColor cells);

// The picture with its top-left corner at (0, 0): blended by its alpha, or opaque when `blend`
// is false.
void PaintPicture(QPainter& painter, const QImage& picture, bool blend);

// A white outline on the rectangle with a black one a pixel below and to the right of it, so it
// shows on light and dark pictures alike.
void PaintCropRectangle(QPainter& painter, const QRect& rect);
