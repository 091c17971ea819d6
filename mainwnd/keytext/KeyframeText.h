#pragma once

// The two text layouts in which position paths and the layer angle travel to and from other
// programs, written and read without touching the project: the keyframe data block of the
// clipboard ("Adobe After Effects 4.0 Keyframe Data", CR LF line ends) and tab-delimited rows
// in a text file. A row is read from one line. Every number read is outside input: a line with
// too few numbers, a number that is no number or does not fit an int, or a frame outside
// kFirstTextFrame..kLastTextFrame gives no row and is counted as dropped.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class KeyTextTrack
{
    // Rows of frame, x pixels and y pixels.
    Position,
    // Rows of frame and degrees.
    Angle,
};

struct CKeyTextRow
{
    int frame = 0;
    // x pixels, or hundredths of a degree on an angle row.
    int first = 0;
    // y pixels; unused on an angle row.
    int second = 0;

    bool operator==(const CKeyTextRow&) const = default;
};

inline constexpr int kFirstTextFrame = 0;
inline constexpr int kLastTextFrame = 32766;
// The frames a track can hold a key at, and so the most rows a text may bring.
inline constexpr std::size_t kMostTextRows = kLastTextFrame - kFirstTextFrame + 1;

struct CKeyTextRows
{
    std::vector<CKeyTextRow> rows;
    // Lines holding a number that gave no row.
    std::size_t droppedLines = 0;

    bool operator==(const CKeyTextRows&) const = default;
};

// The whole clipboard block: header, one row per element, two empty lines and the end text
// without a line end.
std::string FormatKeyframeData(int frameRate, KeyTextTrack track, const std::vector<CKeyTextRow>& rows);
// Text file rows, "frame TAB x TAB y" or "frame TAB degrees", each ending in CR LF.
std::string FormatTextFileRows(KeyTextTrack track, const std::vector<CKeyTextRow>& rows);
// Hundredths of a degree as text with two decimals: -4567 gives "-45.67".
std::string FormatHundredths(int hundredths);

// The rows of a clipboard block whose section is the track's ("Position" or "Rotation");
// nothing when the text is no such block. Only tabs and spaces may stand before a row's first
// number: a line beginning with anything else ends the rows.
std::optional<CKeyTextRows> ParseKeyframeData(std::string_view text, KeyTextTrack track);
// The rows of a text file: on each line the first two or three numbers, whatever stands between
// them; lines without a number are passed over.
CKeyTextRows ParseTextFileRows(std::string_view text, KeyTextTrack track);

// Makes the rows' frames 0-based. A first frame of 0 keeps them; 1 marks 1-based data, whose
// frames above 0 each lose 1. Any other first frame asks `isZeroBased` (false: 1-based) and then
// starts the track at frame 0 with a copy of the first row's values. Rows must not be empty.
void MakeFramesZeroBased(std::vector<CKeyTextRow>& rows, const std::function<bool()>& isZeroBased);

// The question MakeFramesZeroBased asks.
inline constexpr const char* kFrameBaseQuestion =
    "Is data based on frame 0\nas the first frame?\n\nYes: first frame is 0\nNo: first frame is 1";
