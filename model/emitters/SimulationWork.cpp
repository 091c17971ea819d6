/*
 * Registers work with the app's watcher, if any, for this object's lifetime, and asks it between
 * steps whether to go on.
 */
#include "model/emitters/SimulationWork.h"

#include "model/project/GlintmoteApp.h"

// The watcher is read once here, so EndWork always goes to the watcher that got BeginWork.
CSimulationWork::CSimulationWork(CGlintmoteApp& app) : m_watcher(app.m_simulationWatcher)
{
    if (m_watcher != nullptr)
        m_watcher->BeginWork();
}

CSimulationWork::~CSimulationWork()
{
    if (m_watcher != nullptr)
        m_watcher->EndWork();
}

bool CSimulationWork::Continue(const CWorkProgress& progress)
{
    return m_watcher == nullptr || m_watcher->ContinueWorkAt(progress);
}
