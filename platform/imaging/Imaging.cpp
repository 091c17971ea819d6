#include "platform/imaging/Imaging.h"

#include "platform/files/RegularFile.h"
#include "platform/files/SafeFileWriter.h"
#include "platform/imaging/BmpWriter.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/imaging/MagickBridge.h"
#include "platform/imaging/PngLayout.h"
#include "platform/imaging/PngWriter.h"
#include "platform/imaging/TgaLayout.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace
{
// Larger files are refused before they are read into memory.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(1) << 30;

using Kind = CImageError::Kind;

void RequireImplemented(EImageFormat format)
{
    if (format == EImageFormat::Cmp)
        throw CImageError(Kind::UnsupportedFormat, "Unsupported image format: CMP");
}

const char* CoderName(EImageFormat format)
{
    RequireImplemented(format);
    switch (format)
    {
    case EImageFormat::Bmp: return "BMP";
    case EImageFormat::Jpg: return "JPEG";
    case EImageFormat::Png: return "PNG";
    case EImageFormat::Tga: return "TGA";
    case EImageFormat::Tif: return "TIFF";
    case EImageFormat::Psd: return "PSD";
    case EImageFormat::Pct: return "PICT";
    case EImageFormat::Cmp: break;
    }
    return "";
}

int BitsPerPixelOf(const MagickCore::Image& image)
{
    if (image.matte)
        return 32;
    if (image.storage_class == MagickCore::PseudoClass && image.colors > 0)
        return image.colors <= 2 ? 1 : image.colors <= 16 ? 4 : 8;
    if (image.colorspace == MagickCore::GRAYColorspace)
        return 8;
    return 24;
}

struct CImageInfoRelease
{
    void operator()(MagickCore::ImageInfo* info) const { MagickCore::DestroyImageInfo(info); }
};
struct CExceptionRelease
{
    void operator()(MagickCore::ExceptionInfo* exception) const { MagickCore::DestroyExceptionInfo(exception); }
};
struct CImageListRelease
{
    void operator()(MagickCore::Image* list) const { MagickCore::DestroyImageList(list); }
};

// A picture that cannot be read in the memory there is counts as too large.
CImageError NotEnoughMemoryFor(EImageFormat format)
{
    return CImageError(Kind::TooLarge, "Not enough memory for the " + ImageFormatName(format) + " picture");
}

void RequireBytes(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty())
        throw CImageError(Kind::BadData, "The image file is empty");
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path)
{
    std::optional<CRegularFile> file;
    try
    {
        file.emplace(path);
    }
    catch (const CFileReadError& error)
    {
        throw CImageError(Kind::ReadFailed, "Cannot open " + path + ": " + error.what());
    }
    if (file->Size() > kMaxFileBytes)
        throw CImageError(Kind::TooLarge, "The image file is too large: " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->Size()));
    try
    {
        file->Read(bytes.data(), bytes.size());
    }
    catch (const CFileReadError& error)
    {
        throw CImageError(Kind::ReadFailed, "Cannot read " + path + ": " + error.what());
    }
    return bytes;
}

// Photoshop keeps the flattened picture of a transparent document blended over white (its
// readers, ours included, take the white out again); the layer holds the exact pixels.
CImage BlendedOverWhite(const CImage& image)
{
    CImage blended = image;
    for (int y = 0; y < blended.Height(); ++y)
        for (int x = 0; x < blended.Width(); ++x)
        {
            std::uint8_t* pixel = blended.PixelAt(x, y);
            const int alpha = pixel[3];
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>((pixel[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    return blended;
}

std::vector<std::uint8_t> BytesOf(const Magick::Blob& blob)
{
    if (blob.length() == 0)
        throw CImageError(Kind::WriteFailed, "The image could not be encoded");
    const auto* data = static_cast<const std::uint8_t*>(blob.data());
    return std::vector<std::uint8_t>(data, data + blob.length());
}

std::vector<std::uint8_t> EncodePsdWithAlpha(const CImage& image)
{
    std::vector<Magick::Image> frames{ToMagickImage(BlendedOverWhite(image), true), ToMagickImage(image, true)};
    for (Magick::Image& frame : frames)
    {
        frame.quiet(true);
        frame.type(MagickCore::TrueColorMatteType);
        frame.magick("PSD");
    }
    Magick::Blob blob;
    Magick::writeImages(frames.begin(), frames.end(), &blob, true);
    return BytesOf(blob);
}

std::vector<std::uint8_t> EncodeWithMagick(const CImage& image, EImageFormat format, bool withAlpha,
                                           const CImageSaveOptions& options)
{
    if (format == EImageFormat::Psd && withAlpha)
        return EncodePsdWithAlpha(image);

    // The TGA writer stores the rows in memory order under a bottom-left origin: the bottom row
    // goes first, as most readers expect of a TGA file. The rows are turned here: ImageMagick
    // would turn a copy, and a second picture of the largest stage does not fit its pixel cache.
    CImage bottomRowFirst;
    if (format == EImageFormat::Tga)
    {
        bottomRowFirst = image;
        FlipVertically(bottomRowFirst);
    }
    Magick::Image picture = ToMagickImage(format == EImageFormat::Tga ? bottomRowFirst : image, withAlpha);
    picture.quiet(true);
    // Without a fixed type the writers pick palette or grey encodings for suitable pictures.
    picture.type(withAlpha ? MagickCore::TrueColorMatteType : MagickCore::TrueColorType);
    std::string coder = CoderName(format);
    switch (format)
    {
    case EImageFormat::Jpg:
        picture.quality(static_cast<std::size_t>(std::clamp(options.jpegQuality, 1, 100)));
        break;
    case EImageFormat::Tga:
        picture.compressType(MagickCore::NoCompression);
        break;
    case EImageFormat::Tif:
        picture.compressType(options.tifPackBits ? MagickCore::RLECompression : MagickCore::NoCompression);
        // The writer applies the type again, which turns any other colour space back into RGB:
        // CMYK is asked for by its type.
        if (options.tifCmyk)
            picture.type(withAlpha ? MagickCore::ColorSeparationMatteType : MagickCore::ColorSeparationType);
        break;
    default:
        break;
    }
    Magick::Blob blob;
    picture.write(&blob, coder);
    return BytesOf(blob);
}

using CImageList = std::unique_ptr<MagickCore::Image, CImageListRelease>;

// ImageMagick's reason for the user: without the quoted file name (empty for bytes in memory)
// and the place in its sources that it adds for its own log.
std::string PlainReason(const char* reason)
{
    std::string text = reason != nullptr ? reason : "no picture found";
    text.erase(std::min(text.find(" @ "), text.size()));
    if (const std::size_t quote = text.rfind(" `"); quote != std::string::npos && text.ends_with('\''))
        text.erase(quote);
    return text;
}

// Whether ImageMagick refused the picture for its size: by its resource limits, in its pixel
// cache or by its width and height limits.
bool IsSizeRefusal(const MagickCore::ExceptionInfo& exception)
{
    switch (exception.severity)
    {
    case MagickCore::ResourceLimitError:
    case MagickCore::ResourceLimitFatalError:
    case MagickCore::CacheError:
    case MagickCore::CacheFatalError:
        return true;
    default:
        break;
    }
    // The reason is the message of the tag followed by where it was raised.
    const char* widthOrHeight = MagickCore::GetLocaleExceptionMessage(MagickCore::ImageError, "WidthOrHeightExceedsLimit");
    return exception.reason != nullptr && widthOrHeight != nullptr &&
           std::string_view(exception.reason).starts_with(widthOrHeight);
}

// The pictures of the bytes decoded as `format` only, or with `ping` only their headers'
// descriptions. A picture (any page of it) beyond the image limits is refused as too large,
// whether we or ImageMagick find it so.
CImageList ReadPictures(const std::vector<std::uint8_t>& bytes, EImageFormat format, bool ping)
{
    const char* coder = CoderName(format);
    RequireBytes(bytes);
    if (format == EImageFormat::Png)
        CheckPngLayout(bytes);
    if (format == EImageFormat::Tga)
        CheckTgaLayout(bytes);
    EnsureMagickReady();
    std::unique_ptr<MagickCore::ImageInfo, CImageInfoRelease> imageInfo(MagickCore::CloneImageInfo(nullptr));
    MagickCore::CopyMagickString(imageInfo->magick, coder, MaxTextExtent);
    // Only the first picture is used; asked for alone, it is the only one decoded (a PSD file's
    // layers and a TIF file's later pages are passed over), so that the largest picture we accept
    // fits ImageMagick's pixel cache.
    if (!ping)
    {
        imageInfo->scene = 0;
        imageInfo->number_scenes = 1;
    }
    std::unique_ptr<MagickCore::ExceptionInfo, CExceptionRelease> exception(MagickCore::AcquireExceptionInfo());
    CImageList list(ping ? MagickCore::PingBlob(imageInfo.get(), bytes.data(), bytes.size(), exception.get())
                         : MagickCore::BlobToImage(imageInfo.get(), bytes.data(), bytes.size(), exception.get()));
    const std::string formatName = ImageFormatName(format);
    const std::string reason = PlainReason(exception->reason);
    if (IsSizeRefusal(*exception))
        throw CImageError(Kind::TooLarge, "The " + formatName + " picture is too large: " + reason);
    // A reader's other warnings are remarks on a picture it did read.
    if (!ping && exception->severity == MagickCore::CorruptImageWarning)
        throw CImageError(Kind::BadData, "Damaged " + formatName + " file: " + reason);
    if (!list || exception->severity >= MagickCore::ErrorException || list->columns == 0 || list->rows == 0)
        throw CImageError(Kind::BadData, "Not a readable " + formatName + " file: " + reason);
    for (const MagickCore::Image* page = list.get(); page != nullptr; page = page->next)
        CheckImageSize(static_cast<std::int64_t>(page->columns), static_cast<std::int64_t>(page->rows));
    return list;
}

// Size, depth and pages from the file's headers.
CImageFileInfo PingImage(const std::vector<std::uint8_t>& bytes, EImageFormat format)
{
    const CImageList list = ReadPictures(bytes, format, true);
    CImageFileInfo info;
    info.format = format;
    info.width = static_cast<int>(list->columns);
    info.height = static_cast<int>(list->rows);
    info.bitsPerPixel = BitsPerPixelOf(*list);
    if (format == EImageFormat::Tif)
        info.pages = static_cast<int>(MagickCore::GetImageListLength(list.get()));
    return info;
}

// The first picture of the file (for PSD the flattened one), its rows and columns in the order
// the file holds them.
Magick::Image ReadPicture(const std::vector<std::uint8_t>& bytes, EImageFormat format)
{
    CImageList list = ReadPictures(bytes, format, false);
    const CImageList laterPictures(MagickCore::SplitImageList(list.get()));
    return Magick::Image(list.release());
}

// The TGA reader keeps the rows and columns in file order and notes in the orientation in which
// corner the picture's origin lies. The picture is turned here: ImageMagick would turn a copy,
// and a second picture of the largest size we accept does not fit its pixel cache.
void TurnToTopLeft(CImage& image, MagickCore::OrientationType origin)
{
    using namespace MagickCore;
    if (origin == BottomLeftOrientation || origin == BottomRightOrientation)
        FlipVertically(image);
    if (origin == TopRightOrientation || origin == BottomRightOrientation)
        for (int y = 0; y < image.Height(); ++y)
            for (int left = 0, right = image.Width() - 1; left < right; ++left, --right)
                std::swap_ranges(image.PixelAt(left, y), image.PixelAt(left, y) + CImage::kBytesPerPixel,
                                 image.PixelAt(right, y));
}
}

int JpegQualityFromCompressionFactor(int factor)
{
    return 100 - (std::clamp(factor, 2, 255) - 2) * 99 / 253;
}

CImageFileInfo InspectImage(const std::vector<std::uint8_t>& bytes, EImageFormat format)
{
    CImageFileInfo info = PingImage(bytes, format);
    // The TIFF reader stops before it looks at the extra samples when it only pings.
    if (format == EImageFormat::Tif)
        info.bitsPerPixel = BitsPerPixelOf(*ReadPicture(bytes, format).constImage());
    return info;
}

CLoadedImage DecodeImage(const std::vector<std::uint8_t>& bytes, EImageFormat format)
{
    const std::string formatName = ImageFormatName(format);
    CLoadedImage loaded;
    loaded.info = PingImage(bytes, format);
    try
    {
        Magick::Image picture = ReadPicture(bytes, format);
        loaded.info.width = static_cast<int>(picture.columns());
        loaded.info.height = static_cast<int>(picture.rows());
        loaded.info.bitsPerPixel = BitsPerPixelOf(*picture.constImage());
        loaded.image = FromMagickImage(picture);
        if (format == EImageFormat::Tga)
            TurnToTopLeft(loaded.image, picture.orientation());
    }
    catch (const Magick::ErrorResourceLimit& error)
    {
        throw CImageError(Kind::TooLarge, "The " + formatName + " picture is too large: " + error.what());
    }
    catch (const Magick::ErrorCache& error)
    {
        throw CImageError(Kind::TooLarge, "The " + formatName + " picture is too large: " + error.what());
    }
    catch (const Magick::Exception& error)
    {
        throw CImageError(Kind::BadData, "Not a readable " + formatName + " file: " + error.what());
    }
    catch (const std::bad_alloc&)
    {
        throw NotEnoughMemoryFor(format);
    }
    return loaded;
}

std::vector<std::uint8_t> EncodeImage(const CImage& image, EImageFormat format, const CImageSaveOptions& options)
{
    RequireImplemented(format);
    if (options.bitsPerPixel != 24 && options.bitsPerPixel != 32)
        throw CImageError(Kind::BadArgument, "Images are saved with 24 or 32 bits per pixel");
    if (image.IsEmpty())
        throw CImageError(Kind::BadArgument, "An empty image cannot be saved");
    const bool withAlpha = options.bitsPerPixel == 32 && ImageFormatHasAlpha(format);
    if (format == EImageFormat::Bmp)
        return EncodeBmp(image, withAlpha ? 32 : 24);
    if (format == EImageFormat::Png)
        return EncodePng(image, withAlpha);
    try
    {
        return EncodeWithMagick(image, format, withAlpha, options);
    }
    catch (const Magick::Exception& error)
    {
        throw CImageError(Kind::WriteFailed, "Cannot encode the " + ImageFormatName(format) + " file: " + error.what());
    }
}

CImageFileInfo ReadImageInfo(const std::string& path)
{
    const EImageFormat format = ImageFormatFromPath(path);
    RequireImplemented(format);
    try
    {
        return InspectImage(ReadFileBytes(path), format);
    }
    catch (const std::bad_alloc&)
    {
        throw NotEnoughMemoryFor(format);
    }
}

CLoadedImage LoadImage(const std::string& path)
{
    const EImageFormat format = ImageFormatFromPath(path);
    RequireImplemented(format);
    try
    {
        return DecodeImage(ReadFileBytes(path), format);
    }
    catch (const std::bad_alloc&)
    {
        throw NotEnoughMemoryFor(format);
    }
}

void SaveImage(const CImage& image, const std::string& path, const CImageSaveOptions& options)
{
    const std::vector<std::uint8_t> bytes = EncodeImage(image, ImageFormatFromPath(path), options);
    try
    {
        WriteFileSafely(path, bytes);
    }
    catch (const CFileWriteError& error)
    {
        throw CImageError(Kind::WriteFailed, "Cannot write " + path + ": " + error.what());
    }
}
