/*
 * Checks two conversions to UTF-8. NarrowTextToUtf8 keeps a byte string that is wholly valid UTF-8
 * and otherwise reads every byte as Windows-1252. CUtf16LeDecoder turns little-endian UTF-16 into
 * UTF-8; it is fed through Append and closed with Finish. Each wide case is decoded both whole and
 * one byte per Append, and both results must match.
 */
#include "platform/archive/TextEncoding.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace
{

TEST(TextEncoding, NarrowTextIsKeptWhenUtf8AndOtherwiseWindows1252)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    // The choice is made for the whole string, so one invalid sequence makes every byte
    // Windows-1252; in the last case even the valid leading pair is re-read. Overlong forms,
    // encoded surrogates and values past U+10FFFF count as invalid, and bytes Windows-1252 leaves
    // undefined become the C1 control of the same value.
    const std::vector<Case> cases = {
        {"ascii", "Emitter 1", "Emitter 1"},
        {"empty", "", ""},
        {"valid two-byte utf8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"valid four-byte utf8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"latin letter", "Caf\xE9", "Caf\xC3\xA9"},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"y with diaeresis", "\x9F", "\xC5\xB8"},
        {"undefined 0x81", "\x81", "\xC2\x81"},
        {"undefined 0x8D 0x8F 0x90 0x9D", "\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"no-break space", "\xA0", "\xC2\xA0"},
        {"truncated utf8 sequence", "ab\xC3", "ab\xC3\x83"},
        {"truncated three-byte sequence", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
        {"overlong two-byte nul", "\xC0\x80", "\xC3\x80\xE2\x82\xAC"},
        {"overlong three-byte slash", "\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
        {"utf8-encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"valid utf8 mixed with 1252 is all 1252", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
    };
    for (const Case& c : cases)
    {
        // Tags any failure with the case name, since one test runs every case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NarrowTextToUtf8(c.bytes), c.expected);
    }
}

// The text whole, and given one byte at a time, so that code units and surrogate pairs are split.
std::vector<std::string> DecodeWide(const std::vector<std::uint8_t>& bytes)
{
    std::string whole;
    CUtf16LeDecoder wholeDecoder;
    wholeDecoder.Append(bytes, whole);
    wholeDecoder.Finish(whole);
    std::string split;
    CUtf16LeDecoder splitDecoder;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        splitDecoder.Append(std::span(bytes).subspan(i, 1), split);
    // Per the cases, a high surrogate still pending here becomes U+FFFD and an odd last byte is
    // dropped.
    splitDecoder.Finish(split);
    return {whole, split};
}

TEST(TextEncoding, WideTextBecomesUtf8WithUnpairedSurrogatesReplaced)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ascii", {'A', 0, 'b', 0}, "Ab"},
        {"latin and euro", {0xE9, 0x00, 0xAC, 0x20}, "\xC3\xA9\xE2\x82\xAC"},
        {"nul kept", {0x00, 0x00}, std::string(1, '\0')},
        {"surrogate pair", {0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"high surrogate at the end", {'A', 0, 0x3D, 0xD8}, "A\xEF\xBF\xBD"},
        {"high surrogate before a letter", {0x3D, 0xD8, 'A', 0}, "\xEF\xBF\xBD" "A"},
        {"lone low surrogate", {0x00, 0xDE, 'A', 0}, "\xEF\xBF\xBD" "A"},
        {"odd last byte ignored", {'A', 0, 'B'}, "A"},
        {"two pairs", {0x3D, 0xD8, 0x00, 0xDE, 0x3C, 0xD8, 0x89, 0xDF}, "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89"},
        {"two high surrogates, then a low one", {0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeWide(c.bytes), std::vector<std::string>(2, c.expected));
    }
}

} // namespace
