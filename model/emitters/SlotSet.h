#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of slot numbers below a bound, with a search for the first member at or after a slot
// that takes a few word operations whatever the number of slots: one bit per slot, and above
// that levels with one bit per word below that has a bit set, up to a single word.
class CSlotSet
{
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The bound; members at or past a lower one are dropped. Allocates only past Reserve's.
    void Resize(std::size_t count);
    // Room for `count` without allocating again; throws std::bad_alloc and changes nothing when
    // there is no memory.
    void Reserve(std::size_t count);
    // No members, and the bound `count`.
    void Reset(std::size_t count);

    // Slots below the bound only.
    void Insert(std::size_t slot);
    void Erase(std::size_t slot);
    bool Contains(std::size_t slot) const;
    // The first member at or after `slot`; kNone when there is none.
    std::size_t Next(std::size_t slot) const;
    std::size_t Count() const { return m_count; }

private:
    // m_levels[0] holds a bit per slot of the capacity, each level above a bit per word of the
    // level below; the top level is a single word.
    std::vector<std::vector<std::uint64_t>> m_levels;
    std::size_t m_capacity = 0;
    std::size_t m_bound = 0;
    std::size_t m_count = 0;
};
