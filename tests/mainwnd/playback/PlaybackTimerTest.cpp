#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "mainwnd/playback/PlaybackTimer.h"
#include "mainwnd/playback/FakeStageView.h"
#include "platform/clock/Clock.h"

namespace
{
// Runs the event loop until the condition holds or a generous limit passes.
bool ProcessEventsUntil(const std::function<bool()>& condition, int limitMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

class PlaybackTimerTest : public ::testing::Test
{
protected:
    PlaybackTimerTest()
    {
        m_timer.SetStage(&m_stage);
        SetCurrentClock(&m_clock);
    }
    ~PlaybackTimerTest() override { SetCurrentClock(nullptr); }

    int m_frameRate = 30;
    // Pacing reads this clock; it moves only where a test moves it.
    CManualClock m_clock;
    CFakeStageView m_stage;
    CPlaybackTimer m_timer{[this] { return m_frameRate; }};
};
}

TEST_F(PlaybackTimerTest, EveryTickAdvancesTheSimulationAndReArmsForTheRestOfTheFrame)
{
    m_stage.m_lastPaintMs = 10;
    m_stage.m_recording = true;
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() >= 3; }));
    m_timer.Stop();
    for (bool advancing : m_stage.m_paintsAdvancing)
        EXPECT_TRUE(advancing);
    EXPECT_EQ(m_stage.m_samples, static_cast<int>(m_stage.m_paintsAdvancing.size()));
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1000 / 30 - 10);
}

TEST_F(PlaybackTimerTest, TheWholeTickAndItsLateStartComeOffTheNextPause)
{
    // The stage measures 2 ms of its own paint, but the repaint takes 12 ms in all.
    m_stage.m_lastPaintMs = 2;
    m_stage.m_onPaint = [&] { m_clock.Advance(12); };
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() == 1; }));
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1000 / 30 - 12);

    // The next tick starts 5 ms after it was due.
    m_clock.Advance(1000 / 30 - 12 + 5);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() == 2; }));
    m_timer.Stop();
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1000 / 30 - 12 - 5);
}

TEST_F(PlaybackTimerTest, TheFramesAfterASlowOneMakeUpForIt)
{
    // At 30 fps the first frame takes 50 ms, 17 ms more than its frame time.
    int paints = 0;
    m_stage.m_onPaint = [&] { m_clock.Advance(++paints == 1 ? 50 : 0); };
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() == 1; }));
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1);

    // The second frame starts at 50 ms and is due at 66 ms, the end of its own frame time.
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() == 2; }));
    m_timer.Stop();
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 2 * (1000 / 30) - 50);
}

TEST_F(PlaybackTimerTest, AZeroFrameRateDoesNotStopThePacing)
{
    m_frameRate = 0;
    m_stage.m_onPaint = [&] { m_stage.m_lastPaintMs = 999; };
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() >= 2; }));
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1);
}

TEST_F(PlaybackTimerTest, NoPaintAfterStopEvenWhenStoppedFromInsideThePaint)
{
    m_stage.m_onPaint = [&] { m_timer.Stop(); };
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_stage.m_paintsAdvancing.empty(); }));
    EXPECT_FALSE(m_timer.IsRunning());
    ProcessEventsUntil([] { return false; }, 150);
    EXPECT_EQ(m_stage.m_paintsAdvancing.size(), 1u);
}

TEST_F(PlaybackTimerTest, RepeatedStartsAndStopsAreIdempotent)
{
    m_stage.m_lastPaintMs = 0;
    m_frameRate = 10;  // 100 ms a frame
    m_timer.Start();
    m_timer.Start();
    m_timer.Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_stage.m_paintsAdvancing.empty(); }));
    // Three starts still give one pacing chain: no second paint within the frame time.
    ProcessEventsUntil([] { return false; }, 50);
    EXPECT_EQ(m_stage.m_paintsAdvancing.size(), 1u);
    m_timer.Stop();
    m_timer.Stop();
    EXPECT_FALSE(m_timer.IsRunning());
    m_timer.Start();
    EXPECT_TRUE(m_timer.IsRunning());
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_paintsAdvancing.size() == 2; }));
}
