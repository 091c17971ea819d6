// The blocker's OpenGL drawings: its image over the particles and the sides of its outline.
#include "model/layers/Blocker.h"

#include <algorithm>
#include <cstdint>

#include <GL/gl.h>

#include "model/layers/BlockerPixels.h"
#include "model/geometry/EditGeometry.h"

namespace
{

// A raster position outside an enabled clip plane is invalid in OpenGL and glDrawPixels then draws
// nothing, so these planes are switched off around the image.
constexpr GLenum kClipPlanes[] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3};

// A scale of 0 turns the red, green and blue of the drawn pixels to black but keeps their alpha.
void SetPixelTransferScale(float scale)
{
    glPixelTransferf(GL_RED_SCALE, scale);
    glPixelTransferf(GL_GREEN_SCALE, scale);
    glPixelTransferf(GL_BLUE_SCALE, scale);
}

} // namespace

void CBlocker::DrawImage(int cx, int cy, float zoom, int clipBottom, int clipLeft, bool blackOnly, bool softwareGL)
{
    if (!HasImage())
        return;
    float px = 0.0f;
    float py = 0.0f;
    PlacedPosition(&px, &py);
    // Subtracting the blocker's own position from its placed position leaves the shift that the
    // layer's offset and angle add. rasterY lies at the box's maximum y, where the first drawn row
    // is.
    const int rasterX = SaturateToInt(static_cast<std::int64_t>(RoundedPixels(px - m_x)) + m_minX + cx);
    const int rasterY = SaturateToInt(static_cast<std::int64_t>(RoundedPixels(py - m_y)) + m_minY + cy + m_imageHeight);
    // The first drawn column is one past clipLeft. For example, rasterX 5 with clipLeft 10 skips 6
    // pixels. Likewise rasterY 500 with clipBottom 480 skips 21 rows.
    const int skipPixels = rasterX <= clipLeft ? SaturateToInt(static_cast<std::int64_t>(clipLeft) - rasterX + 1) : 0;
    const int skipRows = rasterY >= clipBottom ? SaturateToInt(static_cast<std::int64_t>(rasterY) - clipBottom + 1) : 0;
    // The top row (row m_imageHeight) is never drawn.
    if (skipPixels >= m_imageWidth || skipRows >= m_imageHeight)
        return;
    // The row length is set only when skipping. Without a skip, the width passed to glDrawPixels
    // is also the stride.
    const bool skipping = skipPixels > 0 || skipRows > 0;

    for (const GLenum plane : kClipPlanes)
        glDisable(plane);
    glLoadIdentity();
    // The RGBA rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(rasterX + skipPixels, rasterY - skipRows);
    if (blackOnly)
        SetPixelTransferScale(0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The copy is rebuilt when it is missing or was made for another zoom. If that fails, the full
    // image is drawn with pixel zoom instead.
    if (softwareGL && zoom < 1.0f && (m_scaledPixels.empty() || m_scaledZoom != zoom))
        BuildScaledImage(zoom);
    if (softwareGL && zoom < 1.0f && !m_scaledPixels.empty())
    {
        // Skips counted in image pixels become scaled pixels; the drawn block is held inside
        // the copy whatever the rounding.
        const int scaledSkipPixels = TruncateToInt(static_cast<float>(skipPixels) * zoom);
        const int scaledSkipRows = TruncateToInt(static_cast<float>(skipRows) * zoom);
        const int width = std::min(TruncateToInt(static_cast<float>(m_imageWidth - skipPixels) * zoom),
                                   m_scaledWidth - scaledSkipPixels);
        const int height = std::min(TruncateToInt(static_cast<float>(m_imageHeight - skipRows) * zoom),
                                    m_scaledHeight - scaledSkipRows);
        // The stride of the scaled copy is m_scaledWidth.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, skipping ? m_scaledWidth : 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, scaledSkipPixels);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, scaledSkipRows);
        // The copy is already at the zoom. Afterwards the pixel zoom is left at `zoom`, as in the
        // other path.
        glPixelZoom(1.0f, 1.0f);
        if (width > 0 && height > 0)
            glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_scaledPixels.data());
        glPixelZoom(zoom, zoom);
    }
    else
    {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, skipping ? m_imageWidth : 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
        glPixelZoom(zoom, zoom);
        // The rows are bottom first, so drawing m_imageHeight - skipRows rows from skipRows leaves
        // out the top row.
        glDrawPixels(m_imageWidth - skipPixels, m_imageHeight - skipRows, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_imagePixels.data());
    }

    glDisable(GL_BLEND);
    // The unpack state goes back to the OpenGL defaults for later drawings.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    if (blackOnly)
        SetPixelTransferScale(1.0f);
    for (const GLenum plane : kClipPlanes)
        glEnable(plane);
}

// The lines are drawn as separate pairs. The closing side is added only for three or more corners,
// so two corners give a single segment.
void CBlocker::DrawOutlineSegments(const std::vector<float>& cornersX, const std::vector<float>& cornersY) const
{
    glBegin(GL_LINES);
    for (std::size_t i = 1; i < cornersX.size(); ++i)
    {
        glVertex2f(cornersX[i - 1], cornersY[i - 1]);
        glVertex2f(cornersX[i], cornersY[i]);
    }
    if (cornersX.size() > 2)
    {
        glVertex2f(cornersX.back(), cornersY.back());
        glVertex2f(cornersX.front(), cornersY.front());
    }
    glEnd();
}
