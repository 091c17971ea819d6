#pragma once

// Picture files: reading their description, loading and saving them. The format is always the
// one the file name's extension names (ImageFormat.h); the file is read into memory by us and
// decoded as that format only, so a name never reaches another reader. Every failure throws
// CImageError; a broken or hostile file gives an error, never a crash or a huge allocation, and
// a picture that does not fit in the memory there is is refused as too large.

#include "platform/imaging/Image.h"
#include "platform/imaging/ImageFormat.h"

#include <cstdint>
#include <string>
#include <vector>

struct CImageFileInfo
{
    EImageFormat format = EImageFormat::Bmp;
    int width = 0;
    int height = 0;
    // 32 exactly when the file holds an alpha channel; otherwise 24 for colour, 8 for grey, and
    // 1, 4 or 8 for palette pictures.
    int bitsPerPixel = 0;
    // Pages of a TIF file; 1 for every other format.
    int pages = 1;
};

struct CLoadedImage
{
    CImage image;  // top-down RGBA; alpha 255 when the file has no alpha channel
    CImageFileInfo info;
};

struct CImageSaveOptions
{
    // 24 or 32. With 32 the alpha channel is written where the format has one (BMP, PNG, TGA,
    // TIF, PSD); JPG and PCT are written with 24 bits either way.
    int bitsPerPixel = 24;
    int jpegQuality = 85;  // 1 (smallest file) to 100 (best)
    bool tifPackBits = true;
    bool tifCmyk = false;
};

// The JPEG quality for the compression factor the output settings keep (2 = best quality,
// 255 = smallest file); factors outside that range are clamped.
int JpegQualityFromCompressionFactor(int factor);

// Width, height, bits per pixel and pages without decoding the pixels where the format allows.
CImageFileInfo ReadImageInfo(const std::string& path);
CLoadedImage LoadImage(const std::string& path);
// Writes through CSafeFileWriter: a failed save leaves the old file as it was; a symbolic link
// keeps pointing to the file it names, which is the one replaced.
void SaveImage(const CImage& image, const std::string& path, const CImageSaveOptions& options = {});

// The same on bytes in memory.
CImageFileInfo InspectImage(const std::vector<std::uint8_t>& bytes, EImageFormat format);
CLoadedImage DecodeImage(const std::vector<std::uint8_t>& bytes, EImageFormat format);
std::vector<std::uint8_t> EncodeImage(const CImage& image, EImageFormat format, const CImageSaveOptions& options = {});
