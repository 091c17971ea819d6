#pragma once

// Text found in archived strings. Our files hold UTF-8; files of the older Windows program hold
// Windows-1252 in the same narrow strings, and UTF-16LE in wide strings. Every string read from
// a file passes through here, so the program only ever sees UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Each byte as its Windows-1252 character, in UTF-8. The five bytes that code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value.
std::string Windows1252ToUtf8(std::string_view bytes);

// The rule for narrow strings: valid UTF-8 is kept as it is; anything else is Windows-1252.
std::string NarrowTextToUtf8(std::string_view bytes);

// UTF-16LE code units (two bytes each; an odd last byte is ignored) in UTF-8. Unpaired
// surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
