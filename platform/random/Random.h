#pragma once

// The two seeded generators of the simulation. Their sequences are part of what a project
// looks like, so both are fixed algorithms, never the C library's.

#include <cstdint>
#include <vector>

// One draw of either generator, as a recorder keeps it: the generator and the count asked for
// (rand() asks for the 32768 values it can give).
struct CDraw
{
    enum Generator { Kit, CLibrary };

    Generator generator;
    int n;

    bool operator==(const CDraw&) const = default;
};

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

    // When set, every draw appends itself here.
    std::vector<CDraw>* m_recorder = nullptr;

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
    // Inline: the particle step draws two per particle with motion randomness.
    int rand()
    {
        if (m_recorder != nullptr)
            Record();
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFF);
    }

    // When set, every draw appends itself here.
    std::vector<CDraw>* m_recorder = nullptr;

private:
    void Record();

    std::uint32_t m_state = 1;
};
