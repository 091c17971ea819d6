#include "mainwnd/layers/LayerNames.h"

#include <algorithm>

#include "model/layers/Layer.h"
#include "model/layers/NameNumbers.h"

std::string NewLayerName(int index)
{
    return "Layer " + std::to_string(index);
}

void MakeLayerNameUnique(std::vector<std::unique_ptr<CLayer>>& layers, int index)
{
    if (index < 0 || index >= static_cast<int>(layers.size()))
        return;
    CLayer& named = *layers[index];
    // Each increment gives a name never tried before, so this ends once the names of the
    // other layers are passed.
    const auto takenByAnother = [&] {
        return std::any_of(layers.begin(), layers.end(), [&](const auto& layer) {
            return layer.get() != &named && layer->m_name == named.m_name;
        });
    };
    while (takenByAnother())
        named.m_name = IncrementNameNumber(named.m_name);
}
