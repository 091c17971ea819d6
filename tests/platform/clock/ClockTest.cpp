/*
 * Checks that CManualClock changes only on Set or Advance and wraps as a 32-bit count, that
 * SetCurrentClock swaps what CurrentClock returns with null giving back a CSteadyClock, and that
 * CSteadyClock never falls.
 */
#include "platform/clock/Clock.h"

#include <gtest/gtest.h>

TEST(ClockTest, ManualClockMovesOnlyWhenToldAndWraps)
{
    CManualClock clock;
    EXPECT_EQ(clock.Milliseconds(), 0u);
    clock.Advance(40);
    EXPECT_EQ(clock.Milliseconds(), 40u);
    clock.Set(0xFFFFFFF0u);
    // 0xFFFFFFF0 plus 0x20 is 0x100000010, which wraps to 0x10 in 32 bits.
    clock.Advance(0x20);
    EXPECT_EQ(clock.Milliseconds(), 0x10u);
}

TEST(ClockTest, CurrentClockCanBeReplacedAndRestored)
{
    CManualClock manual;
    manual.Set(1234);
    SetCurrentClock(&manual);
    EXPECT_EQ(CurrentClock().Milliseconds(), 1234u);
    manual.Advance(1);
    EXPECT_EQ(CurrentClock().Milliseconds(), 1235u);

    SetCurrentClock(nullptr);
    EXPECT_NE(&CurrentClock(), &manual);
    EXPECT_NE(dynamic_cast<CSteadyClock*>(&CurrentClock()), nullptr);
}

TEST(ClockTest, SteadyClockNeverGoesBack)
{
    const CSteadyClock clock;
    std::uint32_t previous = clock.Milliseconds();
    for (int i = 0; i < 1000; ++i)
    {
        const std::uint32_t now = clock.Milliseconds();
        ASSERT_GE(now, previous);
        previous = now;
    }
}
