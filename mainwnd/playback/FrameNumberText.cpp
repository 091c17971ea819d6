/*
 * Converts between a 0-based frame and the edit's 1-based text, both held to 0 ...
 * kMaxFrameNumber, and picks the spin step from how long a button has been held. For example, "12"
 * reads as 11; "-3", "abc" and "" read as 0; and "99999" saturates at 32767 and reads as 32766.
 */
#include "mainwnd/playback/FrameNumberText.h"

#include <algorithm>
#include <cctype>

int FrameFromText(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Saturates once beyond the highest frame, so a long run of digits cannot overflow.
    long long shown = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
        shown = std::min<long long>(shown * 10 + (text[pos] - '0'), kMaxFrameNumber + 1LL);
    if (negative)
        return 0;
    return static_cast<int>(std::clamp<long long>(shown - 1, 0, kMaxFrameNumber));
}

std::string TextFromFrame(int frame)
{
    return std::to_string(std::clamp(frame, 0, kMaxFrameNumber) + 1);
}

int FrameSpinStep(int heldMs)
{
    if (heldMs >= 5000)
        return 10;
    if (heldMs >= 2000)
        return 5;
    return 1;
}
