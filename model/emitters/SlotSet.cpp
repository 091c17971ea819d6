/*
 * Keeps the set's bit levels in step with each other. Reserve builds the levels. Insert and Erase
 * change a slot's bit and carry the change upward only while a word turns non-empty or empty. Next
 * climbs until a level has a bit at or after the place, then descends along lowest bits. Resize
 * and Reset clear members past the new bound first, because Next trusts every upper bit to mean a
 * non-empty word below.
 */
#include "model/emitters/SlotSet.h"

#include <algorithm>
#include <bit>

namespace
{

constexpr std::size_t kWordBits = 64;

std::size_t WordsFor(std::size_t bits)
{
    // Rounds up: 64 bits need 1 word, 65 need 2.
    return (bits + kWordBits - 1) / kWordBits;
}

std::uint64_t Bit(std::size_t index)
{
    // The bit within its word: index 70 is bit 6 of word 1.
    return std::uint64_t{1} << (index % kWordBits);
}

} // namespace

void CSlotSet::Resize(std::size_t count)
{
    // This erases while m_bound is still the old bound, since Erase ignores slots at or past
    // m_bound. Bits past the new bound would otherwise stay set for Next to find.
    for (std::size_t slot = Next(count); slot != kNone; slot = Next(slot + 1))
        Erase(slot);
    Reserve(count);
    m_bound = count;
}

void CSlotSet::Reserve(std::size_t count)
{
    if (count <= m_capacity)
        return;
    // Doubling keeps small steps of growth from rebuilding every time: capacity 100 asked for 101
    // becomes 200.
    const std::size_t capacity = std::max(count, 2 * m_capacity);
    std::vector<std::vector<std::uint64_t>> levels;
    // Capacity 5000 gives 79 words, then 2, then 1, so three levels; any capacity up to 64 gives
    // one level.
    std::size_t words = WordsFor(capacity);
    levels.emplace_back(words, 0);
    while (words > 1)
    {
        words = WordsFor(words);
        levels.emplace_back(words, 0);
    }
    if (!m_levels.empty())
        std::copy(m_levels[0].begin(), m_levels[0].end(), levels[0].begin());
    for (std::size_t level = 1; level < levels.size(); ++level)
    {
        const std::vector<std::uint64_t>& below = levels[level - 1];
        for (std::size_t word = 0; word < below.size(); ++word)
            if (below[word] != 0)
                levels[level][word / kWordBits] |= Bit(word);
    }
    // The levels are replaced only after every allocation has succeeded, so a throw leaves the set
    // as it was.
    m_levels = std::move(levels);
    m_capacity = capacity;
}

void CSlotSet::Reset(std::size_t count)
{
    // Only the words that cover the old bound can hold bits.
    std::size_t words = WordsFor(m_bound);
    for (std::vector<std::uint64_t>& level : m_levels)
    {
        // Each upper level needs only the words that cover the words of the level below.
        std::fill(level.begin(), level.begin() + static_cast<std::ptrdiff_t>(words), 0);
        words = WordsFor(words);
    }
    m_count = 0;
    m_bound = 0;
    Resize(count);
}

void CSlotSet::Insert(std::size_t slot)
{
    // A duplicate is ignored so that m_count stays exact.
    if (Contains(slot))
        return;
    ++m_count;
    std::size_t index = slot;
    for (std::vector<std::uint64_t>& level : m_levels)
    {
        std::uint64_t& word = level[index / kWordBits];
        const bool wasEmpty = word == 0;
        word |= Bit(index);
        // The word already had bits, so the levels above already mark it.
        if (!wasEmpty)
            return;
        index /= kWordBits;
    }
}

void CSlotSet::Erase(std::size_t slot)
{
    if (!Contains(slot))
        return;
    --m_count;
    std::size_t index = slot;
    for (std::vector<std::uint64_t>& level : m_levels)
    {
        std::uint64_t& word = level[index / kWordBits];
        word &= ~Bit(index);
        // The word still has bits, so its bit in the level above must stay.
        if (word != 0)
            return;
        index /= kWordBits;
    }
}

bool CSlotSet::Contains(std::size_t slot) const
{
    // The bound test comes first, so an empty set never indexes m_levels.
    return slot < m_bound && (m_levels[0][slot / kWordBits] & Bit(slot)) != 0;
}

std::size_t CSlotSet::Next(std::size_t slot) const
{
    // Up from the slot's word until a level has a bit at or after the place, then down through
    // the first bit of each word.
    std::size_t level = 0;
    std::size_t index = slot;
    for (;; ++level)
    {
        if (level == m_levels.size())
            return kNone;
        const std::vector<std::uint64_t>& words = m_levels[level];
        const std::size_t word = index / kWordBits;
        if (word >= words.size())
            return kNone;
        // Masks off the bits below the place within its word.
        const std::uint64_t bits = words[word] & (~std::uint64_t{0} << (index % kWordBits));
        if (bits != 0)
        {
            index = word * kWordBits + static_cast<std::size_t>(std::countr_zero(bits));
            break;
        }
        // This word has nothing at or after the place, so the search goes on at the next word, one
        // level up. For slot 130 with word 2 empty, index 3 is searched at level 1.
        index = word + 1;
    }
    while (level > 0)
    {
        --level;
        // Each set bit guarantees that its word below is non-zero, so the lowest bit always
        // exists.
        index = index * kWordBits + static_cast<std::size_t>(std::countr_zero(m_levels[level][index]));
    }
    return index;
}
