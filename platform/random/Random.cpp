/*
 * Draws pseudo-random numbers from a 64-bit state that is stepped by multiplying and adding an odd
 * increment. Each 32-bit output comes from the state before the step, shifted, xored and rotated
 * by its top 5 bits. SeedWith sets both the state and the increment, and random scales one draw
 * into a range, logging the request first when a recorder is set.
 */
#include "platform/random/Random.h"

void KitRandom::SeedWith(std::uint64_t initState, std::uint64_t initSeq)
{
    m_state = 0;
    // The increment is forced odd. The state is stepped both before and after initState is added,
    // so the seed is mixed in.
    m_increment = (initSeq << 1) | 1;
    Next32();
    m_state += initState;
    Next32();
}

std::uint32_t KitRandom::Next32()
{
    const std::uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (xorShifted >> rotation) | (xorShifted << ((32 - rotation) & 31));
}

int KitRandom::random(int n)
{
    if (m_recorder != nullptr)
        m_recorder->push_back({CDraw::Kit, n});
    const std::uint32_t draw = Next32();
    // A count below 1 gives 0 before and after the cut to 16 bits: negative variations draw 0.
    const std::uint16_t count = static_cast<std::uint16_t>(n);
    if (n < 1 || count < 1)
        return 0;
    // This maps the draw into 0..count-1 by multiplying and shifting; for example, a draw of
    // 0x80000000 with a count of 6 gives 3. Counts above 65535 are cut to their low 16 bits, so
    // 70000 acts as 4464.
    return static_cast<int>((static_cast<std::uint64_t>(draw) * count) >> 32);
}

void CRand::Record()
{
    m_recorder->push_back({CDraw::CLibrary, RAND_MAX_VALUE + 1});
}
