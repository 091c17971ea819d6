#pragma once

// The picture file formats the program names, picked by a file name's extension.

#include <string>
#include <string_view>

enum class EImageFormat
{
    Bmp,
    Jpg,
    Png,
    Tga,
    Tif,
    Psd,
    Pct,
    Cmp,  // listed in the program's file filters, but there is no implementation of it
};

// The format named by the extension (the text after the last '.' of the file name, any case):
// bmp, jpg/jpeg, png, tga, tif/tiff, psd, pct/pict, cmp. Throws CImageError(UnknownFormat)
// for anything else, including names without an extension.
EImageFormat ImageFormatFromPath(std::string_view path);

// "BMP", "JPG", "PNG", "TGA", "TIF", "PSD", "PCT", "CMP".
std::string ImageFormatName(EImageFormat format);

// True for the formats that can store an alpha channel: BMP (32-bit), PNG, TGA, TIF, PSD.
bool ImageFormatHasAlpha(EImageFormat format);
