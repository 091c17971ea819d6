#pragma once

// Safe access to the frames of a shape for the views that show them. Particle types may have no
// shape, shapes may have no frames and a frame read from a file may be 0 pixels wide; the views
// show nothing for all of these.

class CEmParticleType;
class CMultiTexture;
class CTexture;

// The shape's frame `index`; null without a shape or when it has no such frame.
const CTexture* ShapeFrame(const CMultiTexture* shape, int index);
// The first frame of the particle type's shape; null when there is none.
const CTexture* FirstShapeFrame(const CEmParticleType& particleType);
// The number of frames of the shape; 0 without one.
int ShapeFrameCount(const CMultiTexture* shape);

// Whether the frame has pixels to show: a width and a height above 0, rows a whole number of
// pixels apart and a pixel block that covers every row at its stated bytes per line.
bool HasDrawablePixels(const CTexture& frame);
