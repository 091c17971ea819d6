/*
 * Times simulation work from its first BeginWork, and once more than the limit in milliseconds has
 * passed, ContinueWork refuses every further frame.
 */
#include "stage/view/CatchUpTimeLimit.h"

#include <utility>

#include "platform/clock/Clock.h"

void CCatchUpTimeLimit::BeginWork()
{
    // Only the first BeginWork sets the start time; later calls keep it.
    if (std::exchange(m_started, true))
        return;
    m_startMs = CurrentClock().Milliseconds();
}

bool CCatchUpTimeLimit::ContinueWork(int)
{
    // With a limit of 40 and a start at 1000, a check at 1041 stops the work. The flag then stays
    // set.
    if (!m_stopped && CurrentClock().Milliseconds() - m_startMs > static_cast<std::uint32_t>(m_limitMs))
        m_stopped = true;
    return !m_stopped;
}
