#pragma once

// Keeps a second copy of the program from running: the first instance holds a lock file in the
// user's runtime folder for as long as it runs. A lock left behind by a process that no longer
// runs (a crash) does not count.

#include <QLockFile>
#include <string>

class CSingleInstanceLock
{
public:
    // The lock file "sparvane.lock" in the user's runtime folder.
    CSingleInstanceLock();
    // The lock file "sparvane.lock" in the given folder.
    explicit CSingleInstanceLock(const std::string& folder);

    // True when this object now holds the lock (or already did); false when another running
    // process holds it or the lock file cannot be written. Released on destruction.
    bool TryAcquire();

private:
    QLockFile m_lockFile;
};
