#pragma once

// How wide the Playback bar's frame box must be to show every digit of the highest frame it
// holds, in its own font and style.

class QLineEdit;

// The box's width for the widest number of as many digits as its highest frame, at least
// `leastWidth`.
int FrameBoxWidth(const QLineEdit& box, int leastWidth);
