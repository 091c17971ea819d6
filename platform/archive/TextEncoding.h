#pragma once

// Text found in archived strings. Our files hold UTF-8; files of the older Windows program hold
// Windows-1252 in the same narrow strings, and UTF-16LE in wide strings. Every string read from
// a file passes through here, so the program only ever sees UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The rule for narrow strings: valid UTF-8 is kept as it is; anything else is Windows-1252, each
// byte its character of that code page, and the five bytes it leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) the control characters of the same value. The text is converted where it
// stands, without a second copy.
std::string NarrowTextToUtf8(std::string text);

// UTF-16LE text, two bytes a code unit, to UTF-8, given in pieces of any length: a code unit or
// a surrogate pair may be split between two pieces. Unpaired surrogates become U+FFFD.
class CUtf16LeDecoder
{
public:
    // Appends to `out` the characters that `bytes` completes.
    void Append(std::span<const std::uint8_t> bytes, std::string& out);
    // The end of the text: a high surrogate still waiting for its pair becomes U+FFFD, and an
    // odd last byte is ignored.
    void Finish(std::string& out);

private:
    void AppendUnit(char32_t unit, std::string& out);

    std::optional<std::uint8_t> m_lowByte;
    std::optional<char32_t> m_highSurrogate;
};
