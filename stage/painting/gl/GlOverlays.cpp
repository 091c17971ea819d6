/*
 * Immediate-mode drawings of the stage border, the current layer's offset path and angle gizmo,
 * and the rubber band. The path and the gizmo are drawn once for each entry in their pass tables.
 * Each pass restarts from the identity through BeginPass, and their geometry comes from
 * LayerOverlayShapes. Every function leaves the model-view matrix changed and the last colour set.
 */
#include "stage/painting/gl/GlOverlays.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "model/layers/Layer.h"
#include "stage/painting/LayerOverlayShapes.h"

namespace
{

struct CPass
{
    std::array<GLubyte, 3> colour;
    bool shadow;
};

// The shadow pass comes first, so the coloured pass lands on top of it.
constexpr std::array<CPass, 2> kPathPasses{{{{0, 0, 0}, true}, {{0, 235, 0}, false}}};
constexpr std::array<CPass, 2> kGizmoPasses{{{{0, 0, 0}, true}, {{235, 235, 0}, false}}};

GLubyte Channel(int value)
{
    // Clamps a colour setting to a byte: −5 becomes 0 and 300 becomes 255.
    return static_cast<GLubyte>(std::clamp(value, 0, 255));
}

// Identity, then the pass's origin: the shadow lies one screen pixel right and down.
void BeginPass(const CPass& pass, int cx, int cy, float zoom)
{
    // Dividing by the zoom makes the shift one screen pixel; at zoom 2 it is 0.5 stage units.
    const float shift = pass.shadow ? 1.0f / zoom : 0.0f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(static_cast<float>(cx) + shift, static_cast<float>(cy) + shift, 0.0f);
    glColor3ub(pass.colour[0], pass.colour[1], pass.colour[2]);
}

template <std::size_t N>
void PointTable(const std::array<std::pair<int, int>, N>& table, float x, float y)
{
    for (const auto& [dx, dy] : table)
        glVertex2f(x + static_cast<float>(dx), y + static_cast<float>(dy));
}

void LineLoop(float left, float top, float right, float bottom)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

} // namespace

void DrawStageBorder(const CStageRect& stage, const CRgbColor& colour, bool includeWidth, bool includeHeight)
{
    // The clip planes keep rows top - 1 to bottom - 2 and columns left to right - 1. The border
    // runs through the middle of the pixels just outside them: a line on a pixel edge may light
    // the pixel on either side of it, and inside it would be written out with the stage.
    const float left = static_cast<float>(stage.left) - 0.5f;
    // For example, with a stage top of 10 and kept rows 9 to bottom − 2, the line is at 8.5, the
    // middle of row 8. A right edge of 640 gives 640.5, or 641.5 when includeWidth is set.
    const float top = static_cast<float>(stage.top) - 1.5f;
    const float right = static_cast<float>(stage.right + (includeWidth ? 1 : 0)) + 0.5f;
    const float bottom = static_cast<float>(stage.bottom + (includeHeight ? 1 : 0)) - 0.5f;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(Channel(colour.red), Channel(colour.green), Channel(colour.blue));
    LineLoop(left, top, right, bottom);
}

void DrawLayerOffsetPath(const CLayer& layer, int currentFrame, int cx, int cy, float zoom)
{
    COffsetPathShape shape;
    // When the keys give no path shape, nothing is drawn.
    if (!LayerOffsetPathShape(layer.m_offsetKeys, currentFrame, shape))
        return;
    for (const CPass& pass : kPathPasses)
    {
        BeginPass(pass, cx, cy, zoom);
        // The points are given relative to shape.origin and turned by minus the layer's angle
        // around (cx, cy).
        glRotatef(-layer.m_angle, 0.0f, 0.0f, 1.0f);
        glTranslatef(-shape.origin.x, -shape.origin.y, 0.0f);
        glPointSize(1.0f);
        glBegin(GL_POINTS);
        for (const COverlayPoint& point : shape.framePoints)
            glVertex2f(point.x, point.y);
        PointTable(kFrameMarkerPoints, shape.marker.x, shape.marker.y);
        glEnd();
        // Key points are drawn over the 1-pixel frame points at size 3. The size is put back to 1
        // afterwards.
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        for (const COverlayPoint& point : shape.keyPoints)
            glVertex2f(point.x, point.y);
        glEnd();
        glPointSize(1.0f);
    }
}

void DrawLayerGizmo(const CLayer& layer, int cx, int cy, float zoom, int halfStageWidth, int halfStageHeight)
{
    const COverlayPoint end = LayerGizmoLineEnd(layer.m_angle, halfStageWidth, halfStageHeight);
    for (const CPass& pass : kGizmoPasses)
    {
        BeginPass(pass, cx, cy, zoom);
        glBegin(GL_POINTS);
        PointTable(kGizmoHubPoints, 0.0f, 0.0f);
        glEnd();
        glBegin(GL_LINES);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(end.x, end.y);
        glEnd();
    }
}

void DrawRubberBand(const CLayer& layer, const CStageRect& rect, int cx, int cy, bool hardwareGL)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The origin is the stage centre moved by the layer's offset, so `rect` is in layer
    // coordinates.
    glTranslatef(static_cast<float>(cx) + layer.m_offsetX, static_cast<float>(cy) + layer.m_offsetY, 0.0f);
    const auto left = static_cast<float>(rect.left);
    const auto top = static_cast<float>(rect.top);
    const auto right = static_cast<float>(rect.right);
    const auto bottom = static_cast<float>(rect.bottom);
    if (hardwareGL)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.55f, 0.55f, 0.55f, 0.3f);
        glRectf(left, top, right, bottom);
        glDisable(GL_BLEND);
        return;
    }
    glColor3ub(0, 0, 0);
    // A black outline one unit right and down sits under a white one, so the band shows on light
    // and dark pixels.
    LineLoop(left + 1.0f, top + 1.0f, right + 1.0f, bottom + 1.0f);
    glColor3ub(255, 255, 255);
    LineLoop(left, top, right, bottom);
}
