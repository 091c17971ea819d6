#include "mainwnd/keytext/KeyframeText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr std::string_view kClipboardMark = "Adobe After";
constexpr std::string_view kEndMark = "End";
// A number is a run of at most this many characters.
constexpr std::size_t kMaxNumberLength = 20;
// Lines before the section name, and from the section name to the first row.
constexpr int kHeaderLines = 8;
constexpr int kSectionLines = 2;

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int ValuesPerRow(KeyTextTrack track)
{
    return track == KeyTextTrack::Angle ? 2 : 3;
}

// A decimal number truncated toward zero, or in hundredths with two decimals taken from its
// digits; nothing when the run is no number or its value does not fit an int.
std::optional<int> NumberValue(std::string_view run, bool hundredths)
{
    if (run.size() > kMaxNumberLength)
        return std::nullopt;
    std::size_t i = 0;
    const bool negative = i < run.size() && run[i] == '-';
    if (negative)
        ++i;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) * 100 + 99;
    long long whole = 0;
    int digits = 0;
    for (; i < run.size() && IsDigit(run[i]); ++i, ++digits)
    {
        whole = whole * 10 + (run[i] - '0');
        if (whole > kLimit)
            return std::nullopt;
    }
    int decimals = 0;
    int decimalDigits = 0;
    if (i < run.size() && run[i] == '.')
    {
        for (++i; i < run.size() && IsDigit(run[i]); ++i, ++decimalDigits)
        {
            if (decimalDigits < 2)
                decimals = decimals * 10 + (run[i] - '0');
        }
    }
    if (i != run.size() || digits + decimalDigits == 0)
        return std::nullopt;
    if (decimalDigits == 1)
        decimals *= 10;
    long long value = hundredths ? whole * 100 + decimals : whole;
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// The row of one line: its first two or three numbers, whatever stands before each. Nothing
// when the line holds too few numbers, a number does not fit or the frame is out of range.
std::optional<CKeyTextRow> RowOfLine(std::string_view line, KeyTextTrack track)
{
    std::array<std::string_view, 3> runs;
    std::size_t pos = 0;
    for (int k = 0; k < ValuesPerRow(track); ++k)
    {
        while (pos < line.size() && !IsNumberChar(line[pos]))
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && IsNumberChar(line[pos]))
            ++pos;
        if (pos == start)
            return std::nullopt;
        runs[static_cast<std::size_t>(k)] = line.substr(start, pos - start);
    }
    const std::optional<int> frame = NumberValue(runs[0], false);
    const std::optional<int> first = NumberValue(runs[1], track == KeyTextTrack::Angle);
    const std::optional<int> second =
        track == KeyTextTrack::Angle ? std::optional<int>(0) : NumberValue(runs[2], false);
    if (!frame || !first || !second || *frame < kFirstTextFrame || *frame > kLastTextFrame)
        return std::nullopt;
    return CKeyTextRow{*frame, *first, *second};
}

void AddRowOfLine(CKeyTextRows& read, std::string_view line, KeyTextTrack track)
{
    if (const std::optional<CKeyTextRow> row = RowOfLine(line, track))
        read.rows.push_back(*row);
    else
        ++read.droppedLines;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Calls `line` with each line of text[pos, end), without its line break; stops early when it
// returns false.
template <class LineFunction>
void ForEachLine(std::string_view text, std::size_t pos, std::size_t end, LineFunction line)
{
    while (pos < end)
    {
        std::size_t lineEnd = pos;
        while (lineEnd < end && !IsLineBreak(text[lineEnd]))
            ++lineEnd;
        if (!line(text.substr(pos, lineEnd - pos)))
            return;
        pos = lineEnd + 1;
    }
}

// The start of the first line that begins with "End", or the end of the text.
std::size_t DataEnd(std::string_view text)
{
    for (std::size_t pos = text.find(kEndMark); pos != std::string_view::npos; pos = text.find(kEndMark, pos + 1))
    {
        if (pos == 0 || IsLineBreak(text[pos - 1]))
            return pos;
    }
    return text.size();
}

// The position after the `lines`-th newline from pos, or nothing when the data ends first.
std::optional<std::size_t> SkipLines(std::string_view text, std::size_t pos, std::size_t end, int lines)
{
    for (int i = 0; i < lines; ++i)
    {
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos || newline >= end)
            return std::nullopt;
        pos = newline + 1;
    }
    return pos;
}

// The start of the first line from pos on (pos itself, or after a newline) that begins with the
// letter.
std::optional<std::size_t> FindLineStartingWith(std::string_view text, std::size_t pos, std::size_t end, char letter)
{
    while (pos < end)
    {
        if (text[pos] == letter)
            return pos;
        const std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos || newline + 1 >= end)
            return std::nullopt;
        pos = newline + 1;
    }
    return std::nullopt;
}

std::string RowText(KeyTextTrack track, const CKeyTextRow& row, const char* lead)
{
    char text[96];
    if (track == KeyTextTrack::Angle)
        std::snprintf(text, sizeof(text), "%s%d\t%s\r\n", lead, row.frame, FormatHundredths(row.first).c_str());
    else
        std::snprintf(text, sizeof(text), "%s%d\t%d\t%d\r\n", lead, row.frame, row.first, row.second);
    return text;
}

} // namespace

std::string FormatHundredths(int hundredths)
{
    const long long value = hundredths;
    const long long magnitude = value < 0 ? -value : value;
    char text[32];
    std::snprintf(text, sizeof(text), "%s%lld.%02lld", value < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

std::string FormatKeyframeData(int frameRate, KeyTextTrack track, const std::vector<CKeyTextRow>& rows)
{
    std::string text = "Adobe After Effects 4.0 Keyframe Data\r\n\r\n";
    text += "\tUnits Per Second\t" + std::to_string(frameRate) + "\r\n";
    text += "\tSource Width\t1\r\n";
    text += "\tSource Height\t1\r\n";
    text += "\tSource Pixel Aspect Ratio\t1\r\n";
    text += "\tComp Pixel Aspect Ratio\t1\r\n\r\n";
    if (track == KeyTextTrack::Angle)
        text += "Rotation\r\n\tFrame\tdegrees\r\n";
    else
        text += "Position\r\n\tFrame\tX pixels\tY pixels\r\n";
    for (const CKeyTextRow& row : rows)
        text += RowText(track, row, "\t");
    text += "\r\n\r\nEnd of Keyframe Data";
    return text;
}

std::string FormatTextFileRows(KeyTextTrack track, const std::vector<CKeyTextRow>& rows)
{
    std::string text;
    for (const CKeyTextRow& row : rows)
        text += RowText(track, row, "");
    return text;
}

std::optional<CKeyTextRows> ParseKeyframeData(std::string_view text, KeyTextTrack track)
{
    if (text.substr(0, kClipboardMark.size()) != kClipboardMark)
        return std::nullopt;
    const std::size_t end = DataEnd(text);
    const std::optional<std::size_t> afterHeader = SkipLines(text, 0, end, kHeaderLines);
    if (!afterHeader)
        return std::nullopt;
    const std::optional<std::size_t> section =
        FindLineStartingWith(text, *afterHeader, end, track == KeyTextTrack::Angle ? 'R' : 'P');
    if (!section)
        return std::nullopt;
    CKeyTextRows read;
    const std::optional<std::size_t> firstRow = SkipLines(text, *section, end, kSectionLines);
    if (!firstRow)
        return read;
    ForEachLine(text, *firstRow, end, [&](std::string_view line) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos)
            return true;
        if (!IsNumberChar(line[start]))
            return false;
        AddRowOfLine(read, line, track);
        return true;
    });
    return read;
}

CKeyTextRows ParseTextFileRows(std::string_view text, KeyTextTrack track)
{
    CKeyTextRows read;
    ForEachLine(text, 0, text.size(), [&](std::string_view line) {
        if (std::find_if(line.begin(), line.end(), IsNumberChar) != line.end())
            AddRowOfLine(read, line, track);
        return true;
    });
    return read;
}

void MakeFramesZeroBased(std::vector<CKeyTextRow>& rows, const std::function<bool()>& isZeroBased)
{
    const int firstFrame = rows.front().frame;
    if (firstFrame == 0)
        return;
    const bool oneBased = firstFrame == 1 || !isZeroBased();
    if (oneBased)
    {
        for (CKeyTextRow& row : rows)
        {
            if (row.frame > 0)
                --row.frame;
        }
    }
    if (firstFrame != 1)
        rows.insert(rows.begin(), CKeyTextRow{0, rows.front().first, rows.front().second});
}
