#pragma once

// Writing a file so that it ends up either complete or exactly as it was. The bytes go into a
// new temporary file beside the target, unbuffered, every write checked; the temporary is
// flushed to the disk and only then renamed over the target. Any failure removes the
// temporary and leaves an existing target untouched.
//
// The temporary is named after the target: its name, ".sparvane-save-" and six letters or
// digits (a name too long for that is cut and given a digest of the whole). It carries its own
// name in an extended attribute from before it gets that name until it has taken the target's
// place, and only the user may open it until it is committed, when it gets the target's
// permission bits. A save that was killed leaves its temporary behind; the
// next save of the same target removes such leftovers, by their name and their attribute
// together, so a file of the user's that only looks like one stays; a temporary that another
// save is still writing stays too (it holds a lock on it).
//
// A target that is a symbolic link is not replaced: the file it points to is written (the
// link stays a link). A target that exists but is not a regular file (a folder, a device, a
// pipe) is refused, and so is an existing file we may not write to. A new file gets the mode
// the umask gives; a replaced file keeps its permission bits.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>

// A failed write. what() is the reason alone ("File too large", "Permission denied"), for the
// caller to put after its own text.
class CFileWriteError : public std::runtime_error
{
public:
    CFileWriteError(const std::string& reason, int errorNumber) : std::runtime_error(reason), m_errorNumber(errorNumber) {}

    // The errno value of the failure.
    int ErrorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

class CSafeFileWriter
{
public:
    // Creates the temporary file; throws CFileWriteError when the target cannot be written.
    explicit CSafeFileWriter(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~CSafeFileWriter();
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;

    // Writes at the current position. Each of these throws CFileWriteError on failure, and a
    // writer that failed once refuses to commit.
    void Write(const void* data, std::size_t size);
    // Moves the position as lseek does (SEEK_SET, SEEK_CUR, SEEK_END) and returns the new one.
    std::int64_t Seek(std::int64_t offset, int whence);
    std::int64_t Size() const;
    // Flushes the file to the disk, closes it and puts it in the target's place.
    void Commit();

    // The file the writer replaces: the path given, or the file its symbolic link points to.
    const std::string& TargetPath() const { return m_targetPath; }

private:
    // The temporary gets its name only once it is marked and locked, so that a save killed at
    // any step leaves nothing or a temporary that the next save knows. False where the file
    // system cannot do that; then the temporary is named at its creation.
    bool CreateUnnamedTemporary(const std::filesystem::path& folder, const std::string& stem);
    void CreateNamedTemporary(const std::filesystem::path& folder, const std::string& stem);
    [[noreturn]] void Fail(int errorNumber);
    void RemoveTemporary();

    std::string m_targetPath;
    std::string m_temporaryPath;
    int m_fd = -1;
    // The permission bits the file gets when it is committed.
    mode_t m_finalMode = 0;
    bool m_replacing = false;
    // Whether the temporary carries the attribute that marks it as one.
    bool m_marked = false;
    int m_failure = 0;
    bool m_committed = false;
};

// The whole file at once; throws CFileWriteError.
void WriteFileSafely(const std::string& path, const std::vector<std::uint8_t>& bytes);
