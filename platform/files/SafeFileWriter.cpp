#include "platform/files/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{

// As many links as the kernel follows in one path.
constexpr int kMaxLinkHops = 40;
// Room for the temporary's suffix within a file name of 255 bytes.
constexpr std::size_t kMaxTemporaryStem = 200;
constexpr int kTemporaryNameAttempts = 100;
// A temporary is the target's name, this mark and kSuffixLength letters or digits, so that the
// next save of the same file knows what a save that never ended left behind.
constexpr char kTemporaryMark[] = ".sparvane-save-";
constexpr std::size_t kSuffixLength = 6;
// A name alone could be a user's own file's, so each temporary also carries its own name in
// this extended attribute while it is one; on a file system without such attributes the
// leftovers of killed saves simply stay.
constexpr char kTemporaryAttribute[] = "user.sparvane.save-temporary";
// Until it is complete, only the user can open the temporary.
constexpr mode_t kTemporaryMode = 0600;
constexpr mode_t kNewFileMode = 0666;

CFileWriteError ErrorOf(int errorNumber)
{
    return CFileWriteError(std::generic_category().message(errorNumber), errorNumber);
}

// The file the path names after following symbolic links of its last part, even where the
// last link points to no file yet.
std::filesystem::path FollowLinks(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    for (int hops = 0;; ++hops)
    {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return target;
        if (hops == kMaxLinkHops)
            throw ErrorOf(ELOOP);
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(target, error);
        if (error)
            throw ErrorOf(error.value());
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomSuffix()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kSuffixLetters) - 2);
    std::string suffix(kSuffixLength, ' ');
    for (char& letter : suffix)
        letter = kSuffixLetters[pick(generator)];
    return suffix;
}

// The start of the names of the temporaries of the target named `name`. A name too long to
// take the suffix is cut, and a digest of the whole name keeps it the target's own.
std::string TemporaryStem(const std::string& name)
{
    if (name.size() <= kMaxTemporaryStem)
        return name;
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : name)
        digest = (digest ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(digest));
    return name.substr(0, kMaxTemporaryStem - 17) + "~" + hex;
}

bool IsTemporaryOf(const std::string& entry, const std::string& prefix)
{
    if (entry.size() != prefix.size() + kSuffixLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return entry.find_first_not_of(kSuffixLetters, prefix.size()) == std::string::npos;
}

// Whether the open file carries the mark that a save gave its temporary named `name`.
bool IsMarkedAsTemporary(int fd, const std::string& name)
{
    std::string value(name.size() + 1, '\0');
    const ssize_t size = fgetxattr(fd, kTemporaryAttribute, value.data(), value.size());
    return size == static_cast<ssize_t>(name.size()) && value.compare(0, name.size(), name) == 0;
}

// The permission bits that creating a file with `mode` gives under the process's umask, read
// without changing it (umask() would, for every thread at once); the user's bits alone when
// it cannot be read.
mode_t ModeUnderUmask(mode_t mode)
{
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status)
        return mode & 0700;
    unsigned int mask = 077;
    char line[256];
    while (std::fgets(line, sizeof(line), status))
    {
        if (std::sscanf(line, "Umask: %o", &mask) == 1)
            break;
    }
    std::fclose(status);
    return mode & ~static_cast<mode_t>(mask) & 0777;
}

// Removes the temporaries of earlier saves of the same target that ended without removing
// them (the program was killed or the machine stopped). A temporary that a save still writes
// is locked by it and stays, and so does anything that is not a regular file of this user.
void RemoveLeftTemporaries(const std::filesystem::path& folder, const std::string& stem)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return;
    const std::string prefix = stem + kTemporaryMark;
    const int folderFd = dirfd(listing);
    while (const dirent* entry = readdir(listing))
    {
        if (!IsTemporaryOf(entry->d_name, prefix))
            continue;
        const int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status {};
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            IsMarkedAsTemporary(fd, entry->d_name) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folderFd, entry->d_name, 0);
        close(fd);
    }
    closedir(listing);
}

// Closes a file descriptor (none when negative) at the end of its scope.
class CDescriptorGuard
{
public:
    explicit CDescriptorGuard(int fd) : m_fd(fd) {}
    ~CDescriptorGuard()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    CDescriptorGuard(const CDescriptorGuard&) = delete;
    CDescriptorGuard& operator=(const CDescriptorGuard&) = delete;

    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

// Makes the folder's entries durable. Not every file system can sync a folder, and the file is
// complete under its name whatever the result, so failures are not reported.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

} // namespace

CSafeFileWriter::CSafeFileWriter(const std::string& path)
{
    const std::filesystem::path target = FollowLinks(path);
    m_targetPath = target.string();

    struct stat existing {};
    const bool replacing = lstat(target.c_str(), &existing) == 0;
    if (replacing)
    {
        if (S_ISDIR(existing.st_mode))
            throw ErrorOf(EISDIR);
        if (!S_ISREG(existing.st_mode))
            throw CFileWriteError("not a regular file", EINVAL);
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            throw ErrorOf(errno);
    }

    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string stem = TemporaryStem(target.filename().string());
    RemoveLeftTemporaries(folder, stem);
    if (!CreateUnnamedTemporary(folder, stem))
        CreateNamedTemporary(folder, stem);
    m_replacing = replacing;
    m_finalMode = replacing ? existing.st_mode & 0777 : ModeUnderUmask(kNewFileMode);
}

bool CSafeFileWriter::CreateUnnamedTemporary(const std::filesystem::path& folder, const std::string& stem)
{
    m_fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kTemporaryMode);
    if (m_fd < 0)
        return false;
    // The lock tells a later save that this temporary is being written; it lasts as long as the
    // file stays open here, and a file system without locks only loses that protection.
    flock(m_fd, LOCK_EX | LOCK_NB);
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt <= kTemporaryNameAttempts; ++attempt)
    {
        const std::string name = stem + kTemporaryMark + RandomSuffix();
        m_marked = fsetxattr(m_fd, kTemporaryAttribute, name.data(), name.size(), 0) == 0;
        const std::filesystem::path temporary = folder / name;
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
        {
            m_temporaryPath = temporary.string();
            return true;
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    // Where a file cannot get its name later (no /proc), it gets one at its creation.
    close(std::exchange(m_fd, -1));
    m_marked = false;
    return false;
}

void CSafeFileWriter::CreateNamedTemporary(const std::filesystem::path& folder, const std::string& stem)
{
    std::string name;
    for (int attempt = 0; m_fd < 0; ++attempt)
    {
        name = stem + kTemporaryMark + RandomSuffix();
        const std::filesystem::path temporary = folder / name;
        m_fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kTemporaryMode);
        if (m_fd >= 0)
            m_temporaryPath = temporary.string();
        else if ((errno != EEXIST && errno != EINTR) || attempt == kTemporaryNameAttempts)
            throw ErrorOf(errno);
    }
    // Locked and marked as an unnamed temporary is, but only once it has its name.
    flock(m_fd, LOCK_EX | LOCK_NB);
    m_marked = fsetxattr(m_fd, kTemporaryAttribute, name.data(), name.size(), 0) == 0;
}

CSafeFileWriter::~CSafeFileWriter()
{
    RemoveTemporary();
}

void CSafeFileWriter::Fail(int errorNumber)
{
    m_failure = errorNumber;
    throw ErrorOf(errorNumber);
}

void CSafeFileWriter::RemoveTemporary()
{
    if (m_fd >= 0)
        close(std::exchange(m_fd, -1));
    if (!m_committed && !m_temporaryPath.empty())
        unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}

void CSafeFileWriter::Write(const void* data, std::size_t size)
{
    if (m_failure != 0 || m_fd < 0)
        throw ErrorOf(m_failure != 0 ? m_failure : EBADF);
    const auto* next = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = write(m_fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            Fail(errno);
        // A regular file takes at least one byte or says why not; nothing written is no progress.
        if (written == 0)
            Fail(EIO);
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

std::int64_t CSafeFileWriter::Seek(std::int64_t offset, int whence)
{
    const off_t position = lseek(m_fd, static_cast<off_t>(offset), whence);
    if (position < 0)
        Fail(errno);
    return position;
}

std::int64_t CSafeFileWriter::Size() const
{
    struct stat status {};
    if (fstat(m_fd, &status) != 0)
        throw ErrorOf(errno);
    return status.st_size;
}

void CSafeFileWriter::Commit()
{
    if (m_failure != 0 || m_fd < 0)
        throw ErrorOf(m_failure != 0 ? m_failure : EBADF);
    // A replaced file keeps its bits or is not replaced; a new file on a file system that
    // fixes the bits itself (FAT) gets what that gives.
    if (fchmod(m_fd, m_finalMode) != 0 && m_replacing)
        Fail(errno);
    if (fsync(m_fd) != 0)
        Fail(errno);
    // The temporary stays locked past the close, until it has its target's name.
    const CDescriptorGuard lockHolder(dup(m_fd));
    if (close(std::exchange(m_fd, -1)) != 0)
        Fail(errno);
    if (rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
        Fail(errno);
    m_committed = true;
    // The mark stays until the file has the target's name, so that a save killed before leaves
    // a temporary the next save knows. Left on the target by a kill now, it names another file
    // and marks nothing.
    if (m_marked)
        fremovexattr(lockHolder.Descriptor(), kTemporaryAttribute);
    const std::filesystem::path target(m_targetPath);
    SyncFolder(target.has_parent_path() ? target.parent_path() : ".");
}

void WriteFileSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    CSafeFileWriter file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}
