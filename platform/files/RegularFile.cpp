/*
 * Opens user-named files for reading only when they are regular files, and reports each failure as
 * a CFileReadError carrying errno. The constructor checks the path and opens it without blocking.
 * It then checks the descriptor and restores blocking reads. Read, RequireRegularFile and
 * ReadRegularFile build on that object, whose destructor closes the descriptor.
 */
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

CFileReadError ReadErrorOf(int errorNumber)
{
    return CFileReadError(std::generic_category().message(errorNumber), errorNumber);
}

// Throws the reason why a file of this mode is not read, if it is not a regular file.
void RequireRegularMode(mode_t mode)
{
    if (S_ISREG(mode))
        return;
    if (S_ISDIR(mode))
        throw CFileReadError("it is a folder, not a file", EISDIR);
    if (S_ISFIFO(mode))
        throw CFileReadError("it is a pipe, not a file", EINVAL);
    if (S_ISSOCK(mode))
        throw CFileReadError("it is a socket, not a file", EINVAL);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        throw CFileReadError("it is a device, not a file", EINVAL);
    throw CFileReadError("it is not a regular file", EINVAL);
}

} // namespace

CRegularFile::CRegularFile(const std::string& path)
{
    // A look before the open spares a device the side effects of being opened.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        throw ReadErrorOf(errno);
    RequireRegularMode(status.st_mode);

    // Without O_NONBLOCK, opening a pipe waits for a writer.
    do
        m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw ReadErrorOf(errno);
    // A throwing constructor runs no destructor, so any failure after open closes the descriptor
    // here before rethrowing.
    try
    {
        if (fstat(m_fd, &status) != 0)
            throw ReadErrorOf(errno);
        RequireRegularMode(status.st_mode);
        // Clearing O_NONBLOCK lets later reads wait for data as usual.
        const int flags = fcntl(m_fd, F_GETFL);
        if (flags < 0 || fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            throw ReadErrorOf(errno);
    }
    catch (...)
    {
        close(m_fd);
        throw;
    }
    // The size comes from the descriptor's fstat, not from the earlier stat of the path.
    m_size = static_cast<std::uint64_t>(status.st_size);
}

CRegularFile::~CRegularFile()
{
    close(m_fd);
}

void CRegularFile::Read(void* data, std::size_t size)
{
    auto* next = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t got = read(m_fd, next, size);
        // An interrupted read is retried. A short read just advances, and zero bytes before size
        // is met means the file ended early.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ReadErrorOf(errno);
        if (got == 0)
            throw CFileReadError("the file ended early", EIO);
        next += got;
        size -= static_cast<std::size_t>(got);
    }
}

void RequireRegularFile(const std::string& path)
{
    // Building the object and at once destroying it runs every check and closes the descriptor.
    const CRegularFile file(path);
}

std::vector<std::uint8_t> ReadRegularFile(const std::string& path)
{
    CRegularFile file(path);
    // The buffer is sized when the file opens. A file that shrinks makes Read throw, and bytes
    // added later are not read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.Read(bytes.data(), bytes.size());
    return bytes;
}
