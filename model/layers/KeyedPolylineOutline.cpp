// The editing display of deflectors and blockers: origin, points, the kind's lines between them
// and the position path, first as a black shadow one view pixel off, then in the kind's colours.
#include <GL/gl.h>

#include "model/project/GlintmoteApp.h"
#include "model/layers/KeyedPolyline.h"
#include "model/layers/Layer.h"
#include "model/drawing/OutlineDrawing.h"

namespace
{

void SetColor(const std::array<std::uint8_t, 3>& rgb)
{
    glColor3ub(rgb[0], rgb[1], rgb[2]);
}

} // namespace

void CKeyedPolyline::DrawOutline(bool selectedDisplay, int cx, int cy, float zoom) const
{
    // The selected colours are used only when the caller asks for the selected display and this
    // object is selected.
    const bool selected = selectedDisplay && m_selected;
    // Without a layer, the outline is drawn with no offset and no rotation.
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    const float layerAngle = m_layer ? m_layer->m_angle : 0.0f;

    // The shadow pass runs first so that the coloured pass is drawn over it.
    for (const bool shadow : {true, false})
    {
        // One view pixel is 1/zoom stage units; at zoom 2 the shadow lies 0.5 units off in x and
        // y.
        const float shift = shadow ? 1.0f / zoom : 0.0f;
        const float baseX = offsetX + shift;
        const float baseY = offsetY + shift;
        auto setColor = [&]() {
            if (shadow)
                glColor3ub(0, 0, 0);
            else
                SetColor(selected ? m_kind.selectedOutlineColor : m_kind.outlineColor);
        };

        // Each pass resets the current matrix to the stage centre, turned by minus the layer's
        // angle.
        glLoadIdentity();
        glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
        glRotatef(-layerAngle, 0.0f, 0.0f, 1.0f);
        setColor();
        glPointSize(1.0f);
        // The origin marker sits one view pixel further along y than the origin itself.
        DrawRing(kMarkerRing, baseX + m_x, baseY + m_y + 1.0f / zoom);

        std::vector<float> cornersX(m_points.size());
        std::vector<float> cornersY(m_points.size());
        for (std::size_t i = 0; i < m_points.size(); ++i)
        {
            float rx = 0.0f;
            float ry = 0.0f;
            // Points are stored unrotated relative to the origin, so each is turned by the
            // object's angle before the origin is added.
            RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
            cornersX[i] = baseX + rx + m_x;
            cornersY[i] = baseY + ry + m_y;
            const bool selectedPoint = selected && static_cast<int>(i) == m_selectedPoint;
            // A selected point is drawn larger; in the shadow pass it stays black.
            if (selectedPoint)
            {
                glPointSize(2.0f);
                if (!shadow)
                    SetColor(m_kind.selectedPointColor);
            }
            DrawRing(kVertexRing, cornersX[i], cornersY[i]);
            glPointSize(1.0f);
            DrawRing(kInnerVertexRing, cornersX[i], cornersY[i]);
            // This puts the pass colour back after the selected point's colour, so the next points
            // and the segments use it.
            if (selectedPoint)
                setColor();
        }

        DrawOutlineSegments(cornersX, cornersY);

        // The path gets the same layer offset and shadow shift as the outline; m_app must be set
        // here.
        DrawPositionPath(m_positionKeys, m_app->m_currentFrame, baseX, baseY);
    }
}
