#pragma once

// The two text layouts in which position paths and the layer angle travel to and from other
// programs, written and read without touching the project: the keyframe data block of the
// clipboard ("Adobe After Effects 4.0 Keyframe Data", CR LF line ends) and tab-delimited rows
// in a text file. Every number read is outside input: a row whose frame lies outside
// kFirstTextFrame..kLastTextFrame or whose numbers do not fit an int is left out.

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

// The whole clipboard block: header, one row per element, two empty lines and the end text
// without a line end.
std::string FormatKeyframeData(int frameRate, KeyTextTrack track, const std::vector<CKeyTextRow>& rows);
// Text file rows, "frame TAB x TAB y" or "frame TAB degrees", each ending in CR LF.
std::string FormatTextFileRows(KeyTextTrack track, const std::vector<CKeyTextRow>& rows);
// Hundredths of a degree as text with two decimals: -4567 gives "-45.67".
std::string FormatHundredths(int hundredths);

// The rows of a clipboard block whose section is the track's ("Position" or "Rotation");
// nothing when the text is no such block. An incomplete last row is left out.
std::optional<std::vector<CKeyTextRow>> ParseKeyframeData(std::string_view text, KeyTextTrack track);
// The rows of a text file: numbers anywhere, whatever stands between them, taken two or three
// at a time; an incomplete last row is left out.
std::vector<CKeyTextRow> ParseTextFileRows(std::string_view text, KeyTextTrack track);

// Makes the rows' frames 0-based. A first frame of 0 keeps them; 1 marks 1-based data, whose
// frames above 0 each lose 1. Any other first frame asks `isZeroBased` (false: 1-based) and then
// starts the track at frame 0 with a copy of the first row's values. Rows must not be empty.
void MakeFramesZeroBased(std::vector<CKeyTextRow>& rows, const std::function<bool()>& isZeroBased);

// The question MakeFramesZeroBased asks.
inline constexpr const char* kFrameBaseQuestion =
    "Is data based on frame 0\nas the first frame?\n\nYes: first frame is 0\nNo: first frame is 1";
