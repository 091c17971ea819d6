#pragma once

// Loading another library file and saving the library under another name, on the application
// object alone.

#include <string>

class CGlintmoteApp;

// Reads the library file `path`. On success it replaces the library, its name and folder become
// those of the file, and the selection moves to type 0 of the last folder with a type and shape
// 0 of the last shape folder with a shape (-1 for each where there is none). On failure (after
// its message) the library, its name, folder and the selection stay as they were.
bool LoadLibraryFile(CGlintmoteApp& app, const std::string& path);

// Saves the library (with a backup first) as the file `path`, which gives it its name and
// folder; on failure they stay as they were.
bool SaveLibraryFileAs(CGlintmoteApp& app, const std::string& path);
