#pragma once

// How the keyframe graph shows a property: its graph mode, the factor between stored values
// and display units, the value axis range, and the step units of the particle-type tracks.

#include <string>

class CEmitter;

enum GraphMode
{
    GRAPH_NO_KEYS = -1,
    // A value curve over frames.
    GRAPH_VALUE_CURVE = 0,
    // Position keys on one row: frames only.
    GRAPH_POSITION_ROW = 1,
    // A particle-type track on the fixed grid of 30 steps.
    GRAPH_STEPPED_CURVE = 2,
    // On/off intervals of an Active track on one row.
    GRAPH_ON_OFF_ROW = 3,
    // A curve over the particle's life, 0 to 1.
    GRAPH_OVER_LIFE = 4,
    // Keys of a keyed point on one row: frames only.
    GRAPH_POINT_ROW = 5,
};

// The steps of the particle-type grid; the signed ids have their zero at the middle step.
constexpr int kGraphStepCount = 30;
constexpr int kGraphMiddleStep = 15;

int GraphModeOfProperty(int id);
// Display units per stored value (k): 1, 100, or 50 over the life.
float GraphUnitFactor(int id);
// The value axis of these ids runs from -range to +range; the others start at 0.
bool IsSignedGraphProperty(int id);
int GraphValueRange(int id);
// The lowest value a key may take in display units: -range for the signed ids, else 0.
int GraphMinimumValue(int id);
// The highest value a key may take, in stored units, for a value curve.
float GraphMaximumStoredValue(int id, int valueRange);

// What one step of a particle-type track is worth; 0 for ids that are no particle-type track.
float ParticleStepUnit(int id);
// Weight and Spin of a particle type: step 15 is the value 0.
bool IsSignedParticleStepProperty(int id);
// Shifts a reference curve of the other signedness onto its own zero line, in half grids.
int ReferenceSignCorrection(int editedId, int referenceId);

// The over-life curves 117 to 122; their references are kept apart from the frame tracks'.
bool IsOverLifeProperty(int id);

// The name shown in the graph's name box. The size tracks 15 and 16 are named after the
// shape of `emitter` (when there is none, 15 reads "Radius" and 16 "Y Radius").
std::string GraphPropertyName(int id, const CEmitter* emitter);
