#pragma once

// Loading one frame of a layer's background into the layer's pixels: a picture file (a single
// picture or one picture of a sequence) or the movie frame of the current project frame. The
// stage's paint calls these when a layer needs its frame.

#include <functional>
#include <string>

class CLayer;

// A background frame that could not be read: a picture file, or a frame of a movie.
struct CUnreadableFrame
{
    std::string path;
    // The movie's frame, counted from 0; -1 for a picture.
    int movieFrame = -1;
    // Why, in the reader's words.
    std::string reason;
};

// What the loaders need from the stage.
struct CBackgroundFrameContext
{
    int stageWidth = 320;
    int stageHeight = 240;
    // Software OpenGL draws a background from a copy scaled to the zoom when the zoom is below 1.
    bool softwareOpenGL = false;
    float zoom = 1.0f;
    // Set while the stage keeps backgrounds as tile textures (hardware OpenGL with
    // "HW BgUseTextureRAM"): builds them from each loaded frame.
    std::function<void(CLayer&)> buildTileTextures;
    // Receives the loaders' messages; the stage queues them while it paints. Unset: CurrentUi().
    std::function<void(const std::string&)> report;
    // Told of every frame that cannot be read. Unset: nothing is said.
    std::function<void(const CUnreadableFrame&)> unreadable;
};

// Loads the picture file into the layer: cut to the stage from its centre, RGBA rows bottom
// first, alpha 255 unless the file has its own (which sets m_imageHasAlpha). Then the thumbnail
// when the layer has none, the transparent colours, the scaled copy and the tile textures.
// False, with the layer's picture freed, when the file cannot be loaded; a file that cannot be
// read is told to `unreadable`.
bool LoadBackgroundFrame(const std::string& path, CLayer& layer, const CBackgroundFrameContext& context);

// Loads the movie frame of the application's current frame, frame current - m_imageStartFrame,
// into the layer, opaque, with its index in m_imageIndex, and what follows a load as in
// LoadBackgroundFrame. Before the background starts the first frame is loaded for a layer
// without a thumbnail, and nothing otherwise (true). False when the layer has no movie or its
// movie cannot give the frame (told to `unreadable`); the layer is left as it was, so a picture
// loaded before stays unless the caller freed it.
bool LoadAviFrame(CLayer& layer, const CBackgroundFrameContext& context);
