// Numbered picture sequences found beside a chosen picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "editors/shapes/ShapeSequence.h"

namespace
{

// Each test gets a fresh temporary folder, so the files a test creates are the only ones
// FindImageSequence can see.
class ShapeSequenceTest : public ::testing::Test
{
protected:
    // Creates empty files, since only names and extensions matter here; a failed open stops this
    // helper, not the whole test.
    void Touch(const std::vector<QString>& names)
    {
        for (const QString& name : names)
        {
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    std::string Path(const QString& name) const { return QDir(m_dir.path()).absoluteFilePath(name).toStdString(); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ShapeSequenceTest, NamesThatDifferOnlyInTheirDigitsFormTheSequenceSorted)
{
    // Only spark07, spark08.BMP and spark09 share prefix, digit count and extension, case aside;
    // spark8, spark100, spark0a, spark10.png and sparx11 each differ in one of these.
    Touch({"spark09.bmp", "spark07.bmp", "spark08.BMP", "spark8.bmp", "spark100.bmp", "spark0a.bmp", "spark10.png",
           "sparx11.bmp", "spark.bmp"});
    EXPECT_EQ(FindImageSequence(Path("spark07.bmp")),
              (std::vector<std::string>{Path("spark07.bmp"), Path("spark08.BMP"), Path("spark09.bmp")}));
    EXPECT_TRUE(FindImageSequence(Path("spark.bmp")).empty());
    // A name with no partners still yields itself.
    EXPECT_EQ(FindImageSequence(Path("spark8.bmp")), (std::vector<std::string>{Path("spark8.bmp")}));
}
