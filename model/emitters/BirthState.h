#pragma once

// An emitter's birth state for each particle type of its emitter type; run-time only, never
// archived.

class CEmParticleType;

// Seconds of emission owed to one particle type, carried from step to step.
class CBirthAccumulator
{
public:
    float m_value = 0.0f;
};

// Whether the one particle of a single-particle type has been emitted.
class CSingleParticleState
{
public:
    explicit CSingleParticleState(CEmParticleType* type) : m_type(type) {}

    int m_emitted = 0;
    CEmParticleType* m_type;
};
