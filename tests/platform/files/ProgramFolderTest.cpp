/*
 * Checks helpers that find the program's folder from its executable path, join and convert paths,
 * pick the default library shipped with the program, and find a file whatever the case of its
 * name. String cases run from tables. File cases make real files in a QTemporaryDir, fresh for
 * each case or fixture test, and compare against paths built inside it.
 */
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProgramFolderTest, ProgramFolderFromExecutable)
{
    struct Case
    {
        const char* executable;
        const char* folder;
    };
    // Only a last folder named exactly Debug or Release, in any case, is dropped, and only once:
    // Release/Debug keeps Release, while MYDEBUG or Debugger stay. A bare name gives ./.
    const Case cases[] = {
        {"/opt/Sparvane/bin/sparvane", "/opt/Sparvane/bin/"},
        {"/home/me/build/Debug/sparvane", "/home/me/build/"},
        {"/home/me/build/debug/sparvane", "/home/me/build/"},
        {"/home/me/build/RELEASE/sparvane", "/home/me/build/"},
        {"/home/me/build/Release/Debug/sparvane", "/home/me/build/Release/"},
        {"/home/me/MYDEBUG/sparvane", "/home/me/MYDEBUG/"},
        {"/home/me/ReleaseDebug/sparvane", "/home/me/ReleaseDebug/"},
        {"/home/me/Debugger/sparvane", "/home/me/Debugger/"},
        {"/Debug/sparvane", "/"},
        {"/sparvane", "/"},
        {"Debug/sparvane", "./"},
        {"sparvane", "./"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolderFromExecutable(c.executable), c.folder) << c.executable;
}

TEST(ProgramFolderTest, JoinFolder)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // Slashes at the join collapse to one, an empty folder leaves the name alone, and slashes
    // inside the name are kept.
    const Case cases[] = {
        {"/home/lib", "default.sel", "/home/lib/default.sel"},
        {"/home/lib/", "default.sel", "/home/lib/default.sel"},
        {"/home/lib//", "/default.sel", "/home/lib/default.sel"},
        {"/", "default.sel", "/default.sel"},
        {"", "default.sel", "default.sel"},
        {"lib", "sub/default.sel", "lib/sub/default.sel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinFolder(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
}

TEST(ProgramFolderTest, ToLocalPath)
{
    EXPECT_EQ(ToLocalPath("C:\\Effects\\Fire\\flame.tga"), "C:/Effects/Fire/flame.tga");
    EXPECT_EQ(ToLocalPath("images\\a.png"), "images/a.png");
    EXPECT_EQ(ToLocalPath("/already/local"), "/already/local");
}

// The library the program comes with: the build's beside the executable (in any case of letters,
// above a Debug or Release folder) before the installed one in share/sparvane.
TEST(ProgramFolderTest, ShippedDefaultLibrary)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> files;
        const char* executable;
        const char* shipped;
    };
    // When both exist the copy beside the executable wins; the name matches default.sel in any
    // case of letters, and another .sel file gives an empty result.
    const Case cases[] = {
        {"build tree", {"build/app/default.SEL"}, "build/app/sparvane", "build/app/default.SEL"},
        {"build configuration", {"build/app/Default.sel"}, "build/app/Debug/sparvane", "build/app/Default.sel"},
        {"installed", {"prefix/share/sparvane/Default.sel"}, "prefix/bin/sparvane", "prefix/share/sparvane/Default.sel"},
        {"both", {"prefix/bin/Default.sel", "prefix/share/sparvane/Default.sel"}, "prefix/bin/sparvane",
         "prefix/bin/Default.sel"},
        {"another library only", {"prefix/bin/Other.sel"}, "prefix/bin/sparvane", ""},
    };
    for (const Case& c : cases)
    {
        QTemporaryDir root;
        // Files and executable alike sit in the case's own folder, so expected results are paths
        // under root.
        const auto path = [&root](const char* name) { return root.filePath(QString::fromUtf8(name)); };
        for (const char* name : c.files)
        {
            // mkpath makes the missing parent folders; opening for writing then leaves an empty
            // file.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path(name)).path()));
            QFile library(path(name));
            ASSERT_TRUE(library.open(QIODevice::WriteOnly));
        }
        const std::string expected = *c.shipped ? path(c.shipped).toStdString() : std::string();
        EXPECT_EQ(ShippedDefaultLibrary(path(c.executable).toStdString()), expected) << c.what;
    }
}

class FindFileIgnoringCaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"Flame.TGA", "ärger.png"})
        {
            QFile file(m_folder.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // This folder matches flame.tga plus a suffix ignoring case; asking for FLAME.TGA.D must
        // still find nothing.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("flame.tga.d")));
    }

    std::string InFolder(const char* name) const { return m_folder.path().toStdString() + "/" + name; }

    QTemporaryDir m_folder;
};

TEST_F(FindFileIgnoringCaseTest, FindsTheStoredSpelling)
{
    struct Case
    {
        const char* asked;
        const char* found;  // nullptr: not found
    };
    // The answer is the spelling stored on disk; folding covers non-ASCII letters, and a prefix
    // such as flame.tg does not match.
    const Case cases[] = {
        {"Flame.TGA", "Flame.TGA"},
        {"flame.tga", "Flame.TGA"},
        {"FLAME.tga", "Flame.TGA"},
        {"ÄRGER.PNG", "ärger.png"},
        {"flame.tg", nullptr},
        {"FLAME.TGA.D", nullptr},
        {"smoke.tga", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindFileIgnoringCase(InFolder(c.asked)), c.found ? InFolder(c.found) : "") << c.asked;
}

TEST_F(FindFileIgnoringCaseTest, MissingFolderOrEmptyPathFindsNothing)
{
    // A missing folder or an empty path gives an empty string.
    EXPECT_EQ(FindFileIgnoringCase(InFolder("nowhere/flame.tga")), "");
    EXPECT_EQ(FindFileIgnoringCase(""), "");
}
