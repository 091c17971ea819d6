/*
 * Greys a window's commands while some work runs and enables them again afterwards. Close walks
 * actions, and recursively their sub-menus' entries, greying each enabled one that the predicate
 * does not let run and remembering it. Open re-enables the remembered actions that still exist and
 * then forgets them all.
 */
#include "mainwnd/frame/CommandGate.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

std::vector<QAction*> MenuActions(const QMenu& menu)
{
    std::vector<QAction*> actions;
    for (QAction* action : menu.actions())
    {
        if (action->isSeparator())
            continue;
        actions.push_back(action);
        if (const QMenu* sub = action->menu())
            for (QAction* entry : MenuActions(*sub))
                actions.push_back(entry);
    }
    return actions;
}

void CCommandGate::Close(const std::vector<QAction*>& actions)
{
    for (QAction* action : actions)
    {
        CloseOne(action);
        if (const QMenu* sub = action->menu())
            Close(MenuActions(*sub));
    }
}

void CCommandGate::Close(const QMenu& menu)
{
    Close(MenuActions(menu));
}

void CCommandGate::CloseOne(QAction* action)
{
    // An action that is already disabled is skipped, so Open never enables one that something else
    // disabled.
    if (action->isSeparator() || !action->isEnabled() || m_mayRun(action))
        return;
    action->setEnabled(false);
    const bool known = std::any_of(m_greyed.begin(), m_greyed.end(),
                                   [action](const QPointer<QAction>& greyed) { return greyed == action; });
    // An action greyed by an earlier Close and enabled elsewhere since is listed only once when it
    // is greyed again.
    if (!known)
        m_greyed.emplace_back(action);
}

void CCommandGate::Open()
{
    for (const QPointer<QAction>& action : m_greyed)
        if (action)
            action->setEnabled(true);
    m_greyed.clear();
}
