/*
 * Exports a shape's frames to picture files. It picks the format from the extension and builds one
 * file name per frame. It then converts each frame to RGBA and saves them in order, stopping at
 * the first frame that fails.
 */
#include "editors/shapes/ShapeExport.h"

#include "editors/shapes/ShapeFrames.h"
#include "model/drawing/MultiTexture.h"

#include <QFileInfo>

#include <cstdio>

std::optional<EShapeExportType> ShapeExportType(const std::string& path)
{
    // Only the text after the last dot counts, case-insensitively, so "a.tar.TGA" is Tga.
    const QString extension = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (extension == u"bmp")
        return EShapeExportType::Bmp;
    if (extension == u"tga")
        return EShapeExportType::Tga;
    if (extension == u"tif")
        return EShapeExportType::Tif;
    return std::nullopt;
}

std::vector<std::string> ShapeExportFileNames(const std::string& path, int frameCount)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder, so "out.d/pic" has no extension and the
    // whole path is the name.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string name = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot + 1) : std::string();

    std::vector<std::string> names;
    // For "shot.bmp" and 3 frames the names run from "shot0000.bmp" to "shot0002.bmp". A count of
    // 0 or less gives no names, and past 9999 the number grows to five digits.
    if (frameCount == 1)
    {
        names.push_back(name + "." + extension);
        return names;
    }
    for (int i = 0; i < frameCount; ++i)
    {
        char number[16];
        std::snprintf(number, sizeof number, "%04d", i);
        names.push_back(name + number + "." + extension);
    }
    return names;
}

std::optional<CImage> ShapeFrameImage(const CTexture& frame)
{
    if (!HasDrawablePixels(frame))
        return std::nullopt;
    CImage image(frame.m_width, frame.m_height);
    const int bytesPerPixel = frame.BytesPerPixel();
    for (int y = 0; y < frame.m_height; ++y)
    {
        // Rows are m_bytesPerLine apart, which may be more than width times bytes per pixel.
        // HasDrawablePixels has already checked that every row lies inside m_pixels.
        const std::uint8_t* row = frame.m_pixels.data() + static_cast<std::size_t>(y) * frame.m_bytesPerLine;
        for (int x = 0; x < frame.m_width; ++x)
        {
            const std::uint8_t* source = row + static_cast<std::size_t>(x) * bytesPerPixel;
            std::uint8_t* target = image.PixelAt(x, y);
            for (int c = 0; c < 4; ++c)
                target[c] = source[bytesPerPixel == 4 ? c : 0];
        }
    }
    return image;
}

std::string WriteShapeFrames(const CMultiTexture& shape, const std::vector<std::string>& names,
                             const CImageSaveOptions& options)
{
    // Stops at the shorter of the two lists. Files written before a failure stay on disk.
    for (std::size_t i = 0; i < names.size() && i < shape.m_frames.size(); ++i)
    {
        const std::optional<CImage> image = ShapeFrameImage(*shape.m_frames[i]);
        if (!image)
            return "Error converting from DIB";
        try
        {
            SaveImage(*image, names[i], options);
        }
        catch (const std::exception& error)
        {
            // A save that throws ends the export with the file's name and the exception's text.
            return "The picture " + names[i] + " could not be written:\n" + error.what();
        }
    }
    return {};
}
