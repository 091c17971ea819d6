#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <optional>
#include <vector>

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

// A stage whose paint takes m_paintMs(tick) on the manual clock, either inside RepaintNow or,
// like a widget whose repaint only schedules its paint, after RepaintNow has returned. The
// manual clock stands still while the real timer waits, so each repaint first moves it on to
// when a punctual timer fires: the time the timer was re-armed plus the delay it was armed with.
class CPacedFakeStage : public CFakeStageView
{
public:
    CPacedFakeStage(CManualClock& clock, const CPlaybackTimer& timer) : m_clock(clock), m_timer(timer) {}

    void RepaintNow() override
    {
        if (m_armedAtMs) {
            const std::uint32_t firesAtMs = *m_armedAtMs + static_cast<std::uint32_t>(m_timer.ArmedIntervalMs());
            if (static_cast<std::int32_t>(firesAtMs - m_clock.Milliseconds()) > 0)
                m_clock.Set(firesAtMs);
        }
        m_tickStartsMs.push_back(m_clock.Milliseconds());
        const std::uint32_t paintMs = m_paintMs(static_cast<int>(m_tickStartsMs.size()) - 1);
        CFakeStageView::RepaintNow();
        if (m_paintsAfterReturning)
            QMetaObject::invokeMethod(&m_paintQueue, [this, paintMs] { m_clock.Advance(paintMs); }, Qt::QueuedConnection);
        else
            m_clock.Advance(paintMs);
        m_armedAtMs = m_clock.Milliseconds();
    }

    std::function<std::uint32_t(int tick)> m_paintMs = [](int) { return 0u; };
    bool m_paintsAfterReturning = false;
    std::vector<std::uint32_t> m_tickStartsMs;

private:
    CManualClock& m_clock;
    const CPlaybackTimer& m_timer;
    std::optional<std::uint32_t> m_armedAtMs;
    // Queued paints die with the stage.
    QObject m_paintQueue;
};

class PlaybackTimerTest : public ::testing::Test
{
protected:
    PlaybackTimerTest()
    {
        m_timer.SetStage(&m_stage);
        SetCurrentClock(&m_clock);
    }
    ~PlaybackTimerTest() override { SetCurrentClock(nullptr); }

    // Plays until `ticks` ticks have started, then stops.
    void Play(std::size_t ticks)
    {
        m_timer.Start();
        ASSERT_TRUE(ProcessEventsUntil([&] { return m_stage.m_tickStartsMs.size() >= ticks; }));
        m_timer.Stop();
    }

    int m_frameRate = 30;
    // Pacing reads this clock; it moves only where a test or the stage moves it.
    CManualClock m_clock;
    CPlaybackTimer m_timer{[this] { return m_frameRate; }};
    CPacedFakeStage m_stage{m_clock, m_timer};
};
}

// The stage paints inside the repaint call (false) or after it has returned (true).
class PlaybackTimerPaintTest : public PlaybackTimerTest, public ::testing::WithParamInterface<bool>
{
protected:
    PlaybackTimerPaintTest() { m_stage.m_paintsAfterReturning = GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(PaintInsideOrAfterTheCall, PlaybackTimerPaintTest, ::testing::Bool());

TEST_P(PlaybackTimerPaintTest, TicksStartWhenDueAndEveryTickAdvancesTheSimulation)
{
    // The stage reports its paints' length; the pacing has no use for it.
    m_stage.m_lastPaintMs = 10;
    m_stage.m_paintMs = [](int) { return 10u; };
    m_stage.m_recording = true;
    Play(31);

    // At 30 fps tick k is due at ceil(k x 1000 / 30) ms: thirty frames take one second.
    const std::vector<std::uint32_t> firstStarts(m_stage.m_tickStartsMs.begin(), m_stage.m_tickStartsMs.begin() + 5);
    EXPECT_EQ(firstStarts, (std::vector<std::uint32_t>{0, 34, 67, 100, 134}));
    EXPECT_EQ(m_stage.m_tickStartsMs[30], 1000u);
    for (bool advancing : m_stage.m_paintsAdvancing)
        EXPECT_TRUE(advancing);
    EXPECT_EQ(m_stage.m_samples, static_cast<int>(m_stage.m_paintsAdvancing.size()));
}

TEST_P(PlaybackTimerPaintTest, TheFramesAfterASlowOneMakeUpForIt)
{
    // At 30 fps the first frame takes 50 ms, 16 ms past the second tick's due time.
    m_stage.m_paintMs = [](int tick) { return tick == 0 ? 50u : 5u; };
    Play(4);
    EXPECT_EQ(m_stage.m_tickStartsMs, (std::vector<std::uint32_t>{0, 50, 67, 100}));
}

TEST_F(PlaybackTimerTest, ALongStallStartsThePacingAfresh)
{
    // 200 ms is more than 100 ms past the second tick's due time (34): no burst of frames
    // follows, the ticks count again from 200.
    m_stage.m_paintMs = [](int tick) { return tick == 0 ? 200u : 5u; };
    Play(4);
    EXPECT_EQ(m_stage.m_tickStartsMs, (std::vector<std::uint32_t>{0, 200, 234, 267}));
}

TEST_F(PlaybackTimerTest, AZeroFrameRatePlaysAtOneFrameASecond)
{
    m_frameRate = 0;
    Play(1);
    EXPECT_EQ(m_timer.ArmedIntervalMs(), 1000);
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
