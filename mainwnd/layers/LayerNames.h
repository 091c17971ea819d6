#pragma once

// Names of the project's layers.

#include <memory>
#include <string>
#include <vector>

class CLayer;

// "Layer %d" with the layer's index.
std::string NewLayerName(int index);

// Changes the name of layer `index` with IncrementNameNumber until no other layer has that name
// (exact, case-sensitive comparison). An index outside `layers` changes nothing.
void MakeLayerNameUnique(std::vector<std::unique_ptr<CLayer>>& layers, int index);
