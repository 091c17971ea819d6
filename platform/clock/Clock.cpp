/*
 * Gives the replacement clock that tests set, else a steady clock made on first use. Its count
 * starts then and wraps after about 49.7 days.
 */
#include "platform/clock/Clock.h"

namespace
{
CClock* g_replacementClock = nullptr;

CSteadyClock& SteadyClock()
{
    static CSteadyClock clock;
    return clock;
}
}

std::uint32_t CSteadyClock::Milliseconds() const
{
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

CClock& CurrentClock()
{
    return g_replacementClock ? *g_replacementClock : SteadyClock();
}

void SetCurrentClock(CClock* clock)
{
    g_replacementClock = clock;
}
