#include "platform/files/SafeFileWriter.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// As many links as the kernel follows in one path.
constexpr int kMaxLinkHops = 40;
// Room for the temporary's suffix within a file name of 255 bytes.
constexpr std::size_t kMaxTemporaryStem = 200;
constexpr int kTemporaryNameAttempts = 100;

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

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(generator)];
    return suffix;
}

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
    const std::string stem = target.filename().string().substr(0, kMaxTemporaryStem);
    for (int attempt = 0; m_fd < 0; ++attempt)
    {
        const std::filesystem::path temporary = folder / (stem + "." + RandomSuffix());
        m_fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            m_temporaryPath = temporary.string();
        else if ((errno != EEXIST && errno != EINTR) || attempt == kTemporaryNameAttempts)
            throw ErrorOf(errno);
    }
    if (replacing && fchmod(m_fd, existing.st_mode & 0777) != 0)
    {
        const int error = errno;
        RemoveTemporary();
        throw ErrorOf(error);
    }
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
    if (fsync(m_fd) != 0)
        Fail(errno);
    if (close(std::exchange(m_fd, -1)) != 0)
        Fail(errno);
    if (rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0)
        Fail(errno);
    m_committed = true;
    const std::filesystem::path target(m_targetPath);
    SyncFolder(target.has_parent_path() ? target.parent_path() : ".");
}

void WriteFileSafely(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    CSafeFileWriter file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}
