/*
 * Turns the frames drawn between two timer ticks into the status bar's rate text. The unsigned
 * subtraction keeps the gap right across a clock wrap; for example, 30 frames over 1000 ms give
 * "30.0 fps (25)" for a 25 fps project.
 */
#include "mainwnd/playback/FrameRateMeter.h"

#include <cstdio>

namespace
{
constexpr unsigned kFpsScale = 1000;  // frames per millisecond to frames per second
}

std::string CFrameRateMeter::Tick(std::uint32_t nowMs, std::optional<unsigned> framesDrawn,
                                  int projectFrameRate)
{
    std::uint32_t elapsed = nowMs - m_startMs;
    std::uint32_t nextStart = nowMs;
    // A zero gap counts as 1 ms, and the next interval starts 1 ms later so that millisecond is
    // not counted twice.
    if (elapsed == 0) {
        elapsed = 1;
        nextStart = nowMs + 1;
    }
    std::optional<float> rate;
    if (framesDrawn)
        rate = static_cast<float>(static_cast<double>(kFpsScale * *framesDrawn) / elapsed);
    m_startMs = nextStart;
    return FrameRateText(rate, projectFrameRate);
}

std::string FrameRateText(std::optional<float> rate, int projectFrameRate)
{
    char text[64];
    if (rate)
        std::snprintf(text, sizeof text, "%3.1f fps (%d)", static_cast<double>(*rate), projectFrameRate);
    else
        std::snprintf(text, sizeof text, "  0  fps (%d)", projectFrameRate);
    return text;
}
