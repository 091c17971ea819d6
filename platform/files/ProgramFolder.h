#pragma once

// Where the program finds the files it comes with, and the path rules for files named by stored
// projects and settings. Folders returned here end in '/'.

#include <string>

// The folder of the executable, less a last folder named "Debug" or "Release" (any case), as
// the build puts the executable there.
std::string ProgramFolderFromExecutable(const std::string& executablePath);

// The default library the program comes with: the one the build writes beside the executable,
// else the installed one; empty when there is neither.
std::string ShippedDefaultLibrary(const std::string& executablePath);

// folder and name with exactly one '/' between them; an empty folder gives the name alone.
std::string JoinFolder(const std::string& folder, const std::string& name);

// The path as written when it exists; else the file in the same folder whose name matches
// without regard to case; else an empty string.
std::string FindFileIgnoringCase(const std::string& path);

// A path as the Windows program stored it, with '/' in place of every '\'.
std::string ToLocalPath(const std::string& storedPath);
