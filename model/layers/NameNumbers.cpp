/*
 * Produces the next name in a numbered series by carrying through the trailing decimal digits, and
 * tests whether a typed name holds anything besides white space.
 */
#include "model/layers/NameNumbers.h"

#include <algorithm>
#include <cctype>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string IncrementNameNumber(const std::string& name)
{
    if (name.empty())
        return "1";
    if (!IsDigit(name.back()))
        return name + " 1";
    std::string next = name;
    std::size_t i = next.size();
    // Walks back over the trailing digits: "x19" stops at '1' and gives "x20"; "x99" turns both
    // digits to '0' and falls through to the insert.
    while (i > 0 && IsDigit(next[i - 1]))
    {
        --i;
        if (next[i] != '9')
        {
            ++next[i];
            return next;
        }
        next[i] = '0';
    }
    // Every digit carried: the number gains a leading 1.
    next.insert(i, 1, '1');
    return next;
}

bool IsAcceptableName(const std::string& name)
{
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
}
