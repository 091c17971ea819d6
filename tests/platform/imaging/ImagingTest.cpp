/*
 * Checks the imaging layer against real files and bytes. Pictures saved in each lossless format
 * come back pixel for pixel, TIFF, PSD and JPEG keep what their formats allow, and the BMP and TGA
 * encoders lay out their bytes as tested here. Helpers in the anonymous namespaces build test
 * pictures and hand-made BMP, TGA, PSD, TIFF and PNG files, so damaged, oversized and fuzzed
 * inputs can be shown to fail with the right CImageError kind and without large allocations.
 * ImagingFileTest gives each test its own temporary folder. Tests that lower ImageMagick's global
 * resource limits restore them; the rest cover format choice by extension, save options and the
 * pixel operations.
 */
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/imaging/Imaging.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ProcessMemory.h"

#include <sys/stat.h>

#include <Magick++.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
// 8 x 6 pixels, every one different, alpha running through 0, partial values and 255.
CImage DistinctPicture()
{
    // Colours stay within 0 to 255 for x < 8 and y < 6 (largest red 30*7+5 = 215, smallest blue
    // 255-140-35 = 80). Alpha (x+8y)*5 runs 0, 5, ... 235 and differs for every pixel, e.g. 50 at
    // (2,1).
    CImage image(8, 6);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(30 * x + 5);
            pixel[1] = static_cast<std::uint8_t>(40 * y + 3);
            pixel[2] = static_cast<std::uint8_t>(255 - 20 * x - 7 * y);
            pixel[3] = static_cast<std::uint8_t>((x + 8 * y) * 5);
        }
    // The last pixel is made fully opaque so that 255 also appears among the alpha values.
    image.PixelAt(7, 5)[3] = 255;
    return image;
}

// Takes the picture by value, so the caller's copy keeps its alpha.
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
    // Only a's size bounds the loop. With colourOnly, every fourth byte, the alpha of an RGBA
    // pixel, is skipped.
    for (std::size_t i = 0; i < a.Bytes().size(); ++i)
        if (!colourOnly || i % 4 != 3)
            largest = std::max(largest, std::abs(a.Bytes()[i] - b.Bytes()[i]));
    return largest;
}

// Runs action and returns the kind of the CImageError it throws, also checking that the error
// carries a message.
CImageError::Kind ErrorKindOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const CImageError& error)
    {
        EXPECT_FALSE(std::string(error.what()).empty());
        return error.kind();
    }
    // When nothing is thrown the test is marked failed here, and BadArgument is returned only so
    // the function has a value to give.
    ADD_FAILURE() << "no CImageError thrown";
    return CImageError::Kind::BadArgument;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The stream is a temporary, so it is closed and the file complete at the end of this
    // statement, before any read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads count bytes from offset, lowest byte first: 0x36 0x00 0x00 0x00 gives 54. Nothing checks
// bounds, so callers check the size first.
std::uint32_t LittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t offset, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

class ImagingFileTest : public ::testing::Test
{
protected:
    // Names are joined inside the fixture's temporary folder, so each test starts in an empty
    // folder.
    std::string PathOf(const std::string& name) const { return m_folder.filePath(QString::fromStdString(name)).toStdString(); }

    QTemporaryDir m_folder;
};

struct CRoundTripCase
{
    const char* name;
    int bitsPerPixel;
    // Says whether the format must bring alpha back; where it is false, the picture read back is
    // compared with the fully opaque original.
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
    // The info reports 32 bits only when alpha survives, and LoadImage must report the same depth.
    EXPECT_EQ(info.bitsPerPixel, test.keepsAlpha ? 32 : 24);

    const CLoadedImage loaded = LoadImage(path);
    EXPECT_EQ(loaded.info.bitsPerPixel, info.bitsPerPixel);
    EXPECT_EQ(loaded.image, test.keepsAlpha ? original : Opaque(original));
}

// "a.PNG" shows the extension is matched in any case; PICT comes back without alpha even from a
// 32-bit save.
INSTANTIATE_TEST_SUITE_P(Formats, ImagingRoundTripTest,
                         ::testing::Values(CRoundTripCase{"a.bmp", 24, false}, CRoundTripCase{"a.bmp", 32, true},
                                           CRoundTripCase{"a.png", 24, false}, CRoundTripCase{"a.PNG", 32, true},
                                           CRoundTripCase{"a.tga", 24, false}, CRoundTripCase{"a.tga", 32, true},
                                           CRoundTripCase{"a.tif", 24, false}, CRoundTripCase{"a.tif", 32, true},
                                           CRoundTripCase{"a.psd", 24, false}, CRoundTripCase{"a.pct", 24, false},
                                           CRoundTripCase{"a.pct", 32, false}),
                         [](const auto& info) {
                             // Test names may hold no dot, so "a.bmp" at 32 bits becomes
                             // "a_bmp32"; only position 1 is replaced, so each name must have one
                             // letter before its dot.
                             std::string name = info.param.name;
                             name[1] = '_';
                             return name + std::to_string(info.param.bitsPerPixel);
                         });

TEST_F(ImagingFileTest, TifWithoutPackBitsAndInCmykReadsBack)
{
    const CImage original = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    options.tifPackBits = false;
    SaveImage(original, PathOf("plain.tif"), options);
    // An uncompressed 32-bit TIFF must come back exactly.
    EXPECT_EQ(LoadImage(PathOf("plain.tif")).image, original);

    // The other options carry over, so the CMYK file is also 32-bit and uncompressed; the
    // conversion may change each byte by 1.
    options.tifCmyk = true;
    SaveImage(original, PathOf("cmyk.tif"), options);
    const CLoadedImage cmyk = LoadImage(PathOf("cmyk.tif"));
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
            ASSERT_EQ(got[3], want[3]);
            if (want[3] == 0)
                continue;
            // Taking the white back out magnifies rounding by 255 / alpha: alpha 5 allows 52,
            // alpha 235 allows 2. At alpha 0 the blend over white keeps nothing of the colour, so
            // those pixels are skipped.
            const int tolerance = 1 + 255 / want[3];
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], want[c], tolerance) << x << "," << y << " channel " << c;
        }
}

TEST_F(ImagingFileTest, JpegIsCloseAndOpaqueAndQualityMatters)
{
    // Four flat quadrants of colour, with alpha 100 everywhere.
    CImage original(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            std::uint8_t* pixel = original.PixelAt(x, y);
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
    // JPEG holds no alpha: the file reads as 24 bits, colours stay within 12 and alpha comes back
    // as 255.
    EXPECT_EQ(loaded.info.bitsPerPixel, 24);
    EXPECT_LE(LargestDifference(loaded.image, original, true), 12);
    EXPECT_EQ(loaded.image.Pixel(3, 3)[3], 255);

    // The same picture at quality 5 must give fewer bytes than it does with the other options.
    options.jpegQuality = 5;
    EXPECT_LT(EncodeImage(DistinctPicture(), EImageFormat::Jpg, options).size(),
              EncodeImage(DistinctPicture(), EImageFormat::Jpg, CImageSaveOptions{24, 100, true, false}).size());
}

TEST(ImagingBmpTest, ThirtyTwoBitFileHasThePlainHeaderAndBottomUpBgraRows)
{
    const CImage image = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    const std::vector<std::uint8_t> bytes = EncodeImage(image, EImageFormat::Bmp, options);

    // 54 bytes of headers, then 8 x 6 pixels of 4 bytes each with no padding, since a 32-bit row
    // is always a multiple of four bytes.
    ASSERT_EQ(bytes.size(), 54u + 8 * 6 * 4);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The size field must equal the encoded length, and the pixels must start right after the 54
    // header bytes.
    EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
    EXPECT_EQ(LittleEndian(bytes, 10, 4), 54u);
    EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);  // BITMAPINFOHEADER
    EXPECT_EQ(LittleEndian(bytes, 18, 4), 8u);
    EXPECT_EQ(LittleEndian(bytes, 22, 4), 6u);   // positive: bottom-up
    EXPECT_EQ(LittleEndian(bytes, 26, 2), 1u);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 32u);
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u);   // BI_RGB
    EXPECT_EQ(LittleEndian(bytes, 34, 4), 8u * 6 * 4);

    // Rows are stored bottom-up, so the first pixel is the bottom-left (0,5), in blue, green, red,
    // alpha order; the last four bytes are the top-right (7,0).
    const CRgba bottomLeft = image.Pixel(0, 5);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 58),
              (std::vector<std::uint8_t>{bottomLeft[2], bottomLeft[1], bottomLeft[0], bottomLeft[3]}));
    const CRgba topRight = image.Pixel(7, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
              (std::vector<std::uint8_t>{topRight[2], topRight[1], topRight[0], topRight[3]}));
}

TEST(ImagingBmpTest, TwentyFourBitRowsArePaddedToFourBytes)
{
    const CImage image(3, 2, CRgba{1, 2, 3, 4});
    const std::vector<std::uint8_t> bytes = EncodeImage(image, EImageFormat::Bmp);
    // Each row is 3 pixels x 3 bytes = 9, padded with zeros to 12; two rows make 24 bytes after
    // the header.
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 54, bytes.begin() + 66),
              (std::vector<std::uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0}));
}

// A background or shape picture that is a pipe is refused at once, not waited on (a child runs
// the read, so that a wait fails the test by its deadline).
TEST_F(ImagingFileTest, APipeNamedLikeAPictureIsRefusedAtOnce)
{
    // Opening a FIFO for reading blocks until a writer appears, which is why the read runs in a
    // child under a deadline.
    const std::string pipe = PathOf("pipe.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string expected = "Cannot open " + pipe + ": it is a pipe, not a file";
    // True only for a ReadFailed error with the exact message; any other error is printed to
    // stderr so that the child's failure can be traced.
    const auto refused = [&](const std::function<void()>& read) {
        try
        {
            read();
        }
        catch (const CImageError& error)
        {
            if (error.kind() == CImageError::Kind::ReadFailed && error.what() == expected)
                return true;
            std::fprintf(stderr, "%s\n", error.what());
        }
        return false;
    };
    // Both LoadImage and ReadImageInfo must refuse; the && stops at the first that does not.
    EXPECT_TRUE(RunInChildProcessWithin(std::chrono::seconds(5), [&] {
        return refused([&] { LoadImage(pipe); }) && refused([&] { ReadImageInfo(pipe); });
    }));
}

TEST_F(ImagingFileTest, BrokenFilesGiveBadDataErrors)
{
    // Damaged files: half a PNG, PNG bytes under a .jpg name, one repeated byte as JPEG and as
    // TGA, an empty file, and a BMP cut to its 54 header bytes plus 6.
    const std::vector<std::uint8_t> png = EncodeImage(DistinctPicture(), EImageFormat::Png);
    WriteBytes(PathOf("half.png"), std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)));
    WriteBytes(PathOf("png-inside.jpg"), png);
    WriteBytes(PathOf("garbage.jpg"), std::vector<std::uint8_t>(300, 0x5A));
    WriteBytes(PathOf("garbage.tga"), std::vector<std::uint8_t>(20, 0xFF));
    WriteBytes(PathOf("empty.png"), {});
    const std::vector<std::uint8_t> bmp = EncodeImage(DistinctPicture(), EImageFormat::Bmp);
    WriteBytes(PathOf("cut.bmp"), std::vector<std::uint8_t>(bmp.begin(), bmp.begin() + 60));

    // The format comes from the name, so PNG bytes under .jpg count as damaged JPEG rather than
    // being read as PNG.
    for (const char* name : {"half.png", "png-inside.jpg", "garbage.jpg", "garbage.tga", "empty.png", "cut.bmp"})
        EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf(name)); }), CImageError::Kind::BadData) << name;
    // A file that does not exist is a failed read, not damaged data.
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("missing.png")); }), CImageError::Kind::ReadFailed);
}

namespace
{
// An uncompressed TGA header claiming width x height and no pixel data.
std::vector<std::uint8_t> TgaHeader(int width, int height)
{
    // 100 bytes with width and height in bytes 12 to 15, little-endian; everything else is zero,
    // so the file holds far fewer pixel bytes than it claims. Sizes above 65535 would be cut to 16
    // bits.
    std::vector<std::uint8_t> bytes(100, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 24;
    return bytes;
}

// Appends the low count bytes of value, lowest first.
void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Appends all four bytes of value, highest first.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A 24-bit BMP header claiming width x height, followed by a little pixel data.
std::vector<std::uint8_t> BmpHeader(std::uint32_t width, std::uint32_t height)
{
    // The size field claims 118 bytes and the pixels start at 54; the header fields after the bit
    // depth, compression among them, are zero from the resize.
    std::vector<std::uint8_t> bytes{'B', 'M'};
    PutLittleEndian(bytes, 54 + 64, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 54, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, width, 4);
    PutLittleEndian(bytes, height, 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 24, 2);
    bytes.resize(54 + 64, 0);
    return bytes;
}

// A Photoshop header (RGB, 8 bits a channel) claiming width x height, with empty sections.
std::vector<std::uint8_t> PsdHeader(std::uint32_t width, std::uint32_t height)
{
    // Height comes before width, each as four big-endian bytes; the 112 zero bytes that follow
    // give the empty sections.
    std::vector<std::uint8_t> bytes{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
    PutBigEndian(bytes, height);
    PutBigEndian(bytes, width);
    bytes.insert(bytes.end(), {0, 8, 0, 3});
    bytes.resize(bytes.size() + 112, 0);
    return bytes;
}

// A little-endian grey TIFF with one uncompressed page of each size, every page's strip the
// same four bytes (too few for large pages).
std::vector<std::uint8_t> TifPages(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sizes)
{
    // Each directory is a 2-byte entry count, 9 entries of 12 bytes and a 4-byte next-directory
    // offset, 114 bytes in all. The directories follow the 8-byte header back to back, so the
    // shared strip starts at 8 + 114 per page, 236 for two pages.
    constexpr std::uint32_t kEntries = 9;
    constexpr std::uint32_t kDirectoryBytes = 2 + kEntries * 12 + 4;
    const auto pixelsAt = static_cast<std::uint32_t>(8 + sizes.size() * kDirectoryBytes);
    std::vector<std::uint8_t> bytes{'I', 'I', 42, 0};
    PutLittleEndian(bytes, 8, 4);
    for (std::size_t page = 0; page < sizes.size(); ++page)
    {
        const auto [width, height] = sizes[page];
        PutLittleEndian(bytes, kEntries, 2);
        // tag, type (3 short, 4 long), value
        const std::uint32_t entries[kEntries][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                                                    {259, 3, 1},     {262, 3, 1},      {273, 4, pixelsAt},
                                                    {277, 3, 1},     {278, 4, height}, {279, 4, 4}};
        for (const auto& entry : entries)
        {
            PutLittleEndian(bytes, entry[0], 2);
            PutLittleEndian(bytes, entry[1], 2);
            PutLittleEndian(bytes, 1, 4);
            // A value written little-endian into the four-byte field puts a short in its first two
            // bytes, where a reader of type 3 looks.
            PutLittleEndian(bytes, entry[2], 4);
        }
        const bool last = page + 1 == sizes.size();
        // The next-directory offset points just past itself, where the next page's directory is
        // written; 0 ends the chain.
        PutLittleEndian(bytes, last ? 0 : static_cast<std::uint32_t>(bytes.size() + 4), 4);
    }
    // The one four-byte strip that every page points to.
    bytes.insert(bytes.end(), {10, 20, 30, 40});
    return bytes;
}

// Bitwise CRC-32 as PNG uses it, from begin to the end of bytes: start with all ones, shift each
// bit out through the reflected polynomial, and invert at the end.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t begin)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = begin; i < bytes.size(); ++i)
    {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A chunk whose length field says claimedLength, whatever data follows.
void AppendPngChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                    std::uint32_t claimedLength)
{
    // The length field is written as given, so it can disagree with data's size; the CRC covers
    // the type and the data actually appended, but not the length.
    PutBigEndian(png, claimedLength);
    const std::size_t typeStart = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, Crc32(png, typeStart));
}

// The signature and the header of an 8-bit RGB picture of width x height.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    // The depth and colour bytes of 8-bit RGB, then three zero bytes, making IHDR 13 bytes.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    AppendPngChunk(png, "IHDR", header, 13);
    return png;
}

std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> png = PngStart(width, height);
    // A fixed eight-byte IDAT and an IEND finish the file, far too little data for the sizes these
    // tests claim.
    AppendPngChunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}, 8);
    AppendPngChunk(png, "IEND", {}, 0);
    return png;
}
}

// Too large, not damaged: pictures beyond 32768 pixels a side or 8192 x 8192 pixels in all,
// whether ImageMagick refuses them by its own limits or leaves that to us, and whichever page of
// the file it is.
TEST_F(ImagingFileTest, PicturesBeyondTheSizeLimitsAreTooLarge)
{
    struct CCase
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // 40000 exceeds the 32768 side; 8192 x 8193 is one row over the 8192 x 8192 total; 9000 x 9000
    // = 81,000,000 pixels exceeds 67,108,864. The TIFF's first page is 2 x 2, so only its second
    // page is too large.
    const CCase cases[] = {
        {"wide.png", PngHeader(40000, 1)}, {"big.png", PngHeader(8192, 8193)}, {"wide.bmp", BmpHeader(40000, 1)},
        {"tall.bmp", BmpHeader(1, 40000)}, {"wide.tga", TgaHeader(40000, 2)},  {"big.tga", TgaHeader(9000, 9000)},
        {"big.psd", PsdHeader(9000, 9000)}, {"second page.tif", TifPages({{2, 2}, {9000, 9000}})},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        WriteBytes(PathOf(test.name), test.bytes);
        // ReadImageInfo and LoadImage must both give TooLarge with "too large" in the message, not
        // BadData, even though each file holds almost none of its pixels.
        for (const std::function<void()>& read : std::vector<std::function<void()>>{
                 [&] { ReadImageInfo(PathOf(test.name)); }, [&] { LoadImage(PathOf(test.name)); }})
        {
            try
            {
                read();
                ADD_FAILURE() << "read";
            }
            catch (const CImageError& error)
            {
                EXPECT_EQ(error.kind(), CImageError::Kind::TooLarge) << error.what();
                EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
            }
        }
    }

    // A picture made in memory is held to the same limits.
    EXPECT_EQ(ErrorKindOf([] { CImage(40000, 10); }), CImageError::Kind::TooLarge);
    EXPECT_EQ(ErrorKindOf([] { CImage(8192, 8193); }), CImageError::Kind::TooLarge);
}

// 220 bytes whose text chunk claims 1.9 GB: libpng would allocate and clear that much before
// finding the file too short.
TEST(ImagingPngTest, AChunkClaimingMoreThanTheFileHoldsIsRefusedUnallocated)
{
    // A 1 x 1 header and a text chunk whose length field claims far more than follows, then zeros
    // up to 220 bytes in all.
    std::vector<std::uint8_t> png = PngStart(1, 1);
    AppendPngChunk(png, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}, 0x71000000);
    png.resize(220, 0);
    // Peak resident size only grows, so this difference covers both reads and must stay under 256
    // MiB (256 * 1024 kilobytes).
    const long peakBefore = PeakResidentKilobytes();
    EXPECT_EQ(ErrorKindOf([&] { InspectImage(png, EImageFormat::Png); }), CImageError::Kind::BadData);
    EXPECT_EQ(ErrorKindOf([&] { DecodeImage(png, EImageFormat::Png); }), CImageError::Kind::BadData);
    EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024) << "kilobytes more at the peak";
}

// The fuzzing harness's inputs that once made a reader take gigabytes or keep busy for seconds:
// the first byte picks the format, the rest is the file. Each is refused as damaged, without the
// memory its header claims being taken.
TEST(ImagingRegressionTest, InputsThatOnceTookGigabytesOrSecondsAreRefusedAsDamaged)
{
    // The folder comes from the build's SPARVANE_FUZZ_REGRESSIONS macro; requiring a known file
    // stops an empty or wrong folder from passing with no cases.
    const std::filesystem::path folder = SPARVANE_FUZZ_REGRESSIONS "/image";
    const std::set<std::string> names = EntriesOf(folder);
    ASSERT_TRUE(names.contains("pict-pixmap-asks-2.2-gb"));
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> input = ReadBytes(folder / name);
        ASSERT_FALSE(input.empty());
        // The first byte modulo one more than Cmp's value picks the format, so every byte value
        // names a format from 0 up to Cmp.
        const auto format = static_cast<EImageFormat>(input[0] % (static_cast<int>(EImageFormat::Cmp) + 1));
        const std::vector<std::uint8_t> file(input.begin() + 1, input.end());
        const long peakBefore = PeakResidentKilobytes();
        EXPECT_EQ(ErrorKindOf([&] { InspectImage(file, format); }), CImageError::Kind::BadData);
        EXPECT_EQ(ErrorKindOf([&] { DecodeImage(file, format); }), CImageError::Kind::BadData);
        EXPECT_LT(PeakResidentKilobytes() - peakBefore, 256 * 1024) << "kilobytes more at the peak";
    }
}

TEST(ImagingLimitsTest, ImageMagickRefusesWhatWeRefuse)
{
    // An encode runs first so that ImageMagick is started, with whatever limits this code gives
    // it, before the limits are read.
    EncodeImage(DistinctPicture(), EImageFormat::Tga);
    using namespace MagickCore;
    // The bytes of pixel cache taken by the largest allowed picture, kMaxImagePixels times one
    // pixel packet and one index packet; no cache resource may allow more.
    const MagickSizeType cacheBytes = MagickSizeType(kMaxImagePixels) * (sizeof(PixelPacket) + sizeof(IndexPacket));
    EXPECT_LE(GetMagickResourceLimit(WidthResource), MagickSizeType(kMaxImageSide));
    EXPECT_LE(GetMagickResourceLimit(HeightResource), MagickSizeType(kMaxImageSide));
    EXPECT_LE(GetMagickResourceLimit(AreaResource), MagickSizeType(kMaxImagePixels));
    EXPECT_LE(GetMagickResourceLimit(MemoryResource), cacheBytes);
    EXPECT_LE(GetMagickResourceLimit(MapResource), cacheBytes);
    EXPECT_LE(GetMagickResourceLimit(DiskResource), cacheBytes);
}

// A picture to be written for which ImageMagick's pixel cache has no room is refused with a
// message; the process goes on.
TEST(ImagingLimitsTest, APictureThePixelCacheCannotHoldIsRefusedToBeWritten)
{
    EncodeImage(DistinctPicture(), EImageFormat::Tga);
    using namespace MagickCore;
    // Memory, map and disk are each cut to 1 MiB, and the old values are kept so that they can be
    // restored for later tests in this process.
    const ResourceType cacheResources[] = {MemoryResource, MapResource, DiskResource};
    std::vector<MagickSizeType> limits;
    for (ResourceType resource : cacheResources)
    {
        limits.push_back(GetMagickResourceLimit(resource));
        SetMagickResourceLimit(resource, MagickSizeType(1) << 20);
    }
    // 1024 x 1024 pixels take 10 MiB in the cache.
    EXPECT_EQ(ErrorKindOf([] { EncodeImage(CImage(1024, 1024), EImageFormat::Tga); }), CImageError::Kind::WriteFailed);
    // The limits are restored even when the expectation fails, since EXPECT does not leave the
    // test.
    for (std::size_t i = 0; i < limits.size(); ++i)
        SetMagickResourceLimit(cacheResources[i], limits[i]);
}

namespace
{
// 2 x 3 pixels, top row first, every byte distinct.
constexpr std::uint8_t kTgaPixels[3][2][4] = {
    {{10, 20, 30, 11}, {40, 50, 60, 22}},
    {{70, 80, 90, 33}, {100, 110, 120, 44}},
    {{130, 140, 150, 55}, {160, 170, 180, 66}},
};

// An uncompressed TGA file of kTgaPixels: blue, green, red (, alpha) rows from the top when the
// top origin flag (bit 5 of the descriptor) is set, from the bottom otherwise; each row from the
// right when the right origin flag (bit 4) is set, from the left otherwise.
std::vector<std::uint8_t> TgaFile(bool topOrigin, bool rightOrigin, bool withAlpha)
{
    // An 18-byte header: type 2 in byte 2, width 2 in byte 12, height 3 in byte 14, bits per pixel
    // in byte 16 and the descriptor in byte 17, whose low bits count alpha bits (8 when
    // withAlpha).
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 2;
    bytes[14] = 3;
    bytes[16] = withAlpha ? 32 : 24;
    bytes[17] = static_cast<std::uint8_t>((topOrigin ? 0x20 : 0x00) | (rightOrigin ? 0x10 : 0x00) | (withAlpha ? 8 : 0));
    for (int storedRow = 0; storedRow < 3; ++storedRow)
        for (int storedColumn = 0; storedColumn < 2; ++storedColumn)
        {
            // Stored row 0 is the picture's top row only under a top origin; otherwise it is row
            // 2. Under a bottom-left origin the first pixel written is kTgaPixels[2][0], stored as
            // 150, 140, 130 (and 55).
            const int row = topOrigin ? storedRow : 2 - storedRow;
            const int column = rightOrigin ? 1 - storedColumn : storedColumn;
            const std::uint8_t* pixel = kTgaPixels[row][column];
            bytes.insert(bytes.end(), {pixel[2], pixel[1], pixel[0]});
            if (withAlpha)
                bytes.push_back(pixel[3]);
        }
    return bytes;
}
}

TEST(ImagingTgaTest, RowsAndColumnsFollowTheOriginFlags)
{
    // All eight combinations of origin and alpha must give the same top-down picture.
    for (bool topOrigin : {false, true})
        for (bool rightOrigin : {false, true})
            for (bool withAlpha : {false, true})
            {
                SCOPED_TRACE(std::string(topOrigin ? "top-" : "bottom-") + (rightOrigin ? "right" : "left") +
                             (withAlpha ? ", alpha" : ""));
                const CImage read = DecodeImage(TgaFile(topOrigin, rightOrigin, withAlpha), EImageFormat::Tga).image;
                ASSERT_EQ(read.Width(), 2);
                ASSERT_EQ(read.Height(), 3);
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 2; ++x)
                    {
                        const std::uint8_t* want = kTgaPixels[y][x];
                        // Without alpha bits, the decoder must make every pixel opaque.
                        EXPECT_EQ(read.Pixel(x, y),
                                  (CRgba{want[0], want[1], want[2], withAlpha ? want[3] : std::uint8_t(255)}))
                            << x << "," << y;
                    }
            }
}

// A header describing more pixels than the file holds is refused from the header alone, before
// the decoder makes and fills a picture of that size.
TEST(ImagingTgaTest, AFileShorterThanItsPixelsIsDamaged)
{
    std::vector<std::uint8_t> uncompressed = TgaFile(true, false, true);
    // The whole file reads; with one byte fewer, the last pixel is short.
    EXPECT_EQ(InspectImage(uncompressed, EImageFormat::Tga).height, 3);
    uncompressed.pop_back();
    EXPECT_EQ(ErrorKindOf([&] { InspectImage(uncompressed, EImageFormat::Tga); }), CImageError::Kind::BadData);
    EXPECT_EQ(ErrorKindOf([&] { DecodeImage(uncompressed, EImageFormat::Tga); }), CImageError::Kind::BadData);

    // Run length encoded, 2 x 3 pixels at 24 bits: one packet of all six, a count byte (0x80 and
    // six less one) and the pixel's blue, green and red.
    std::vector<std::uint8_t> encoded(18, 0);
    // Type 10 is run-length encoded true colour; descriptor 0x20 puts the origin at the top.
    encoded[2] = 10;
    encoded[12] = 2;
    encoded[14] = 3;
    encoded[16] = 24;
    encoded[17] = 0x20;
    // 0x85 is 0x80 | 5: one repeated pixel of blue 30, green 20, red 10, so (1,2) reads back as
    // red 10, green 20, blue 30.
    encoded.insert(encoded.end(), {0x85, 30, 20, 10});
    EXPECT_EQ(DecodeImage(encoded, EImageFormat::Tga).image.Pixel(1, 2), (CRgba{10, 20, 30, 255}));
    // Dropping the red byte leaves the packet incomplete, which InspectImage must notice from the
    // bytes alone.
    encoded.pop_back();
    EXPECT_EQ(ErrorKindOf([&] { InspectImage(encoded, EImageFormat::Tga); }), CImageError::Kind::BadData);
}

TEST(ImagingTgaTest, WrittenFilesHoldTheBottomRowFirstUnderABottomLeftOrigin)
{
    const CImage image = DistinctPicture();
    for (int bits : {24, 32})
    {
        SCOPED_TRACE(bits);
        CImageSaveOptions options;
        options.bitsPerPixel = bits;
        const std::vector<std::uint8_t> bytes = EncodeImage(image, EImageFormat::Tga, options);
        ASSERT_GT(bytes.size(), 18u);
        EXPECT_EQ(bytes[2], 2);  // uncompressed true colour
        EXPECT_EQ(bytes[16], bits);
        EXPECT_EQ(bytes[17], bits == 32 ? 0x08 : 0x00);  // origin bottom-left; alpha bits
        const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
        // Byte 0 is the length of an image ID field that sits between the header and the pixels.
        const std::size_t first = 18u + bytes[0];
        ASSERT_GE(bytes.size(), first + 8 * 6 * bytesPerPixel);
        const auto stored = [&](std::size_t index) {
            const std::uint8_t* p = &bytes[first + index * bytesPerPixel];
            return CRgba{p[2], p[1], p[0], bits == 32 ? p[3] : std::uint8_t(255)};
        };
        const auto expected = [&](int x, int y) {
            CRgba pixel = image.Pixel(x, y);
            pixel[3] = bits == 32 ? pixel[3] : 255;
            return pixel;
        };
        // Stored pixel 0 is the bottom-left (0,5); stored pixel 9 is x 1 of the second row from
        // the bottom, y 4; the last, 47, is the top-right (7,0).
        EXPECT_EQ(stored(0), expected(0, 5));
        EXPECT_EQ(stored(8 + 1), expected(1, 4));
        EXPECT_EQ(stored(8 * 6 - 1), expected(7, 0));
    }
}

TEST_F(ImagingFileTest, NamesWithColonsAreOrdinaryFiles)
{
    const CImage original = DistinctPicture();
    CImageSaveOptions options;
    options.bitsPerPixel = 32;
    // A leading "png:" is ImageMagick's syntax for a format prefix; the round trip shows that the
    // whole name is used as the file's name.
    SaveImage(original, PathOf("png:shot.png"), options);
    EXPECT_EQ(LoadImage(PathOf("png:shot.png")).image, original);
}

TEST_F(ImagingFileTest, ExtensionsOutsideTheListAreRefusedAndCmpIsUnsupported)
{
    // PNG bytes under a foreign or missing extension are still refused, because only the name
    // picks the format.
    WriteBytes(PathOf("x.txt"), EncodeImage(DistinctPicture(), EImageFormat::Png));
    WriteBytes(PathOf("noextension"), EncodeImage(DistinctPicture(), EImageFormat::Png));
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("x.txt")); }), CImageError::Kind::UnknownFormat);
    EXPECT_EQ(ErrorKindOf([&] { ReadImageInfo(PathOf("noextension")); }), CImageError::Kind::UnknownFormat);
    EXPECT_EQ(ErrorKindOf([&] { SaveImage(DistinctPicture(), PathOf("x.gif")); }), CImageError::Kind::UnknownFormat);

    // CMP is a known format that is neither read nor written.
    WriteBytes(PathOf("old.cmp"), std::vector<std::uint8_t>(64, 1));
    EXPECT_EQ(ErrorKindOf([&] { LoadImage(PathOf("old.cmp")); }), CImageError::Kind::UnsupportedFormat);
    EXPECT_EQ(ErrorKindOf([&] { ReadImageInfo(PathOf("old.cmp")); }), CImageError::Kind::UnsupportedFormat);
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
    // A refused save creates no file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("new.CMP"))));
}

TEST(ImagingFormatTest, ExtensionPicksTheFormatWhateverTheCase)
{
    // The dot in the folder /a.b does not count; only the extension of the last name does.
    EXPECT_EQ(ImageFormatFromPath("/a.b/c.JpEg"), EImageFormat::Jpg);
    EXPECT_EQ(ImageFormatFromPath("shot0001.Tif"), EImageFormat::Tif);
    EXPECT_EQ(ImageFormatFromPath("x.pct"), EImageFormat::Pct);
    // Here .png belongs to a folder, and the file itself has no extension.
    EXPECT_EQ(ErrorKindOf([] { ImageFormatFromPath("/a.png/file"); }), CImageError::Kind::UnknownFormat);
}

TEST(ImagingSaveOptionsTest, CompressionFactorMapsOntoJpegQuality)
{
    // Factors 2 and 255 map to quality 100 and 1, values outside that range are held to those
    // ends, and a larger factor gives a lower quality.
    EXPECT_EQ(JpegQualityFromCompressionFactor(2), 100);
    EXPECT_EQ(JpegQualityFromCompressionFactor(255), 1);
    EXPECT_EQ(JpegQualityFromCompressionFactor(-2), 100);
    EXPECT_EQ(JpegQualityFromCompressionFactor(1000), 1);
    EXPECT_GT(JpegQualityFromCompressionFactor(32), JpegQualityFromCompressionFactor(128));
}

TEST(ImagingSaveOptionsTest, RefusesOtherDepthsAndEmptyPictures)
{
    CImageSaveOptions options;
    options.bitsPerPixel = 16;
    // A depth of 16 bits is refused, and so is a picture with no pixels.
    EXPECT_EQ(ErrorKindOf([&] { EncodeImage(DistinctPicture(), EImageFormat::Png, options); }), CImageError::Kind::BadArgument);
    EXPECT_EQ(ErrorKindOf([] { EncodeImage(CImage(), EImageFormat::Png); }), CImageError::Kind::BadArgument);
}

TEST(ImageOperationsTest, NearestResizeCopiesTheCentredSourcePixel)
{
    // Each target pixel takes the source pixel under its centre. Widening 2 to 4, target x 1 has
    // centre 1.5, which scales by 2/4 to 0.75, source 0; target x 2 gives 1.25, source 1.
    CImage source(2, 1);
    source.PixelAt(0, 0)[0] = 10;
    source.PixelAt(1, 0)[0] = 20;
    const CImage larger = ResizedImage(source, 4, 2, EResampling::Nearest);
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ((std::vector<int>{larger.Pixel(0, y)[0], larger.Pixel(1, y)[0], larger.Pixel(2, y)[0], larger.Pixel(3, y)[0]}),
                  (std::vector<int>{10, 10, 20, 20}));

    const CImage distinct = DistinctPicture();
    // Halving 8 x 6: the centre of target (0,0) scales to 1.0, inside source pixel 1; target (3,2)
    // gives 7.0 and 5.0, the last pixel.
    const CImage smaller = ResizedImage(distinct, 4, 3, EResampling::Nearest);
    EXPECT_EQ(smaller.Pixel(0, 0), distinct.Pixel(1, 1));
    EXPECT_EQ(smaller.Pixel(3, 2), distinct.Pixel(7, 5));
}

TEST(ImageOperationsTest, SmoothResizeTreatsColourAndAlphaApart)
{
    CImage source(2, 2);
    // Colour is averaged without weighting by alpha: red (0 + 200 + 100 + 100) / 4 = 100, though
    // the black corner is fully transparent; alpha (0 + 3 * 255) / 4 = 191.25.
    const CRgba corners[4] = {{0, 0, 0, 0}, {200, 100, 40, 255}, {100, 50, 20, 255}, {100, 50, 20, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy(corners[i].begin(), corners[i].end(), source.PixelAt(i % 2, i / 2));
    const CRgba average = ResizedImage(source, 1, 1, EResampling::Smooth).Pixel(0, 0);
    EXPECT_NEAR(average[0], 100, 1);
    EXPECT_NEAR(average[1], 50, 1);
    EXPECT_NEAR(average[2], 20, 1);
    EXPECT_NEAR(average[3], 191, 1);

    const CImage flat(5, 3, CRgba{12, 34, 56, 78});
    // A flat picture must stay exactly flat when enlarged.
    EXPECT_EQ(ResizedImage(flat, 9, 7, EResampling::Smooth), CImage(9, 7, CRgba{12, 34, 56, 78}));
    EXPECT_EQ(ErrorKindOf([&] { ResizedImage(flat, 0, 4, EResampling::Smooth); }), CImageError::Kind::BadArgument);
}

TEST(ImageOperationsTest, CropKeepsTheInsideOfThePicture)
{
    const CImage image = DistinctPicture();
    // Rectangles are x, y, width, height, so {2,1,3,2} covers x 2 to 4 and y 1 to 2.
    const CImage inner = CroppedImage(image, {2, 1, 3, 2});
    ASSERT_EQ(inner.Width(), 3);
    ASSERT_EQ(inner.Height(), 2);
    EXPECT_EQ(inner.Pixel(0, 0), image.Pixel(2, 1));
    EXPECT_EQ(inner.Pixel(2, 1), image.Pixel(4, 2));

    // The rectangle is clipped to the picture: x from -2 becomes 0 with all 8 columns, and y from
    // 4 keeps rows 4 and 5.
    const CImage overhanging = CroppedImage(image, {-2, 4, 20, 20});
    EXPECT_EQ(overhanging.Width(), 8);
    EXPECT_EQ(overhanging.Height(), 2);
    EXPECT_EQ(overhanging.Pixel(0, 0), image.Pixel(0, 4));
    // A rectangle starting past the right edge leaves nothing.
    EXPECT_TRUE(CroppedImage(image, {9, 0, 3, 3}).IsEmpty());
}

TEST(ImageOperationsTest, OpaqueBoundsAndPaste)
{
    CImage canvas(6, 5, CRgba{9, 9, 9, 0});
    // With alpha 0 everywhere there are no bounds.
    EXPECT_FALSE(OpaqueBounds(canvas).has_value());
    PasteImage(canvas, CImage(2, 3, CRgba{1, 2, 3, 200}), 3, 1);
    EXPECT_EQ(OpaqueBounds(canvas), (CImageRect{3, 1, 2, 3}));
    EXPECT_EQ(canvas.Pixel(4, 3), (CRgba{1, 2, 3, 200}));
    EXPECT_EQ(canvas.Pixel(5, 3), (CRgba{9, 9, 9, 0}));

    // The 4 x 4 picture at (-2,3) covers x -2 to 1 and y 3 to 6, clipped to x 0 to 1 and y 3 to 4.
    // Together with the first paste the bounds run over x 0 to 4 and y 1 to 4. Alpha 7 counts, so
    // any alpha above 0 does.
    PasteImage(canvas, CImage(4, 4, CRgba{7, 7, 7, 7}), -2, 3);  // cut at the left and bottom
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
    // In a 6-row picture, row 0 swaps with row 5 and row 2 with row 3.
    EXPECT_EQ(flipped.Pixel(3, 0), image.Pixel(3, 5));
    EXPECT_EQ(flipped.Pixel(3, 2), image.Pixel(3, 3));
    // BottomUpRows gives the bytes of the flipped picture, and ImageFromBottomUpRows turns them
    // back.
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
    // Each colour becomes one grey in all three channels, and alpha stays as it was.
    EXPECT_EQ(grey.Pixel(0, 0), (CRgba{77, 77, 77, 10}));
    EXPECT_EQ(grey.Pixel(1, 0), (CRgba{150, 150, 150, 20}));
    EXPECT_EQ(grey.Pixel(2, 0), (CRgba{28, 28, 28, 30}));
    EXPECT_EQ(grey.Pixel(3, 0), (CRgba{141, 141, 141, 40}));
}

TEST(ImageOperationsTest, AlphaSplitsIntoGreyAndCombinesBack)
{
    const CImage image = DistinctPicture();
    const CImage alpha = AlphaAsGrey(image);
    // Alpha at (2,1) is (2 + 8) * 5 = 50, copied into the three colour channels with alpha 255.
    EXPECT_EQ(alpha.Pixel(2, 1), (CRgba{50, 50, 50, 255}));

    CImage rebuilt = Opaque(image);
    SetAlphaFromGrey(rebuilt, alpha);
    EXPECT_EQ(rebuilt, image);
    // A grey picture of another size is refused.
    EXPECT_EQ(ErrorKindOf([&] { SetAlphaFromGrey(rebuilt, CImage(2, 2)); }), CImageError::Kind::BadArgument);
}
