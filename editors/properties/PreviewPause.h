#pragma once

// Scopes of the Emitter Properties dialog's commands: the preview paused (its paints only fill
// the window) while a command, a sub-dialog or a message box runs, and the wait cursor while
// textures are rebuilt.

#include "editors/previews/EmitterPreviewWnd.h"
#include "platform/ui/WaitCursor.h"

class CPreviewPause
{
public:
    // A null preview (not created yet) is left alone.
    explicit CPreviewPause(CEmitterPreviewWnd* preview) : m_preview(preview)
    {
        if (m_preview)
        {
            m_wasPaused = m_preview->m_paused;
            m_preview->m_paused = 1;
        }
    }
    ~CPreviewPause()
    {
        if (m_preview)
            m_preview->m_paused = m_wasPaused;
    }
    CPreviewPause(const CPreviewPause&) = delete;
    CPreviewPause& operator=(const CPreviewPause&) = delete;

private:
    CEmitterPreviewWnd* m_preview;
    int m_wasPaused = 0;
};
