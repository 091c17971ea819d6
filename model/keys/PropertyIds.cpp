/*
 * Maps a keyframe property id to two display names, a title for the graph and a label for the
 * hierarchy, either of which can be null where the property has no name there. Both public
 * functions go through one lookup. The two radius ids are named by the emitter's shape, and every
 * other id comes from a fixed table searched in order. An id found in neither place gets two
 * nulls. The strings returned are literals, so they stay valid for the whole run.
 */
#include "model/keys/PropertyIds.h"

#include "model/emitters/EmitterShapes.h"

namespace
{

// One row of names for an id.
struct PropertyNames
{
    int id;
    // Null where the property has no graph title.
    const char* graphTitle;
    // Null where the property has no hierarchy entry, as for the position-like ids in the table.
    const char* hierarchyLabel;
};

// Every id whose names do not depend on the emitter's shape.
constexpr PropertyNames kPropertyNames[] = {
    {PROP_LIFE, "Life", "life"},
    {PROP_NUMBER, "Number", "number"},
    {PROP_SIZE, "Size", "size"},
    {PROP_VELOCITY, "Velocity", "velocity"},
    {PROP_WEIGHT, "Weight", "weight"},
    {PROP_SPIN, "Spin", "spin"},
    {PROP_MOTION_RAND, "Motion Randomness", "motion rand."},
    {PROP_BOUNCE, "Bounce", "bounce"},
    {PROP_ZOOM, "Zoom", "zoom"},
    {PROP_VISIBILITY, "Visibility", "visibility"},
    {PROP_TINT_STRENGTH, "Tint Strength", "tint strength"},
    {PROP_EMISSION_ANGLE, "Emission Angle", "emission angle"},
    {PROP_EMISSION_RANGE, "Emission Range", "emission range"},
    {PROP_ACTIVE, "Active", "active"},
    {PROP_ANGLE, "Angle", "angle"},
    {PROP_DEFLECTOR_ACTIVE, "Active", "active"},
    {PROP_DEFLECTOR_ANGLE, "Angle", "angle"},
    {PROP_BLOCKER_ACTIVE, "Active", "active"},
    {PROP_BLOCKER_ANGLE, "Angle", "angle"},
    {PROP_POSITION, "Position", nullptr},
    {PROP_LAYER_OFFSET, "Layer Offset", nullptr},
    {PROP_LAYER_ANGLE, "Layer Angle", nullptr},
    {PROP_POINT_POSITION, "Point Position", nullptr},
    {PROP_PT_LIFE, "Life  P", "life"},
    {PROP_PT_NUMBER, "Number  P", "number"},
    {PROP_PT_SIZE, "Size  P", "size"},
    {PROP_PT_VELOCITY, "Velocity  P", "velocity"},
    {PROP_PT_WEIGHT, "Weight  P", "weight"},
    {PROP_PT_SPIN, "Spin  P", "spin"},
    {PROP_PT_MOTION_RAND, "Motion Randomness  P", "motion rand."},
    {PROP_PT_BOUNCE, "Bounce  P", "bounce"},
    {PROP_PT_LIFE_VAR, "Life Variation  P", "life variation"},
    {PROP_PT_NUMBER_VAR, "Number Variation  P", "number variation"},
    {PROP_PT_SIZE_VAR, "Size Variation  P", "size variation"},
    {PROP_PT_VELOCITY_VAR, "Velocity Variation  P", "velocity variation"},
    {PROP_PT_WEIGHT_VAR, "Weight Variation  P", "weight variation"},
    {PROP_PT_SPIN_VAR, "Spin Variation  P", "spin variation"},
    {PROP_PT_MOTION_RAND_VAR, "Motion Randomness Variation  P", "motion rand. variation"},
    {PROP_PT_BOUNCE_VAR, "Bounce Variation  P", "bounce variation"},
    {PROP_PT_VISIBILITY, "Visibility  P", "visibility"},
    {PROP_PT_SIZE_OVER_LIFE, "Size Over Life", "size over life"},
    {PROP_PT_VELOCITY_OVER_LIFE, "Velocity Over Life", "velocity over life"},
    {PROP_PT_WEIGHT_OVER_LIFE, "Weight Over Life", "weight over life"},
    {PROP_PT_SPIN_OVER_LIFE, "Spin Over Life", "spin over life"},
    {PROP_PT_MOTION_RAND_OVER_LIFE, "Motion Randomness Over Life", "motion rand. over life"},
    {PROP_PT_BOUNCE_OVER_LIFE, "Bounce Over Life", "bounce over life"},
};

// The names of the two size tracks of the emitter's shape; null where the shape has none.
PropertyNames RadiusNames(int id, int emitterShape, bool drawnAsCircle)
{
    // Any id other than PROP_RADIUS_X is treated as the Y radius here.
    const bool isX = id == PROP_RADIUS_X;
    switch (emitterShape)
    {
    case EMITTER_SHAPE_ELLIPSE:
        // A circle has a single radius, so only the X track is named and the Y track gets no
        // names.
        if (drawnAsCircle)
            return isX ? PropertyNames{id, "Radius", "radius"} : PropertyNames{id, nullptr, nullptr};
        return isX ? PropertyNames{id, "X Radius", "x radius"} : PropertyNames{id, "Y Radius", "y radius"};
    case EMITTER_SHAPE_AREA:
        return isX ? PropertyNames{id, "Width", "width"} : PropertyNames{id, "Height", "height"};
    // Shapes without size tracks name neither radius.
    default:
        return {id, nullptr, nullptr};
    }
}

PropertyNames NamesOf(int id, int emitterShape, bool drawnAsCircle)
{
    // The radius ids are handled before the table is searched, because their names depend on the
    // shape and they have no table rows.
    if (id == PROP_RADIUS_X || id == PROP_RADIUS_Y)
        return RadiusNames(id, emitterShape, drawnAsCircle);
    // The first row with a matching id wins.
    for (const PropertyNames& names : kPropertyNames)
        if (names.id == id)
            return names;
    // An unknown id returns nulls instead of failing, so callers must check for null.
    return {id, nullptr, nullptr};
}

} // namespace

// May return null; the shape and circle arguments matter only for the radius ids.
const char* PropertyGraphTitle(int id, int emitterShape, bool drawnAsCircle)
{
    return NamesOf(id, emitterShape, drawnAsCircle).graphTitle;
}

// May return null, as for the position-like ids, which have a graph title but no hierarchy label.
const char* PropertyHierarchyLabel(int id, int emitterShape, bool drawnAsCircle)
{
    return NamesOf(id, emitterShape, drawnAsCircle).hierarchyLabel;
}
