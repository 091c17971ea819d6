/*
 * Draws editing aids with OpenGL immediate mode. The point rings are fixed pixel offsets around a
 * centre, exposed as spans. DrawPositionPath works in three passes over a key track. First it
 * draws a dot at every frame of each segment, then size-4 dots at the keys. Last it draws dotted
 * handle lines for a curved key at the current frame, and it leaves the point size at 1.
 */
#include "model/drawing/OutlineDrawing.h"

#include <array>
#include <cstddef>

#include <GL/gl.h>

#include "model/geometry/EditGeometry.h"

namespace
{

constexpr std::array<CPixelOffset, 12> kMarker{{
    {0, -3}, {-1, -3}, {-2, -2}, {-3, -1}, {-3, 0}, {-2, 1}, {-1, 2}, {0, 2}, {1, 1}, {2, 0}, {2, -1}, {1, -2},
}};

constexpr std::array<CPixelOffset, 32> kWideMarker{{
    {0, -6}, {-1, -6}, {-2, -6}, {-3, -5}, {-4, -5}, {-5, -4}, {-5, -3}, {-6, -2},
    {-6, -1}, {-6, 0}, {-6, 1}, {-5, 2}, {-5, 3}, {-4, 4}, {-3, 4}, {-2, 5},
    {-1, 5}, {0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {4, 2}, {5, 1},
    {5, 0}, {5, -1}, {5, -2}, {4, -3}, {4, -4}, {3, -5}, {2, -5}, {1, -6},
}};

constexpr std::array<CPixelOffset, 24> kVertex{{
    {0, -5}, {-1, -5}, {-2, -5}, {-3, -4}, {-4, -3}, {-5, -2}, {-5, -1}, {-5, 0},
    {-5, 1}, {-4, 2}, {-3, 3}, {-2, 4}, {-1, 4}, {0, 4}, {1, 4}, {2, 3},
    {3, 2}, {4, 1}, {4, 0}, {4, -1}, {4, -2}, {3, -3}, {2, -4}, {1, -5},
}};

constexpr std::array<CPixelOffset, 8> kInnerVertex{{
    {0, -2}, {-1, -2}, {-2, -1}, {-2, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1},
}};

// Path dots go through TruncateToInt and glVertex2i, so they land on whole coordinates.
void Vertex(float x, float y)
{
    glVertex2i(TruncateToInt(x), TruncateToInt(y));
}

void DrawHandle(const CKey& key, float handleX, float handleY, float baseX, float baseY)
{
    const float x = baseX + key.m_x;
    const float y = baseY + key.m_y;
    // Pattern 0xAAAA with factor 1 alternates single lit and unlit pixels, giving a dotted line.
    // Stippling is turned off again so that later lines are solid.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xAAAA);
    glBegin(GL_LINES);
    glVertex2f(x, y);
    glVertex2f(x + handleX, y + handleY);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    // A point marks the tip of the handle.
    glBegin(GL_POINTS);
    glVertex2f(x + handleX, y + handleY);
    glEnd();
}

} // namespace

// The spans view the static tables, so each ring's point count is fixed: 12, 32, 24 and 8.
const std::span<const CPixelOffset> kMarkerRing(kMarker);
const std::span<const CPixelOffset> kWideMarkerRing(kWideMarker);
const std::span<const CPixelOffset> kVertexRing(kVertex);
const std::span<const CPixelOffset> kInnerVertexRing(kInnerVertex);

void DrawRing(std::span<const CPixelOffset> ring, float x, float y)
{
    glBegin(GL_POINTS);
    for (const CPixelOffset& offset : ring)
        glVertex2f(x + static_cast<float>(offset.x), y + static_cast<float>(offset.y));
    glEnd();
}

void DrawPositionPath(const CKeyTrack& keys, int currentFrame, float baseX, float baseY)
{
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    // Each segment starts one frame after its first key, so no frame is plotted twice. Example:
    // keys at frames 0 and 10 give dots for frames 1 to 10. A track of 0 or 1 keys draws no path.
    for (std::size_t k = 1; k < keys.size(); ++k)
    {
        for (int frame = keys[k - 1]->m_frame + 1; frame <= keys[k]->m_frame; ++frame)
        {
            float x = 0.0f;
            float y = 0.0f;
            EvaluatePositionPath(keys, frame, x, y);
            Vertex(baseX + x, baseY + y);
        }
    }
    glEnd();

    glPointSize(4.0f);
    glBegin(GL_POINTS);
    for (const auto& key : keys)
        glVertex2f(baseX + key->m_x, baseY + key->m_y);
    glEnd();
    glPointSize(1.0f);

    for (std::size_t k = 0; k < keys.size(); ++k)
    {
        const CKey& key = *keys[k];
        // Linear keys get no handle lines, and neither does any key off the current frame.
        if (key.m_frame != currentFrame || key.m_linear)
            continue;
        // The first key has no segment before it and the last none after, so those handles are
        // skipped.
        if (k > 0)
            DrawHandle(key, key.m_inX, key.m_inY, baseX, baseY);
        if (k + 1 < keys.size())
            DrawHandle(key, key.m_outX, key.m_outY, baseX, baseY);
    }
}
