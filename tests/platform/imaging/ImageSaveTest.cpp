// What SaveImage leaves on the disk: the layout of TIF files, and the old file whenever a save
// fails.
#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using CBytes = std::vector<std::uint8_t>;
using CNames = std::set<std::string>;

// width x height pixels of distinct colours, alpha from 40 up; 255 everywhere when opaque.
CImage DistinctSavePicture(int width = 5, int height = 3, bool opaque = false)
{
    // At the default 5 x 3 no channel wraps (largest red 50*4+3 = 203, largest alpha 40+12*14 =
    // 208), and x + 5y differs for every pixel, so each alpha is distinct; larger sizes, such as
    // the 60 x 40 of the full-disk test, wrap through the casts modulo 256.
    CImage image(width, height);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(50 * x + 3);
            pixel[1] = static_cast<std::uint8_t>(90 * y + 11);
            pixel[2] = static_cast<std::uint8_t>(240 - 30 * x - 20 * y);
            pixel[3] = opaque ? 255 : static_cast<std::uint8_t>(40 + 12 * (x + 5 * y));
        }
    return image;
}

// The tags of the first directory of a TIFF file that hold one short or long value, by tag.
std::map<int, std::uint32_t> SingleValueTags(const CBytes& tif)
{
    // A TIFF file starts with "II" for little-endian or "MM" for big-endian; only the first byte
    // is checked.
    const bool littleEndian = tif.at(0) == 'I';
    // Reads count bytes at offset at in the file's byte order, so for "II" the bytes 0x2A 0x00
    // give 42; at() throws on a file too short for a read rather than reading past its end.
    const auto number = [&](std::size_t at, std::size_t count) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= std::uint32_t(tif.at(at + (littleEndian ? i : count - 1 - i))) << (8 * i);
        return value;
    };
    EXPECT_EQ(number(2, 2), 42u) << "not a TIFF file";
    // Bytes 4 to 7 hold the offset of the first directory, which starts with a two-byte count of
    // its 12-byte entries.
    const std::size_t directory = number(4, 4);
    std::map<int, std::uint32_t> tags;
    // Each entry is a tag (2 bytes), a type (2), a count (4) and a value field (4) at entry + 8.
    for (std::size_t entry = directory + 2; entry < directory + 2 + 12 * number(directory, 2); entry += 12)
    {
        const std::uint32_t type = number(entry + 2, 2);
        // Only single values of type 3 (two bytes) or type 4 (four bytes) are kept, since those
        // sit in the value field itself; a short fills the first two bytes of that field.
        if (number(entry + 4, 4) == 1 && (type == 3 || type == 4))
            tags[int(number(entry, 2))] = number(entry + 8, type == 3 ? 2 : 4);
    }
    // A tag the file lacks reads as 0 through operator[] in the callers, which fails their
    // comparisons.
    return tags;
}

constexpr int kCompression = 259;
constexpr int kPhotometric = 262;
constexpr int kSamplesPerPixel = 277;
constexpr std::uint32_t kPackBits = 32773;
constexpr std::uint32_t kNoCompression = 1;
constexpr std::uint32_t kRgb = 2;
constexpr std::uint32_t kSeparated = 5;

class ImageSave : public ::testing::Test
{
protected:
    fs::path Folder() const { return m_dir.path().toStdString(); }
    std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }

    // Each test gets a fresh temporary folder, which is removed along with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(ImageSave, TifFilesAreWrittenInTheChosenColoursAndCompression)
{
    struct CCase
    {
        const char* name;
        bool cmyk;
        bool packBits;
        int bitsPerPixel;
        std::uint32_t photometric;
        std::uint32_t samples;
        std::uint32_t compression;
    };
    // Every pairing of colour space and compression is saved; 32 bits adds an alpha sample, so RGB
    // has 3 or 4 samples and CMYK 4 or 5.
    const CCase cases[] = {
        {"rgb packbits", false, true, 24, kRgb, 3, kPackBits},
        {"rgb alpha", false, false, 32, kRgb, 4, kNoCompression},
        {"cmyk packbits", true, true, 24, kSeparated, 4, kPackBits},
        {"cmyk", true, false, 24, kSeparated, 4, kNoCompression},
        {"cmyk alpha", true, true, 32, kSeparated, 5, kPackBits},
    };
    const CImage picture = DistinctSavePicture();
    for (const CCase& c : cases)
    {
        CImageSaveOptions options;
        options.tifCmyk = c.cmyk;
        options.tifPackBits = c.packBits;
        options.bitsPerPixel = c.bitsPerPixel;
        const std::string path = PathOf(std::string(c.name) + ".tif");
        SaveImage(picture, path, options);

        // The file's own tags show the layout that was actually written, not just that the pixels
        // come back.
        std::map<int, std::uint32_t> tags = SingleValueTags(ReadBytes(path));
        EXPECT_EQ(tags[kPhotometric], c.photometric) << c.name;
        EXPECT_EQ(tags[kSamplesPerPixel], c.samples) << c.name;
        EXPECT_EQ(tags[kCompression], c.compression) << c.name;

        const CImage loaded = LoadImage(path).image;
        ASSERT_EQ(loaded.Bytes().size(), picture.Bytes().size()) << c.name;
        for (std::size_t i = 0; i < loaded.Bytes().size(); ++i)
        {
            // Byte i % 4 == 3 is alpha; a 24-bit save keeps none, so it must come back as 255.
            // Every byte may differ by 1, which leaves room for the CMYK conversion.
            const int expected = i % 4 == 3 && c.bitsPerPixel == 24 ? 255 : picture.Bytes()[i];
            EXPECT_LE(std::abs(loaded.Bytes()[i] - expected), 1) << c.name << " byte " << i;
        }
    }
}

TEST_F(ImageSave, AFullDiskFailsWithTheReasonAndKeepsTheOldPictureByteForByte)
{
    // This first save provides the old file that is copied under each tested name.
    SaveImage(DistinctSavePicture(), PathOf("old.bmp"));
    const CBytes old = ReadBytes(PathOf("old.bmp"));
    // BMP is our own encoder, PNG ImageMagick's; both pictures are far larger than the old one.
    for (const char* name : {"shot0001.bmp", "shot0001.png"})
    {
        PutBytes(PathOf(name), old);
        try
        {
            // The limit lives only to the end of the try block and sits 10 bytes above the old
            // file's size, so the 60 x 40 picture cannot be written whole.
            CFileSizeLimit limit(old.size() + 10);
            ASSERT_TRUE(limit.IsSet());
            SaveImage(DistinctSavePicture(60, 40), PathOf(name));
            ADD_FAILURE() << name << " was written";
        }
        catch (const CImageError& error)
        {
            EXPECT_EQ(error.kind(), CImageError::Kind::WriteFailed);
            EXPECT_EQ(std::string(error.what()), "Cannot write " + PathOf(name) + ": File too large");
        }
        // After the failed save the name still holds the old bytes.
        EXPECT_EQ(ReadBytes(PathOf(name)), old) << name;
    }
    // Only these three names remain, so no partly written file is left beside them.
    EXPECT_EQ(EntriesOf(Folder()), (CNames{"old.bmp", "shot0001.bmp", "shot0001.png"}));
}

TEST_F(ImageSave, APictureNamedByALinkIsWrittenWhereTheLinkPointsAndTheLinkStays)
{
    fs::create_directory(PathOf("renders"));
    // The link is relative and points into a subfolder; the save must follow it rather than put a
    // regular file in its place.
    fs::create_symlink("renders/final.png", PathOf("latest.png"));
    SaveImage(DistinctSavePicture(), PathOf("latest.png"));

    EXPECT_TRUE(fs::is_symlink(PathOf("latest.png")));
    EXPECT_EQ(fs::read_symlink(PathOf("latest.png")), "renders/final.png");
    // The picture read back equals the opaque one, so a save with default options keeps no alpha.
    EXPECT_EQ(LoadImage(PathOf("renders/final.png")).image, DistinctSavePicture(5, 3, true));
}

// The rename of a save would put a regular file in place of whatever the name holds.
TEST_F(ImageSave, ANameThatIsNoRegularFileIsRefusedAndLeftAlone)
{
    // One FIFO, reached once by its own name and once through a relative link.
    ASSERT_EQ(mkfifo(PathOf("pipe.png").c_str(), 0600), 0);
    fs::create_symlink("pipe.png", PathOf("to pipe.png"));
    for (const char* name : {"pipe.png", "to pipe.png"})
    {
        try
        {
            SaveImage(DistinctSavePicture(), PathOf(name));
            ADD_FAILURE() << name << " was written";
        }
        catch (const CImageError& error)
        {
            EXPECT_EQ(error.kind(), CImageError::Kind::WriteFailed);
            EXPECT_EQ(std::string(error.what()), "Cannot write " + PathOf(name) + ": not a regular file");
        }
    }
    // symlink_status looks at the name itself, so this shows the FIFO was not replaced.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(PathOf("pipe.png"))));
    EXPECT_TRUE(fs::is_symlink(PathOf("to pipe.png")));
    // No temporary file is left beside the two names.
    EXPECT_EQ(EntriesOf(Folder()), (CNames{"pipe.png", "to pipe.png"}));
}

} // namespace
