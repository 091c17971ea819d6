#pragma once

// Uniform access to the keys of whatever track the graph edits: frames (or life positions)
// and values, whatever the key class. Keys without a value (position and point keys) read 0.

#include "model/keys/GraphTarget.h"

// The least distance between neighbouring over-life keys that moving or scaling keeps.
inline constexpr float kGraphLifeSpacing = 0.01f;

int GraphKeyCount(const CGraphKeys& keys);
int GraphKeyFrame(const CGraphKeys& keys, int index);
void SetGraphKeyFrame(const CGraphKeys& keys, int index, int frame);
float GraphKeyValue(const CGraphKeys& keys, int index);
void SetGraphKeyValue(const CGraphKeys& keys, int index, float value);
// Over-life keys only; 0 for the others.
float GraphKeyPosition(const CGraphKeys& keys, int index);
void SetGraphKeyPosition(const CGraphKeys& keys, int index, float position);
void EraseGraphKey(const CGraphKeys& keys, int index);
