/*
 * Pure functions behind Save Output: each takes plain values and returns a size, a position, a
 * name, picture settings or a dialog value, and they share no state. The extension table in
 * PictureFormat decides which types count as pictures for the image options and the alpha check.
 */
#include "stage/output/OutputFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageFormat.h"

namespace
{

constexpr int kMinMovieSide = 4;
constexpr int kMinPictureSide = 1;
// A spin read back below its range of 1 wraps to 65536 less the distance.
constexpr int kWrappedSpinValue = 65001;

std::string Lower(std::string text)
{
    // The bytes go through unsigned char, so std::tolower never sees a negative value.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::optional<EImageFormat> PictureFormat(const std::string& extension)
{
    static constexpr struct
    {
        const char* extension;
        EImageFormat format;
    } kTypes[] = {
        {"bmp", EImageFormat::Bmp}, {"cmp", EImageFormat::Cmp}, {"jpg", EImageFormat::Jpg},
        {"pct", EImageFormat::Pct}, {"png", EImageFormat::Png}, {"tga", EImageFormat::Tga},
        {"tif", EImageFormat::Tif}, {"psd", EImageFormat::Psd},
    };
    for (const auto& type : kTypes)
    {
        if (extension == type.extension)
            return type.format;
    }
    return std::nullopt;
}

} // namespace

COutputSize ComputeOutputSize(const COutputSizeRequest& request)
{
    int width = request.zoomPercent * request.stageWidth / 100;
    double scale = request.zoomPercent * 0.01;
    int clientWidth = request.clientWidth;
    if (request.movie)
    {
        // At 101% on a 320-wide stage the width is 323 with remainder 3, so it becomes 324, the
        // scale becomes 324 / 320 = 1.0125 and the height 243.
        const int remainder = width % 4;
        if (remainder != 0)
        {
            width += remainder == 3 ? 1 : -remainder;
            scale = request.stageWidth > 0 ? double(width) / request.stageWidth : scale;
        }
        // The client width is cut to a multiple of 4 as well, so the limit below keeps the width a
        // multiple of 4.
        clientWidth -= clientWidth % 4;
    }
    width = std::min(width, clientWidth);
    int height = static_cast<int>(request.stageHeight * scale + 0.5);
    height = std::min(height, request.clientHeight);
    const int minimum = request.movie ? kMinMovieSide : kMinPictureSide;
    // The minimum is applied after the client limit, so it can exceed a very small client area.
    return {std::max(width, minimum), std::max(height, minimum)};
}

int PaddedOutputWidth(int width)
{
    // Rounds up to a multiple of 4: 323 becomes 324.
    return (width + 3) & ~3;
}

CReadPosition ComputeReadPosition(const CReadPositionRequest& request)
{
    const int column = request.stageLeft + request.lineAdjH;
    // A visible height of 300 with stage top 10 and stage height 240 gives row 300 - 249 = 51
    // before the adjustment.
    const int row = request.visibleHeight - (request.stageTop + request.stageHeight - 1) + request.lineAdjV;
    CReadPosition position;
    position.x = static_cast<int>(column * request.zoom + 0.5f);
    position.y = static_cast<int>(row * request.zoom + 0.5f);
    // When the block is wider or taller than the client area, the upper bound goes negative and
    // the position becomes 0.
    position.x = std::max(0, std::min(position.x, request.clientWidth - request.readWidth));
    position.y = std::max(0, std::min(position.y, request.clientHeight - request.readHeight));
    return position;
}

COutputName SplitOutputName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // Only '/' separates folders, so a dot in a folder name, as in "a.b/file", leaves the whole
    // path as the name with no extension.
    if (dot == std::string::npos || dot < fileStart)
        return {path, {}};
    return {path.substr(0, dot), Lower(path.substr(dot + 1))};
}

std::string OutputFrameFileName(const std::string& name, const std::string& extension, int frame, bool singleImage)
{
    if (singleImage)
        return name + "." + extension;
    char number[16];
    // Frame 7 gives "name0007.png"; numbers past 9999 take more digits.
    std::snprintf(number, sizeof number, "%04d", frame);
    return name + number + "." + extension;
}

std::string OutputFileTitle(const std::string& name)
{
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::optional<CImageSaveOptions> OutputImageOptions(const std::string& extension, int bitsPerPixel, int imageQuality,
                                                    int tifFormat)
{
    if (!PictureFormat(extension))
        return std::nullopt;
    CImageSaveOptions options;
    options.bitsPerPixel = bitsPerPixel;
    options.jpegQuality = JpegQualityFromCompressionFactor(imageQuality);
    options.tifCmyk = tifFormat == kTifCmyk || tifFormat == kTifCmykPackBits;
    options.tifPackBits = tifFormat == kTifRgbPackBits || tifFormat == kTifCmykPackBits;
    return options;
}

bool OutputTypeAllowsAlpha(const std::string& extension)
{
    const std::optional<EImageFormat> format = PictureFormat(extension);
    // CMP is refused even when the image library reports alpha for it.
    return format && *format != EImageFormat::Cmp && ImageFormatHasAlpha(*format);
}

bool OutputTypeAllowsQuality(const std::string& extension)
{
    return extension == "cmp" || extension == "jpg";
}

int TifFormatCode(bool cmyk, bool packBits)
{
    if (cmyk)
        return packBits ? kTifCmykPackBits : kTifCmyk;
    return packBits ? kTifRgbPackBits : kTifRgb;
}

int QualitySliderPosition(int quality)
{
    // The same formula works both ways: quality 2 gives position 255, and position 255 gives
    // quality 2.
    return 257 - quality;
}

int QualityFromSlider(int position)
{
    return 257 - position;
}

int ShrinkSliderPosition(float alphaShrink)
{
    // lround is used rather than truncation, so a product just below a whole percent still rounds
    // to it: a factor of 0.85 gives position 15.
    return 100 - static_cast<int>(std::lround(alphaShrink * 100.0f));
}

float AlphaShrinkFromSlider(int position)
{
    return static_cast<float>(100 - position) * 0.01f;
}

int FrameFromSpinValue(int value)
{
    // A spin value of 5 gives frame 4; 65001 or more gives frame 0.
    if (value >= kWrappedSpinValue)
        value = 1;
    return value - 1;
}

int OutputProgressPercent(int currentFrame, int startFrame, int endFrame)
{
    // Integer division truncates: start 0, end 99 and current 50 give 5000 / 100 = 50.
    return (currentFrame - startFrame) * 100 / (endFrame - startFrame + 1);
}

std::string OutputProgressTitle(int percent, const std::string& savedTitle)
{
    return std::to_string(percent) + "%  " + savedTitle;
}
