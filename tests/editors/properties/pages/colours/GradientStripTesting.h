/*
 * Builds gradient strips from literal recipes. MakeStrip sets the width and alpha mode and appends
 * one point per recipe, and Positions reads the positions back for ElementsAre matchers.
 */
#pragma once

// Strips of hand-made points for the gradient tests.

#include <initializer_list>

#include "editors/properties/GradientStripPoints.h"

struct CStripPointRecipe
{
    float position;
    int red;
    int green;
    int blue;
};

// Points are appended in the order given, with no sorting or gap check, and m_selected is left
// unset. Channels are cast to uint8_t, so the recipes must keep them within 0..255.
inline CGradientStripPoints MakeStrip(int width, std::initializer_list<CStripPointRecipe> recipes, int alphaMode = 0)
{
    CGradientStripPoints strip;
    strip.m_width = width;
    strip.m_alphaMode = alphaMode;
    for (const CStripPointRecipe& recipe : recipes)
    {
        CColorPoint& point = strip.m_points.emplace_back(static_cast<std::uint8_t>(recipe.red),
                                                         static_cast<std::uint8_t>(recipe.green),
                                                         static_cast<std::uint8_t>(recipe.blue));
        point.m_position = recipe.position;
    }
    return strip;
}

inline std::vector<float> Positions(const CGradientStripPoints& strip)
{
    std::vector<float> positions;
    for (const CColorPoint& point : strip.m_points)
        positions.push_back(point.m_position);
    return positions;
}
