#pragma once

// When playback's ticks are due. Tick k after the pacing's origin is due k x 1000 / frame rate
// milliseconds after it, rounded up to a whole millisecond: every due time comes from the tick
// count, so no rounding piles up, the played rate never exceeds the frame rate, and the ticks
// after one that ran late make up for it. What a tick's paint does or how long it takes does not
// move the due times. A tick runs late whenever the window system's work or the machine's load
// holds up the event loop, at 60 fps often by more than a frame; up to kPlaybackCatchUpMs (or a
// frame, where that is longer) behind, the next ticks come at once until the pacing is back on
// time. Further behind (a stall, a modal dialog, a window being dragged), the pacing starts again
// from the moment it notices, so the lost time is dropped instead of played back as a burst of
// frames with no pause between them. A frame rate below 1 (a damaged project) is taken as 1.
// Times are milliseconds of a clock that wraps around like a 32-bit tick count.

#include <cstdint>

// About the shortest hitch that a viewer sees as a stall.
constexpr std::int32_t kPlaybackCatchUpMs = 100;

// Milliseconds from the origin to tick `tick`.
std::uint32_t PlaybackTickOffsetMs(std::uint32_t tick, int frameRate);

class CPlaybackPacing
{
public:
    // The first tick is due at once.
    void Start(std::uint32_t nowMs, int frameRate);
    // Called after each tick: moves on to the next tick and returns how long to wait for it
    // (0 when it is already due). A new frame rate takes effect from the tick just played.
    int NextDelayMs(std::uint32_t nowMs, int frameRate);
    // When the next tick is due.
    std::uint32_t DueMs() const { return m_dueMs; }

private:
    std::uint32_t m_originMs = 0;
    // The next tick's number, counted from the origin.
    std::uint32_t m_tick = 0;
    int m_frameRate = 1;
    std::uint32_t m_dueMs = 0;
};
