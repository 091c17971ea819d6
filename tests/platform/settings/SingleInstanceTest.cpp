#include "platform/settings/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/InstanceHandOver.h"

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

// The folder holds the socket that later starts send their files through as well: one that
// another user could reach or swap is not used, and neither is one too deep for a socket.
TEST_F(SingleInstanceLockTest, AFolderOthersCanReachOrTooDeepForTheSocketIsUnavailable)
{
    const QString open = m_folder.filePath(QStringLiteral("open"));
    const QString groupReadable = m_folder.filePath(QStringLiteral("group"));
    const QString linked = m_folder.filePath(QStringLiteral("linked"));
    const QString own = m_folder.filePath(QStringLiteral("own"));
    for (const QString& folder : {open, groupReadable, own})
        ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(groupReadable).constData(), 0750), 0);
    ASSERT_EQ(chmod(QFile::encodeName(own).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(own, linked));
    // Deep enough that the socket's path is one byte longer than a socket takes.
    QString deep = own;
    const std::size_t socketName = std::string("/sparvane.socket").size();
    while (std::size_t(QFile::encodeName(deep).size()) + socketName + 1 < MaxInstanceSocketPathBytes() + 1)
        deep += QStringLiteral("/d");
    while (std::size_t(QFile::encodeName(deep).size()) + socketName < MaxInstanceSocketPathBytes() + 1)
        deep += QStringLiteral("e");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_EQ(chmod(QFile::encodeName(deep).constData(), 0700), 0);
    ASSERT_EQ(InstanceSocketPath(deep.toStdString()).size(), MaxInstanceSocketPathBytes() + 1);

    const struct
    {
        QString folder;
        std::string reason;
    } cases[] = {
        {open, "other users can reach its folder"},
        {groupReadable, "other users can reach its folder"},
        {linked, "its folder is missing or is no folder"},
        {deep, "the path of its folder is too long for the socket beside it, whose path may have at most " +
                   std::to_string(MaxInstanceSocketPathBytes()) + " bytes"},
    };
    for (const auto& unusable : cases)
    {
        CSingleInstanceLock lock(unusable.folder.toStdString());
        EXPECT_EQ(lock.TryAcquire(), Result::Unavailable) << unusable.folder.toStdString();
        EXPECT_EQ(lock.FailureReason(), unusable.reason);
        EXPECT_FALSE(QFile::exists(QDir(unusable.folder).filePath(QStringLiteral("sparvane.lock"))));
    }

    // One byte shorter, the socket fits: a later start reaches the first through it.
    const QString deepest = deep.left(deep.size() - 1);
    ASSERT_TRUE(QDir().mkpath(deepest));
    ASSERT_EQ(chmod(QFile::encodeName(deepest).constData(), 0700), 0);
    CSingleInstanceLock lock(deepest.toStdString());
    ASSERT_EQ(lock.TryAcquire(), Result::Acquired);
    CInstanceServer server(deepest.toStdString());
    ASSERT_TRUE(server.Listen()) << server.FailureReason();
    std::future<HandOverResult> answer = std::async(std::launch::async, [&] {
        return HandOverToRunningInstance(deepest.toStdString(), "", 5000);
    });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents();
    EXPECT_EQ(answer.get(), HandOverResult::Taken);
}

// Without XDG_RUNTIME_DIR, another user may have made the folder that would stand in for the
// runtime folder in the temporary folder: neither it nor the temporary folder itself is used.
TEST_F(SingleInstanceLockTest, WithoutARuntimeFolderTheSharedTemporaryFolderIsNeverUsed)
{
    struct Restore
    {
        QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        QByteArray temporary = qgetenv("TMPDIR");
        ~Restore()
        {
            qputenv("XDG_RUNTIME_DIR", runtime);
            if (temporary.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", temporary);
        }
    } restore;
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(m_folder.path()));

    QString standIn;
    {
        CSingleInstanceLock own;
        EXPECT_EQ(own.TryAcquire(), Result::Acquired);
        standIn = QString::fromStdString(own.Folder());
        struct stat status {};
        ASSERT_EQ(lstat(own.Folder().c_str(), &status), 0);
        EXPECT_NE(own.Folder(), Folder());
        EXPECT_EQ(status.st_uid, geteuid());
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    ASSERT_TRUE(QDir(standIn).removeRecursively());

    // Made first by someone else, open to all; another user's where the system lets the test
    // give it away.
    ASSERT_TRUE(QDir().mkdir(standIn));
    ASSERT_EQ(chmod(QFile::encodeName(standIn).constData(), 0777), 0);
    const bool givenAway = geteuid() == 0 && chown(QFile::encodeName(standIn).constData(), 4321, 4321) == 0;
    CSingleInstanceLock lock;
    const Result result = lock.TryAcquire();
    EXPECT_FALSE(QFile::exists(m_folder.filePath(QStringLiteral("sparvane.lock"))));
    if (givenAway)
    {
        EXPECT_EQ(result, Result::Unavailable);
        EXPECT_NE(lock.FailureReason(), "");
        EXPECT_FALSE(QFile::exists(QDir(standIn).filePath(QStringLiteral("sparvane.lock"))));
    }
    else if (result == Result::Acquired)
    {
        // Only once the folder has been made the user's alone.
        struct stat status {};
        ASSERT_EQ(lstat(lock.Folder().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
}
