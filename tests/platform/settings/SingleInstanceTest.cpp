#include "platform/settings/SingleInstance.h"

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
        const bool acquired = lock->TryAcquire() == CSingleInstanceLock::Result::Acquired;
        if (!holdAndCrash)
            delete lock;
        _exit(acquired ? kAcquired : kRefused);
    }
    int status = 0;
    if (result.pid > 0 && waitpid(result.pid, &status, 0) == result.pid && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

using Result = CSingleInstanceLock::Result;

class SingleInstanceLockTest : public ::testing::Test
{
protected:
    std::string Folder() const { return m_folder.path().toStdString(); }
    QString LockFilePath() const { return m_folder.filePath(QStringLiteral("sparvane.lock")); }

    QTemporaryDir m_folder;
};
}

TEST_F(SingleInstanceLockTest, SecondProcessIsRefusedWhileTheFirstHoldsTheLock)
{
    {
        CSingleInstanceLock lock(Folder());
        ASSERT_EQ(lock.TryAcquire(), Result::Acquired);
        EXPECT_EQ(lock.TryAcquire(), Result::Acquired);
        EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kRefused);
    }
    EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kAcquired);
}

// The lock file is written once at start: its age says nothing about whether its owner still runs.
TEST_F(SingleInstanceLockTest, OldLockOfARunningProcessStillBlocks)
{
    CSingleInstanceLock lock(Folder());
    ASSERT_EQ(lock.TryAcquire(), Result::Acquired);
    QFile lockFile(LockFilePath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lockFile.close();

    EXPECT_EQ(TryAcquireInChild(Folder(), false).exitStatus, kRefused);
}

TEST_F(SingleInstanceLockTest, LockOfACrashedProcessDoesNotBlock)
{
    const ChildResult crashed = TryAcquireInChild(Folder(), true);
    ASSERT_EQ(crashed.exitStatus, kAcquired);
    ASSERT_TRUE(QFile::exists(LockFilePath()));

    CSingleInstanceLock lock(Folder());
    EXPECT_EQ(lock.TryAcquire(), Result::Acquired);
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

    QFile lockFile(LockFilePath());
    ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
    lockFile.write(QByteArray::number(gonePid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n');
    lockFile.close();

    CSingleInstanceLock lock(Folder());
    EXPECT_EQ(lock.TryAcquire(), Result::Acquired);
}

// Within one process a second lock object stands for a second instance just as well.
TEST_F(SingleInstanceLockTest, ASecondLockFindsTheLockOfARunningInstance)
{
    CSingleInstanceLock first(Folder());
    ASSERT_EQ(first.TryAcquire(), Result::Acquired);
    CSingleInstanceLock second(Folder());
    EXPECT_EQ(second.TryAcquire(), Result::HeldByAnotherInstance);
    EXPECT_EQ(second.FailureReason(), "");
    EXPECT_EQ(second.FilePath(), LockFilePath().toStdString());
}

TEST_F(SingleInstanceLockTest, ALockFileThatCannotBeMadeOrReadIsUnavailableWithAReason)
{
    QFile notAFolder(m_folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    QFile garbage(LockFilePath());
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a lock\n");
    garbage.close();

    for (const std::string& folder : {m_folder.filePath(QStringLiteral("file")).toStdString(), Folder()})
    {
        CSingleInstanceLock lock(folder);
        EXPECT_EQ(lock.TryAcquire(), Result::Unavailable) << folder;
        EXPECT_NE(lock.FailureReason(), "") << folder;
    }
}
