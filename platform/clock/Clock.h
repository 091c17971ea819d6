#pragma once

// Millisecond tick source. Code that paces or measures time reads CurrentClock(), which tests
// replace with a CManualClock.

#include <chrono>
#include <cstdint>

class CClock
{
public:
    virtual ~CClock() = default;
    // Milliseconds since an arbitrary start, wrapping around like a 32-bit tick count.
    virtual std::uint32_t Milliseconds() const = 0;
};

class CSteadyClock : public CClock
{
public:
    std::uint32_t Milliseconds() const override;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// A clock that moves only when told to.
class CManualClock : public CClock
{
public:
    std::uint32_t Milliseconds() const override { return m_milliseconds; }
    void Set(std::uint32_t milliseconds) { m_milliseconds = milliseconds; }
    void Advance(std::uint32_t milliseconds) { m_milliseconds += milliseconds; }

private:
    std::uint32_t m_milliseconds = 0;
};

// The process-wide clock: a steady clock unless replaced.
CClock& CurrentClock();
// Replaces the process-wide clock (not owned); nullptr restores the steady clock.
void SetCurrentClock(CClock* clock);
