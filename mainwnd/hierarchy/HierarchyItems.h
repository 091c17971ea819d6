#pragma once

// The items of the project tree as plain records, built from the model: what each item shows
// and which code it carries, in the tree's order. The view turns them into tree items.

#include <memory>
#include <string>
#include <vector>

class CEmParticleType;
class CEmitter;
class CKeyedPolyline;
class CLayer;

struct CHierarchyItem
{
    // 1 for a layer, 2 for its objects, 3 and 4 below them.
    int depth = 0;
    std::string text;
    int image = 0;
    int data = 0;

    bool operator==(const CHierarchyItem&) const = default;
};

using CHierarchyItems = std::vector<CHierarchyItem>;

// Every layer, from the last to the first, each followed by its items.
CHierarchyItems ProjectItems(const std::vector<std::unique_ptr<CLayer>>& layers);
// The layer's item and everything under it.
CHierarchyItems LayerItems(const CLayer& layer, int layerIndex);
// The emitter's item (depth 2, data `index`) and everything under it.
CHierarchyItems EmitterItems(const CEmitter& emitter, int index);
// The deflector's or blocker's item (depth 2, the given code) and everything under it.
CHierarchyItems DeflectorItems(const CKeyedPolyline& deflector, int index);
CHierarchyItems BlockerItems(const CKeyedPolyline& blocker, int index);
// The items under an emitter (depth 3 and 4).
CHierarchyItems EmitterChildItems(const CEmitter& emitter);
// The emitter's property items of ids 0 to 14 followed by its size items (depth 3).
CHierarchyItems EmitterPropertyItems(const CEmitter& emitter);
// The particle type's item (depth 3, data HIER_PARTICLE_TYPE_BASE + index) and its property
// items (depth 4).
CHierarchyItems ParticleTypeItems(const CEmParticleType& particleType, int index);
// The size items of the emitter's shape: none, "radius", "x radius" and "y radius", or "width"
// and "height" (depth 3).
CHierarchyItems EmitterShapeItems(const CEmitter& emitter);
// A "points" folder (depth 3) followed by one "point %d" item per point (depth 4).
CHierarchyItems PointsFolderItems(std::size_t pointCount);
// The text of point item `index`.
std::string PointItemText(int index);
