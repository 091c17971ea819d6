/*
 * Finds the files the program comes with and reshapes stored paths. ShippedDefaultLibrary first
 * looks in the folder that ProgramFolderFromExecutable trims, matching the name regardless of case
 * through FindFileIgnoringCase. It then looks in the install location relative to the executable.
 * JoinFolder and ToLocalPath only reshape strings and touch no file.
 */
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>

namespace
{
// The library file that the build writes beside the executable.
const std::string kDefaultLibraryFileName = "Default.sel";
// The default library of an installed program, from the executable's folder.
const std::string kInstalledDefaultLibrary = "../share/sparvane/Default.sel";

// Qt's case-insensitive compare lets "DEBUG" and "Release" both match.
bool IsBuildConfigurationFolder(const std::string& name)
{
    const QString folderName = QString::fromStdString(name);
    return folderName.compare(QLatin1String("debug"), Qt::CaseInsensitive) == 0
        || folderName.compare(QLatin1String("release"), Qt::CaseInsensitive) == 0;
}
}

std::string ProgramFolderFromExecutable(const std::string& executablePath)
{
    // A path without '/' has no folder part, so the current folder stands for it.
    const std::size_t slash = executablePath.find_last_of('/');
    if (slash == std::string::npos)
        return "./";

    // With "/opt/app/Release/prog", folder is "/opt/app/Release/". The name "Release" starts after
    // the previous slash and is erased, which leaves "/opt/app/".
    std::string folder = executablePath.substr(0, slash + 1);
    const std::string withoutSlash = folder.substr(0, slash);
    const std::size_t previousSlash = withoutSlash.find_last_of('/');
    const std::size_t nameStart = previousSlash == std::string::npos ? 0 : previousSlash + 1;
    if (IsBuildConfigurationFolder(withoutSlash.substr(nameStart)))
        folder.erase(nameStart);
    // With "Debug/prog" everything is erased, and the result falls back to "./".
    return folder.empty() ? "./" : folder;
}

std::string ShippedDefaultLibrary(const std::string& executablePath)
{
    const std::string besideExecutable =
        FindFileIgnoringCase(JoinFolder(ProgramFolderFromExecutable(executablePath), kDefaultLibraryFileName));
    if (!besideExecutable.empty())
        return besideExecutable;
    // The install path is taken relative to the executable's absolute folder, and cleanPath folds
    // the "..".
    const QString executableFolder = QFileInfo(QString::fromStdString(executablePath)).absolutePath();
    const QString installed =
        QDir::cleanPath(QDir(executableFolder).filePath(QString::fromStdString(kInstalledDefaultLibrary)));
    return QFileInfo::exists(installed) ? installed.toStdString() : std::string();
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // Trailing slashes of the folder and leading slashes of the name are dropped, so "a//" and
    // "/b" give "a/b". A folder of slashes alone gives "/b".
    const std::size_t folderEnd = folder.find_last_not_of('/');
    const std::size_t nameStart = name.find_first_not_of('/');
    const std::string folderPart = folderEnd == std::string::npos ? "" : folder.substr(0, folderEnd + 1);
    const std::string namePart = nameStart == std::string::npos ? "" : name.substr(nameStart);
    return folderPart + '/' + namePart;
}

std::string FindFileIgnoringCase(const std::string& path)
{
    if (path.empty())
        return {};
    // An exact match wins; a name that differs in case is sought only when the given path is
    // absent.
    if (QFileInfo::exists(QString::fromStdString(path)))
        return path;

    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const QString wantedName = QString::fromStdString(path.substr(folder.size()));
    // A bare name is sought in the current folder, and the path returned stays bare.
    const QDir dir(folder.empty() ? QStringLiteral(".") : QString::fromStdString(folder));
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(wantedName, Qt::CaseInsensitive) == 0)
            return folder + entry.toStdString();
    return {};
}

std::string ToLocalPath(const std::string& storedPath)
{
    std::string path = storedPath;
    // Only separators change; a drive letter or any other Windows form stays as stored.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
