/*
 * Checks how text typed into a whole-number field is sorted into a number, text that could still
 * become one (empty, a lone sign or a lone point), and text that never can, together with the int
 * read from each. Both functions are driven from one table, so they must agree on which text
 * yields a number.
 */
#include <gtest/gtest.h>

#include <QString>

#include <climits>
#include <optional>

#include "platform/ui/WholeNumberText.h"

TEST(WholeNumberText, DecimalsLoseTheirFractionAndOtherTextIsNoNumber)
{
    struct Case
    {
        const char* text;
        WholeNumberTextKind kind;
        std::optional<int> number;
    };
    using K = WholeNumberTextKind;
    // Values beyond int clamp to INT_MAX or INT_MIN instead of failing, and "-0.7" drops to 0 with
    // no sign kept.
    const Case cases[] = {
        {"42", K::Number, 42},
        {" -17 ", K::Number, -17},
        // The fraction goes whatever its digits: toward zero on both sides.
        {"12.5", K::Number, 12},
        {"12.99", K::Number, 12},
        {"-2.5", K::Number, -2},
        {"-0.7", K::Number, 0},
        {"7.", K::Number, 7},
        {".5", K::Number, 0},
        {"", K::Unfinished, std::nullopt},
        {"-", K::Unfinished, std::nullopt},
        {" . ", K::Unfinished, std::nullopt},
        {"-.", K::Unfinished, std::nullopt},
        {"1.2.3", K::NotANumber, std::nullopt},
        {"--5", K::NotANumber, std::nullopt},
        {"5-", K::NotANumber, std::nullopt},
        {"4 2", K::NotANumber, std::nullopt},
        {"1e3", K::NotANumber, std::nullopt},
        {"12,5", K::NotANumber, std::nullopt},
        {"99999999999.9", K::Number, INT_MAX},
        {"-99999999999", K::Number, INT_MIN},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ClassifyWholeNumberText(text), c.kind);
        EXPECT_EQ(ReadWholeNumber(text), c.number);
    }
}
