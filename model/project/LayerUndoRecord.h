#pragma once

#include "model/keys/KeyTracks.h"

// An undo entry of a layer: copies of its offset keys and angle keys.
struct CLayerUndoRecord
{
    CKeyTrack m_offsetKeys;
    CDataTrack m_angleKeys;
};
