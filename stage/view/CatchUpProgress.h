#pragma once

// Keeps the window alive through long simulation work on the GUI thread (an emitter's preload
// steps, the re-simulation of the layers after a jump, at play start or at an output's first
// frame): once the work has run a tenth of a second, the wait cursor, the window's commands
// grey and the windows painting again; from about a second on a progress dialog that shows how
// far the work has got and alone takes the user's clicks. Its Cancel stops the work at the frame
// reached, and so does closing the window. Keys typed into the other windows meanwhile wait for
// the work's end and then act there, in order (HeldKeys.h); a key typed before the dialog showed
// never reaches it. No timer runs meanwhile: what waits for one (a handed-over or dropped file,
// the playback pacing, the previews' redraws) runs once the work has ended, so nothing replaces,
// edits or moves the project under it.
//
// The work goes on exactly as it would without the dialog: the events let through between its
// steps run with the simulation's generators, current frame and motion-blur weight put aside
// and given back afterwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/emitters/SimulationWork.h"
#include "platform/ui/HeldKeys.h"
#include "platform/ui/InputOnlyToWindow.h"
#include "platform/ui/WaitCursor.h"

class CGlintmoteApp;
class QProgressDialog;
class QWidget;

class CCatchUpProgress final : public CSimulationWatcher
{
public:
    // `window`: the dialog's parent.
    CCatchUpProgress(CGlintmoteApp& app, QWidget& window);
    ~CCatchUpProgress() override;
    CCatchUpProgress(const CCatchUpProgress&) = delete;
    CCatchUpProgress& operator=(const CCatchUpProgress&) = delete;

    // Called after the events let through during the work (the stage takes its OpenGL context
    // back), and, once the outermost work has ended after a Cancel, with the frame reached.
    std::function<void()> m_afterEvents;
    std::function<void(int frame)> m_cancelled;
    // The work has run long enough for the window to show it busy (its commands grey), and,
    // after that, it has ended.
    std::function<void()> m_busyChanged;

    // While the dialog is shown: the dialog, else null.
    QProgressDialog* Dialog() const;
    // Stops the work under way as Cancel does; false when none runs.
    bool StopWork();
    // Whether the last outermost work (or the one under way) was stopped before its end.
    bool WasStopped() const { return m_stopped; }
    // Work is under way.
    bool IsWorking() const { return m_depth > 0; }

    void BeginWork() override;
    void EndWork() override;
    bool ContinueWork(int frame) override;
    bool ContinueWorkAt(const CWorkProgress& progress) override;

private:
    void ShowDialog();
    void ShowProgress(const CWorkProgress& progress);
    // With `userInput` false the user's input waits, in order, for a later turn.
    void LetEventsThrough(bool userInput);

    CGlintmoteApp& m_app;
    QWidget& m_window;
    int m_depth = 0;
    std::uint32_t m_startMs = 0;
    std::uint32_t m_lastEventsMs = 0;
    bool m_stopRequested = false;
    bool m_stopped = false;
    int m_reachedFrame = 0;
    bool m_shownBusy = false;
    std::optional<CWaitCursor> m_waitCursor;
    CHeldKeys m_heldKeys;
    std::unique_ptr<QProgressDialog> m_dialog;
    std::optional<CInputOnlyToWindow> m_inputOnlyToDialog;
};
