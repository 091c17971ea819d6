// The largest pictures we accept, 8192 x 8192 pixels at the greatest depth we let each format's
// writer use, load whole: no single request of a reader passes the bound on ImageMagick's memory,
// and the picture fits its pixel cache. The PICT reader holds a pixmap twice in the pixel cache,
// so its largest is smaller: 6300 x 6300, for which it asks for 6300 x 4 x (6300 | 32768) =
// 984513600 bytes at once. Each case holds some hundreds of megabytes for several seconds, so
// the cases run one at a time.

#include "platform/imaging/ImageError.h"
#include "platform/imaging/Imaging.h"
#include "platform/imaging/MagickBridge.h"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

namespace
{
constexpr CRgba kColour{64, 159, 191, 255};

struct CLargestCase
{
    const char* name;
    EImageFormat format;
    int width;
    int height;
    const char* coder;
    int depth;  // bits per sample in the file
    bool alpha;
    MagickCore::CompressionType compression;
};

void PrintTo(const CLargestCase& test, std::ostream* out)
{
    *out << test.name;
}

class LargestPictureTest : public ::testing::TestWithParam<CLargestCase>
{
};

// One colour, so that the formats that compress keep the file small.
std::vector<std::uint8_t> LargestFile(const CLargestCase& test)
{
    Magick::Image picture = ToMagickImage(CImage(test.width, test.height, kColour), test.alpha);
    picture.quiet(true);
    picture.depth(static_cast<std::size_t>(test.depth));
    picture.compressType(test.compression);
    Magick::Blob blob;
    picture.write(&blob, test.coder);
    const auto* data = static_cast<const std::uint8_t*>(blob.data());
    return std::vector<std::uint8_t>(data, data + blob.length());
}
} // namespace

TEST_P(LargestPictureTest, LoadsWhole)
{
    const CLargestCase& test = GetParam();
    const std::vector<std::uint8_t> file = LargestFile(test);
    ASSERT_FALSE(file.empty());

    CLoadedImage loaded;
    try
    {
        loaded = DecodeImage(file, test.format);
    }
    catch (const CImageError& error)
    {
        FAIL() << error.what();
    }
    ASSERT_EQ(loaded.image.Width(), test.width);
    ASSERT_EQ(loaded.image.Height(), test.height);
    EXPECT_EQ(loaded.info.bitsPerPixel, test.alpha ? 32 : 24);
    const int tolerance = test.format == EImageFormat::Jpg ? 3 : 0;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{test.width / 2, test.height / 3},
                               std::pair{test.width - 1, test.height - 1}})
    {
        const CRgba pixel = loaded.image.Pixel(x, y);
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(std::abs(pixel[c] - kColour[c]), tolerance) << x << ", " << y << " channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LargestPictureTest,
    ::testing::Values(CLargestCase{"Bmp", EImageFormat::Bmp, 8192, 8192, "BMP", 8, true, MagickCore::NoCompression},
                      CLargestCase{"Jpg", EImageFormat::Jpg, 8192, 8192, "JPEG", 8, false, MagickCore::JPEGCompression},
                      CLargestCase{"Png", EImageFormat::Png, 8192, 8192, "PNG64", 16, true, MagickCore::ZipCompression},
                      CLargestCase{"Tga", EImageFormat::Tga, 8192, 8192, "TGA", 8, true, MagickCore::RLECompression},
                      CLargestCase{"Tif", EImageFormat::Tif, 8192, 8192, "TIFF", 16, true, MagickCore::ZipCompression},
                      CLargestCase{"Psd", EImageFormat::Psd, 8192, 8192, "PSD", 16, true, MagickCore::RLECompression},
                      CLargestCase{"Pct", EImageFormat::Pct, 6300, 6300, "PICT", 8, false, MagickCore::NoCompression}),
    [](const ::testing::TestParamInfo<CLargestCase>& info) { return info.param.name; });
