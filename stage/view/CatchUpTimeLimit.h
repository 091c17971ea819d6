#pragma once

// Watches simulation work that has to end within a time limit and stops it there, quietly: no
// cursor, no dialog, no events let through. A re-simulation during a drag runs under one, so
// that the drag goes on at once and a progress dialog never opens in its middle.

#include <cstdint>

#include "model/emitters/SimulationWork.h"

class CCatchUpTimeLimit final : public CSimulationWatcher
{
public:
    explicit CCatchUpTimeLimit(int limitMs) : m_limitMs(limitMs) {}

    // The work ran into the limit and did not reach its end.
    bool Stopped() const { return m_stopped; }

    void BeginWork() override;
    void EndWork() override {}
    bool ContinueWork(int frame) override;

private:
    int m_limitMs;
    bool m_started = false;
    bool m_stopped = false;
    std::uint32_t m_startMs = 0;
};
