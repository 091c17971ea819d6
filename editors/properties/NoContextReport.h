#pragma once

// A shape-texture rebuild needs the preview's OpenGL context; without one the rebuild is skipped
// and the user is told so.

#include "platform/ui/Ui.h"

inline void ReportNoTextureContext()
{
    CurrentUi().ShowMessage("The shape textures could not be rebuilt: no OpenGL context could be made current.");
}
