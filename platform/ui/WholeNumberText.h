#pragma once

// Text typed into a whole-number box: spaces around an optional minus sign, digits and an
// optional decimal point with further digits. The fraction is dropped, as the C library's reading
// of a whole number drops it ("12.5" is 12, "-0.7" is 0): a point typed into such a box is never
// taken for nothing, which would let the digits after it join the number.

#include <QStringView>

#include <optional>

enum class WholeNumberTextKind
{
    Number,     // holds a whole number, with or without a fraction
    Unfinished, // no digit yet: empty, or only a minus sign and a point ("-", ".", "-.")
    NotANumber,
};

WholeNumberTextKind ClassifyWholeNumberText(QStringView text);

// The whole number `text` holds, rounded toward zero; numbers past the int range are taken at its
// nearest end. Nothing unless the text is a Number.
std::optional<int> ReadWholeNumber(QStringView text);
