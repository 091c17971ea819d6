#pragma once

// Opening a file that the user named (a project, a library, a picture, a movie, a text) for
// reading. Only a regular file is opened: a folder, a pipe, a socket or a device is refused
// before anything reads from it, so that a pipe with no writer cannot hold the program in
// open() or read(). The check is made on the opened descriptor, so the path cannot be swapped
// for another kind of file between the check and the read.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A file that could not be opened or read. what() is the reason alone ("No such file or
// directory", "it is a pipe, not a file"), for the caller to put after its own text.
class CFileReadError : public std::runtime_error
{
public:
    CFileReadError(const std::string& reason, int errorNumber) : std::runtime_error(reason), m_errorNumber(errorNumber) {}

    // The errno value of the failure.
    int ErrorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

class CRegularFile
{
public:
    // Opens the file for reading; throws CFileReadError when it is missing, unreadable or not
    // a regular file.
    explicit CRegularFile(const std::string& path);
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;

    std::uint64_t Size() const { return m_size; }
    // Reads exactly `size` bytes from the current position; throws CFileReadError when the
    // file ends before or cannot be read.
    void Read(void* data, std::size_t size);
    // The open descriptor, owned by this object.
    int Descriptor() const { return m_fd; }

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};

// Throws CFileReadError unless `path` is a regular file that can be opened for reading.
void RequireRegularFile(const std::string& path);

// The whole file; throws CFileReadError.
std::vector<std::uint8_t> ReadRegularFile(const std::string& path);
