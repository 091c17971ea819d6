#include "platform/SingleInstance.h"

#include <QDir>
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

bool CSingleInstanceLock::TryAcquire()
{
    if (m_lockFile.isLocked())
        return true;
    // No age limit: a lock counts as stale only when the process that wrote it is gone, which
    // QLockFile checks by its process id.
    m_lockFile.setStaleLockTime(0);
    return m_lockFile.tryLock(0);
}
