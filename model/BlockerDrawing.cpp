// The blocker's OpenGL drawings: its image over the particles and its editing display.
#include "model/Blocker.h"

#include <algorithm>
#include <cstdint>

#include <GL/gl.h>

#include "model/BlockerPixels.h"
#include "model/EditGeometry.h"
#include "model/GlintmoteApp.h"
#include "model/Layer.h"
#include "model/OutlineDrawing.h"

namespace
{

// User clip planes also clip the raster position, and glDrawPixels draws nothing when that
// position falls outside one, so DrawImage turns these four off for its draw and turns all four on
// again afterwards.
constexpr GLenum kClipPlanes[] = {GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3};

// Scales the red, green and blue channels that glDrawPixels writes while alpha is left alone; 0
// makes every pixel black but keeps the image's transparency, and 1 restores normal colour.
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
    const int rasterX = SaturateToInt(static_cast<std::int64_t>(RoundedPixels(px - m_x)) + m_minX + cx);
    const int rasterY = SaturateToInt(static_cast<std::int64_t>(RoundedPixels(py - m_y)) + m_minY + cy + m_imageHeight);
    // When the left edge lies at or left of clipLeft, that many columns are dropped so the raster
    // position lands one past it: rasterX 5 with clipLeft 10 skips 6 columns and starts at 11.
    const int skipPixels = rasterX <= clipLeft ? SaturateToInt(static_cast<std::int64_t>(clipLeft) - rasterX + 1) : 0;
    // The rows past clipBottom are dropped in the same way: rasterY 300 with clipBottom 296 skips
    // 5 rows and starts at 295.
    const int skipRows = rasterY >= clipBottom ? SaturateToInt(static_cast<std::int64_t>(rasterY) - clipBottom + 1) : 0;
    // The top row (row m_imageHeight) is never drawn.
    if (skipPixels >= m_imageWidth || skipRows >= m_imageHeight)
        return;
    // With no skip, row length 0 makes GL read rows of the drawn width, which is the full image
    // width; a skip shortens the drawn width, so the stored row length must then be given.
    const bool skipping = skipPixels > 0 || skipRows > 0;

    for (const GLenum plane : kClipPlanes)
        glDisable(plane);
    // Resets the model-view matrix so the raster position is taken in view units, not moved by a
    // transform left over from earlier drawing.
    glLoadIdentity();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2i(rasterX + skipPixels, rasterY - skipRows);
    if (blackOnly)
        SetPixelTransferScale(0.0f);
    // Source-alpha blending lets the particles show through the image's transparent pixels.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // With a software renderer and a zoom below 1, a copy is prebuilt at this zoom; it is cached
    // with the zoom it was built for and rebuilt only when that zoom changes.
    if (softwareGL && zoom < 1.0f && (m_scaledPixels.empty() || m_scaledZoom != zoom))
        BuildScaledImage(zoom);
    // Emptiness is tested again after the build; an empty copy sends the draw to the else branch,
    // which zooms the full image instead.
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
        glPixelStorei(GL_UNPACK_ROW_LENGTH, skipping ? m_scaledWidth : 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, scaledSkipPixels);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, scaledSkipRows);
        // The copy is already scaled, so it is drawn 1:1; afterwards the pixel zoom is left at
        // zoom, just as the other branch leaves it.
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
        glDrawPixels(m_imageWidth - skipPixels, m_imageHeight - skipRows, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_imagePixels.data());
    }

    // Unpack settings go back to their defaults so later pixel and texture uploads do not inherit
    // this row length or these skips.
    glDisable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    if (blackOnly)
        SetPixelTransferScale(1.0f);
    for (const GLenum plane : kClipPlanes)
        glEnable(plane);
}

// Draws two passes: first a black shadow shifted one view pixel, then the coloured outline. Each
// pass draws the marker ring, a ring per point, the edges between consecutive points and the
// position path.
void CBlocker::DrawOutline(bool selectedDisplay, int cx, int cy, float zoom) const
{
    const bool selected = selectedDisplay && m_selected;
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;

    for (const bool shadow : {true, false})
    {
        // 1/zoom stage units make one view pixel, so zoom 2 shifts the shadow by 0.5.
        const float shift = shadow ? 1.0f / zoom : 0.0f;
        const float baseX = offsetX + shift;
        const float baseY = offsetY + shift;
        auto setColor = [&]() {
            if (shadow)
                glColor3ub(0, 0, 0);
            else if (selected)
                glColor3ub(100, 100, 255);
            else
                glColor3ub(20, 20, 155);
        };

        glLoadIdentity();
        glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
        glRotatef(-LayerAngle(), 0.0f, 0.0f, 1.0f);
        setColor();
        glPointSize(1.0f);
        DrawRing(kMarkerRing, baseX + m_x, baseY + m_y + 1.0f / zoom);

        std::vector<float> cornersX(m_points.size());
        std::vector<float> cornersY(m_points.size());
        for (std::size_t i = 0; i < m_points.size(); ++i)
        {
            float rx = 0.0f;
            float ry = 0.0f;
            // Points are offsets from the blocker's origin, turned by m_angle and then moved to
            // m_x, m_y.
            RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
            cornersX[i] = baseX + rx + m_x;
            cornersY[i] = baseY + ry + m_y;
            // The selected point gets a 2-pixel ring in both passes but a brighter colour only in
            // the coloured pass; setColor restores the pass colour after it.
            const bool selectedPoint = selected && static_cast<int>(i) == m_selectedPoint;
            if (selectedPoint)
            {
                glPointSize(2.0f);
                if (!shadow)
                    glColor3ub(160, 160, 255);
            }
            DrawRing(kVertexRing, cornersX[i], cornersY[i]);
            glPointSize(1.0f);
            DrawRing(kInnerVertexRing, cornersX[i], cornersY[i]);
            if (selectedPoint)
                setColor();
        }

        glBegin(GL_LINES);
        for (std::size_t i = 1; i < m_points.size(); ++i)
        {
            glVertex2f(cornersX[i - 1], cornersY[i - 1]);
            glVertex2f(cornersX[i], cornersY[i]);
        }
        // The closing edge is added only for three or more points, since with two it would repeat
        // the single edge.
        if (m_points.size() > 2)
        {
            glVertex2f(cornersX.back(), cornersY.back());
            glVertex2f(cornersX.front(), cornersY.front());
        }
        glEnd();

        DrawPositionPath(m_positionKeys, m_app->m_currentFrame, baseX, baseY);
    }
}
