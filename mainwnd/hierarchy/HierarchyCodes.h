#pragma once

// The item codes of the project tree. Every item carries one integer; with the item's depth it
// says what the item is. Layer items carry the layer index, emitter items the emitter index and
// property items the property id (PropertyIds.h).

constexpr int HIER_DEFLECTOR_BASE = 10000;
constexpr int HIER_BLOCKER_BASE = 20000;
constexpr int HIER_POINTS_FOLDER = 30000;
constexpr int HIER_POINT_BASE = 30001;
constexpr int HIER_LAYER_OFFSET = 40000;
constexpr int HIER_LAYER_ANGLE = 50000;
// Under an emitter: 10000 plus the index of a particle type of its emitter type.
constexpr int HIER_PARTICLE_TYPE_BASE = 10000;

// Depths of the tree's levels.
constexpr int HIER_DEPTH_LAYER = 1;
constexpr int HIER_DEPTH_OBJECT = 2;
constexpr int HIER_DEPTH_PROPERTY = 3;
constexpr int HIER_DEPTH_SUBPROPERTY = 4;

// Indexes into the item image strip.
enum HierarchyImage
{
    HIER_IMAGE_LAYER = 0,
    HIER_IMAGE_EMITTER = 1,
    HIER_IMAGE_DEFLECTOR = 2,
    HIER_IMAGE_BLOCKER = 3,
    HIER_IMAGE_PARTICLE_TYPE = 4,
    HIER_IMAGE_EMITTER_VALUE = 5,
    HIER_IMAGE_PARTICLE_VALUE = 6,
    HIER_IMAGE_EMITTER_LOOK = 7,
    HIER_IMAGE_POINT = 8,
    HIER_IMAGE_SPARE = 9,
    HIER_IMAGE_VARIATION = 10,
    HIER_IMAGE_ACTIVE = 11,
    HIER_IMAGE_ANGLE = 12,
    HIER_IMAGE_LAYER_ANGLE = 13,
    HIER_IMAGE_OVER_LIFE = 14,
    HIER_IMAGE_FOLDER = 15,
    HIER_IMAGE_VISIBILITY = 16,
    HIER_IMAGE_LAYER_OFFSET = 17,
    HIER_IMAGE_COUNT = 18,
};

// Which kind of object a depth-2 item names, from its code.
inline bool IsEmitterCode(int data) { return data >= 0 && data < HIER_DEFLECTOR_BASE; }
inline bool IsDeflectorCode(int data) { return data >= HIER_DEFLECTOR_BASE && data < HIER_BLOCKER_BASE; }
inline bool IsBlockerCode(int data) { return data >= HIER_BLOCKER_BASE && data < HIER_POINTS_FOLDER; }
