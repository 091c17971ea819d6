/*
 * Maps a property id to how the keyframe graph shows it: the graph mode, the factor between stored
 * and display units, the value range and minimum, the stored maximum, and the step unit of
 * particle-type tracks. Each function is a plain lookup on the id, and some are built on others:
 * GraphMinimumValue on IsSignedGraphProperty and GraphValueRange, GraphMaximumStoredValue on
 * GraphUnitFactor. GraphPropertyName names the graph, taking the size tracks' names from the
 * emitter's shape.
 */
#include "mainwnd/graph/GraphUnits.h"

#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/keys/SliderSteps.h"

// The tests run in order and the first match wins: 116 becomes a value curve, then 117 to 122 fall
// through to the over-life test. Any id not listed gives GRAPH_NO_KEYS.
int GraphModeOfProperty(int id)
{
    if ((id >= 0 && id <= 12) || (id >= 14 && id <= 16) || id == 21 || id == 31 || id == 52 || id == 116)
        return GRAPH_VALUE_CURVE;
    if (id == 50 || id == 51)
        return GRAPH_POSITION_ROW;
    if (id >= 100 && id <= 115)
        return GRAPH_STEPPED_CURVE;
    if (id == 13 || id == 20 || id == 30)
        return GRAPH_ON_OFF_ROW;
    if (IsOverLifeProperty(id))
        return GRAPH_OVER_LIFE;
    if (id == 55)
        return GRAPH_POINT_ROW;
    return GRAPH_NO_KEYS;
}

// The over-life ids return 50 before the switch is reached; for example id 20 takes the default of
// 100.
float GraphUnitFactor(int id)
{
    if (IsOverLifeProperty(id))
        return 50.0f;
    switch (id)
    {
    case 11: case 12: case 14: case 15: case 16: case 21: case 31: case 52:
        return 1.0f;
    default:
        return 100.0f;
    }
}

bool IsSignedGraphProperty(int id)
{
    return id == 11 || id == 14 || id == 21 || id == 31 || id == 52;
}

int GraphValueRange(int id)
{
    if (id == 12)
        return 360;
    if (id == 9 || id == 10 || id == 116)
        return 100;
    return 2000;
}

// Example: id 11 is signed with range 2000, giving -2000; id 12 is unsigned, giving 0.
int GraphMinimumValue(int id)
{
    return IsSignedGraphProperty(id) ? -GraphValueRange(id) : 0;
}

// Example: id 12 always gives 360; id 11 has factor 1, so range 2000 gives 2000.0; id 9 has factor
// 100 and range 100, giving 1.0.
float GraphMaximumStoredValue(int id, int valueRange)
{
    if (id == 12)
        return 360.0f;
    if (GraphUnitFactor(id) == 1.0f)
        return static_cast<float>(valueRange);
    return static_cast<float>(valueRange) * 0.01f;
}

// Any other id gives 0, which makes both bounds of a stepped curve 0 when scaling.
float ParticleStepUnit(int id)
{
    switch (id)
    {
    case 100: return 0.2f;
    case 101: return 3.0f;
    case 102: return 1.0f;
    case 103: return 2.0f;
    case 104: return 0.1f;
    case 105: return 20.0f;
    case 106: return 1.0f;
    case 107: return kSliderStepFifteenth;
    case 108: return 0.5f;
    case 109: return 4.0f;
    case 110: return 1.0f;
    case 111: return 2.0f;
    case 112: return 0.1f;
    case 113: return 20.0f;
    case 114: return 1.0f;
    case 115: return kSliderStepThirtieth;
    default: return 0.0f;
    }
}

bool IsSignedParticleStepProperty(int id)
{
    return id == 104 || id == 105 || id == 119 || id == 120;
}

// Example: edited 104 (signed) against reference 100 (unsigned) gives -1, the reverse gives 1, and
// two ids of the same signedness give 0.
int ReferenceSignCorrection(int editedId, int referenceId)
{
    const bool editedSigned = IsSignedParticleStepProperty(editedId);
    const bool referenceSigned = IsSignedParticleStepProperty(referenceId);
    if (!editedSigned && referenceSigned)
        return 1;
    if (editedSigned && !referenceSigned)
        return -1;
    return 0;
}

bool IsOverLifeProperty(int id)
{
    return id >= 117 && id <= 122;
}

// Only the size tracks depend on the emitter; the circle flag changes only the X name. Any other
// id takes the point-shape title, or an empty string when there is none.
std::string GraphPropertyName(int id, const CEmitter* emitter)
{
    if (id == PROP_RADIUS_X || id == PROP_RADIUS_Y)
    {
        const bool isX = id == PROP_RADIUS_X;
        if (!emitter)
            return isX ? "Radius" : "Y Radius";
        if (emitter->m_shape == EMITTER_SHAPE_AREA)
            return isX ? "Width" : "Height";
        if (isX && emitter->m_shape == EMITTER_SHAPE_ELLIPSE && emitter->m_circle)
            return "Radius";
        return isX ? "X Radius" : "Y Radius";
    }
    const char* title = PropertyGraphTitle(id, EMITTER_SHAPE_POINT, false);
    return title ? title : "";
}
