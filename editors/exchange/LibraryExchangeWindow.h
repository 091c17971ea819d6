#pragma once

// The library editor, Add to Library and Replace in the program's window: the real dialogs,
// the stage and the panes around them.

#include <functional>

class CETPreviewView;
class CGlintmoteApp;
struct CMainWindow;

class CLibraryExchangeWindow
{
public:
    // `libraryChanged` makes the library pane refill its tree and the preview show the selected
    // library emitter.
    CLibraryExchangeWindow(CGlintmoteApp& app, CMainWindow& window, CETPreviewView& preview,
                           std::function<void()> libraryChanged);

    // The caller pauses the library preview first and resumes it after.
    void EditStyleLibrary();
    void AddToLibrary();
    void ReplaceEmitter();

private:
    template <typename Command>
    void Run(Command command);

    CGlintmoteApp& m_app;
    CMainWindow& m_window;
    CETPreviewView& m_preview;
    std::function<void()> m_libraryChanged;
};
