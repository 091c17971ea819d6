#pragma once

// Long simulation work on the GUI thread (an emitter's preload steps, the re-simulation of a
// layer) tells the application's watcher of its progress between its steps, so that a window
// can show that it is busy, keep answering and let the user stop the work. Without a watcher
// the work runs to its end.

class CGlintmoteApp;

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
    bool Continue(int frame);

private:
    CSimulationWatcher* m_watcher;
};
