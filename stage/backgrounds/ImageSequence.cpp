/*
 * Finds the files in a folder that share a picture's numbered name. The name is split into prefix,
 * digit run and extension, and each regular file in the folder is compared with those parts,
 * ignoring case, with the digit count fixed. A folder error ends the listing early and returns
 * what was found up to that point.
 */
#include "stage/backgrounds/ImageSequence.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // The lambda takes unsigned char, so tolower never receives a negative char value.
               return std::tolower(x) == std::tolower(y);
           });
}

// A name split at its number: the text before the digits, the count of digits and the
// extension (the text after the last '.', with the '.').
struct CNumberedName
{
    std::string_view prefix;
    std::size_t digits = 0;
    std::string_view extension;
};

CNumberedName SplitNumberedName(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t titleEnd = dot == std::string_view::npos ? name.size() : dot;
    std::size_t digitsStart = titleEnd;
    // Example: "fire0012.png" gives prefix "fire", 4 digits and extension ".png". A name without a
    // dot uses the whole name as its title and has an empty extension.
    while (digitsStart > 0 && IsDigit(name[digitsStart - 1]))
        --digitsStart;
    return {name.substr(0, digitsStart), titleEnd - digitsStart, name.substr(titleEnd)};
}

bool BelongsToSequence(std::string_view candidate, const CNumberedName& pattern)
{
    const std::size_t prefixSize = pattern.prefix.size();
    // The length check comes first, so substr never runs past the candidate and the digit count
    // must match exactly; "fire12.png" fails against a 4-digit pattern.
    if (candidate.size() != prefixSize + pattern.digits + pattern.extension.size())
        return false;
    const std::string_view number = candidate.substr(prefixSize, pattern.digits);
    return EqualIgnoringCase(candidate.substr(0, prefixSize), pattern.prefix) &&
           std::all_of(number.begin(), number.end(), IsDigit) &&
           EqualIgnoringCase(candidate.substr(prefixSize + pattern.digits), pattern.extension);
}

} // namespace

std::vector<std::string> FindNumberedSequence(const std::string& folder, const std::string& fileName)
{
    const CNumberedName pattern = SplitNumberedName(fileName);
    // A name with no trailing number, or with no extension, yields an empty list.
    if (pattern.digits == 0 || pattern.extension.empty())
        return {};
    std::vector<std::string> found;
    std::error_code error;
    // An empty folder means the current directory. The error_code overloads report failures
    // instead of throwing, and any error ends the loop.
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
    {
        // If the check itself fails, it returns false and the entry is skipped.
        if (!entry->is_regular_file(error))
            continue;
        std::string name = entry->path().filename().string();
        if (BelongsToSequence(name, pattern))
            found.push_back(std::move(name));
    }
    // A plain string sort is enough, because every match has the same digit count, so byte order
    // follows numeric order.
    std::sort(found.begin(), found.end());
    return found;
}
