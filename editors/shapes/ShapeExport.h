#pragma once

// Writing a shape's frames as picture files: BMP, TGA or TIF, 32 bits per pixel, the frame's
// row 0 at the top of the picture.

#include <optional>
#include <string>
#include <vector>

#include "platform/imaging/Image.h"
#include "platform/imaging/Imaging.h"

class CMultiTexture;
class CTexture;

enum class EShapeExportType
{
    Bmp,
    Tga,
    Tif,
};

// By the extension of `path` in lower case: "bmp", "tga" or "tif"; nothing for any other.
std::optional<EShapeExportType> ShapeExportType(const std::string& path);

// "name.ext" for a shape of one frame, "name0000.ext", "name0001.ext" ... for several, where
// `path` is "name.ext".
std::vector<std::string> ShapeExportFileNames(const std::string& path, int frameCount);

// The frame as an RGBA picture: a grey frame's byte in all four channels, a colour frame's
// bytes as they are. Nothing for a frame without drawable pixels.
std::optional<CImage> ShapeFrameImage(const CTexture& frame);

// Writes frame i of the shape to names[i]; the text that says why one could not be written, or
// an empty one.
std::string WriteShapeFrames(const CMultiTexture& shape, const std::vector<std::string>& names,
                             const CImageSaveOptions& options);
