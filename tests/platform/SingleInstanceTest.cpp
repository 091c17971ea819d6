#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// QLockFile locks per process, so the other instance is a forked child. The child reports
// through its exit status whether it got the lock; with holdAndCrash it leaves without
// releasing it, as a crashed instance would.
namespace
{
constexpr int kAcquired = 0;
constexpr int kRefused = 1;

struct ChildResult
{
    pid_t pid = -1;
    int exitStatus = -1;
};

ChildResult TryAcquireInChild(const std::string& folder, bool holdAndCrash)
{
    ChildResult result;
    result.pid = fork();
    if (result.pid == 0)
    {
        // Leak the lock on purpose when crashing: _exit runs no destructors.
        auto* lock = new CSingleInstanceLock(folder);
        const bool acquired = lock->TryAcquire();
        if (!holdAndCrash)
            delete lock;
        _exit(acquired ? kAcquired : kRefused);
    }
    int status = 0;
    if (result.pid > 0 && waitpid(result.pid, &status, 0) == result.pid && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

class SingleInstanceLockTest : public ::testing::Test
{
protected:
    std::string Folder() const { return m_folder.path().toStdString(); }

    QTemporaryDir m_folder;
};
}

TEST_F(SingleInstanceLockTest, SecondProcessIsRefusedWhileTheFirstHoldsTheLock)
{
    {
        CSingleInstanceLock lock(Folder());
        ASSERT_TRUE(lock.TryAcquire());
        EXPECT_TRUE(lock.TryAcquire());
        EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kRefused);
    }
    EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kAcquired);
}

// The lock file is written once at start: its age says nothing about whether its owner still runs.
TEST_F(SingleInstanceLockTest, OldLockOfARunningProcessStillBlocks)
{
    CSingleInstanceLock lock(Folder());
    ASSERT_TRUE(lock.TryAcquire());
    QFile lockFile(m_folder.filePath(QStringLiteral("sparvane.lock")));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lockFile.close();

    EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kRefused);
}

TEST_F(SingleInstanceLockTest, LockOfACrashedProcessDoesNotBlock)
{
    const ChildResult crashed = TryAcquireInChild(Folder(), true);
    ASSERT_EQ(crashed.exitStatus, kAcquired);
    ASSERT_TRUE(QFile::exists(m_folder.filePath(QStringLiteral("sparvane.lock"))));

    CSingleInstanceLock lock(Folder());
    EXPECT_TRUE(lock.TryAcquire());
}

TEST_F(SingleInstanceLockTest, LockFileNamingAProcessThatDoesNotRunDoesNotBlock)
{
    // A process that has exited and been reaped: its id names no running process.
    const pid_t gonePid = fork();
    if (gonePid == 0)
        _exit(0);
    ASSERT_GT(gonePid, 0);
    ASSERT_EQ(waitpid(gonePid, nullptr, 0), gonePid);
    ASSERT_NE(kill(gonePid, 0), 0);

    QFile lockFile(m_folder.filePath(QStringLiteral("sparvane.lock")));
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(QByteArray::number(gonePid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n');
    lockFile.close();

    CSingleInstanceLock lock(Folder());
    EXPECT_TRUE(lock.TryAcquire());
}
