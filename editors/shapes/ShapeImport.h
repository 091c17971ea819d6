#pragma once

// Turning picture files or a movie into the frames of a new shape: the import options, the
// choice of frames to keep and the conversion of every kept frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/drawing/Texture.h"
#include "platform/memory/AvailableMemory.h"

class QWidget;

struct CShapeImportRequest
{
    // The frames' sources in frame order: one picture, the pictures of a numbered sequence
    // (already sorted), or, with `isMovie`, the one movie file whose frames are the frames.
    std::vector<std::string> files;
    bool isMovie = false;
    // The largest texture side the graphics kit takes; the size lists stop at it.
    int maxTextureSize = 1024;
    // The memory the kept frames may take; an import that needs more is refused before any
    // frame is read.
    std::function<std::optional<std::uint64_t>()> availableMemory = AvailableMemoryBytes;
};

// Asks the user for the import options (and, for several frames, which frames to keep), then
// converts the kept frames, top row first, with a progress dialog for several frames and a wait
// cursor for one. Every failure (a file that does not load, a movie that does not open, frames
// that do not fit in memory) is reported to the user here, after the progress dialog has closed.
// Returns the new frames in order, or nothing when the user cancelled or the import failed; the
// caller then removes the shape it made for them.
std::optional<std::vector<std::unique_ptr<CTexture>>> ImportShapeFrames(QWidget* parent,
                                                                        const CShapeImportRequest& request);
