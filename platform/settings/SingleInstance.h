#pragma once

// Keeps a second copy of the program from running: the first instance holds a lock file in the
// user's runtime folder for as long as it runs. A lock left behind by a process that no longer
// runs (a crash) does not count, and a lock file that cannot be made or read is told apart from
// one that a running instance holds. The folder also holds the socket through which later starts
// reach the first, so only a folder that is the user's alone is used: another user who could
// write there could take the lock first or read what later starts send.

#include <QLockFile>
#include <string>

class CSingleInstanceLock
{
public:
    enum class Result
    {
        Acquired,               // this object holds the lock
        HeldByAnotherInstance,  // a running process holds it
        Unavailable,            // the lock file or its folder cannot be used; FailureReason() says why
    };

    // The lock file "sparvane.lock" in the user's runtime folder; there is none when the user has
    // no runtime folder of their own.
    CSingleInstanceLock();
    // The lock file "sparvane.lock" in the given folder.
    explicit CSingleInstanceLock(const std::string& folder);

    // Acquired also when this object already held the lock. Released on destruction.
    Result TryAcquire();
    std::string FilePath() const;
    // The folder of the lock file.
    std::string Folder() const;
    // The process that holds the lock by its file, 0 when the file names none.
    qint64 HolderProcessId() const;
    // Why the lock was unavailable at the last TryAcquire.
    const std::string& FailureReason() const { return m_failureReason; }

private:
    // Why `m_folder` cannot hold the lock and the socket, empty when it can.
    std::string FolderProblem() const;

    QString m_folder;
    QLockFile m_lockFile;
    std::string m_failureReason;
};
