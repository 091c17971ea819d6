#pragma once

// The save of a changed emitter library when the main window closes.

#include <functional>

class CGlintmoteApp;

// Writes the library and clears `libraryModified`. When its file cannot be written the close
// waits for the user, who is told why and which backup holds the changes, and chooses: Yes saves
// the library under another name (`saveLibraryAs`, true when it saved), No closes without it,
// Cancel goes back to the window. True when the close may go on.
bool SaveLibraryBeforeClose(CGlintmoteApp& app, int& libraryModified, const std::function<bool()>& saveLibraryAs);
