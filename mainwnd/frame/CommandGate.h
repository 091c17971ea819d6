#pragma once

// Holds the window's commands grey while work the user has not finished runs: a few stay open;
// every other one that was enabled goes grey, and a grey command does not run from its key, its
// button or its menu entry. Once the work has ended, each command the gate greyed is enabled
// again.

#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;

class CCommandGate
{
public:
    // `mayRun`: the command stays open.
    explicit CCommandGate(std::function<bool(const QAction*)> mayRun) : m_mayRun(std::move(mayRun)) {}

    // Greys the enabled commands among `actions`, sub-menus' entries included.
    void Close(const std::vector<QAction*>& actions);
    void Close(const QMenu& menu);
    // Enables again every command the gate greyed that still exists.
    void Open();

private:
    void CloseOne(QAction* action);

    std::function<bool(const QAction*)> m_mayRun;
    std::vector<QPointer<QAction>> m_greyed;
};

// Every entry of the menu, those of its sub-menus included, with the sub-menus' own entries.
std::vector<QAction*> MenuActions(const QMenu& menu);
