/*
 * Editing support for an emitter on the stage. Thin wrappers pass the position keys, plus the
 * application's current frame or its "Keys Curved" setting, to the shared key and geometry
 * helpers. HitTest maps a click in layer coordinates to a HIT_EMITTER code. DrawOutline draws the
 * shape, the emission arc and the position path in immediate-mode OpenGL. Both HitTest and
 * DrawOutline turn the unrotated shape offsets by m_angle around m_x, m_y, so they agree on where
 * handles and line points lie, and they share m_selectedPoint: HitTest sets it and DrawOutline
 * whitens that point.
 */
#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "model/geometry/EditGeometry.h"
#include "model/emitters/Emitter.h"
#include "model/project/GlintmoteApp.h"
#include "model/geometry/HitCodes.h"
#include "model/keys/KeyHandles.h"
#include "model/layers/Layer.h"
#include "model/drawing/OutlineDrawing.h"
#include "model/keys/PointCentering.h"

namespace
{

// Pick distance around the centre, the line points, the radius handles and the key's in handle;
// the out handle uses the smaller kOutHandleRadius.
constexpr int kHitRadius = 9;
constexpr int kOutHandleRadius = 4;
// The ellipse outline is a loop of 360 / 15 = 24 vertices, and the emission arc is dotted every 5
// degrees at radius 9 around the centre.
constexpr int kEllipseStepDegrees = 15;
constexpr int kArcStepDegrees = 5;
constexpr float kArcRadius = 9.0f;

// The emission arc's direction and spread as drawn. A file may hold values past the graph's:
// a spread of more than a turn is drawn as one turn, and a direction of more than a million
// degrees within its turn, so that the arc's whole degrees stay few and far from the int limits.
struct CArcSpan
{
    float angle;
    float range;
};

// Example: angle 1.5e6 and range 720 are drawn as angle fmod(1.5e6, 360) = 240 and range 360; fmod
// keeps the sign, so -1.5e6 becomes -240.
CArcSpan DrawnArcSpan(float angle, float range)
{
    constexpr float kFullTurn = 360.0f;
    constexpr float kFarAngle = 1.0e6f;
    return {std::fabs(angle) > kFarAngle ? std::fmod(angle, kFullTurn) : angle, std::min(range, kFullTurn)};
}

// A direction in degrees turned the way the birth directions turn: positive angles point up.
void ArcPoint(int degrees, float* x, float* y)
{
    // Degrees are negated and scaled by 6.28 / 360, so 90 gives about (0, -9): the negative y that
    // the comment above calls up.
    const float a = static_cast<float>(degrees) * -6.28f * (1.0f / 360.0f);
    *x = kArcRadius * std::cos(a);
    *y = kArcRadius * std::sin(a);
}

} // namespace

void CEmitter::RotatePoint(float x, float y, float angle, float* rx, float* ry)
{
    ::RotatePoint(x, y, angle, rx, ry);
}

// Only rx scales the cosine and only ry the sine, so A = 90 gives (0, ry); DrawOutline passes B =
// 0 and discards the second point.
void CEmitter::GetEllipsePoints(float rx, float ry, float angleA, float angleB, float* x1, float* y1, float* x2,
                                float* y2)
{
    const float a = angleA * kDegreesToRadians;
    const float b = angleB * kDegreesToRadians;
    *x1 = rx * std::cos(a);
    *y1 = ry * std::sin(a);
    *x2 = rx * std::cos(b);
    *y2 = ry * std::sin(b);
}

int CEmitter::SetPositionKey(int frame, float x, float y)
{
    // m_app must be set here, as in every wrapper below that reads the current frame; the return
    // tells the caller whether a key was inserted.
    return SetShapedPositionKey(m_positionKeys, frame, x, y, m_app->m_keysCurved != 0, m_app->m_currentFrame);
}

int CEmitter::SetTrackKey(int frame, int track, float value)
{
    // The guard keeps the fixed 17-entry m_tracks from being indexed out of range, and such a call
    // reports 0 as for a changed key.
    if (track < 0 || track >= kTrackCount)
        return 0;
    return SetValueKey(m_tracks[track], frame, value);
}

void CEmitter::UpdateLinearHandles()
{
    ::UpdateLinearHandles(m_positionKeys, m_app->m_currentFrame);
}

void CEmitter::UpdateSmoothHandles()
{
    ::UpdateSmoothHandles(m_positionKeys, m_app->m_currentFrame);
}

int CEmitter::IsCurvedKeyAt(int frame) const
{
    return IsCurvedPathKeyAt(m_positionKeys, frame) ? 1 : 0;
}

void CEmitter::CenterOnPoints()
{
    CenterOriginOnPoints(m_linePoints, m_positionKeys, m_angle, m_x, m_y);
}

int CEmitter::HitTest(int x, int y, bool altHeld)
{
    const int frame = m_app->m_currentFrame;
    // A key's handles are tested first, and only when the key at the current frame is curved; a
    // handle of (0, 0) would coincide with the key itself, so it is skipped.
    if (const CKey* key = FindPositionKey(frame); key && IsCurvedKeyAt(frame))
    {
        if ((key->m_inX != 0.0f || key->m_inY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_inX, key->m_y + key->m_inY, kHitRadius))
            return altHeld ? HIT_EMITTER_KEY_IN_ALT : HIT_EMITTER_KEY_IN;
        if ((key->m_outX != 0.0f || key->m_outY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_outX, key->m_y + key->m_outY, kOutHandleRadius))
            return altHeld ? HIT_EMITTER_KEY_OUT_ALT : HIT_EMITTER_KEY_OUT;
    }
    // Reached only when no handle was hit, so a handle hit leaves the earlier line-point selection
    // unchanged.
    m_selectedPoint = -1;

    // The same offset-then-rotate transform that DrawOutline uses for its vertices.
    auto hitsOffset = [&](float offsetX, float offsetY) {
        float rx = 0.0f;
        float ry = 0.0f;
        RotatePoint(offsetX, offsetY, m_angle, &rx, &ry);
        return IsWithinPixels(x, y, m_x + rx, m_y + ry, kHitRadius);
    };
    const bool onCentre = IsWithinPixels(x, y, m_x, m_y, kHitRadius);

    switch (m_shape)
    {
    case EMITTER_SHAPE_POINT:
        if (onCentre)
            return altHeld ? HIT_EMITTER_ALT : HIT_EMITTER;
        return HIT_NONE;
    case EMITTER_SHAPE_LINE:
        // Line points are tested before the centre, so a point lying on the centre wins, and the
        // first point in list order is selected; the line shape returns no _ALT codes.
        for (std::size_t j = 0; j < m_linePoints.size(); ++j)
        {
            if (hitsOffset(m_linePoints[j]->m_x, m_linePoints[j]->m_y))
            {
                m_selectedPoint = static_cast<int>(j);
                return HIT_EMITTER_LINE_POINT;
            }
        }
        return onCentre ? HIT_EMITTER : HIT_NONE;
    case EMITTER_SHAPE_ELLIPSE:
        // The centre answers HIT_EMITTER even with alt held; the X handle sits at (m_radiusX, 0)
        // before rotation.
        if (onCentre)
            return HIT_EMITTER;
        if (hitsOffset(m_radiusX, 0.0f))
            return altHeld ? HIT_EMITTER_RADIUS_X_ALT : HIT_EMITTER_RADIUS_X;
        // A circle has no Y handle of its own, so the Y-handle test is skipped.
        if (m_circle)
            return HIT_NONE;
        if (hitsOffset(0.0f, m_radiusY))
            return altHeld ? HIT_EMITTER_RADIUS_Y_ALT : HIT_EMITTER_RADIUS_Y;
        return HIT_NONE;
    case EMITTER_SHAPE_AREA:
        if (onCentre)
            return HIT_EMITTER;
        // An area's one handle is its corner at half the width and half the height, and it reports
        // the X radius code.
        return hitsOffset(m_radiusX * 0.5f, m_radiusY * 0.5f) ? HIT_EMITTER_RADIUS_X : HIT_NONE;
    default:
        return HIT_NONE;
    }
}

void CEmitter::DrawOutline(bool highlight, int x, int y, float zoom) const
{
    // A highlight needs both the caller's request and the emitter's own selection.
    const bool highlighted = highlight && m_selected;
    // Without a layer, the outline is drawn at the stage origin and unrotated.
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    const float layerAngle = m_layer ? m_layer->m_angle : 0.0f;
    // A circle is drawn with the X radius both ways, whatever m_radiusY holds.
    const float radiusY = m_circle ? m_radiusX : m_radiusY;

    // Two passes: first a black shadow shifted by 1 / zoom in x and y, so the shift stays one view
    // unit at any zoom, then the grey outline over it.
    for (const bool shadow : {true, false})
    {
        const float shift = shadow ? 1.0f / zoom : 0.0f;
        const float baseX = offsetX + shift;
        const float baseY = offsetY + shift;
        const float centreX = baseX + m_x;
        const float centreY = baseY + m_y;
        auto setColor = [&]() {
            const GLubyte grey = shadow ? 0 : (highlighted ? 200 : 100);
            glColor3ub(grey, grey, grey);
        };
        auto rotatedVertex = [&](float px, float py) {
            float rx = 0.0f;
            float ry = 0.0f;
            RotatePoint(px, py, m_angle, &rx, &ry);
            glVertex2f(centreX + rx, centreY + ry);
        };

        // Each pass resets the model-view matrix, moves it to the stage centre given in view units
        // and turns it by the negated layer angle, so the vertices below are in layer coordinates.
        glLoadIdentity();
        glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
        glRotatef(-layerAngle, 0.0f, 0.0f, 1.0f);
        setColor();
        glPointSize(1.0f);
        DrawRing(kMarkerRing, centreX, centreY);
        if (m_shape != EMITTER_SHAPE_LINE)
            DrawRing(kWideMarkerRing, centreX, centreY);

        if (m_shape == EMITTER_SHAPE_LINE)
        {
            for (std::size_t j = 0; j < m_linePoints.size(); ++j)
            {
                float rx = 0.0f;
                float ry = 0.0f;
                RotatePoint(m_linePoints[j]->m_x, m_linePoints[j]->m_y, m_angle, &rx, &ry);
                // Only in the grey pass of a highlighted emitter is the selected point white, with
                // its wide ring drawn at point size 2; the colour and the size are restored before
                // the next point.
                const bool selectedPoint = !shadow && highlighted && static_cast<int>(j) == m_selectedPoint;
                if (selectedPoint)
                    glColor3ub(255, 255, 255);
                DrawRing(kMarkerRing, centreX + rx, centreY + ry);
                if (selectedPoint)
                    glPointSize(2.0f);
                DrawRing(kWideMarkerRing, centreX + rx, centreY + ry);
                glPointSize(1.0f);
                setColor();
            }
            glBegin(GL_LINE_STRIP);
            for (const auto& point : m_linePoints)
                rotatedVertex(point->m_x, point->m_y);
            glEnd();
        }
        else if (m_shape == EMITTER_SHAPE_ELLIPSE)
        {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xF0F0);
            glBegin(GL_LINE_LOOP);
            for (int degrees = 0; degrees < 360; degrees += kEllipseStepDegrees)
            {
                float px = 0.0f;
                float py = 0.0f;
                float unusedX = 0.0f;
                float unusedY = 0.0f;
                GetEllipsePoints(m_radiusX, radiusY, static_cast<float>(degrees), 0.0f, &px, &py, &unusedX, &unusedY);
                rotatedVertex(px, py);
            }
            glEnd();
            glDisable(GL_LINE_STIPPLE);
            glPointSize(4.0f);
            glBegin(GL_POINTS);
            rotatedVertex(m_radiusX, 0.0f);
            // Handle dots stand where HitTest looks for them.
            if (!m_circle)
                rotatedVertex(0.0f, m_radiusY);
            glEnd();
            glPointSize(1.0f);
        }
        else if (m_shape == EMITTER_SHAPE_AREA)
        {
            const float halfX = m_radiusX / 2.0f;
            const float halfY = m_radiusY / 2.0f;
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xF0F0);
            glBegin(GL_LINE_LOOP);
            rotatedVertex(-halfX, -halfY);
            rotatedVertex(halfX, -halfY);
            rotatedVertex(halfX, halfY);
            rotatedVertex(-halfX, halfY);
            glEnd();
            glDisable(GL_LINE_STIPPLE);
            glPointSize(4.0f);
            glBegin(GL_POINTS);
            rotatedVertex(halfX, halfY);
            glEnd();
            glPointSize(1.0f);
        }

        // The emission arc is drawn for points and areas only, around the centre and without
        // m_angle.
        if (m_shape == EMITTER_SHAPE_POINT || m_shape == EMITTER_SHAPE_AREA)
        {
            const CArcSpan arc = DrawnArcSpan(m_emissionAngle, m_emissionRange);
            // Example: angle 90 and range 60 give first 60 and last 120, dots at 60, 65 … 115 and
            // a closing dot at 120; a range under one degree can truncate both ends to the same
            // value, so last is pushed one further.
            const int first = TruncateToInt(arc.angle - arc.range / 2.0f);
            int last = TruncateToInt(arc.angle + arc.range / 2.0f);
            if (last == first)
                last = first + 1;
            float px = 0.0f;
            float py = 0.0f;
            glBegin(GL_POINTS);
            for (int degrees = first; degrees < last; degrees += kArcStepDegrees)
            {
                ArcPoint(degrees, &px, &py);
                glVertex2f(centreX + px, centreY + py);
            }
            ArcPoint(last, &px, &py);
            glVertex2f(centreX + px, centreY + py);
            glEnd();
            // Below a whole turn, two radii join the arc's ends to the centre to show the wedge.
            if (TruncateToInt(arc.range) != 360)
            {
                glBegin(GL_LINE_STRIP);
                ArcPoint(first, &px, &py);
                glVertex2f(centreX + px, centreY + py);
                glVertex2f(centreX, centreY);
                ArcPoint(last, &px, &py);
                glVertex2f(centreX + px, centreY + py);
                glEnd();
            }
        }

        // The path is placed from the layer offset (with the shadow shift) and not from the
        // emitter centre, because position keys hold places in layer coordinates, as HitTest's
        // handle tests show.
        DrawPositionPath(m_positionKeys, m_app->m_currentFrame, baseX, baseY);
    }
}
