// Files named by documents from another machine: parts of the path in other cases of letters,
// and folders that moved along with the document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/files/StoredFileLookup.h"

namespace
{

class StoredFileLookupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("Project/Fire/images")));
        ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("Project/Flame.png")));
        QFile file(m_root.filePath(QStringLiteral("Project/Fire/images/Flame.png")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    std::string Path(const std::string& relative) const { return m_root.path().toStdString() + "/" + relative; }

    QTemporaryDir m_root;
};

TEST_F(StoredFileLookupTest, EveryPartOfThePathIsMatchedWithoutRegardToCase)
{
    const std::string file = Path("Project/Fire/images/Flame.png");
    EXPECT_EQ(FindPathIgnoringCase(file), file);
    EXPECT_EQ(FindPathIgnoringCase(Path("PROJECT/fire/Images/flame.PNG")), file);
    EXPECT_EQ(FindPathIgnoringCase(Path("project/./fire//IMAGES/flame.png")), file);
    EXPECT_EQ(FindPathIgnoringCase(Path("project/smoke/images/flame.png")), "");
    EXPECT_EQ(FindPathIgnoringCase(""), "");
}

TEST_F(StoredFileLookupTest, WindowsFolderIsFoundBesideTheDocumentLongestTailFirst)
{
    const std::string document = Path("Project");
    const std::string file = Path("Project/Fire/images/Flame.png");
    struct Case
    {
        const char* storedFolder;
        std::string found;
    };
    const Case cases[] = {
        {"C:/Work/Fire/Images", file},        // Fire/Images under the document's folder
        {"D:/Elsewhere/Images", ""},          // Images alone is not beside the document
        {"C:/Work/FIRE/IMAGES/Old", ""},      // only trailing parts are tried
        {"Fire/images", file},                // a relative folder
        {"C:/Work", ""},                      // the document's folder holds a folder of that name
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocateStoredFile(c.storedFolder, "flame.png", document), c.found) << c.storedFolder;

    // The stored folder as written wins over the document's folder.
    EXPECT_EQ(LocateStoredFile(Path("project/fire/images"), "FLAME.png", Path("nowhere")), file);
    // Without a document only the stored path is tried.
    EXPECT_EQ(LocateStoredFile("C:/Work/Fire/Images", "flame.png", ""), "");
}

TEST_F(StoredFileLookupTest, FileInTheDocumentsOwnFolderIsTheLastChoice)
{
    QFile loose(m_root.filePath(QStringLiteral("Project/Fire/loose.png")));
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    EXPECT_EQ(LocateStoredFile("C:/Old/Path", "LOOSE.PNG", Path("Project/Fire")), Path("Project/Fire/loose.png"));
}

TEST_F(StoredFileLookupTest, ScopeMarksTheDocumentsFolderAndRestoresThePrevious)
{
    EXPECT_EQ(DocumentFolderBeingRead(), "");
    {
        CDocumentReadScope outer("/data/projects/fire.spf");
        EXPECT_EQ(DocumentFolderBeingRead(), "/data/projects");
        {
            CDocumentReadScope inner("/top.spf");
            EXPECT_EQ(DocumentFolderBeingRead(), "/");
        }
        EXPECT_EQ(DocumentFolderBeingRead(), "/data/projects");
    }
    EXPECT_EQ(DocumentFolderBeingRead(), "");
}

} // namespace
