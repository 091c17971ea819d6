#pragma once

// The Emitter Properties dialog's tree as plain records, built from the model in the tree's
// order: depth (0 at the root), text, image (HierarchyIcons.h) and item data. Property items
// carry their property id, particle-type items HIER_PARTICLE_TYPE_BASE plus the type's index;
// folder items carry the folder index and emitter items their index in the folder (0 for the
// stage emitter). The dialog turns them into tree items.

#include "mainwnd/hierarchy/HierarchyItems.h"

#include <memory>
#include <vector>

class CEmParticleType;
class CEmitter;
class CEmitterGroup;
class CEmitterType;

// Stage mode: the emitter's item (depth 0, its name, image 1, data 0), its property items and
// particle types (depth 1) and the particle types' property items (depth 2).
CHierarchyItems StageEmitterDialogItems(const CEmitter& emitter);

// Library mode: per folder its item (depth 0, image 15, data the folder index), then per emitter
// type of the folder EmitterTypeDialogItems at depth 1.
CHierarchyItems LibraryDialogItems(const std::vector<std::unique_ptr<CEmitterGroup>>& folders);

// The emitter type's item (image 1, data `index`) at `depth`, then its child items one level
// down. The shape items come from `shapeSource`, the library emitter at the same index.
CHierarchyItems EmitterTypeDialogItems(const CEmitterType& type, const CEmitter& shapeSource, int index, int depth);

// The items under an emitter item, at `depth`: the property items of ids 0 to 14, the shape
// items ("radius"; "x radius" and "y radius"; "width" and "height"; or none) from `shapeSource`,
// then the particle types from the last to the first, each with its property items one level
// further down.
CHierarchyItems EmitterDialogChildItems(const CEmitterType& type, const CEmitter& shapeSource, int depth);

// Only the shape items of the emitter at `depth`, for rebuilding them after a shape change.
CHierarchyItems EmitterDialogShapeItems(const CEmitter& emitter, int depth);

// A particle-type item (image 4, data HIER_PARTICLE_TYPE_BASE + index) at `depth` and its 23
// property items one level down, in the order 100-107, 116, 108-115, 117-122.
CHierarchyItems ParticleTypeDialogItems(const CEmParticleType& particleType, int index, int depth);
