/*
 * Tests the layer naming helpers. NewLayerName writes "Layer " followed by the index.
 * MakeLayerNameUnique changes the name at one index until no other layer has it, raising a
 * trailing number: "x99" becomes "x100", and "Sky" beside "Sky 1" becomes "Sky 2". An empty name
 * becomes "1".
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mainwnd/layers/LayerNames.h"
#include "model/layers/Layer.h"
#include "tests/model/EmitterFixture.h"

class LayerNamesTest : public EmitterFixture
{
protected:
    // Layers with these names; the last is the one made unique.
    std::string UniqueLastName(const std::vector<std::string>& names)
    {
        // Layers are built as owned pointers, the form MakeLayerNameUnique takes.
        std::vector<std::unique_ptr<CLayer>> layers;
        for (const auto& name : names)
            layers.emplace_back(std::make_unique<CLayer>())->m_name = name;
        // Index of the last layer, the one renamed.
        MakeLayerNameUnique(layers, static_cast<int>(layers.size()) - 1);
        return layers.back()->m_name;
    }
};

TEST_F(LayerNamesTest, NewLayersAreNamedByIndex)
{
    EXPECT_EQ(NewLayerName(0), "Layer 0");
    EXPECT_EQ(NewLayerName(12), "Layer 12");
}

TEST_F(LayerNamesTest, NameIncreasesUntilNoOtherLayerHasIt)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string unique;
    };
    const std::vector<Case> cases = {
        {{"Ground", "Sky"}, "Sky"},
        {{"Layer 1", "Layer 1"}, "Layer 2"},
        // After each change the comparison starts again from the first layer.
        {{"A 2", "A 1", "A 1"}, "A 3"},
        {{"Sky", "Sky 1", "Sky"}, "Sky 2"},
        {{"x99", "x99"}, "x100"},
        {{"Layer 99", "Layer 100", "Layer 99"}, "Layer 101"},
        {{"", ""}, "1"},
        {{"", "1", ""}, "2"},
        // Exact comparison: another case of letters is another name.
        {{"layer 1", "Layer 1"}, "Layer 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UniqueLastName(c.names), c.unique) << '"' << c.names.back() << '"';
}

TEST_F(LayerNamesTest, IndexOutsideTheLayersChangesNothing)
{
    std::vector<std::unique_ptr<CLayer>> layers;
    layers.emplace_back(std::make_unique<CLayer>())->m_name = "Same";
    layers.emplace_back(std::make_unique<CLayer>())->m_name = "Same";
    // Indexes 2 and -1 lie outside the two layers, so the duplicate "Same" is left alone.
    MakeLayerNameUnique(layers, 2);
    MakeLayerNameUnique(layers, -1);
    EXPECT_EQ(layers[1]->m_name, "Same");
}
