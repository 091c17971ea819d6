#pragma once

// The two seeded generators of the simulation. Their sequences are part of what a project
// looks like, so both are fixed algorithms, never the C library's.

#include <cstdint>

// PCG32 (64-bit state, XSH-RR output) with the draw-a-count interface the simulation uses.
class KitRandom
{
public:
    KitRandom() { Seed(0); }

    // Seeds as pcg32_srandom(s, 54).
    void Seed(std::uint32_t s) { SeedWith(s, 54); }
    // The reference pcg32_srandom(initState, initSeq).
    void SeedWith(std::uint64_t initState, std::uint64_t initSeq);

    std::uint32_t Next32();

    // A number in [0, n). n is taken as an unsigned 16-bit count; a count below 1 gives 0.
    // Every call advances the generator once.
    int random(int n);

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_increment = 0;
};

// The 15-bit linear congruential generator of the original C library.
class CRand
{
public:
    static constexpr int RAND_MAX_VALUE = 32767;

    void srand(std::uint32_t seed) { m_state = seed; }
    int rand();

private:
    std::uint32_t m_state = 1;
};
