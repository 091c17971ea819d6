#include "platform/settings/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/settings/InstanceHandOver.h"

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Without XDG_RUNTIME_DIR this is a folder of the user's own in the temporary folder, made
// user-only; it is empty when no such folder can be had, never the shared temporary folder.
QString RuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString LockFilePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("sparvane.lock"));
}
}

CSingleInstanceLock::CSingleInstanceLock()
    : m_folder(RuntimeFolder()), m_lockFile(LockFilePath(m_folder))
{
}

CSingleInstanceLock::CSingleInstanceLock(const std::string& folder)
    : m_folder(QString::fromStdString(folder)), m_lockFile(LockFilePath(m_folder))
{
}

std::string CSingleInstanceLock::FolderProblem() const
{
    if (m_folder.isEmpty())
        return "the user has no runtime folder of their own";
    // Not followed: a link may lead anywhere.
    struct stat status {};
    if (lstat(QFile::encodeName(m_folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return "its folder is missing or is no folder";
    if (status.st_uid != geteuid())
        return "its folder belongs to another user";
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return "other users can reach its folder";
    if (InstanceSocketPath(m_folder.toStdString()).size() > MaxInstanceSocketPathBytes())
        return "the path of its folder is too long for the socket beside it, whose path may have at most " +
               std::to_string(MaxInstanceSocketPathBytes()) + " bytes";
    return {};
}

CSingleInstanceLock::Result CSingleInstanceLock::TryAcquire()
{
    m_failureReason.clear();
    if (m_lockFile.isLocked())
        return Result::Acquired;
    m_failureReason = FolderProblem();
    if (!m_failureReason.empty())
        return Result::Unavailable;
    // No age limit: a lock counts as stale only when the process that wrote it is gone, which
    // QLockFile checks by its process id.
    m_lockFile.setStaleLockTime(0);
    if (m_lockFile.tryLock(0))
        return Result::Acquired;

    switch (m_lockFile.error())
    {
    case QLockFile::LockFailedError:
        // A lock file whose owner cannot be read names no instance, and it never goes stale.
        if (m_lockFile.getLockInfo(nullptr, nullptr, nullptr))
            return Result::HeldByAnotherInstance;
        m_failureReason = "it names no running program";
        break;
    case QLockFile::PermissionError:
        m_failureReason = "permission denied";
        break;
    default:
        m_failureReason = "its folder cannot hold it";
        break;
    }
    return Result::Unavailable;
}

std::string CSingleInstanceLock::FilePath() const
{
    return m_lockFile.fileName().toStdString();
}

std::string CSingleInstanceLock::Folder() const
{
    return m_folder.toStdString();
}

qint64 CSingleInstanceLock::HolderProcessId() const
{
    qint64 processId = 0;
    return m_lockFile.getLockInfo(&processId, nullptr, nullptr) ? processId : 0;
}
