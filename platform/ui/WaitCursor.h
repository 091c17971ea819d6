#pragma once

// Shows the wait cursor over the whole application for the lifetime of the object. Without a
// GUI application (display-free tests) it does nothing.

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_shown = false;
};
