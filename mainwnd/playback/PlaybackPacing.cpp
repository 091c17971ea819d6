#include "mainwnd/playback/PlaybackPacing.h"

#include <algorithm>

int PlaybackSleepMs(int frameRate, int lastPaintMs)
{
    const int rate = std::max(1, frameRate);
    return std::max(1, 1000 / rate - lastPaintMs);
}
