/*
 * Turns archived text into UTF-8. NarrowTextToUtf8 keeps a string that IsValidUtf8 accepts and
 * otherwise rewrites it byte by byte as Windows-1252 in the same buffer. CUtf16LeDecoder keeps an
 * odd trailing byte and a waiting high surrogate between Append calls, so the text may be split
 * anywhere. Finish must follow the last piece to flush a lone high surrogate.
 */
#include "platform/archive/TextEncoding.h"

#include <array>

namespace
{

// Windows-1252 characters of the bytes 0x80..0x9F; the bytes from 0xA0 on are Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

std::size_t Utf8Length(char32_t c)
{
    // UTF-8 byte count by code point: U+00E9 takes 2, U+1F600 takes 4.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the Utf8Length(c) bytes of c from `out` on.
void PutUtf8(char* out, char32_t c)
{
    switch (Utf8Length(c))
    {
    case 1: out[0] = static_cast<char>(c); return;
    case 2:
        // U+00E9 gives 0xC3 then 0xA9.
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return;
    case 3:
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return;
    default:
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf8(std::string& out, char32_t c)
{
    char bytes[4];
    PutUtf8(bytes, c);
    out.append(bytes, Utf8Length(c));
}

char32_t Windows1252Character(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    // Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
    return value >= 0x80 && value < 0xA0 ? kWindows1252High[value - 0x80] : value;
}

// Every byte becomes one to three bytes, so converting from the end backwards never writes over
// a byte that is still to be read.
void Windows1252ToUtf8InPlace(std::string& text)
{
    // The first pass sizes the result so the buffer grows once: "a\xE9" needs 1 + 2 = 3 bytes.
    std::size_t converted = 0;
    for (const char byte : text)
        converted += Utf8Length(Windows1252Character(byte));
    std::size_t read = text.size();
    std::size_t write = converted;
    // Growing first keeps the original bytes at the front. Each byte yields at least one byte, so
    // write never falls below read while filling from the back.
    text.resize(converted);
    while (read > 0)
    {
        const char32_t c = Windows1252Character(text[--read]);
        write -= Utf8Length(c);
        PutUtf8(text.data() + write, c);
    }
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size())
    {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The allowed range of the second byte excludes overlong forms, surrogates and values
        // past U+10FFFF.
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        // 0xC0 and 0xC1 are rejected because they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // E0 needs a second byte of A0 or more to reach U+0800; ED stops at 9F to refuse the
            // surrogates D800..DFFF.
            if (lead == 0xE0)
                secondMin = 0xA0;
            else if (lead == 0xED)
                secondMax = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            // F0 needs at least 90 to reach U+10000; F4 stops at 8F to stay within U+10FFFF.
            if (lead == 0xF0)
                secondMin = 0x90;
            else if (lead == 0xF4)
                secondMax = 0x8F;
        }
        else
            return false;

        // A sequence cut off by the end of the string is invalid, and this check keeps the reads
        // below inside the view.
        if (bytes.size() - i < length)
            return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < secondMin || second > secondMax)
            return false;
        // Later bytes need only be continuation bytes; the narrower limits fall on the second byte
        // alone.
        for (std::size_t k = 2; k < length; ++k)
        {
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k])))
                return false;
        }
        i += length;
    }
    return true;
}

std::string NarrowTextToUtf8(std::string text)
{
    // ASCII alone is valid and passes unchanged. A lone 0xE9 fails the check, and then the whole
    // string is read as Windows-1252.
    if (!IsValidUtf8(text))
        Windows1252ToUtf8InPlace(text);
    return text;
}

void CUtf16LeDecoder::Append(std::span<const std::uint8_t> bytes, std::string& out)
{
    std::size_t i = 0;
    // A byte left over from the last piece is the low half of the unit whose high half opens this
    // piece.
    if (m_lowByte && !bytes.empty())
    {
        AppendUnit(*m_lowByte | (bytes[0] << 8), out);
        m_lowByte.reset();
        i = 1;
    }
    // Stopping at i + 1 < size leaves an odd last byte waiting for the next piece.
    for (; i + 1 < bytes.size(); i += 2)
        AppendUnit(bytes[i] | (bytes[i + 1] << 8), out);
    if (i < bytes.size())
        m_lowByte = bytes[i];
}

void CUtf16LeDecoder::Finish(std::string& out)
{
    if (m_highSurrogate)
        AppendUtf8(out, kReplacement);
    // Both fields are cleared, so the decoder can begin a new text.
    m_highSurrogate.reset();
    m_lowByte.reset();
}

void CUtf16LeDecoder::AppendUnit(char32_t unit, std::string& out)
{
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    // A waiting high surrogate and a low one combine. D83D then DE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = U+1F600.
    if (m_highSurrogate)
    {
        if (low)
        {
            AppendUtf8(out, 0x10000 + ((*m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
            m_highSurrogate.reset();
            return;
        }
        // Any other unit turns the waiting high surrogate into U+FFFD, and the unit is then
        // handled on its own.
        AppendUtf8(out, kReplacement);
        m_highSurrogate.reset();
    }
    // A high surrogate waits for the next unit, and a low one with no high before it becomes
    // U+FFFD.
    if (high)
        m_highSurrogate = unit;
    else
        AppendUtf8(out, low ? kReplacement : unit);
}
