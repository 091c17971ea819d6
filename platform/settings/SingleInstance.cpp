#include "platform/settings/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
QString RuntimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QString LockFilePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("sparvane.lock"));
}
}

CSingleInstanceLock::CSingleInstanceLock()
    : m_lockFile(LockFilePath(RuntimeFolder()))
{
}

CSingleInstanceLock::CSingleInstanceLock(const std::string& folder)
    : m_lockFile(LockFilePath(QString::fromStdString(folder)))
{
}

CSingleInstanceLock::Result CSingleInstanceLock::TryAcquire()
{
    m_failureReason.clear();
    if (m_lockFile.isLocked())
        return Result::Acquired;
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
    return QFileInfo(m_lockFile.fileName()).absolutePath().toStdString();
}

qint64 CSingleInstanceLock::HolderProcessId() const
{
    qint64 processId = 0;
    return m_lockFile.getLockInfo(&processId, nullptr, nullptr) ? processId : 0;
}
