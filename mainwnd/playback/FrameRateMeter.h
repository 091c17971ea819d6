#pragma once

// The frame rate measured between two ticks of the status bar's frame-rate timer.

#include <cstdint>
#include <optional>
#include <string>

class CFrameRateMeter
{
public:
    void Start(std::uint32_t nowMs) { m_startMs = nowMs; }

    // The status text at a tick. framesDrawn is the count of frames drawn since the last tick,
    // none when nothing plays. Two ticks at the same millisecond count as 1 ms apart.
    std::string Tick(std::uint32_t nowMs, std::optional<unsigned> framesDrawn, int projectFrameRate);

private:
    std::uint32_t m_startMs = 0;
};

// "  0  fps (%d)" without a measured rate, else "%3.1f fps (%d)".
std::string FrameRateText(std::optional<float> rate, int projectFrameRate);
