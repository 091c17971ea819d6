#include "fuzz/FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>

void CDecliningUserInterface::FatalError(const std::string& text)
{
    std::fprintf(stderr, "fatal error box: %s\n", text.c_str());
    std::abort();
}

CFuzzModelEnvironment::CFuzzModelEnvironment()
{
    m_clock.Set(kClockMs);
    SetCurrentClock(&m_clock);
}

CFuzzModelEnvironment::~CFuzzModelEnvironment()
{
    SetCurrentClock(nullptr);
}
