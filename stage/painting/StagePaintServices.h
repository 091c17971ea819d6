#pragma once

// What painting needs from the rest of the stage and the main window: loading background frames
// (pictures of a sequence, frames of a movie) and refreshing the layers pane's thumbnails.

#include <string>

class CLayer;

class CStagePaintServices
{
public:
    virtual ~CStagePaintServices() = default;

    // Loads the picture file into the layer's background pixels (nothing loaded on failure).
    virtual void LoadBackgroundFrame(const std::string& path, CLayer& layer) = 0;
    // Loads the movie frame of the application's current frame into the layer's pixels.
    virtual void LoadAviFrame(CLayer& layer) = 0;
    virtual void RefreshLayersPane() = 0;
};
