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
    // `libraryChanged` makes the library pane refill its tree.
    CLibraryExchangeWindow(CGlintmoteApp& app, CMainWindow& window, CETPreviewView& preview,
                           std::function<void()> libraryChanged);

    // The library preview pauses while the editor runs and then shows the selected emitter.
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
