#pragma once

// The part of a background picture that the stage shows.

#include "platform/imaging/Image.h"

// The stage-size rectangle at the centre of a picture (top-down coordinates), cut to the picture:
// a picture larger than the stage loses its edges, a smaller one keeps its size in that
// direction (the stage draws it centred).
CImageRect StageCropRect(int imageWidth, int imageHeight, int stageWidth, int stageHeight);
