/*
 * Picks a picture format from a file name's extension using a fixed table, and gives each format
 * its short name and whether it can store alpha. Lookups are case-insensitive, and a name with no
 * matching extension throws instead of returning a default.
 */
#include "platform/imaging/ImageFormat.h"

#include "platform/imaging/ImageError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace
{
// Several spellings lead to the same format. The table is searched in order and the first exact
// match is returned.
const std::array<std::pair<std::string_view, EImageFormat>, 11> kExtensions{{
    {"bmp", EImageFormat::Bmp},
    {"jpg", EImageFormat::Jpg},
    {"jpeg", EImageFormat::Jpg},
    {"png", EImageFormat::Png},
    {"tga", EImageFormat::Tga},
    {"tif", EImageFormat::Tif},
    {"tiff", EImageFormat::Tif},
    {"psd", EImageFormat::Psd},
    {"pct", EImageFormat::Pct},
    {"pict", EImageFormat::Pct},
    {"cmp", EImageFormat::Cmp},
}};
}

EImageFormat ImageFormatFromPath(std::string_view path)
{
    // Only the last path part is searched for a dot, so in "/my.files/readme" the dot in the
    // folder name is not taken as an extension, and the call throws.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The last dot decides: "a.tar.png" gives "png". A name ending in '.' has an empty extension,
    // which matches nothing and throws.
    const std::size_t dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos)
    {
        std::string extension(fileName.substr(dot + 1));
        // The character goes through unsigned char so that bytes above 127 reach tolower as valid
        // values. "Photo.JPEG" becomes "jpeg", which gives Jpg.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& [name, format] : kExtensions)
            if (extension == name)
                return format;
    }
    throw CImageError(CImageError::Kind::UnknownFormat, "Unknown image file type: " + std::string(fileName));
}

std::string ImageFormatName(EImageFormat format)
{
    switch (format)
    {
    case EImageFormat::Bmp: return "BMP";
    case EImageFormat::Jpg: return "JPG";
    case EImageFormat::Png: return "PNG";
    case EImageFormat::Tga: return "TGA";
    case EImageFormat::Tif: return "TIF";
    case EImageFormat::Psd: return "PSD";
    case EImageFormat::Pct: return "PCT";
    case EImageFormat::Cmp: return "CMP";
    }
    // Reached only for a value outside the enumerators; the result is then an empty name.
    return {};
}

bool ImageFormatHasAlpha(EImageFormat format)
{
    switch (format)
    {
    case EImageFormat::Bmp:
    case EImageFormat::Png:
    case EImageFormat::Tga:
    case EImageFormat::Tif:
    case EImageFormat::Psd:
        return true;
    case EImageFormat::Jpg:
    case EImageFormat::Pct:
    case EImageFormat::Cmp:
        return false;
    }
    // A value outside the enumerators counts as having no alpha.
    return false;
}
