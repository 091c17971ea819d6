#pragma once

// Turning picture files or a movie into the frames of a new shape: the import options, the
// choice of frames to keep and the conversion of every kept frame.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing/Texture.h"

class QWidget;

struct CShapeImportRequest
{
    // The frames' sources in frame order: one picture, the pictures of a numbered sequence
    // (already sorted), or, with `isMovie`, the one movie file whose frames are the frames.
    std::vector<std::string> files;
    bool isMovie = false;
    // The largest texture side the graphics kit takes; the size lists stop at it.
    int maxTextureSize = 1024;
};

// Asks the user for the import options (and, for several frames, which frames to keep), then
// converts the kept frames, top row first, with a progress dialog for several frames and a wait
// cursor for one. Every failure (a file that does not load, a movie that does not open) is
// reported to the user here. Returns the new frames in order, or nothing when the user cancelled
// or the import failed; the caller then removes the shape it made for them.
std::optional<std::vector<std::unique_ptr<CTexture>>> ImportShapeFrames(QWidget* parent,
                                                                        const CShapeImportRequest& request);
