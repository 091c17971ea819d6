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

// An executable folder with or without a library, and the data folder beside it.
class ResolveProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(m_root.filePath(QStringLiteral("bin")))); }

    void PutLibraryBesideTheExecutable(const char* fileName)
    {
        QFile library(m_root.filePath(QStringLiteral("bin/")) + QString::fromUtf8(fileName));
        ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    }

    std::string ExecutableFolder() const { return m_root.filePath(QStringLiteral("bin")).toStdString(); }
    std::string DataFolder() const { return m_root.filePath(QStringLiteral("share/Sparvane")).toStdString(); }
    bool DataFolderExists() const { return QFileInfo(QString::fromStdString(DataFolder())).isDir(); }

    QTemporaryDir m_root;
};

TEST_F(ResolveProgramFolderTest, TheBuildTreeIsAWritableFolderHoldingTheDefaultLibrary)
{
    PutLibraryBesideTheExecutable("default.SEL");
    EXPECT_EQ(ResolveProgramFolder(ExecutableFolder(), DataFolder()), ExecutableFolder() + "/");
    EXPECT_FALSE(DataFolderExists());
}

// An install into the user's own prefix, or any install made as root.
TEST_F(ResolveProgramFolderTest, AWritableFolderWithoutALibraryGivesTheDataFolder)
{
    PutLibraryBesideTheExecutable("Other.sel");
    EXPECT_EQ(ResolveProgramFolder(ExecutableFolder(), DataFolder()), DataFolder() + "/");
    EXPECT_TRUE(DataFolderExists());
}

TEST_F(ResolveProgramFolderTest, AReadOnlyFolderGivesTheDataFolderEvenWithALibrary)
{
    PutLibraryBesideTheExecutable("Default.sel");
    std::vector<std::string> asked;
    const auto readOnly = [&](const std::string& folder) {
        asked.push_back(folder);
        return false;
    };
    EXPECT_EQ(ResolveProgramFolder(ExecutableFolder(), DataFolder() + "/", readOnly), DataFolder() + "/");
    EXPECT_EQ(asked, std::vector<std::string>{ExecutableFolder()});
    EXPECT_TRUE(DataFolderExists());
}

TEST_F(ResolveProgramFolderTest, AMissingExecutableFolderGivesTheDataFolder)
{
    const std::string missing = m_root.filePath(QStringLiteral("missing")).toStdString();
    EXPECT_EQ(ResolveProgramFolder(missing, DataFolder()), DataFolder() + "/");
    EXPECT_TRUE(DataFolderExists());
}

TEST(ProgramFolderTest, OnlyAnExistingFolderCanBeWritable)
{
    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(IsWritableFolder(root.path().toStdString()));
    EXPECT_FALSE(IsWritableFolder(root.filePath(QStringLiteral("file")).toStdString()));
    EXPECT_FALSE(IsWritableFolder(root.filePath(QStringLiteral("missing")).toStdString()));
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
