#include "platform/files/SafeFileWriter.h"

#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using CBytes = std::vector<std::uint8_t>;
using CNames = std::set<std::string>;

// count bytes, each different from its neighbours, starting from `seed`.
CBytes Pattern(std::size_t count, int seed)
{
    CBytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + 7 * i + i / 251);
    return bytes;
}

// The errno value of the CFileWriteError the action throws, after checking that its text is
// the system's text for that value.
int ErrorNumberOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const CFileWriteError& error)
    {
        EXPECT_EQ(std::string(error.what()), std::generic_category().message(error.ErrorNumber()));
        return error.ErrorNumber();
    }
    ADD_FAILURE() << "no CFileWriteError";
    return 0;
}

// A save that is killed while it writes, in a child process; true when it died so.
bool KillSaveWhileWriting(const fs::path& path)
{
    const pid_t child = fork();
    if (child == 0)
    {
        CSafeFileWriter file(path);
        const CBytes part = Pattern(2000, 11);
        file.Write(part.data(), part.size());
        raise(SIGKILL);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A save in a child process that the kernel kills as it makes its first call of any of
// `syscalls`, before the call has any effect, and where each of `refused` fails with ENOENT
// (as linkat does without /proc); true when it died so, false when it ended without making such
// a call.
bool KillSaveAtCall(const fs::path& path, const CBytes& bytes, std::initializer_list<int> syscalls,
                    std::initializer_list<int> refused)
{
    const pid_t child = fork();
    if (child == 0)
    {
        std::vector<sock_filter> filter{
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        };
        for (const auto& [calls, action] : {std::pair{syscalls, SECCOMP_RET_KILL_PROCESS},
                                            std::pair{refused, SECCOMP_RET_ERRNO | ENOENT}})
        {
            for (const int call : calls)
            {
                filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
                filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
            }
        }
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
            _exit(2);
        WriteFileSafely(path, bytes);
        _exit(0);
    }
    int status = 0;
    EXPECT_TRUE(child > 0 && waitpid(child, &status, 0) == child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "no system call filter";
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

CNames Without(CNames names, const CNames& gone)
{
    for (const std::string& name : gone)
        names.erase(name);
    return names;
}

class SafeFileWriter : public ::testing::Test
{
protected:
    fs::path Folder() const { return m_dir.path().toStdString(); }
    fs::path PathOf(const std::string& name) const { return Folder() / name; }

    QTemporaryDir m_dir;
};

TEST_F(SafeFileWriter, ReplacesTheFileWholeKeepingItsModeAndGivesNewFilesTheUmasksMode)
{
    const fs::path old = PathOf("project.spf");
    PutBytes(old, Pattern(3700, 1));
    ASSERT_EQ(chmod(old.c_str(), 0640), 0);
    WriteFileSafely(old, Pattern(900, 2));
    EXPECT_EQ(ReadBytes(old), Pattern(900, 2));

    const mode_t umaskNow = umask(022);
    umask(umaskNow);
    WriteFileSafely(PathOf("fresh.spf"), {});
    EXPECT_EQ(ReadBytes(PathOf("fresh.spf")), CBytes{});

    struct stat status {};
    ASSERT_EQ(stat(old.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(PathOf("fresh.spf").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u & ~umaskNow);
    EXPECT_EQ(EntriesOf(Folder()), (CNames{"project.spf", "fresh.spf"}));
}

// Until it is committed, the temporary is open to its user alone, whatever the target's mode
// will be; then the file has the replaced file's bits, or a new file's under the umask.
TEST_F(SafeFileWriter, TheTemporaryIsTheUsersAloneUntilItIsCommitted)
{
    const fs::path old = PathOf("shared.spf");
    PutBytes(old, Pattern(10, 3));
    ASSERT_EQ(chmod(old.c_str(), 0664), 0);
    const mode_t umaskBefore = umask(002);
    struct CCase
    {
        fs::path path;
        mode_t committedMode;
    };
    for (const CCase& c : {CCase{old, 0664}, CCase{PathOf("new.spf"), 0664}})
    {
        const CNames before = EntriesOf(Folder());
        CSafeFileWriter file(c.path);
        CNames temporaries = Without(EntriesOf(Folder()), before);
        ASSERT_EQ(temporaries.size(), 1u);
        struct stat status {};
        ASSERT_EQ(stat(PathOf(*temporaries.begin()).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u) << c.path;
        file.Commit();
        ASSERT_EQ(stat(c.path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.committedMode) << c.path;
    }
    umask(umaskBefore);
}

TEST_F(SafeFileWriter, AFullDiskFailsWithTheReasonAndKeepsTheOldFileByteForByte)
{
    struct CCase
    {
        const char* name;
        rlim_t limit;
        std::size_t newBytes;
    };
    const CCase cases[] = {
        {"nothing fits", 0, 10},
        {"part fits", 1024, 8000},
        {"one byte too many", 4096, 4097},
    };
    const fs::path path = PathOf("project.spf");
    const CBytes old = Pattern(3700, 3);
    for (const CCase& c : cases)
    {
        PutBytes(path, old);
        int errorNumber = 0;
        {
            CFileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.IsSet()) << c.name;
            errorNumber = ErrorNumberOf([&] { WriteFileSafely(path, Pattern(c.newBytes, 4)); });
        }
        EXPECT_EQ(errorNumber, EFBIG) << c.name;
        EXPECT_EQ(ReadBytes(path), old) << c.name;
        EXPECT_EQ(EntriesOf(Folder()), CNames{"project.spf"}) << c.name;
    }
}

TEST_F(SafeFileWriter, AWriterThatFailedOnceNeverCommits)
{
    const fs::path path = PathOf("movie.avi");
    const CBytes old = Pattern(500, 5);
    PutBytes(path, old);
    {
        CSafeFileWriter file(path);
        {
            CFileSizeLimit limit(100);
            ASSERT_TRUE(limit.IsSet());
            const CBytes part = Pattern(60, 6);
            file.Write(part.data(), part.size());
            EXPECT_EQ(ErrorNumberOf([&] { file.Write(part.data(), part.size()); }), EFBIG);
        }
        EXPECT_EQ(ErrorNumberOf([&] { file.Commit(); }), EFBIG);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(EntriesOf(Folder()), CNames{"movie.avi"});
}

TEST_F(SafeFileWriter, SeekingBackRewritesBytesAndTheSizeCountsThemOnce)
{
    const fs::path path = PathOf("movie.avi");
    CSafeFileWriter file(path);
    file.Write("RIFF....AVI ", 12);
    EXPECT_EQ(file.Seek(4, SEEK_SET), 4);
    file.Write("\x2a\0\0\0", 4);
    EXPECT_EQ(file.Size(), 12);
    EXPECT_EQ(file.Seek(0, SEEK_END), 12);
    file.Write("LIST", 4);
    EXPECT_FALSE(fs::exists(path)) << "the target appears at the commit";
    file.Commit();
    const std::string expected("RIFF\x2a\0\0\0AVI LIST", 16);
    EXPECT_EQ(ReadBytes(path), CBytes(expected.begin(), expected.end()));
}

// A link keeps pointing where it did; the file it names is the one written, as a rename in the
// link's folder would turn the link itself into a regular file.
TEST_F(SafeFileWriter, ALinkKeepsPointingToTheFileItNamesWhichIsTheOneWritten)
{
    fs::create_directory(PathOf("pictures"));
    fs::create_directory(PathOf("links"));
    PutBytes(PathOf("pictures/old.png"), Pattern(300, 7));
    fs::create_symlink("../pictures/old.png", PathOf("links/first.png"));
    fs::create_symlink("first.png", PathOf("links/second.png"));
    fs::create_symlink("../pictures/new.png", PathOf("links/dangling.png"));

    WriteFileSafely(PathOf("links/second.png"), Pattern(40, 8));
    WriteFileSafely(PathOf("links/dangling.png"), Pattern(50, 9));

    EXPECT_EQ(fs::read_symlink(PathOf("links/second.png")), "first.png");
    EXPECT_EQ(fs::read_symlink(PathOf("links/first.png")), "../pictures/old.png");
    EXPECT_EQ(fs::read_symlink(PathOf("links/dangling.png")), "../pictures/new.png");
    EXPECT_EQ(ReadBytes(PathOf("pictures/old.png")), Pattern(40, 8));
    EXPECT_EQ(ReadBytes(PathOf("pictures/new.png")), Pattern(50, 9));
    EXPECT_EQ(EntriesOf(PathOf("links")), (CNames{"first.png", "second.png", "dangling.png"}));
    EXPECT_EQ(EntriesOf(PathOf("pictures")), (CNames{"old.png", "new.png"}));
    EXPECT_EQ(CSafeFileWriter(PathOf("links/second.png")).TargetPath(), PathOf("links/../pictures/old.png").string());
}

TEST_F(SafeFileWriter, WhatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    fs::create_directory(PathOf("folder.png"));
    ASSERT_EQ(mkfifo(PathOf("pipe.png").c_str(), 0600), 0);
    fs::create_symlink("pipe.png", PathOf("link to pipe.png"));
    fs::create_symlink("loop.png", PathOf("loop.png"));
    struct CCase
    {
        const char* name;
        int errorNumber;
    };
    const CCase cases[] = {
        {"folder.png", EISDIR},
        {"pipe.png", EINVAL},
        {"link to pipe.png", EINVAL},
        {"loop.png", ELOOP},
        {"missing folder/a.png", ENOENT},
    };
    for (const CCase& c : cases)
    {
        try
        {
            WriteFileSafely(PathOf(c.name), {1, 2, 3});
            ADD_FAILURE() << c.name << " was written";
        }
        catch (const CFileWriteError& error)
        {
            EXPECT_EQ(error.ErrorNumber(), c.errorNumber) << c.name;
            if (c.errorNumber == EINVAL)
            {
                EXPECT_STREQ(error.what(), "not a regular file");
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(PathOf("folder.png")));
    EXPECT_TRUE(fs::is_empty(PathOf("folder.png")));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(PathOf("pipe.png"))));
    EXPECT_TRUE(fs::is_symlink(PathOf("link to pipe.png")));
    EXPECT_EQ(EntriesOf(Folder()), (CNames{"folder.png", "pipe.png", "link to pipe.png", "loop.png"}));
}

// The temporary of a killed save of a file goes with its next save. Another file's leftovers
// stay, even one whose name starts alike and is too long to be kept whole in its temporaries'
// names, and so do the temporary of a save that is still writing and whatever only looks like
// a temporary.
TEST_F(SafeFileWriter, TheNextSaveRemovesWhatAKilledSaveOfTheSameFileLeftAndNothingElse)
{
    const std::string longName(220, 'n');
    struct CCase
    {
        std::string name;
        std::string sibling;
    };
    const CCase cases[] = {
        {"project.spf", "project.spf.spf"},
        {longName + "1.spf", longName + "2.spf"},
    };
    for (const CCase& c : cases)
    {
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        const fs::path path = PathOf(c.name);
        PutBytes(path, Pattern(3700, 10));
        CSafeFileWriter unfinished(path);
        const CNames unfinishedTemporary = Without(EntriesOf(Folder()), {c.name});
        ASSERT_EQ(unfinishedTemporary.size(), 1u) << c.name;
        ASSERT_TRUE(KillSaveWhileWriting(path));
        CNames killedTemporaries = Without(EntriesOf(Folder()), unfinishedTemporary);
        killedTemporaries.erase(c.name);
        ASSERT_EQ(killedTemporaries.size(), 1u) << c.name;
        ASSERT_TRUE(KillSaveWhileWriting(PathOf(c.sibling)));
        for (const char* lookAlike : {".sparvane-save-12345", ".sparvane-save-1234567", ".sparvane-save-12_456", ".1a2B3c",
                                      ".sparvane-save-backup"})
            PutBytes(PathOf(c.name + lookAlike), {1});
        fs::create_directory(PathOf(c.name + ".sparvane-save-folder"));
        fs::create_symlink(c.name, PathOf(c.name + ".sparvane-save-link01"));

        const CNames present = EntriesOf(Folder());
        WriteFileSafely(path, Pattern(900, 12));
        EXPECT_EQ(ReadBytes(path), Pattern(900, 12)) << c.name;
        EXPECT_EQ(EntriesOf(Folder()), Without(present, killedTemporaries)) << c.name;

        const CBytes last = Pattern(50, 13);
        unfinished.Write(last.data(), last.size());
        unfinished.Commit();
        EXPECT_EQ(ReadBytes(path), last) << c.name;
    }
}

// A save killed at any of its steps leaves the file as it was or as it was to be, and the next
// save removes whatever the killed one left; a file of the user's that only looks like a
// temporary stays. So also where the temporary cannot be named after its creation.
TEST_F(SafeFileWriter, ASaveKilledAtAnyStepLeavesNothingTheNextSaveDoesNotRemove)
{
    const std::initializer_list<int> renames{SYS_rename, SYS_renameat, SYS_renameat2};
    const std::initializer_list<int> noLinking{SYS_linkat};
    const struct
    {
        const char* step;
        std::initializer_list<int> syscalls;
        std::initializer_list<int> refused;
    } steps[] = {
        {"lock", {SYS_flock}, {}},
        {"mark", {SYS_fsetxattr}, {}},
        {"name", {SYS_linkat}, {}},
        {"write", {SYS_write}, {}},
        {"permissions", {SYS_fchmod}, {}},
        {"flush", {SYS_fsync}, {}},
        {"rename", renames, {}},
        {"unmark", {SYS_fremovexattr}, {}},
        {"write, named at creation", {SYS_write}, noLinking},
        {"flush, named at creation", {SYS_fsync}, noLinking},
        {"rename, named at creation", renames, noLinking},
        {"not killed, named at creation", {}, noLinking},
    };
    const fs::path path = PathOf("project.spf");
    const fs::path lookAlike = PathOf("project.spf.sparvane-save-Ab12Cd");
    for (const auto& step : steps)
    {
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        WriteFileSafely(path, Pattern(3700, 20));
        PutBytes(lookAlike, Pattern(10, 21));

        const bool killed = KillSaveAtCall(path, Pattern(900, 22), step.syscalls, step.refused);
        const CBytes left = ReadBytes(path);
        EXPECT_TRUE(left == Pattern(3700, 20) || (left == Pattern(900, 22))) << step.step;
        EXPECT_TRUE(killed || left == Pattern(900, 22)) << step.step;

        WriteFileSafely(path, Pattern(50, 23));
        EXPECT_EQ(ReadBytes(path), Pattern(50, 23)) << step.step;
        EXPECT_EQ(ReadBytes(lookAlike), Pattern(10, 21)) << step.step;
        EXPECT_EQ(EntriesOf(Folder()), (CNames{path.filename(), lookAlike.filename()})) << step.step;
    }
}

} // namespace
