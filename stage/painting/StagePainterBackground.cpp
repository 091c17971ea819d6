// The background and stencil steps of a layer.
#include <cstdint>

#include "model/layers/Blocker.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "model/project/StageContent.h"
#include "platform/movie/MovieReader.h"
#include "stage/painting/StageDrawing.h"
#include "stage/painting/StagePaintServices.h"
#include "stage/painting/StagePaintView.h"
#include "stage/painting/StagePainter.h"

// Does nothing while the layer's background is hidden. A movie reader takes precedence over an
// image sequence. Loading also runs on the alpha pass; only the drawing is skipped there.
void CStagePainter::BackgroundStep(CLayer& layer, bool repickSequenceFrames, bool stopped, bool alphaPass)
{
    if (!layer.m_showBackground)
        return;
    if (layer.m_aviReader)
        LoadMovieFrame(layer, stopped);
    else if (layer.m_imageCount >= 1)
        LoadSequenceFrame(layer, repickSequenceFrames, stopped);

    // A picture used as a stencil is not drawn; the alpha image has no background.
    const bool stencil = layer.m_useAsStencil && layer.m_colorKeysOn;
    if (!alphaPass && layer.m_imageLoaded && !stencil && layer.IsBackgroundVisible())
        m_drawing.DrawBackground(layer);
}

void CStagePainter::LoadSequenceFrame(CLayer& layer, bool repickSequenceFrames, bool stopped)
{
    // UpdateImageIndex is asked only when repickSequenceFrames is set, and a changed alpha mode
    // reloads the same index. The flag is cleared before loading. An index outside m_imageFiles
    // still frees the old picture and still runs AfterFrameLoaded.
    const bool newImage = repickSequenceFrames && layer.UpdateImageIndex();
    if (!newImage && !layer.m_alphaModeChanged)
        return;
    layer.m_alphaModeChanged = 0;
    layer.FreeBackgroundImage();
    const int index = layer.m_imageIndex;
    if (index >= 0 && index < static_cast<int>(layer.m_imageFiles.size()))
        m_services.LoadBackgroundFrame(layer.BackgroundFilePath(static_cast<std::size_t>(index)), layer);
    AfterFrameLoaded(layer, stopped);
}

void CStagePainter::LoadMovieFrame(CLayer& layer, bool stopped)
{
    const int frameCount = layer.m_aviReader->FrameCount();
    // Computed in 64 bits as the frame count plus the start frame. For example, 100 frames
    // starting at 20 give end 120: project frames below 120 are loaded directly, and holding the
    // last image loads project frame 119.
    const std::int64_t end = static_cast<std::int64_t>(frameCount) + layer.m_imageStartFrame;
    if (m_app.m_currentFrame < end)
    {
        LoadMovieFrameAt(layer, m_app.m_currentFrame, stopped);
        return;
    }
    // Past the movie's end without a thumbnail yet: the first frame gives one.
    if (stopped && layer.m_combinedPixels.empty())
        LoadMovieFrameAt(layer, 0, stopped);
    // Held, the last frame shows, whatever frame an earlier paint left in the layer.
    const int lastIndex = frameCount - 1;
    // The check against the loaded index keeps a held last frame from being reloaded on every
    // paint.
    if (layer.m_holdLastImage && lastIndex >= 0 && !(layer.m_imageLoaded && layer.m_imageIndex == lastIndex))
        LoadMovieFrameAt(layer, static_cast<int>(end - 1), stopped);
}

void CStagePainter::LoadMovieFrameAt(CLayer& layer, int frame, bool stopped)
{
    // LoadAviFrame takes no frame argument, so the wanted frame is set as the app's current frame
    // for the call. It is put back at once, so the rest of the paint sees the real frame.
    const int current = m_app.m_currentFrame;
    m_app.m_currentFrame = frame;
    layer.FreeBackgroundImage();
    m_services.LoadAviFrame(layer);
    m_app.m_currentFrame = current;
    AfterFrameLoaded(layer, stopped);
}

void CStagePainter::AfterFrameLoaded(CLayer& layer, bool stopped)
{
    // A new picture makes the stencil mask built from the old one stale. Active blocker images
    // taken from this layer are rebuilt. Stopped paints also flag the layers pane for a refresh.
    layer.m_stencilChanged = 1;
    RebuildBlockersOver(layer);
    if (stopped)
        m_view.refreshLayersPane = true;
}

// Blockers of every layer are scanned, because a blocker's m_bgLayer may be any layer. Blockers
// whose m_active is 0 are left alone.
void CStagePainter::RebuildBlockersOver(const CLayer& layer)
{
    for (auto& owner : m_content.m_layers)
    {
        for (auto& blocker : owner->m_blockers)
        {
            if (blocker->m_active != 0.0f && blocker->m_bgLayer == &layer)
                blocker->RebuildImage();
        }
    }
}

void CStagePainter::StencilStep(CLayer& layer)
{
    // A stencil layer takes effect only from its image start frame on.
    if (layer.m_useAsStencil && layer.m_colorKeysOn && m_app.m_currentFrame >= layer.m_imageStartFrame)
        m_drawing.BeginStencil(layer);
}
