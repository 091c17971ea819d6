#include "platform/files/RegularFile.h"

#include "support/ChildProcess.h"
#include "support/FileBytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// True when opening `path` is refused with `reason`; run in a child process, so that an open
// that waits on the file fails the test by its deadline.
bool RefusedWithin(const std::string& path, const std::string& reason)
{
    return RunInChildProcessWithin(5s, [&] {
        try
        {
            const CRegularFile file(path);
            std::fprintf(stderr, "%s was opened\n", path.c_str());
            return false;
        }
        catch (const CFileReadError& error)
        {
            if (error.what() == reason)
                return true;
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
            return false;
        }
    });
}

class RegularFile : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir m_dir;
};

TEST_F(RegularFile, ReadsARegularFileAndThroughALinkToIt)
{
    const std::vector<std::uint8_t> bytes{0x53, 0x00, 0xFF, 0x10, 0x7E};
    PutBytes(PathOf("project.spf"), bytes);
    ASSERT_EQ(symlink(PathOf("project.spf").c_str(), PathOf("link.spf").c_str()), 0);
    EXPECT_EQ(ReadRegularFile(PathOf("project.spf")), bytes);
    EXPECT_EQ(ReadRegularFile(PathOf("link.spf")), bytes);

    CRegularFile file(PathOf("project.spf"));
    EXPECT_EQ(file.Size(), 5u);
    std::uint8_t first[2] = {};
    file.Read(first, 2);
    EXPECT_EQ(first[1], 0x00);
    std::uint8_t rest[4] = {};
    EXPECT_THROW(file.Read(rest, 4), CFileReadError);
}

// A pipe without a writer would hold open() for good; a folder, a socket or a device is no
// file either. Each is refused at once with what it is, also behind a link.
TEST_F(RegularFile, WhatIsNotARegularFileIsRefusedWithWhatItIs)
{
    ASSERT_EQ(mkfifo(PathOf("pipe.spf").c_str(), 0600), 0);
    ASSERT_EQ(symlink(PathOf("pipe.spf").c_str(), PathOf("pipe link.spf").c_str()), 0);
    fs::create_directory(PathOf("folder.spf"));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = PathOf("socket.spf");
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);

    struct CCase
    {
        std::string path;
        std::string reason;
    };
    const CCase cases[] = {
        {PathOf("pipe.spf"), "it is a pipe, not a file"},
        {PathOf("pipe link.spf"), "it is a pipe, not a file"},
        {PathOf("folder.spf"), "it is a folder, not a file"},
        {socketPath, "it is a socket, not a file"},
        {"/dev/null", "it is a device, not a file"},
        {PathOf("missing.spf"), std::strerror(ENOENT)},
    };
    for (const CCase& c : cases)
        EXPECT_TRUE(RefusedWithin(c.path, c.reason)) << c.path;
    close(listener);
}

} // namespace
