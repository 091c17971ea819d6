/*
 * Checks that IncrementNameNumber adds or raises a number at the end of a name, and that
 * IsAcceptableName refuses names made only of white space.
 */
#include <gtest/gtest.h>

#include "model/layers/NameNumbers.h"

// A name without trailing digits gains a space and 1, except the empty name, which becomes "1".
// Trailing digits are raised in place with a full carry.
TEST(IncrementNameNumberTest, IncreasesTheTrailingNumber)
{
    struct Case
    {
        const char* name;
        const char* next;
    };
    const Case cases[] = {
        {"Spark", "Spark 1"},
        {"Spark 1", "Spark 2"},
        {"Spark 9", "Spark 10"},
        {"Spark 19", "Spark 20"},
        {"Deflector 0", "Deflector 1"},
        // Carries past two digits, where a two-character rule would stop or repeat.
        {"x99", "x100"},
        {"Layer 199", "Layer 200"},
        {"999", "1000"},
        {"7", "8"},
        {"", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IncrementNameNumber(c.name), c.next) << '"' << c.name << '"';
}

TEST(IsAcceptableNameTest, NeedsACharacterOtherThanWhiteSpace)
{
    // A name is refused only when it is empty or all white space. Any other character, even "." or
    // "0", keeps it.
    for (const char* refused : {"", " ", "    ", "\t", " \t\n "})
        EXPECT_FALSE(IsAcceptableName(refused)) << '"' << refused << '"';
    for (const char* kept : {"a", " a", "Layer 1", "  .  ", "0"})
        EXPECT_TRUE(IsAcceptableName(kept)) << '"' << kept << '"';
}
