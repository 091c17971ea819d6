#pragma once

// The keyboard's lock states as the window system keeps them, and their reader.

#include <functional>
#include <memory>
#include <optional>

struct CLockKeyStates
{
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

class CLockKeyReader
{
public:
    virtual ~CLockKeyReader() = default;
    // The states now; nothing when the window system cannot tell them.
    virtual std::optional<CLockKeyStates> Read() = 0;
    // `changed` runs whenever a lock may have changed; Read() then tells how.
    void SetChangedCallback(std::function<void()> changed) { m_changed = std::move(changed); }

protected:
    void NotifyChanged()
    {
        if (m_changed)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

// The reader of the window system that the application runs on: the keyboard extension's
// indicators on X11; elsewhere one that never tells.
std::unique_ptr<CLockKeyReader> NewWindowSystemLockKeyReader();
