#pragma once

// Ids that name an animated property: the hierarchy view, the graph editor and the property
// pages use them to name a track.
enum PropertyId
{
    // Emitter tracks 0 to 16.
    PROP_LIFE = 0,
    PROP_NUMBER = 1,
    PROP_SIZE = 2,
    PROP_VELOCITY = 3,
    PROP_WEIGHT = 4,
    PROP_SPIN = 5,
    PROP_MOTION_RAND = 6,
    PROP_BOUNCE = 7,
    PROP_ZOOM = 8,
    PROP_VISIBILITY = 9,
    PROP_TINT_STRENGTH = 10,
    PROP_EMISSION_ANGLE = 11,
    PROP_EMISSION_RANGE = 12,
    PROP_ACTIVE = 13,
    PROP_ANGLE = 14,
    PROP_RADIUS_X = 15,
    PROP_RADIUS_Y = 16,

    PROP_DEFLECTOR_ACTIVE = 20,
    PROP_DEFLECTOR_ANGLE = 21,
    PROP_BLOCKER_ACTIVE = 30,
    PROP_BLOCKER_ANGLE = 31,

    PROP_POSITION = 50,
    PROP_LAYER_OFFSET = 51,
    PROP_LAYER_ANGLE = 52,
    PROP_POINT_POSITION = 55,

    // Particle type tracks over project frames.
    PROP_PT_LIFE = 100,
    PROP_PT_NUMBER = 101,
    PROP_PT_SIZE = 102,
    PROP_PT_VELOCITY = 103,
    PROP_PT_WEIGHT = 104,
    PROP_PT_SPIN = 105,
    PROP_PT_MOTION_RAND = 106,
    PROP_PT_BOUNCE = 107,
    PROP_PT_LIFE_VAR = 108,
    PROP_PT_NUMBER_VAR = 109,
    PROP_PT_SIZE_VAR = 110,
    PROP_PT_VELOCITY_VAR = 111,
    PROP_PT_WEIGHT_VAR = 112,
    PROP_PT_SPIN_VAR = 113,
    PROP_PT_MOTION_RAND_VAR = 114,
    PROP_PT_BOUNCE_VAR = 115,
    PROP_PT_VISIBILITY = 116,

    // Particle type over-life curves.
    PROP_PT_SIZE_OVER_LIFE = 117,
    PROP_PT_VELOCITY_OVER_LIFE = 118,
    PROP_PT_WEIGHT_OVER_LIFE = 119,
    PROP_PT_SPIN_OVER_LIFE = 120,
    PROP_PT_MOTION_RAND_OVER_LIFE = 121,
    PROP_PT_BOUNCE_OVER_LIFE = 122,
};

// The graph editor's title of a property, or null for an id that names none. The titles of
// PROP_RADIUS_X and PROP_RADIUS_Y depend on the emitter's shape (EmitterShapes.h) and, for an
// ellipse, on whether it is drawn as a circle; null where the shape has no such property.
const char* PropertyGraphTitle(int id, int emitterShape, bool drawnAsCircle);
// The label of the property's item in the hierarchy view, or null for an id that has no
// property item there (including the position, offset, layer angle and point ids, whose items
// the hierarchy view names itself).
const char* PropertyHierarchyLabel(int id, int emitterShape, bool drawnAsCircle);
