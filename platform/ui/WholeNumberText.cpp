/*
 * Splits the text once into sign, whole digits and fraction digits. Classification and reading
 * both build on that split, and reading keeps only the whole digits.
 */
#include "platform/ui/WholeNumberText.h"

#include <algorithm>
#include <climits>

namespace
{

bool IsDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

struct CWholeNumberParts
{
    bool negative = false;
    QStringView whole;
    QStringView fraction;
    bool hasPoint = false;
};

// Splits `text` into its sign, the digits before the point and those after it; nothing when any
// other character is in the way.
std::optional<CWholeNumberParts> SplitWholeNumberText(QStringView text)
{
    CWholeNumberParts parts;
    QStringView rest = text.trimmed();
    // Spaces are trimmed only around the whole text, so "- 5" is not a number.
    if (rest.startsWith(u'-'))
    {
        parts.negative = true;
        rest = rest.mid(1);
    }
    // Only the first point splits the text; a second one falls into the fraction and fails the
    // digit check.
    const qsizetype point = rest.indexOf(u'.');
    parts.hasPoint = point >= 0;
    parts.whole = parts.hasPoint ? rest.left(point) : rest;
    parts.fraction = parts.hasPoint ? rest.mid(point + 1) : QStringView();
    const auto allDigits = [](QStringView digits) { return std::all_of(digits.begin(), digits.end(), IsDigit); };
    if (!allDigits(parts.whole) || !allDigits(parts.fraction))
        return std::nullopt;
    return parts;
}

} // namespace

WholeNumberTextKind ClassifyWholeNumberText(QStringView text)
{
    const std::optional<CWholeNumberParts> parts = SplitWholeNumberText(text);
    if (!parts)
        return WholeNumberTextKind::NotANumber;
    // For example, ".5" is a Number read as 0, while "-." is Unfinished.
    if (parts->whole.isEmpty() && parts->fraction.isEmpty())
        return WholeNumberTextKind::Unfinished;
    return WholeNumberTextKind::Number;
}

std::optional<int> ReadWholeNumber(QStringView text)
{
    if (ClassifyWholeNumberText(text) != WholeNumberTextKind::Number)
        return std::nullopt;
    // Dereferencing is sound because the classification just ran the same split and it succeeded.
    const CWholeNumberParts parts = *SplitWholeNumberText(text);
    // Saturates just past the int range, so a long run of digits cannot overflow.
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    // For example, "3000000000" stops at INT_MAX + 1 and is then clamped to INT_MAX, while
    // "-2147483648" gives exactly INT_MIN.
    for (QChar ch : parts.whole)
        magnitude = std::min(magnitude * 10 + (ch.unicode() - u'0'), limit);
    const long long value = parts.negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}
