// Whether an import's frames fit in the memory left.
#include <gtest/gtest.h>

#include "editors/shapes/ShapeImportMemory.h"

TEST(ShapeImportMemoryTest, FramesCountInSixtyFourBits)
{
    // 300 colour frames of 2048 x 2048 at 6 bytes a pixel: 7 549 747 200 bytes.
    EXPECT_EQ(ImportBytes(6 * 2048 * 2048, 300), 7549747200u);
    // Zero frames need zero bytes.
    EXPECT_EQ(ImportBytes(2048, 0), 0u);
}

TEST(ShapeImportMemoryTest, AnImportIsRefusedOnlyWhenItNeedsMoreThanIsLeft)
{
    // Each case gives the bytes needed, the bytes left if known, and whether the import is
    // refused.
    struct CCase
    {
        std::uint64_t needed;
        std::optional<std::uint64_t> available;
        bool refused;
    };
    // Needing exactly what is left is allowed; only needing strictly more is refused. An unknown
    // amount left never refuses, and 4 << 30 is 4 GB.
    const CCase cases[] = {
        {7549747200u, std::uint64_t{4} << 30, true},
        {4096, 4095, true},
        {4096, 4096, false},
        {4096, 8192, false},
        {7549747200u, std::nullopt, false},
        {0, 0, false},
    };
    // A refusal is a message, so having a value means refused.
    for (const CCase& test : cases)
        EXPECT_EQ(ImportMemoryRefusal(test.needed, test.available).has_value(), test.refused)
            << test.needed << " in " << test.available.value_or(0);
}

TEST(ShapeImportMemoryTest, TheRefusalGivesBothFiguresInKilobytes)
{
    // 7 549 747 200 / 1024 = 7 372 800 KB; 4 GB = 4 194 304 KB.
    EXPECT_EQ(ImportMemoryRefusal(7549747200u, std::uint64_t{4} << 30),
              "Not enough memory to import this shape.\n\nIts frames need 7372800 KB, and 4194304 KB are "
              "available.\nChoose a smaller shape size or skip frames.");
}
