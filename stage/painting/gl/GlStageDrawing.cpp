/*
 * Implements CStageDrawing in OpenGL. It binds one of two framebuffers, colour or alpha, through
 * CPaintTargets, and calls the model's own draw methods with the placement's centre and zoom. Use
 * keeps the bound image in m_bound, skips binds that change nothing, and applies the current
 * stencil layer's mask to a newly bound framebuffer, so a stencil begun in one image also holds
 * after a switch to the other. Each framebuffer has its own CGlStencilMasks. BeginFrame resets the
 * bound image and the stencil state at the start of a paint.
 */
#include "stage/painting/gl/GlStageDrawing.h"

#include <GL/gl.h>

#include "model/emitters/Emitter.h"
#include "model/geometry/EditGeometry.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/project/GlintmoteApp.h"
#include "stage/painting/BackgroundPlacement.h"
#include "stage/painting/StagePaintView.h"
#include "stage/painting/gl/GlBackground.h"
#include "stage/painting/gl/GlOverlays.h"
#include "stage/painting/gl/GlStageProjection.h"

CGlStageDrawing::CGlStageDrawing(const CStagePaintView& view, const CGlintmoteApp& app, CPaintTargets& targets)
    : m_view(view), m_app(app), m_targets(targets)
{
}

void CGlStageDrawing::ForgetStencilMasks()
{
    for (CGlStencilMasks& masks : m_masks)
        masks.ForgetAll();
}

void CGlStageDrawing::BindAgain()
{
    // With nothing bound yet, there is nothing to bind again.
    if (m_bound)
        m_targets.Bind(*m_bound);
}

void CGlStageDrawing::BeginFrame()
{
    // Whatever was bound before the paint, the first drawing binds its image.
    m_bound.reset();
    // No stencil carries over from the previous paint. Clip planes start off until SetClipPlanes
    // turns them on.
    m_stencilLayer = nullptr;
    Use(PaintImage::Colour);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_DITHER);
    glDisable(GL_STENCIL_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EnableStageClipPlanes(false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CGlStageDrawing::Clear(PaintImage image, const CRgbColor& colour)
{
    Use(image);
    // Alpha is cleared to 0 in either image.
    glClearColor(static_cast<float>(colour.red) / 255.0f, static_cast<float>(colour.green) / 255.0f,
                 static_cast<float>(colour.blue) / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void CGlStageDrawing::DrawStageBorder(const CRgbColor& colour)
{
    Use(PaintImage::Colour);
    ::DrawStageBorder(m_view.placement.stageRect, colour, m_app.m_incStageWidth != 0, m_app.m_incStageHeight != 0);
}

void CGlStageDrawing::SetClipPlanes(bool enabled)
{
    EnableStageClipPlanes(enabled);
}

void CGlStageDrawing::DrawBackground(CLayer& layer)
{
    Use(PaintImage::Colour);
    // Tiles are used only under hardware GL with the texture-RAM setting and tiles that match the
    // picture. The grid's top lies rows × 128 above the picture's bottom. A picture 200 high has 2
    // rows, so the top is bottom − 256, and the partial top row is drawn against its lower edge,
    // so the picture fills bottom − 200 to bottom.
    if (m_view.hardwareGL && m_app.m_hwBgUseTextureRAM && HasBackgroundTiles(layer))
    {
        const int rows = BackgroundTileGrid(layer.m_imageWidth, layer.m_imageHeight).rows;
        DrawBackgroundTiles(BackgroundLeft(m_view, layer.m_imageWidth),
                            BackgroundBottom(m_view, layer.m_imageHeight) - rows * kBackgroundTileSize, layer);
        return;
    }
    CBackgroundPixelBlock block;
    if (!BackgroundPixelBlock(layer, m_view, block))
        return;
    // Blending is enabled only with colour keys, and it is disabled afterwards in either case.
    if (layer.m_colorKeysOn)
        glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawBackgroundPixels(block);
    glDisable(GL_BLEND);
}

void CGlStageDrawing::BeginStencil(CLayer& layer)
{
    // m_stencilChanged is consumed here. The layer's masks are dropped in both images, so each one
    // is redrawn from the new picture.
    if (layer.m_stencilChanged)
    {
        layer.m_stencilChanged = 0;
        for (CGlStencilMasks& masks : m_masks)
            masks.Forget(layer);
    }
    m_stencilLayer = &layer;
    // If no image is bound yet, Use applies the mask when the first drawing binds one.
    if (m_bound)
        MasksOf(*m_bound).Apply(layer, m_view);
}

void CGlStageDrawing::EndStencil()
{
    m_stencilLayer = nullptr;
    // Only the test is turned off; the masks stay in the stencil buffers, where CGlStencilMasks
    // can reuse them.
    glDisable(GL_STENCIL_TEST);
}

void CGlStageDrawing::DrawParticles(CEmitter& emitter, PaintImage image, bool motionBlur)
{
    Use(image);
    const CStagePlacement& p = m_view.placement;
    // m_alphaShrink is passed only to the alpha-pass draws.
    const float sizeFactor = m_app.m_alphaShrink;
    if (image == PaintImage::Colour && motionBlur)
        emitter.DrawParticlesMotionBlur(p.centerX, p.centerY, p.halfStageWidth, p.halfStageHeight);
    else if (image == PaintImage::Colour)
        emitter.DrawParticles(p.centerX, p.centerY, p.halfStageWidth, p.halfStageHeight);
    else if (motionBlur)
        emitter.DrawParticlesAlphaPassMotionBlur(p.centerX, p.centerY, p.halfStageWidth, p.halfStageHeight, sizeFactor);
    else
        emitter.DrawParticlesAlphaPass(p.centerX, p.centerY, p.halfStageWidth, p.halfStageHeight, sizeFactor);
}

void CGlStageDrawing::DrawDeflectorLines(const CDeflector& deflector)
{
    Use(PaintImage::Colour);
    deflector.DrawLines(m_view.placement.centerX, m_view.placement.centerY);
}

void CGlStageDrawing::DrawBlockerImage(CBlocker& blocker, PaintImage image)
{
    Use(image);
    const CStagePlacement& p = m_view.placement;
    // The blocker receives the visible height plus the truncated vertical scroll, the truncated
    // horizontal scroll, whether it draws the alpha image, and whether GL is software.
    blocker.DrawImage(p.centerX, p.centerY, m_view.zoom, p.visibleHeight + TruncateToInt(m_view.scrollY),
                      TruncateToInt(m_view.scrollX), image == PaintImage::Alpha, !m_view.hardwareGL);
}

void CGlStageDrawing::DrawOutline(const CEmitter& emitter, bool currentLayer)
{
    Use(PaintImage::Colour);
    emitter.DrawOutline(currentLayer, m_view.placement.centerX, m_view.placement.centerY, m_view.zoom);
}

void CGlStageDrawing::DrawOutline(const CDeflector& deflector, bool currentLayer)
{
    Use(PaintImage::Colour);
    deflector.DrawOutline(currentLayer, m_view.placement.centerX, m_view.placement.centerY, m_view.zoom);
}

void CGlStageDrawing::DrawOutline(const CBlocker& blocker, bool currentLayer)
{
    Use(PaintImage::Colour);
    blocker.DrawOutline(currentLayer, m_view.placement.centerX, m_view.placement.centerY, m_view.zoom);
}

void CGlStageDrawing::DrawLayerOffsetPath(const CLayer& layer)
{
    Use(PaintImage::Colour);
    ::DrawLayerOffsetPath(layer, m_app.m_currentFrame, m_view.placement.centerX, m_view.placement.centerY, m_view.zoom);
}

void CGlStageDrawing::DrawLayerGizmo(const CLayer& layer)
{
    Use(PaintImage::Colour);
    const CStagePlacement& p = m_view.placement;
    ::DrawLayerGizmo(layer, p.centerX, p.centerY, m_view.zoom, p.halfStageWidth, p.halfStageHeight);
}

void CGlStageDrawing::DrawRubberBand(const CLayer& layer, const CStageRect& rect)
{
    Use(PaintImage::Colour);
    ::DrawRubberBand(layer, rect, m_view.placement.centerX, m_view.placement.centerY, m_view.hardwareGL);
}

void CGlStageDrawing::Use(PaintImage image)
{
    // The same image is still bound, so there is no rebind and no mask is applied again.
    if (m_bound == image)
        return;
    m_targets.Bind(image);
    m_bound = image;
    if (m_stencilLayer)
        MasksOf(image).Apply(*m_stencilLayer, m_view);
}

CGlStencilMasks& CGlStageDrawing::MasksOf(PaintImage image)
{
    // Index 0 holds the colour image's masks and index 1 the alpha image's.
    return m_masks[image == PaintImage::Colour ? 0 : 1];
}
