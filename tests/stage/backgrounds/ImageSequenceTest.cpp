// Numbered picture sequences found from the chosen file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "BackgroundFiles.h"
#include "stage/backgrounds/ImageSequence.h"

namespace
{

// Each file holds one byte; only the names matter.
class ImageSequenceTest : public ::testing::Test
{
protected:
    void Create(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            WriteBytes(Folder() + "/" + name, "x");
    }

    std::string Folder() const { return m_dir.path().toStdString(); }

    QTemporaryDir m_dir;
};

// The chosen file fixes the prefix "fire", four digits and ".png". Files that differ in digit
// count (fire12, fire00013), extension, or prefix are left out, as is the directory fire0014.png.
// Results come back in ascending order.
TEST_F(ImageSequenceTest, FindsTheFilesWithAsManyDigitsSorted)
{
    Create({"fire0012.png", "fire0003.png", "fire12.png", "fire0001.png", "fire0010.png", "fire0002.png",
            "fire0004.png", "fire0005.png", "fire0006.png", "fire0007.png", "fire0008.png", "fire0009.png",
            "fire0011.png", "fire00013.png", "fire0013.jpg", "firex001.png", "ice0001.png"});
    std::filesystem::create_directory(Folder() + "/fire0014.png");

    std::vector<std::string> expected;
    for (int number = 1; number <= 12; ++number)
        expected.push_back((number < 10 ? "fire000" : "fire00") + std::to_string(number) + ".png");
    EXPECT_EQ(FindNumberedSequence(Folder(), "fire0007.png"), expected);
}

// [, ?, and * match only themselves. Case is ignored when matching, but the sky results are
// ordered by plain string comparison, which puts capitals first: SKY03, Sky01, sky02.
TEST_F(ImageSequenceTest, NamesAreTakenLiterallyAndMatchedWithoutRegardToCase)
{
    Create({"shot[1]_0001.png", "shot[1]_0002.png", "shot1_0003.png", "f?re0001.tga", "fire0002.tga",
            "a*0001.bmp", "abc0002.bmp", "Sky01.PNG", "sky02.png", "SKY03.Png", "plain.png", "plain0001.png",
            "take0001", "take0002"});
    struct Case
    {
        const char* chosen;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"shot[1]_0001.png", {"shot[1]_0001.png", "shot[1]_0002.png"}},
        {"f?re0001.tga", {"f?re0001.tga"}},
        {"a*0001.bmp", {"a*0001.bmp"}},
        {"sky02.png", {"SKY03.Png", "Sky01.PNG", "sky02.png"}},
        {"plain.png", {}},  // no number: no search
        {"take0001", {}},   // no extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNumberedSequence(Folder(), c.chosen), c.found) << c.chosen;
}

} // namespace
