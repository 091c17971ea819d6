/*
 * Flattens particles into sequences of 32-bit words so a test can compare whole particle states
 * with one vector equality. AppendParticleBits writes each particle's fields in a fixed order
 * taken from three member-pointer tables, then the type pointer. SlotBits applies it to every
 * slot; LiveParticleBits applies it only to slots whose life is above zero. Both keep slot order.
 */
#pragma once

// Particles as bit patterns of every field, so that two runs compare equal only when every
// particle is the same bit for bit (padding and all else aside).

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/emitters/Emitter.h"

// Each call appends exactly 65 words: 44 floats, 11 ints, 8 bytes and the two halves of the type
// pointer. Particles at the same position in two vectors therefore line up word for word.
inline void AppendParticleBits(const CParticle& p, std::vector<std::uint32_t>& bits)
{
    static constexpr float CParticle::*kFloats[] = {
        &CParticle::m_weight,           &CParticle::m_motionRand,     &CParticle::m_bounce,
        &CParticle::m_randomFactor,     &CParticle::m_vy,             &CParticle::m_vx,
        &CParticle::m_lifeAtBirth,      &CParticle::m_life,           &CParticle::m_y,
        &CParticle::m_x,                &CParticle::m_angle,          &CParticle::m_spin,
        &CParticle::m_size,             &CParticle::m_baseSize,       &CParticle::m_baseVx,
        &CParticle::m_baseVy,           &CParticle::m_baseWeight,     &CParticle::m_baseSpin,
        &CParticle::m_baseMotionRand,   &CParticle::m_baseBounce,     &CParticle::m_sizeOverLife,
        &CParticle::m_velocityOverLife, &CParticle::m_weightOverLife, &CParticle::m_motionRandOverLife,
        &CParticle::m_bounceOverLife,   &CParticle::m_spinOverLife,   &CParticle::m_birthAngle,
        &CParticle::m_shapePos,         &CParticle::m_sizeOffset,     &CParticle::m_spinOffset,
        &CParticle::m_prevX,            &CParticle::m_prevY,          &CParticle::m_prevAngle,
        &CParticle::m_prevSize,         &CParticle::m_redExact,       &CParticle::m_greenExact,
        &CParticle::m_blueExact,        &CParticle::m_alphaExact,     &CParticle::m_redStep,
        &CParticle::m_greenStep,        &CParticle::m_blueStep,       &CParticle::m_alphaStep,
        &CParticle::m_nextColorLife,    &CParticle::m_nextAlphaLife,
    };
    static constexpr int CParticle::*kInts[] = {
        &CParticle::m_colorCycles, &CParticle::m_colorCyclesLeft, &CParticle::m_alphaCycles,
        &CParticle::m_alphaCyclesLeft, &CParticle::m_pointIndex, &CParticle::m_single,
        &CParticle::m_attached, &CParticle::m_skipDeflect, &CParticle::m_frame,
        &CParticle::m_frameCountdown, &CParticle::m_segment,
    };
    static constexpr unsigned char CParticle::*kBytes[] = {
        &CParticle::m_red,      &CParticle::m_green,        &CParticle::m_blue,     &CParticle::m_alpha,
        &CParticle::m_colorKey, &CParticle::m_lastColorKey, &CParticle::m_alphaKey, &CParticle::m_lastAlphaKey,
    };
    for (const auto field : kFloats)
    {
        std::uint32_t word = 0;
        // Copying the float's bytes keeps its exact bit pattern. So -0 and 0, or two different
        // NaNs, give different words where a value comparison would call them equal.
        std::memcpy(&word, &(p.*field), sizeof(word));
        bits.push_back(word);
    }
    for (const auto field : kInts)
        bits.push_back(static_cast<std::uint32_t>(p.*field));
    for (const auto field : kBytes)
        bits.push_back(p.*field);
    // The type is compared by address, so two runs match only when their particles refer to the
    // very same type objects.
    const auto type = reinterpret_cast<std::uintptr_t>(p.m_type);
    bits.push_back(static_cast<std::uint32_t>(type));
    // Where pointers are 32 bits wide the high half is zero. Widening to 64 bits first keeps the
    // shift by 32 defined there.
    bits.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(type) >> 32));
}

// Every slot, live or dead, in slot order.
inline std::vector<std::uint32_t> SlotBits(const CEmitter& emitter)
{
    std::vector<std::uint32_t> bits;
    for (const CParticle& p : emitter.m_particles)
        AppendParticleBits(p, bits);
    return bits;
}

// The live particles in slot order (the drawing order).
inline std::vector<std::uint32_t> LiveParticleBits(const CEmitter& emitter)
{
    std::vector<std::uint32_t> bits;
    for (const CParticle& p : emitter.m_particles)
        if (p.m_life > 0.0f)
            AppendParticleBits(p, bits);
    return bits;
}
