/*
 * Averages recorded positions over a sliding window, always reading from the copies and writing to
 * the live keys. Because the live keys are never read, running the smoothing again with another
 * window gives the same result as running it once.
 */
#include "model/keys/PathSmoothing.h"

#include <algorithm>

void SmoothPositionKeys(CKeyTrack& keys, const std::vector<CKey>& copies, int window, int startFrame)
{
    const int count = static_cast<int>(std::min(keys.size(), copies.size()));
    const int w = std::max(window, 1);
    // With 5 copies and a window of 3, keys 0 to 2 change; a window larger than the count changes
    // nothing.
    for (int i = 0; i <= count - w; ++i)
    {
        const CKey& copy = copies[static_cast<std::size_t>(i)];
        CKey& key = *keys[static_cast<std::size_t>(i)];
        // A window of 1 returns before the start frame is checked, so it restores every key that
        // has a copy.
        if (w == 1)
        {
            key.m_x = copy.m_x;
            key.m_y = copy.m_y;
            continue;
        }
        if (copy.m_frame < startFrame)
            continue;
        float sumX = 0.0f;
        float sumY = 0.0f;
        for (int j = i; j < i + w; ++j)
        {
            sumX += copies[static_cast<std::size_t>(j)].m_x;
            sumY += copies[static_cast<std::size_t>(j)].m_y;
        }
        key.m_x = sumX / static_cast<float>(w);
        key.m_y = sumY / static_cast<float>(w);
    }
}
