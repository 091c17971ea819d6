#include "platform/imaging/ImageFileSupport.h"

#include "platform/imaging/Imaging.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace
{
constexpr EImageFormat kWrittenFormats[] = {EImageFormat::Bmp, EImageFormat::Jpg, EImageFormat::Png, EImageFormat::Tga,
                                            EImageFormat::Tif, EImageFormat::Psd, EImageFormat::Pct};

// Opaque pixels of distinct colours, so that turned rows or swapped channels show. The PICT
// coder gets rows narrower than 3 pixels wrong, which is no use the program makes of it.
CImage SamplePicture()
{
    CImage picture(4, 2);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
        {
            std::uint8_t* pixel = picture.PixelAt(x, y);
            pixel[0] = static_cast<std::uint8_t>(20 + 60 * x);
            pixel[1] = static_cast<std::uint8_t>(200 - 90 * y);
            pixel[2] = static_cast<std::uint8_t>(100 + 30 * x + 50 * y);
            pixel[3] = 255;
        }
    return picture;
}

bool ComesBack(const CImage& sample, EImageFormat format)
{
    const CImage read = DecodeImage(EncodeImage(sample, format), format).image;
    if (format == EImageFormat::Jpg)
        return read.Width() == sample.Width() && read.Height() == sample.Height();
    return read == sample;
}
}

bool LoadImageFileSupport()
{
    try
    {
        const CImage sample = SamplePicture();
        return std::all_of(std::begin(kWrittenFormats), std::end(kWrittenFormats),
                           [&](EImageFormat format) { return ComesBack(sample, format); });
    }
    catch (const std::exception&)
    {
        return false;
    }
}
