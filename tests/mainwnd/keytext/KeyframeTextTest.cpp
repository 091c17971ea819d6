// The keyframe text layouts on their own: what is written, what is read back, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwnd/keytext/KeyframeText.h"

namespace
{

using Rows = std::vector<CKeyTextRow>;

const std::string kHeader = "Adobe After Effects 4.0 Keyframe Data\r\n\r\n"
                            "\tUnits Per Second\t30\r\n"
                            "\tSource Width\t1\r\n"
                            "\tSource Height\t1\r\n"
                            "\tSource Pixel Aspect Ratio\t1\r\n"
                            "\tComp Pixel Aspect Ratio\t1\r\n\r\n";
const std::string kPositionSection = "Position\r\n\tFrame\tX pixels\tY pixels\r\n";
const std::string kRotationSection = "Rotation\r\n\tFrame\tdegrees\r\n";
const std::string kEnd = "\r\n\r\nEnd of Keyframe Data";

TEST(KeyframeText, WritesTheAngleBlockWithTwoDecimals)
{
    const Rows rows{{0, 4567, 0}, {12, -29, 0}, {13, -12345, 0}};
    EXPECT_EQ(FormatKeyframeData(30, KeyTextTrack::Angle, rows),
              kHeader + kRotationSection + "\t0\t45.67\r\n\t12\t-0.29\r\n\t13\t-123.45\r\n" + kEnd);
    EXPECT_EQ(FormatTextFileRows(KeyTextTrack::Position, {{3, -7, 250}, {4, 0, 1}}), "3\t-7\t250\r\n4\t0\t1\r\n");
}

struct CParseCase
{
    const char* name;
    std::string text;
    KeyTextTrack track;
    std::optional<CKeyTextRows> read;
};

TEST(KeyframeText, ReadsTheClipboardBlock)
{
    const std::vector<CParseCase> cases{
        {"two rows", kHeader + kPositionSection + "\t0\t160\t120\r\n\t10\t200\t100\r\n" + kEnd, KeyTextTrack::Position,
         CKeyTextRows{{{0, 160, 120}, {10, 200, 100}}, 0}},
        {"a rotation block read for a position", kHeader + kRotationSection + "\t0\t45.5\r\n" + kEnd,
         KeyTextTrack::Position, std::nullopt},
        {"a position block read for the angle", kHeader + kPositionSection + "\t0\t1\t2\r\n" + kEnd,
         KeyTextTrack::Angle, std::nullopt},
        {"not the block", "Some other text\r\n" + kPositionSection + "\t0\t1\t2\r\n", KeyTextTrack::Position,
         std::nullopt},
        {"header cut short", "Adobe After Effects 4.0 Keyframe Data\r\n\r\nPosition\r\n", KeyTextTrack::Position,
         std::nullopt},
        {"degrees from their digits", kHeader + kRotationSection + "\t12\t45.678\r\n\t13\t0.29\r\n\t14\t-0.29\r\n" + kEnd,
         KeyTextTrack::Angle, CKeyTextRows{{{12, 4567, 0}, {13, 29, 0}, {14, -29, 0}}, 0}},
        {"a lone LF before the end", kHeader + kPositionSection + "\t0\t1\t2\r\n\t10\t200\t23\nEnd of Keyframe Data",
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}, {10, 200, 23}}, 0}},
        {"no end text", kHeader + kPositionSection + "\t0\t1\t2\r\n\t3\t4\t5", KeyTextTrack::Position,
         CKeyTextRows{{{0, 1, 2}, {3, 4, 5}}, 0}},
        {"a 21-character number", kHeader + kPositionSection + "\t0\t1\t2\r\n\t5\t123456789012345678901\t7\r\n\t9\t8\t7\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}, {9, 8, 7}}, 1}},
        {"a number beyond int", kHeader + kPositionSection + "\t0\t1\t2\r\n\t5\t2147483648\t7\r\n\t6\t-2147483648\t7\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}, {6, -2147483647 - 1, 7}}, 1}},
        {"frames outside 0..32766",
         kHeader + kPositionSection + "\t-1\t1\t2\r\n\t32767\t1\t2\r\n\t2000000000\t1\t2\r\n\t32766\t3\t4\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{32766, 3, 4}}, 3}},
        {"an incomplete last row", kHeader + kPositionSection + "\t0\t1\t2\r\n\t5\r\n" + kEnd, KeyTextTrack::Position,
         CKeyTextRows{{{0, 1, 2}}, 1}},
        // A short line takes nothing from the next one.
        {"short lines among rows",
         kHeader + kPositionSection + "\t0\t100\t50\r\n\t5\t150\r\n\t10\t200\t80\r\n\t15\t210\t90\r\n\t20\r\n\t25\t1\t2\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 100, 50}, {10, 200, 80}, {15, 210, 90}, {25, 1, 2}}, 2}},
        {"a short angle line", kHeader + kRotationSection + "\t0\t10\r\n\t5\r\n\t10\t20\r\n" + kEnd, KeyTextTrack::Angle,
         CKeyTextRows{{{0, 1000, 0}, {10, 2000, 0}}, 1}},
        {"numbers past a row's are ignored", kHeader + kPositionSection + "\t0\t1\t2\t3\r\n\t4\t5\t6\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}, {4, 5, 6}}, 0}},
        {"blank lines between rows", kHeader + kPositionSection + "\t0\t1\t2\r\n\r\n \t\r\n\t4\t5\t6\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}, {4, 5, 6}}, 0}},
        {"a row of a frame alone", kHeader + kPositionSection + "\t5\r\n" + kEnd, KeyTextTrack::Position,
         CKeyTextRows{{}, 1}},
        {"text before a row ends the data", kHeader + kPositionSection + "\t0\t1\t2\r\nx\t5\t6\t7\r\n\t8\t9\t10\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 1, 2}}, 0}},
        {"decimals truncated toward zero", kHeader + kPositionSection + "\t0\t160.9\t-12.7\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{0, 160, -12}}, 0}},
        {"malformed numbers", kHeader + kPositionSection + "\t0\t1-2\t3\r\n\t1\t-\t3\r\n\t2\t1.5.5\t3\r\n\t3\t4\t5\r\n" + kEnd,
         KeyTextTrack::Position, CKeyTextRows{{{3, 4, 5}}, 3}},
    };
    for (const CParseCase& c : cases)
    {
        const std::optional<CKeyTextRows> read = ParseKeyframeData(c.text, c.track);
        ASSERT_EQ(read.has_value(), c.read.has_value()) << c.name;
        if (read)
        {
            EXPECT_EQ(read->rows, c.read->rows) << c.name;
            EXPECT_EQ(read->droppedLines, c.read->droppedLines) << c.name;
        }
    }
}

TEST(KeyframeText, ReadsEachTextFileRowFromItsOwnLine)
{
    const CKeyTextRows read = ParseTextFileRows("Frame X Y\r\n0\t10\t20\r\n1 11 21\n\nframe 2: x=12, y=22\r\n"
                                                "3\t13\r\n4\t14\t24\r\n5\t15",
                                                KeyTextTrack::Position);
    EXPECT_EQ(read.rows, (Rows{{0, 10, 20}, {1, 11, 21}, {2, 12, 22}, {4, 14, 24}}));
    EXPECT_EQ(read.droppedLines, 2u);
    EXPECT_EQ(ParseTextFileRows("0\t45.678\r\n1\r\n2\t-0.29\r\n", KeyTextTrack::Angle),
              (CKeyTextRows{{{0, 4567, 0}, {2, -29, 0}}, 1}));
    EXPECT_EQ(ParseTextFileRows("hello, world!\r\nno numbers here", KeyTextTrack::Position), CKeyTextRows{});
    EXPECT_EQ(ParseTextFileRows("", KeyTextTrack::Position), CKeyTextRows{});
}

TEST(KeyframeText, MakesFramesZeroBased)
{
    struct CCase
    {
        const char* name;
        Rows rows;
        std::optional<bool> answer;
        Rows expected;
    };
    const std::vector<CCase> cases{
        {"0-based", {{0, 1, 2}, {4, 3, 4}}, std::nullopt, {{0, 1, 2}, {4, 3, 4}}},
        {"1-based", {{1, 1, 2}, {5, 3, 4}, {0, 7, 8}}, std::nullopt, {{0, 1, 2}, {4, 3, 4}, {0, 7, 8}}},
        {"5, answered 0-based", {{5, 1, 2}, {7, 3, 4}}, true, {{0, 1, 2}, {5, 1, 2}, {7, 3, 4}}},
        {"5, answered 1-based", {{5, 1, 2}, {7, 3, 4}}, false, {{0, 1, 2}, {4, 1, 2}, {6, 3, 4}}},
    };
    for (CCase c : cases)
    {
        int asked = 0;
        MakeFramesZeroBased(c.rows, [&] {
            ++asked;
            return c.answer.value_or(true);
        });
        EXPECT_EQ(c.rows, c.expected) << c.name;
        EXPECT_EQ(asked, c.answer ? 1 : 0) << c.name;
    }
}

} // namespace
