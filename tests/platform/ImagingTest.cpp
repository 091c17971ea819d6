/*
 * Checks the image layer through its public functions: saving and loading each file format, the
 * exact bytes of a BMP, the error kind raised for broken, oversized or unknown files, and the
 * pixel operations such as resize, crop, paste, flip and grey. Most checks start from one 8 x 6
 * picture whose pixels all differ, so a moved, swapped or dropped channel shows up as a mismatch.
 * `ErrorKindOf` turns an expected `CImageError` into its kind so that a failure can be compared as
 * a value. File tests write into a temporary folder that each test gets afresh.
 */
#include "platform/ImageError.h"
#include "platform/ImageOperations.h"
#include "platform/Imaging.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
// 8 x 6 pixels, every one different, alpha running through 0, partial values and 255.
CImage DistinctPicture()
{
    CImage image(8, 6);
    // Red depends only on x and green only on y, so no two pixels are equal; the largest values
    // are 30 * 7 + 5 = 215 and 40 * 5 + 3 = 203, so nothing wraps.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(30 * x + 5);
            pixel[1] = static_cast<std::uint8_t>(40 * y + 3);
            pixel[2] = static_cast<std::uint8_t>(255 - 20 * x - 7 * y);
            // Alpha steps by 5 from 0 at (0,0) to 235 at (7,5), which gives both fully transparent
            // pixels and partial ones.
            pixel[3] = static_cast<std::uint8_t>((x + 8 * y) * 5);
        }
    // Without this no pixel would be fully opaque, because (x + 8y) * 5 peaks at 235.
    image.PixelAt(7, 5)[3] = 255;
    return image;
}

// Takes its argument by value and returns that copy with every alpha at 255; it is the expected
// result for formats that drop alpha.
CImage Opaque(CImage image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.PixelAt(x, y)[3] = 255;
    return image;
}

// Largest difference of any byte; the pictures must have the same size.
int LargestDifference(const CImage& a, const CImage& b, bool colourOnly = false)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.Bytes().size(); ++i)
        if (!colourOnly || i % 4 != 3)
            largest = std::max(largest, std::abs(a.Bytes()[i] - b.Bytes()[i]));
    return largest;
}

CImageError::Kind ErrorKindOf(const std::function<void()>& action)
{
    // Only `CImageError` is caught; any other exception leaves the test, and the message must not
    // be empty.
    try
    {
        action();
    }
    catch (const CImageError& error)
    {
        EXPECT_FALSE(std::string(error.what()).empty());
        return error.kind();
    }
    ADD_FAILURE() << "no CImageError thrown";
    // Whatever kind is returned here, the missing throw has already failed the test through
    // ADD_FAILURE.
    return CImageError::Kind::BadArgument;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so it is closed and flushed before the function returns and
    // before the file is read back.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, int count)
{
    std::uint32_t value = 0;
    // The bytes are read from the highest one down, so {0x36, 0, 0, 0} gives 54.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

class ImagingFileTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    // The folder is removed with the fixture, so file names can repeat across tests.
    QTemporaryDir m_folder;
};

struct CRoundTripCase
{
    const char* name;
    int bitsPerPixel;
    // Whether the saved file is expected to report 32 bits and give alpha back; when false the
    // loaded picture must equal the original made opaque.
    bool keepsAlpha;
};

class ImagingRoundTripTest : public ImagingFileTest, public ::testing::WithParamInterface<CRoundTripCase>
{
};
}

TEST_P(ImagingRoundTripTest, LosslessFormatsGiveBackThePixels)
{
    const CRoundTripCase& test = GetParam();
    const CImage original = DistinctPicture();
    const std::string path = PathOf(test.name);
    CImageSaveOptions options;
    options.bitsPerPixel = test.bitsPerPixel;
    SaveImage(original, path, options);

    const CImageFileInfo info = ReadImageInfo(path);
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.height, 6);
    // The expected depth follows `keepsAlpha`, not the depth that was asked for: PCT asked for 32
    // bits still reports 24.
    EXPECT_EQ(info.bitsPerPixel, test.keepsAlpha ? 32 : 24);

    const CLoadedImage loaded = LoadImage(path);
    EXPECT_EQ(loaded.info.bitsPerPixel, info.bitsPerPixel);
    EXPECT_EQ(loaded.image, test.keepsAlpha ? original : Opaque(original));
}

// "a.PNG" checks that an upper-case extension saves as PNG as well.
INSTANTIATE_TEST_SUITE_P(Formats, ImagingRoundTripTest,
                         ::testing::Values(CRoundTripCase{"a.bmp", 24, false}, CRoundTripCase{"a.bmp", 32, true},
                                           CRoundTripCase{"a.png", 24, false}, CRoundTripCase{"a.PNG", 32, true},
                                           CRoundTripCase{"a.tga", 24, false}, CRoundTripCase{"a.tga", 32, true},
                                           CRoundTripCase{"a.tif", 24, false}, CRoundTripCase{"a.tif", 32, true},
                                           CRoundTripCase{"a.psd", 24, false}, CRoundTripCase{"a.pct", 24, false},
                                           CRoundTripCase{"a.pct", 32, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Index 1 is the dot of every name here, so "a.bmp" with 24 bits
                             // becomes "a_bmp24"; test names may not hold a dot.
                             name[1] = '_';
                             return name + std::to_string(info.param.bitsPerPixel);
                         });

TEST_F(ImagingFileTest, TifWithoutPackBitsAndInCmykReadsBack)
{
    const CImage original = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    options.tifPackBits = false;
    // The first file is written without PackBits compression and must come back exactly.
    SaveImage(original, PathOf("plain.tif"), options);
    EXPECT_EQ(LoadImage(PathOf("plain.tif")).image, original);

    options.tifCmyk = true;
    SaveImage(original, PathOf("cmyk.tif"), options);
    const CLoadedImage cmyk = LoadImage(PathOf("cmyk.tif"));
    // The CMYK file goes through a colour conversion both ways, so each byte may differ by 1 and
    // no more.
    EXPECT_LE(LargestDifference(cmyk.image, original), 1);
    EXPECT_EQ(cmyk.info.pages, 1);
}

// The flattened picture of a PSD is kept blended over white, as Photoshop keeps it; taking the
// white out again on reading loses precision where alpha is low.
TEST_F(ImagingFileTest, PsdKeepsAlphaAndColoursWithinBlendingPrecision)
{
    const CImage original = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    SaveImage(original, PathOf("layered.psd"), options);
    const CLoadedImage loaded = LoadImage(PathOf("layered.psd"));
    EXPECT_EQ(loaded.info.bitsPerPixel, 32);
    for (int y = 0; y < original.Height(); ++y)
        for (int x = 0; x < original.Width(); ++x)
        {
            const CRgba want = original.Pixel(x, y);
            const CRgba got = loaded.image.Pixel(x, y);
            // Alpha must come back exactly; a fully transparent pixel is skipped because blending
            // it over white leaves no colour to recover.
            ASSERT_EQ(got[3], want[3]);
            if (want[3] == 0)
                continue;
            // The lower the alpha, the more the colour is allowed to drift: alpha 255 allows 2 and
            // alpha 5 allows 52.
            const int tolerance = 1 + 255 / want[3];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], tolerance) << x << "," << y << " channel " << c;
        }
}

TEST_F(ImagingFileTest, JpegIsCloseAndOpaqueAndQualityMatters)
{
    CImage original(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            std::uint8_t* pixel = original.PixelAt(x, y);
            // Four flat quarter blocks keep the JPEG error small, and alpha 100 shows that the
            // file comes back opaque.
            pixel[0] = x < 8 ? 200 : 40;
            pixel[1] = y < 8 ? 180 : 60;
            pixel[2] = 120;
            pixel[3] = 100;
        }
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    options.jpegQuality = 95;
    SaveImage(original, PathOf("photo.JPG"), options);
    const CLoadedImage loaded = LoadImage(PathOf("photo.JPG"));
    EXPECT_EQ(loaded.info.bitsPerPixel, 24);
    // Only colour is compared, because JPEG holds no alpha and gives back 255.
    EXPECT_LE(LargestDifference(loaded.image, original, true), 12);
    EXPECT_EQ(loaded.image.Pixel(3, 3)[3], 255);

    options.jpegQuality = 5;
    // The smaller file must be the one at quality 5, compared against the same picture at quality
    // 100.
    EXPECT_LT(EncodeImage(DistinctPicture(), EImageFormat::Jpg, options).size(),
              EncodeImage(DistinctPicture(), EImageFormat::Jpg, CImageSaveOptions{24, 100, true, false}).size());
}

TEST(ImagingBmpTest, ThirtyTwoBitFileHasThePlainHeaderAndBottomUpBgraRows)
{
    const CImage image = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    const std::vector<std::uint8_t> bytes = EncodeImage(image, EImageFormat::Bmp, options);

    // A 54-byte header and then 8 * 6 pixels of 4 bytes, with no padding because a 32-bit row is
    // always a multiple of 4 bytes.
    ASSERT_EQ(bytes.size(), 54u + 8 * 6 * 4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
    EXPECT_EQ(LittleEndian(bytes, 10, 4), 54u);
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(LittleEndian(bytes, 18, 4), 8u);
    EXPECT_EQ(LittleEndian(bytes, 22, 4), 6u);   // positive: bottom-up
    EXPECT_EQ(LittleEndian(bytes, 26, 2), 1u);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 32u);
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u);   // BI_RGB
    EXPECT_EQ(LittleEndian(bytes, 34, 4), 8u * 6 * 4);

    const CRgba bottomLeft = image.Pixel(0, 5);
    // Rows are stored bottom-up, so the first pixel after the header is (0,5), written in BGRA
    // order.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 58),
              (std::vector<std::uint8_t>{bottomLeft[2], bottomLeft[1], bottomLeft[0], bottomLeft[3]}));
    const CRgba topRight = image.Pixel(7, 0);
    // The last four bytes are the top row's rightmost pixel.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{topRight[2], topRight[1], topRight[0], topRight[3]}));
}

TEST(ImagingBmpTest, TwentyFourBitRowsArePaddedToFourBytes)
{
    const CImage image(3, 2, CRgba{1, 2, 3, 4});
    const std::vector<std::uint8_t> bytes = EncodeImage(image, EImageFormat::Bmp);
    // Each row holds 3 pixels of 3 bytes, padded from 9 to 12 bytes, and there are 2 rows, giving
    // 24 bytes after the header.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 66),
              (std::vector<std::uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0}));
}

TEST_F(ImagingFileTest, BrokenFilesGiveBadDataErrors)
{
    const std::vector<std::uint8_t> png = EncodeImage(DistinctPicture(), EImageFormat::Png);
    // Each file is damaged in its own way: a PNG cut in half, PNG bytes under a .jpg name, filler
    // bytes, an empty file, and a BMP cut 6 bytes into its pixels.
    WriteBytes(PathOf("half.png"), std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)));
    WriteBytes(PathOf("png-inside.jpg"), png);
    WriteBytes(PathOf("garbage.jpg"), std::vector<std::uint8_t>(300, 0x5A));
    WriteBytes(PathOf("garbage.tga"), std::vector<std::uint8_t>(20, 0xFF));
    WriteBytes(PathOf("empty.png"), {});
    const std::vector<std::uint8_t> bmp = EncodeImage(DistinctPicture(), EImageFormat::Bmp);
    WriteBytes(PathOf("cut.bmp"), std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 60));

    for (const char* name : {"half.png", "png-inside.jpg", "garbage.jpg", "garbage.tga", "empty.png", "cut.bmp"})
        EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf(name)); }), CImageError::Kind::BadData) << name;
    // A file that is not there is a read failure, not bad data.
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("missing.png")); }), CImageError::Kind::ReadFailed);
}

namespace
{
// An uncompressed TGA header claiming width x height and no pixel data.
std::vector<std::uint8_t> TgaHeader(int width, int height)
{
    // 100 zero bytes: byte 2 = 2 marks an uncompressed true-colour image, bytes 12-15 hold the
    // width and height little-endian, and byte 16 gives 24 bits. No pixel data follows, so only a
    // refusal made from the header alone can return TooLarge.
    std::vector<std::uint8_t> bytes(100, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 24;
    return bytes;
}
}

TEST_F(ImagingFileTest, ClaimedHugeDimensionsAreRefusedBeforeDecoding)
{
    WriteBytes(PathOf("wide.tga"), TgaHeader(40000, 2));
    // Even reading the header info refuses the width of 40000, so no decoding starts.
    EXPECT_EQ(ErrorKindOf([&] { ReadImageInfo(PathOf("wide.tga")); }), CImageError::Kind::TooLarge);
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("wide.tga")); }), CImageError::Kind::TooLarge);
    // Within our limits but beyond the memory ImageMagick may use.
    WriteBytes(PathOf("big.tga"), TgaHeader(15360, 15360));
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("big.tga")); }), CImageError::Kind::TooLarge);

    // The size limits live in the `CImage` constructor too, not only in the file readers.
    EXPECT_EQ(ErrorKindOf([] { CImage(40000, 10); }), CImageError::Kind::TooLarge);
    EXPECT_EQ(ErrorKindOf([] { CImage(20000, 20000); }), CImageError::Kind::TooLarge);
}

TEST_F(ImagingFileTest, NamesWithColonsAreOrdinaryFiles)
{
    const CImage original = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    // The colon must not be taken as a format prefix; the file is still a PNG by its extension.
    SaveImage(original, PathOf("png:shot.png"), options);
    EXPECT_EQ(LoadImage(PathOf("png:shot.png")).image, original);
}

TEST_F(ImagingFileTest, ExtensionsOutsideTheListAreRefusedAndCmpIsUnsupported)
{
    // The content is a valid PNG, yet the .txt name and the name without an extension are refused,
    // because the format comes from the extension.
    WriteBytes(PathOf("x.txt"), EncodeImage(DistinctPicture(), EImageFormat::Png));
    WriteBytes(PathOf("noextension"), EncodeImage(DistinctPicture(), EImageFormat::Png));
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("x.txt")); }), CImageError::Kind::UnknownFormat);
    EXPECT_EQ(ErrorKindOf([&] { ReadImageInfo(PathOf("noextension")); }), CImageError::Kind::UnknownFormat);
    EXPECT_EQ(ErrorKindOf([&] { SaveImage(DistinctPicture(), PathOf("x.gif")); }), CImageError::Kind::UnknownFormat);

    WriteBytes(PathOf("old.cmp"), std::vector<std::uint8_t>(64, 1));
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("old.cmp")); }), CImageError::Kind::UnsupportedFormat);
    EXPECT_EQ(ErrorKindOf([&] { ReadImageInfo(PathOf("old.cmp")); }), CImageError::Kind::UnsupportedFormat);
    // A CMP save must throw with the exact message and leave no file behind.
    try
    {
        SaveImage(DistinctPicture(), PathOf("new.CMP"));
        ADD_FAILURE() << "CMP saved";
    }
    catch (const CImageError& error)
    {
        EXPECT_EQ(error.kind(), CImageError::Kind::UnsupportedFormat);
        EXPECT_STREQ(error.what(), "Unsupported image format: CMP");
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("new.CMP"))));
}

TEST(ImagingFormatTest, ExtensionPicksTheFormatWhateverTheCase)
{
    // Only the extension of the last path component counts, in any case; the dot in "/a.b" is
    // ignored.
    EXPECT_EQ(ImageFormatFromPath("/a.b/c.JpEg"), EImageFormat::Jpg);
    EXPECT_EQ(ImageFormatFromPath("shot0001.Tif"), EImageFormat::Tif);
    EXPECT_EQ(ImageFormatFromPath("x.pct"), EImageFormat::Pct);
    // "/a.png/file" has no extension in its last component, so it is refused.
    EXPECT_EQ(ErrorKindOf([] { ImageFormatFromPath("/a.png/file"); }), CImageError::Kind::UnknownFormat);
}

TEST(ImagingSaveOptionsTest, CompressionFactorMapsOntoJpegQuality)
{
    // Factors outside the range are clamped: -2 behaves like 2 and gives 100, and 1000 behaves
    // like 255 and gives 1; a higher factor gives a lower quality.
    EXPECT_EQ(JpegQualityFromCompressionFactor(2), 100);
    EXPECT_EQ(JpegQualityFromCompressionFactor(255), 1);
    EXPECT_EQ(JpegQualityFromCompressionFactor(-2), 100);
    EXPECT_EQ(JpegQualityFromCompressionFactor(1000), 1);
    EXPECT_GT(JpegQualityFromCompressionFactor(32), JpegQualityFromCompressionFactor(128));
}

TEST(ImagingSaveOptionsTest, RefusesOtherDepthsAndEmptyPictures)
{
    CImageSaveOptions options;
    // Only 24 and 32 bits are accepted, and an empty picture is refused before any encoding.
    options.bitsPerPixel = 16;
    EXPECT_EQ(ErrorKindOf([&] { EncodeImage(DistinctPicture(), EImageFormat::Png, options); }), CImageError::Kind::BadArgument);
    EXPECT_EQ(ErrorKindOf([] { EncodeImage(CImage(), EImageFormat::Png); }), CImageError::Kind::BadArgument);
}

TEST(ImageOperationsTest, NearestResizeCopiesTheCentredSourcePixel)
{
    CImage source(2, 1);
    source.PixelAt(0, 0)[0] = 10;
    source.PixelAt(1, 0)[0] = 20;
    // Doubling the width copies each source pixel twice: 10, 10, 20, 20.
    const CImage larger = ResizedImage(source, 4, 2, EResampling::Nearest);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ((std::vector<int>{larger.Pixel(0, y)[0], larger.Pixel(1, y)[0], larger.Pixel(2, y)[0], larger.Pixel(3, y)[0]}),
                  (std::vector<int>{10, 10, 20, 20}));

    const CImage distinct = DistinctPicture();
    const CImage smaller = ResizedImage(distinct, 4, 3, EResampling::Nearest);
    // Destination pixel 0 has its centre at 0.5, which scales by 2 to 1.0 in the source, so it
    // takes source pixel 1; pixel 3 (centre 3.5 → 7) takes column 7, and row 2 (2.5 → 5) takes row
    // 5.
    EXPECT_EQ(smaller.Pixel(0, 0), distinct.Pixel(1, 1));
    EXPECT_EQ(smaller.Pixel(3, 2), distinct.Pixel(7, 5));
}

TEST(ImageOperationsTest, SmoothResizeTreatsColourAndAlphaApart)
{
    CImage source(2, 2);
    const CRgba corners[4] = {{0, 0, 0, 0}, {200, 100, 40, 255}, {100, 50, 20, 255}, {100, 50, 20, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy(corners[i].begin(), corners[i].end(), source.PixelAt(i % 2, i / 2));
    const CRgba average = ResizedImage(source, 1, 1, EResampling::Smooth).Pixel(0, 0);
    // Red is the plain mean (0 + 200 + 100 + 100) / 4 = 100, and the transparent black corner
    // counts; weighting by alpha would give about 133.
    EXPECT_NEAR(average[0], 100, 1);
    EXPECT_NEAR(average[1], 50, 1);
    EXPECT_NEAR(average[2], 20, 1);
    // Alpha is averaged on its own: (0 + 3 * 255) / 4 = 191.25, hence 191.
    EXPECT_NEAR(average[3], 191, 1);

    const CImage flat(5, 3, CRgba{12, 34, 56, 78});
    // A flat picture stays exactly flat when scaled up, with no rounding drift.
    EXPECT_EQ(ResizedImage(flat, 9, 7, EResampling::Smooth), CImage(9, 7, CRgba{12, 34, 56, 78}));
    EXPECT_EQ(ErrorKindOf([&] { ResizedImage(flat, 0, 4, EResampling::Smooth); }), CImageError::Kind::BadArgument);
}

TEST(ImageOperationsTest, CropKeepsTheInsideOfThePicture)
{
    const CImage image = DistinctPicture();
    // The rectangle is {x, y, width, height}: (2,1) and a size of 3 x 2 cover image pixels (2,1)
    // through (4,2).
    const CImage inner = CroppedImage(image, {2, 1, 3, 2});
    ASSERT_EQ(inner.Width(), 3);
    ASSERT_EQ(inner.Height(), 2);
    EXPECT_EQ(inner.Pixel(0, 0), image.Pixel(2, 1));
    EXPECT_EQ(inner.Pixel(2, 1), image.Pixel(4, 2));

    // A rectangle that overhangs is clipped to the picture: x from -2 becomes 0 with width 8, and
    // y from 4 keeps only rows 4 and 5.
    const CImage overhanging = CroppedImage(image, {-2, 4, 20, 20});
    EXPECT_EQ(overhanging.Width(), 8);
    EXPECT_EQ(overhanging.Height(), 2);
    EXPECT_EQ(overhanging.Pixel(0, 0), image.Pixel(0, 4));
    // A rectangle that starts past the width of 8 leaves nothing.
    EXPECT_TRUE(CroppedImage(image, {9, 0, 3, 3}).IsEmpty());
}

TEST(ImageOperationsTest, OpaqueBoundsAndPaste)
{
    CImage canvas(6, 5, CRgba{9, 9, 9, 0});
    // With every alpha at 0 there are no bounds at all, not an empty rectangle.
    EXPECT_FALSE(OpaqueBounds(canvas).has_value());
    PasteImage(canvas, CImage(2, 3, CRgba{1, 2, 3, 200}), 3, 1);
    EXPECT_EQ(OpaqueBounds(canvas), (CImageRect{3, 1, 2, 3}));
    // Pasting replaces pixels instead of blending them: alpha 200 is stored as it is.
    EXPECT_EQ(canvas.Pixel(4, 3), (CRgba{1, 2, 3, 200}));
    EXPECT_EQ(canvas.Pixel(5, 3), (CRgba{9, 9, 9, 0}));

    PasteImage(canvas, CImage(4, 4, CRgba{7, 7, 7, 7}), -2, 3);  // cut at the left and bottom
    // The 4 x 4 paste at (-2,3) keeps only columns 0-1 and rows 3-4, so the bounds grow to x 0
    // through 4 and y 1 through 4.
    EXPECT_EQ(OpaqueBounds(canvas), (CImageRect{0, 1, 5, 4}));
    EXPECT_EQ(canvas.Pixel(1, 4), (CRgba{7, 7, 7, 7}));
    EXPECT_EQ(canvas.Pixel(2, 4), (CRgba{9, 9, 9, 0}));
    // A paste that lies wholly outside the canvas changes nothing.
    PasteImage(canvas, CImage(2, 2, CRgba{5, 5, 5, 5}), 10, 10);
    EXPECT_EQ(OpaqueBounds(canvas), (CImageRect{0, 1, 5, 4}));
}

TEST(ImageOperationsTest, FlipAndRedBlueSwapAndBottomUpRows)
{
    const CImage image = DistinctPicture();
    CImage flipped = image;
    FlipVertically(flipped);
    EXPECT_EQ(flipped.Pixel(3, 0), image.Pixel(3, 5));
    EXPECT_EQ(flipped.Pixel(3, 2), image.Pixel(3, 3));
    // `BottomUpRows` must equal the flipped picture's bytes, and `ImageFromBottomUpRows` must undo
    // it.
    EXPECT_EQ(BottomUpRows(image), flipped.Bytes());
    EXPECT_EQ(ImageFromBottomUpRows(8, 6, flipped.Data()), image);

    CImage swapped(1, 1, CRgba{1, 2, 3, 4});
    SwapRedBlue(swapped);
    EXPECT_EQ(swapped.Pixel(0, 0), (CRgba{3, 2, 1, 4}));
}

TEST(ImageOperationsTest, GreyUsesLuminanceAndKeepsAlpha)
{
    CImage image(4, 1);
    const CRgba colours[4] = {{255, 0, 0, 10}, {0, 255, 0, 20}, {0, 0, 255, 30}, {100, 150, 200, 40}};
    for (int x = 0; x < 4; ++x)
        std::copy(colours[x].begin(), colours[x].end(), image.PixelAt(x, 0));
    const CImage grey = GreyImage(image);
    // The expected greys fit weights of 0.30, 0.59 and 0.11 with rounding: 0.30 * 255 = 76.5 gives
    // 77, and 30 + 88.5 + 22 = 140.5 gives 141.
    EXPECT_EQ(grey.Pixel(0, 0), (CRgba{77, 77, 77, 10}));
    EXPECT_EQ(grey.Pixel(1, 0), (CRgba{150, 150, 150, 20}));
    EXPECT_EQ(grey.Pixel(2, 0), (CRgba{28, 28, 28, 30}));
    EXPECT_EQ(grey.Pixel(3, 0), (CRgba{141, 141, 141, 40}));
}

TEST(ImageOperationsTest, AlphaSplitsIntoGreyAndCombinesBack)
{
    const CImage image = DistinctPicture();
    const CImage alpha = AlphaAsGrey(image);
    // Alpha at (2,1) is (2 + 8) * 5 = 50; it becomes an opaque grey of 50.
    EXPECT_EQ(alpha.Pixel(2, 1), (CRgba{50, 50, 50, 255}));

    CImage rebuilt = Opaque(image);
    // Putting the grey back as alpha on the opaque copy must rebuild the original exactly.
    SetAlphaFromGrey(rebuilt, alpha);
    EXPECT_EQ(rebuilt, image);
    // An alpha picture of a different size is refused.
    EXPECT_EQ(ErrorKindOf([&] { SetAlphaFromGrey(rebuilt, CImage(2, 2)); }), CImageError::Kind::BadArgument);
}
