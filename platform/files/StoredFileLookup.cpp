/*
 * Resolves paths that a stored document names against the local file system, matching each part of
 * a path without regard to case. FindPathIgnoringCase walks a path one part at a time, asking
 * EntryIgnoringCase for the matching entry of the folder found so far. LocateStoredFile tries the
 * stored path through that search, then trailing parts of the stored folder under the document's
 * folder, and accepts only regular files. CDocumentReadScope sets a folder that
 * DocumentFolderBeingRead returns, and puts the previous one back when it ends, so scopes nest as
 * long as they end in reverse order.
 */
#include "platform/files/StoredFileLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <vector>

#include "platform/files/ProgramFolder.h"

namespace
{

// The folder set by the innermost live CDocumentReadScope; it starts empty and is empty again once
// every scope has ended.
std::string g_documentFolder;

bool Exists(const std::string& path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// The name of the entry of `folder` that matches `part` without regard to case, the spelling as
// written first; empty when none does.
std::string EntryIgnoringCase(const std::string& folder, const std::string& part)
{
    // The exact spelling is tried first, which needs no folder listing and wins over other
    // spellings that differ only in case.
    if (Exists(JoinFolder(folder, part)))
        return part;
    // An empty folder is the start of a relative path, so its entries are looked up in the working
    // directory.
    const QDir dir(folder.empty() ? QStringLiteral(".") : QString::fromStdString(folder));
    const QString wanted = QString::fromStdString(part);
    // Hidden and system entries are listed too, sorted by name, so when several entries differ
    // only in case the same one is taken on every run.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return entry.toStdString();
    return {};
}

std::vector<std::string> PathParts(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The test `<=` gives one more pass after a trailing slash. Empty parts and "." are dropped,
    // so "/a//./b/" gives {"a", "b"}; ".." is kept as a part.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

bool IsDrive(const std::string& part)
{
    return part.size() == 2 && part[1] == ':';
}

std::string ExistingFile(const std::string& path)
{
    const std::string found = FindPathIgnoringCase(path);
    // A folder that matches is rejected, because a stored document names files.
    return !found.empty() && QFileInfo(QString::fromStdString(found)).isFile() ? found : std::string();
}

} // namespace

std::string FindPathIgnoringCase(const std::string& path)
{
    if (path.empty())
        return {};
    if (Exists(path))
        return path;
    // An absolute path starts the walk at "/", and a relative one starts at the empty folder.
    std::string found = path.front() == '/' ? "/" : "";
    for (const std::string& part : PathParts(path))
    {
        const std::string entry = EntryIgnoringCase(found, part);
        if (entry.empty())
            return {};
        // The first part of a relative path stands alone instead of being joined to the empty
        // folder.
        found = found.empty() ? entry : JoinFolder(found, entry);
    }
    return found;
}

std::string LocateStoredFile(const std::string& storedFolder, const std::string& name,
                             const std::string& documentFolder)
{
    const std::string asStored = ExistingFile(JoinFolder(storedFolder, name));
    if (!asStored.empty() || documentFolder.empty())
        return asStored;
    std::vector<std::string> parts = PathParts(storedFolder);
    // With the drive dropped, "C:/Work/Images" has only the parts Work and Images.
    if (!parts.empty() && IsDrive(parts.front()))
        parts.erase(parts.begin());
    // The bound is inclusive, so the last pass joins no parts and looks in documentFolder itself.
    // For the parts {Work, Images} this tries doc/Work/Images/name, then doc/Images/name, then
    // doc/name.
    for (std::size_t first = 0; first <= parts.size(); ++first)
    {
        std::string candidate = documentFolder;
        for (std::size_t i = first; i < parts.size(); ++i)
            candidate = JoinFolder(candidate, parts[i]);
        const std::string found = ExistingFile(JoinFolder(candidate, name));
        if (!found.empty())
            return found;
    }
    return {};
}

std::string DocumentFolderBeingRead()
{
    return g_documentFolder;
}

// The outer folder is kept so that the destructor can restore it when this scope ends inside
// another.
CDocumentReadScope::CDocumentReadScope(const std::string& documentPath) : m_previousFolder(g_documentFolder)
{
    const std::size_t slash = documentPath.rfind('/');
    // The folder is the text before the last '/'. "/x/a.doc" gives "/x", a bare "a.doc" gives ".",
    // and "/a.doc" gives an empty string, which becomes "/".
    g_documentFolder = slash == std::string::npos ? "." : documentPath.substr(0, slash);
    if (g_documentFolder.empty())
        g_documentFolder = "/";
}

CDocumentReadScope::~CDocumentReadScope()
{
    g_documentFolder = m_previousFolder;
}
