/*
 * Construction registers the archived classes and makes a stopped clock current; destruction
 * unsets the clock again.
 */
#include "fuzz/FuzzEnvironment.h"

#include <cstdio>
#include <cstdlib>

#include "model/ArchivedClasses.h"

void CDecliningUserInterface::FatalError(const std::string& text)
{
    std::fprintf(stderr, "fatal error box: %s\n", text.c_str());
    // The abort makes the fuzzer report a crash.
    std::abort();
}

CFuzzModelEnvironment::CFuzzModelEnvironment()
{
    RegisterArchivedClasses();
    m_clock.Set(kClockMs);
    SetCurrentClock(&m_clock);
}

CFuzzModelEnvironment::~CFuzzModelEnvironment()
{
    SetCurrentClock(nullptr);
}
