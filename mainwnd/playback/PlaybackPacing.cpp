/*
 * Computes each due time from the tick number, so rounding never accumulates. At 30 fps, tick 1 is
 * due (1000 + 29) / 30 = 34 ms after the origin and tick 3 at 3029 / 30 = 100 ms. NextDelayMs
 * restarts from now once it falls more than max(100 ms, one frame) behind.
 */
#include "mainwnd/playback/PlaybackPacing.h"

#include <algorithm>

std::uint32_t PlaybackTickOffsetMs(std::uint32_t tick, int frameRate)
{
    const auto rate = static_cast<std::uint64_t>(std::max(1, frameRate));
    // The wrap to 32 bits matches the clock's own.
    return static_cast<std::uint32_t>((std::uint64_t{tick} * 1000 + rate - 1) / rate);
}

void CPlaybackPacing::Start(std::uint32_t nowMs, int frameRate)
{
    m_originMs = nowMs;
    m_tick = 0;
    m_frameRate = std::max(1, frameRate);
    m_dueMs = nowMs;
}

int CPlaybackPacing::NextDelayMs(std::uint32_t nowMs, int frameRate)
{
    const int rate = std::max(1, frameRate);
    if (rate != m_frameRate)
        Start(m_dueMs, rate);
    ++m_tick;
    m_dueMs = m_originMs + PlaybackTickOffsetMs(m_tick, m_frameRate);
    const auto behindMs = static_cast<std::int32_t>(nowMs - m_dueMs);
    const auto catchUpMs = std::max(kPlaybackCatchUpMs, static_cast<std::int32_t>(PlaybackTickOffsetMs(1, m_frameRate)));
    if (behindMs > catchUpMs)
        Start(nowMs, m_frameRate);
    return std::max(0, static_cast<std::int32_t>(m_dueMs - nowMs));
}
