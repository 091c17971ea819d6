#pragma once

// Where the program keeps its files, and the path rules for files named by stored projects and
// settings. Folders returned here end in '/'.

#include <functional>
#include <string>

// Whether files can be created in the folder.
using FolderWritableCheck = std::function<bool(const std::string& folder)>;
bool IsWritableFolder(const std::string& folder);

// The folder of the executable, less a last folder named "Debug" or "Release" (any case), as
// the build puts the executable there.
std::string ProgramFolderFromExecutable(const std::string& executablePath);

// The executable's folder when it is writable and holds the default library, as in the build
// tree; else the data folder (created when missing), as for an installed program, whose start-up
// copies the installed default library there.
std::string ResolveProgramFolder(const std::string& executableFolder, const std::string& dataFolder,
                                 const FolderWritableCheck& isWritable = IsWritableFolder);

// folder and name with exactly one '/' between them; an empty folder gives the name alone.
std::string JoinFolder(const std::string& folder, const std::string& name);

// The path as written when it exists; else the file in the same folder whose name matches
// without regard to case; else an empty string.
std::string FindFileIgnoringCase(const std::string& path);

// A path as the Windows program stored it, with '/' in place of every '\'.
std::string ToLocalPath(const std::string& storedPath);
