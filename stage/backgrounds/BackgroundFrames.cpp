/*
 * Loads one background frame of a layer, either a picture file or a frame from the layer's movie
 * reader, into the layer's bottom-up RGBA pixels. Both loaders then run the same finishing steps:
 * a thumbnail when the layer has none, the colour keys, the zoom-scaled copy and the tile
 * textures. Messages go to the context's report callback, or to CurrentUi() when it is unset.
 * Frames that cannot be read go to the unreadable callback.
 */
#include "stage/backgrounds/BackgroundFrames.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "platform/imaging/ImageError.h"
#include "platform/imaging/ImageOperations.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieReader.h"
#include "platform/ui/Ui.h"
#include "stage/backgrounds/LayerThumbnail.h"
#include "stage/backgrounds/StageCrop.h"

namespace
{

// A set report callback receives the text, because the stage queues messages while it paints;
// otherwise the message is shown at once.
void Report(const CBackgroundFrameContext& context, const std::string& text)
{
    if (context.report)
        context.report(text);
    else
        CurrentUi().ShowMessage(text);
}

// What follows every load. The transparent colours come before the scaled copy, which must show
// them too.
void FinishLoadedFrame(CLayer& layer, const CBackgroundFrameContext& context)
{
    if (layer.m_colorKeysOn)
        layer.ApplyColorKeys();
    // Only software OpenGL at a zoom below 1 makes a scaled copy; at zoom 1 or above the layer
    // keeps only its full pixels.
    if (context.softwareOpenGL && context.zoom < 1.0f)
        layer.ScaleBackgroundImage(context.zoom);
    if (context.buildTileTextures)
        context.buildTileTextures(layer);
}

} // namespace

bool LoadBackgroundFrame(const std::string& path, CLayer& layer, const CBackgroundFrameContext& context)
{
    // The old picture is freed first, so a failed load leaves the layer with no picture rather
    // than the previous one.
    layer.FreeBackgroundImage();
    CImage onStage;
    try
    {
        const CLoadedImage loaded = LoadImage(path);
        // A 32-bit file carries its own alpha; other depths leave m_imageHasAlpha as it was.
        if (loaded.info.bitsPerPixel == 32)
            layer.m_imageHasAlpha = 1;
        onStage = CroppedImage(loaded.image, StageCropRect(loaded.image.Width(), loaded.image.Height(),
                                                           context.stageWidth, context.stageHeight));
        layer.m_imagePixels = BottomUpRows(onStage);
    }
    catch (const CImageError& error)
    {
        if (context.unreadable)
            context.unreadable({path, -1, error.what()});
        // A CImageError reaches only the unreadable callback; nothing goes through Report.
        return false;
    }
    catch (const std::bad_alloc&)
    {
        // Frees again so that no partly built pixels stay on the layer after the allocation
        // failure.
        layer.FreeBackgroundImage();
        Report(context, "DIB conversion error.");
        return false;
    }
    // The size comes from the cropped picture, so it never exceeds the stage in either direction.
    layer.m_imageWidth = onStage.Width();
    layer.m_imageHeight = onStage.Height();
    layer.m_imageLoaded = 1;
    if (layer.m_combinedPixels.empty())
        BuildLayerThumbnail(&onStage, layer, context.stageWidth, context.stageHeight);
    FinishLoadedFrame(layer, context);
    return true;
}

bool LoadAviFrame(CLayer& layer, const CBackgroundFrameContext& context)
{
    const int frame = layer.m_app->m_currentFrame;
    // Before the start frame, a layer that already has a thumbnail keeps what it holds; a layer
    // without one goes on to load the movie's first frame and build the thumbnail from it.
    if (frame < layer.m_imageStartFrame && !layer.m_combinedPixels.empty())
        return true;
    if (!layer.m_aviReader)
        return false;
    // Example: start frame 10 and current frame 14 give movie frame 5, read as index 4; current
    // frame 3 clamps to movie frame 1, index 0.
    const int movieFrame = std::max(frame - layer.m_imageStartFrame + 1, 1);
    std::vector<std::uint8_t> rgba;
    if (!layer.m_aviReader->ReadFrame(movieFrame - 1, rgba))
    {
        if (context.unreadable && !layer.m_imageFiles.empty())
            context.unreadable({layer.BackgroundFilePath(0), movieFrame - 1, layer.m_aviReader->LastError()});
        return false;
    }
    layer.m_imagePixels = std::move(rgba);
    layer.m_imageIndex = movieFrame - 1;
    layer.m_imageWidth = layer.m_aviReader->Width();
    layer.m_imageHeight = layer.m_aviReader->Height();
    // Every fourth byte is alpha and is forced to 255, so a movie frame is always opaque.
    for (std::size_t alpha = 3; alpha < layer.m_imagePixels.size(); alpha += 4)
        layer.m_imagePixels[alpha] = 255;
    layer.m_imageLoaded = 1;
    // A null source makes BuildLayerThumbnail read the pixels just stored on the layer.
    if (layer.m_combinedPixels.empty())
        BuildLayerThumbnail(nullptr, layer, context.stageWidth, context.stageHeight);
    FinishLoadedFrame(layer, context);
    return true;
}
