/*
 * Tests the helpers that place the program on disk. They derive its folder from the executable
 * path, join folder and file names, turn backslashes into slashes, choose between the executable's
 * folder and a data folder by whether the first is writable, and find a file whatever the case of
 * its name. Table tests loop over their cases and stream the input after each expectation, so a
 * failure names the case. The filesystem tests work inside a QTemporaryDir, which is removed when
 * it leaves scope.
 */
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

// One last folder named Debug or Release, in any case, is dropped, and only one.
// "/home/me/build/Release/Debug/sparvane" loses Debug and keeps Release. Names that only contain
// the words, such as MYDEBUG or Debugger, stay. A path with no folder gives "./".
TEST(ProgramFolderTest, ProgramFolderFromExecutable)
{
    struct Case
    {
        const char* executable;
        const char* folder;
    };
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

// Exactly one slash ends up between folder and name, whatever slashes the two bring. An empty
// folder leaves the name unchanged.
TEST(ProgramFolderTest, JoinFolder)
{
    struct Case
    {
        const char* folder;
        const char* name;
        const char* joined;
    };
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

// Only backslashes change; a drive letter and a path that is already local stay as they are.
TEST(ProgramFolderTest, ToLocalPath)
{
    EXPECT_EQ(ToLocalPath("C:\\Effects\\Fire\\flame.tga"), "C:/Effects/Fire/flame.tga");
    EXPECT_EQ(ToLocalPath("images\\a.png"), "images/a.png");
    EXPECT_EQ(ToLocalPath("/already/local"), "/already/local");
}

TEST(ProgramFolderTest, ResolvesToTheExecutableFolderWhenWritable)
{
    QTemporaryDir root;
    const std::string executableFolder = root.path().toStdString();
    const std::string dataFolder = root.filePath(QStringLiteral("data")).toStdString();
    // A writable executable folder is returned with a slash added, and the data folder is not
    // created.
    EXPECT_EQ(ResolveProgramFolder(executableFolder, dataFolder), executableFolder + "/");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dataFolder)));
}

TEST(ProgramFolderTest, FallsBackToACreatedDataFolder)
{
    QTemporaryDir root;
    const std::string dataFolder = root.filePath(QStringLiteral("share/Sparvane")).toStdString();
    const std::string missingFolder = root.filePath(QStringLiteral("missing")).toStdString();
    // "share" does not exist either, so the fallback must create every missing level of the data
    // folder.
    EXPECT_EQ(ResolveProgramFolder(missingFolder, dataFolder), dataFolder + "/");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(dataFolder)).isDir());
}

TEST(ProgramFolderTest, FallsBackWhenTheExecutableFolderIsReadOnly)
{
    // Permission bits do not stop root, so the read-only folder would still count as writable.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QTemporaryDir root;
    const QString installed = root.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkdir(installed));
    // Read and execute stay, so only writing is refused.
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::ExeOwner);
    const std::string dataFolder = root.filePath(QStringLiteral("data/")).toStdString();
    // dataFolder already ends in "/", so the result must not gain a second slash.
    EXPECT_EQ(ResolveProgramFolder(installed.toStdString(), dataFolder), dataFolder);
    // Gives write permission back before the temporary folder is removed.
    QFile::setPermissions(installed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Each test gets two files, one with a non-ASCII name stored as UTF-8, and a folder whose name
// extends one of the files.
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
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("flame.tga.d")));
    }

    std::string InFolder(const char* name) const { return m_folder.path().toStdString() + "/" + name; }

    QTemporaryDir m_folder;
};

// The match ignores case, also for the non-ASCII Ä, and returns the spelling stored on disk. A
// prefix such as "flame.tg" does not match, a folder ("flame.tga.d") is not returned, and no match
// gives "".
TEST_F(FindFileIgnoringCaseTest, FindsTheStoredSpelling)
{
    struct Case
    {
        const char* asked;
        const char* found;  // nullptr: not found
    };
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
    EXPECT_EQ(FindFileIgnoringCase(InFolder("nowhere/flame.tga")), "");
    EXPECT_EQ(FindFileIgnoringCase(""), "");
}
