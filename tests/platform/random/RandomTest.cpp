/*
 * Checks two generators against fixed expected values. CRand must give the listed five values
 * after srand(1) and after srand(0), start as if seeded with 1, and stay within 0..RAND_MAX_VALUE.
 * KitRandom must give the listed 32-bit outputs for SeedWith(42, 54), with Seed and the default
 * constructor using sequence 54. random(n) is checked against a reference generator: it must equal
 * (draw * n) >> 32, wrap n to 16 bits, and take exactly one draw per call.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Draws in call order, so the vector is the generator's next `count` outputs; a count of 0 or less
// gives an empty vector.
std::vector<int> FirstRands(CRand& generator, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(generator.rand());
    return values;
}
}

TEST(CRandTest, FollowsTheCLibrarySequenceAfterSrand)
{
    CRand generator;
    generator.srand(1);
    EXPECT_EQ(FirstRands(generator, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    // Reseeding restarts the sequence, and seed 0 has values of its own rather than those of seed
    // 1.
    generator.srand(0);
    EXPECT_EQ(FirstRands(generator, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
}

TEST(CRandTest, StartsAsIfSeededWithOne)
{
    CRand generator;
    // A fresh generator gives the same first values as srand(1) above.
    EXPECT_EQ(FirstRands(generator, 3), (std::vector<int>{41, 18467, 6334}));
}

TEST(CRandTest, StaysWithinFifteenBitsAcrossStateWrap)
{
    CRand generator;
    generator.srand(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i)
    {
        const int value = generator.rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, CRand::RAND_MAX_VALUE);
    }
}

TEST(KitRandomTest, MatchesTheReferencePcg32Sequence)
{
    KitRandom generator;
    // The first argument is the seed and the second the sequence; the six outputs belong to
    // exactly this pair.
    generator.SeedWith(42, 54);
    const std::vector<std::uint32_t> expected{0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t value : expected)
        EXPECT_EQ(generator.Next32(), value);
}

TEST(KitRandomTest, SeedUsesSequenceFiftyFour)
{
    KitRandom seeded;
    seeded.Seed(42);
    EXPECT_EQ(seeded.Next32(), 0xa15c02b7u);

    // A default-constructed generator must match seed 0 on sequence 54 for the four draws
    // compared.
    KitRandom byDefault;
    KitRandom seededWithZero;
    seededWithZero.SeedWith(0, 54);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(byDefault.Next32(), seededWithZero.Next32());
}

TEST(KitRandomTest, RandomScalesTheDrawIntoTheCount)
{
    KitRandom generator;
    KitRandom reference;
    generator.Seed(7);
    reference.Seed(7);
    for (int n : {1, 2, 3, 100, 65535})
    {
        // The product is formed in 64 bits, so a draw near 2^32 times 65535 cannot overflow; for
        // example, draw 2^31 with n = 100 gives (2^31 * 100) >> 32 = 50.
        const std::uint64_t draw = reference.Next32();
        const int value = generator.random(n);
        EXPECT_EQ(value, static_cast<int>((draw * static_cast<std::uint64_t>(n)) >> 32)) << n;
        EXPECT_GE(value, 0);
        EXPECT_LT(value, n);
    }
}

// n is an unsigned 16-bit count: 65536 becomes 0, 65537 becomes 1, -1 becomes 65535.
TEST(KitRandomTest, CountWrapsToSixteenBitsAndAlwaysAdvances)
{
    // alwaysZero marks counts that wrap to 0 or 1; with 1, (draw * 1) >> 32 is 0 for any draw
    // below 2^32.
    struct Case
    {
        int n;
        bool alwaysZero;
    };
    for (const Case& c : {Case{0, true}, Case{-65536, true}, Case{65536, true}, Case{65537, true},
                          Case{1, true}, Case{-1, true}, Case{65535, false}})
    {
        KitRandom generator;
        KitRandom reference;
        for (int i = 0; i < 20; ++i)
        {
            const std::uint64_t draw = reference.Next32();
            const int value = generator.random(c.n);
            if (c.alwaysZero)
                EXPECT_EQ(value, 0) << c.n;
            else
                EXPECT_EQ(value, static_cast<int>((draw * 65535u) >> 32)) << c.n;
        }
        // After 20 calls, both generators must be at the same point, so even a count that wraps to
        // 0 took one draw per call.
        EXPECT_EQ(generator.Next32(), reference.Next32()) << "advanced once per call, n = " << c.n;
    }
}
