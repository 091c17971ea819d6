#pragma once

// Runs a test's step among the events that long work on the GUI thread lets through: every time
// events are processed, also from inside such work, where no timer runs. It stops when it goes.

#include <QAbstractEventDispatcher>
#include <QObject>

#include <functional>

class CAmongEvents
{
public:
    explicit CAmongEvents(std::function<void()> step)
        : m_connection(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                        std::move(step)))
    {
    }
    ~CAmongEvents() { QObject::disconnect(m_connection); }
    CAmongEvents(const CAmongEvents&) = delete;
    CAmongEvents& operator=(const CAmongEvents&) = delete;

private:
    QMetaObject::Connection m_connection;
};
