// The set of slot numbers behind the births' search for a dead slot, against std::set, over
// bounds that need one to four levels of words.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>

#include "model/emitters/SlotSet.h"

namespace
{

// The first member at or after `slot` of the reference set.
std::size_t NextOf(const std::set<std::size_t>& members, std::size_t slot)
{
    const auto found = members.lower_bound(slot);
    return found == members.end() ? CSlotSet::kNone : *found;
}

void ExpectSame(const CSlotSet& set, const std::set<std::size_t>& members, std::size_t bound,
                std::mt19937& random)
{
    ASSERT_EQ(set.Count(), members.size());
    // Round the word and level edges, and at random.
    for (const std::size_t edge : {0ul, 1ul, 63ul, 64ul, 65ul, 4095ul, 4096ul, 262143ul, 262144ul})
        for (const std::size_t slot : {edge, bound - 1, bound, bound + 1})
            ASSERT_EQ(set.Next(slot), NextOf(members, slot)) << "from " << slot << " of " << bound;
    std::uniform_int_distribution<std::size_t> anySlot(0, bound + 64);
    for (int n = 0; n < 200; ++n)
    {
        const std::size_t slot = anySlot(random);
        ASSERT_EQ(set.Next(slot), NextOf(members, slot)) << "from " << slot << " of " << bound;
        ASSERT_EQ(set.Contains(slot), members.count(slot) == 1) << slot;
    }
}

TEST(SlotSetTest, NextCountAndMembersMatchASetThroughGrowthShrinkingAndReset)
{
    std::mt19937 random(5);
    CSlotSet set;
    std::set<std::size_t> members;
    std::size_t bound = 0;
    // Each bound in turn: members put in and taken out, densely near the edges.
    for (const std::size_t next : {1ul, 64ul, 65ul, 4096ul, 4097ul, 300000ul, 262144ul, 5000ul, 70ul, 300000ul})
    {
        SCOPED_TRACE(next);
        set.Resize(next);
        for (auto it = members.lower_bound(next); it != members.end();)
            it = members.erase(it);
        bound = next;
        ExpectSame(set, members, bound, random);

        std::uniform_int_distribution<std::size_t> slotIn(0, bound - 1);
        for (int n = 0; n < 3000; ++n)
        {
            const std::size_t slot = n % 3 == 0 ? bound - 1 - n % std::min<std::size_t>(bound, 70) : slotIn(random);
            if (random() % 3 == 0)
            {
                set.Erase(slot);
                members.erase(slot);
            }
            else
            {
                set.Insert(slot);
                members.insert(slot);
            }
        }
        ExpectSame(set, members, bound, random);
        // Emptying all but the last member leaves the search to climb every level.
        while (members.size() > 1)
        {
            set.Erase(*members.begin());
            members.erase(members.begin());
        }
        ExpectSame(set, members, bound, random);
    }

    set.Reset(4100);
    members.clear();
    ExpectSame(set, members, 4100, random);
    set.Insert(4099);
    members.insert(4099);
    ExpectSame(set, members, 4100, random);
}

} // namespace
