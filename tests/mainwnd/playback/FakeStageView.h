/*
 * Test double of CStageViewLink whose overrides either return a public field the test sets or
 * record the call in one. RepaintNow logs the full-redraw flag before clearing it, then runs the
 * optional m_onPaint hook, so a test can act, for example stop playback, from inside a paint.
 */
#pragma once

// A stage view that records what the main frame asks of it. Its paint clears the full-redraw
// mark as the real paint does, and remembers whether the paint would advance the simulation.

#include <functional>
#include <vector>

#include "mainwnd/frame/StageViewLink.h"

class CFakeStageView : public CStageViewLink
{
public:
    QWidget* Widget() override { return m_widget; }
    void SetNeedsFullRedraw() override { m_needsFullRedraw = true; }
    void SetRefreshBackgrounds() override { m_refreshBackgrounds = true; }
    void RepaintNow() override
    {
        // Logged before the clear, so each entry holds the mark as that paint found it.
        m_paintsAdvancing.push_back(m_needsFullRedraw);
        m_needsFullRedraw = false;
        if (m_onPaint)
            m_onPaint();
    }
    int LastPaintMs() const override { return m_lastPaintMs; }
    unsigned TakeFramesDrawn() override
    {
        // Returns the frames counted since the last call and resets the count, so no frame is
        // reported twice.
        const unsigned frames = m_framesDrawn;
        m_framesDrawn = 0;
        return frames;
    }
    bool IsRecording() const override { return m_recording; }
    void SampleRecordedPosition() override { ++m_samples; }
    bool IsWritingOutput() const override { return m_writingOutput; }
    int PlayStartFrame() const override { return m_playStartFrame; }
    void EvaluateAtFrame(int frame) override { m_evaluatedFrames.push_back(frame); }
    void CatchUp() override {}
    bool IsCatchingUp() const override { return false; }
    int CountLiveParticles() const override { return m_liveParticles; }

    // Stays null unless a test sets a widget.
    QWidget* m_widget = nullptr;
    bool m_needsFullRedraw = false;
    bool m_refreshBackgrounds = false;
    int m_lastPaintMs = 0;
    unsigned m_framesDrawn = 0;
    bool m_recording = false;
    int m_samples = 0;
    bool m_writingOutput = false;
    int m_playStartFrame = 0;
    int m_liveParticles = 0;
    std::vector<bool> m_paintsAdvancing;
    std::vector<int> m_evaluatedFrames;
    std::function<void()> m_onPaint;
};
