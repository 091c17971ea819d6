#pragma once

// Long simulation work on the GUI thread (an emitter's preload steps, the re-simulation of a
// layer) tells the application's watcher of its progress between its steps, so that a window
// can show that it is busy, keep answering and let the user stop the work. Without a watcher
// the work runs to its end.

class CGlintmoteApp;

// How far work has got between two of its steps.
struct CWorkProgress
{
    // The frame the simulation has reached, and the frame the work goes to.
    int frame = 0;
    int lastFrame = 0;
    // In an emitter's preload: the steps run so far and the steps it has in all; 0 and 0
    // elsewhere.
    int preloadStepsDone = 0;
    int preloadSteps = 0;
};

class CSimulationWatcher
{
public:
    virtual ~CSimulationWatcher() = default;
    // Work begins and ends; work begun inside other work is part of it.
    virtual void BeginWork() = 0;
    virtual void EndWork() = 0;
    // Between two steps of the work, which has reached `frame`: false once the work is to stop,
    // and then for the rest of the outermost work.
    virtual bool ContinueWork(int frame) = 0;
    // The same, told how far the work has got.
    virtual bool ContinueWorkAt(const CWorkProgress& progress) { return ContinueWork(progress.frame); }
};

// One piece of work for the application's watcher, while it lives.
class CSimulationWork
{
public:
    explicit CSimulationWork(CGlintmoteApp& app);
    ~CSimulationWork();
    CSimulationWork(const CSimulationWork&) = delete;
    CSimulationWork& operator=(const CSimulationWork&) = delete;

    // True while the work is to go on (always without a watcher).
    bool Continue(const CWorkProgress& progress);

private:
    CSimulationWatcher* m_watcher;
};
