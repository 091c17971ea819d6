#pragma once

// The shapes an emitter sends particles from.
enum EmitterShape
{
    EMITTER_SHAPE_POINT = 0,
    EMITTER_SHAPE_LINE = 1,
    EMITTER_SHAPE_ELLIPSE = 2,
    EMITTER_SHAPE_AREA = 3,
};
