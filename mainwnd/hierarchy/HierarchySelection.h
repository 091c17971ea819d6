#pragma once

// What choosing a project-tree item means, worked out without the tree: the graph's target,
// the layer and objects to select, the layer edit modes and the graph's scroll bars.

#include <memory>
#include <vector>

#include "model/keys/GraphTarget.h"

class CLayer;

enum class OverLifeViewChange
{
    Keep,
    Begin,
    End,
};

struct CTreeSelection
{
    // The layer the item belongs to (-1 when the path names none).
    int layer = -1;
    int graphPropertyId = -1;
    CGraphKeys graphKeys;
    int emitter = -1;
    int deflector = -1;
    int blocker = -1;
    // The point that becomes its object's current point (-1 none).
    int currentPoint = -1;
    bool layerOffsetMode = false;
    bool layerAngleMode = false;
    bool showVerticalBar = true;
    bool showHorizontalBar = true;
    bool forceRedraw = false;
    bool resetValueScroll = false;
    OverLifeViewChange overLife = OverLifeViewChange::Keep;
    // A layer item was chosen: the item of the layer's selected object is to be chosen instead.
    bool selectLayerObject = false;

    bool HasObject() const { return emitter != -1 || deflector != -1 || blocker != -1; }
};

// `codes` holds the item codes from the layer item down to the chosen item (one to four
// codes). Codes that name no object of `layers` give an empty selection.
CTreeSelection ResolveTreeSelection(const std::vector<std::unique_ptr<CLayer>>& layers, const std::vector<int>& codes);

// Whether the layer's offset and angle are edited as a whole on the stage when "Offset" or
// "Angle" is chosen: only when the layer holds a stage object to move with it.
bool LayerHasStageObjects(const CLayer& layer);
