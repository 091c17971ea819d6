/*
 * Keeps the installed interface in one file-scope pointer; CCurrentUiScope saves and restores it,
 * so nested scopes must end in reverse order to leave the right one installed.
 */
#include "platform/ui/Ui.h"

#include <stdexcept>

namespace
{
CUserInterface* g_currentUi = nullptr;
}

CUserInterface& CurrentUi()
{
    if (g_currentUi == nullptr)
        throw std::logic_error("No user interface is installed");
    return *g_currentUi;
}

void SetCurrentUi(CUserInterface* ui)
{
    g_currentUi = ui;
}

bool UserConfirms(const std::string& question)
{
    return CurrentUi().AskYesNo(question) == Answer::Yes;
}

CCurrentUiScope::CCurrentUiScope(CUserInterface& ui)
    : m_previous(g_currentUi)
{
    g_currentUi = &ui;
}

CCurrentUiScope::~CCurrentUiScope()
{
    g_currentUi = m_previous;
}
