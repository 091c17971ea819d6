/*
 * Keeps a deflector's settings, its evaluated state at a frame and its outline drawing; the bounce
 * itself works on CDeflectorSegments placed from that state. EvaluateAtFrame must run before
 * segments are placed, since placing reads m_x, m_y, m_angle, m_active and each point's m_dx,
 * m_dy. Keys, points, hit testing and the archive helpers come from CKeyedPolyline, set up with
 * this file's kind table.
 */
#include "model/layers/Deflector.h"

#include <cmath>

#include <GL/gl.h>

#include "model/geometry/EditGeometry.h"
#include "model/keys/LoadChecks.h"
#include "model/layers/Layer.h"
#include "model/keys/PropertyIds.h"

IMPLEMENT_ARCHIVED_CLASS(CDeflector, 4, 4);

namespace
{

// Fills the base class's per-kind parameters: the name used in load error messages, the property
// ids that TrackFor maps to the Active and Angle tracks, the hit codes HitTest returns, and the
// editing colours.
constexpr CKeyedPolylineKind kDeflectorKind{
    .name = "deflector",
    .activePropertyId = PROP_DEFLECTOR_ACTIVE,
    .anglePropertyId = PROP_DEFLECTOR_ANGLE,
    .hitOrigin = HIT_DEFLECTOR,
    .hitPoint = HIT_DEFLECTOR_POINT,
    .hitKeyIn = HIT_DEFLECTOR_KEY_IN,
    .hitKeyOut = HIT_DEFLECTOR_KEY_OUT,
    .hitKeyInAlt = HIT_DEFLECTOR_KEY_IN_ALT,
    .hitKeyOutAlt = HIT_DEFLECTOR_KEY_OUT_ALT,
    .outlineColor = {155, 20, 20},
    .selectedOutlineColor = {255, 100, 100},
    .selectedPointColor = {255, 160, 160},
};

} // namespace

CDeflector::CDeflector() : CKeyedPolyline(kDeflectorKind) {}

CDeflector::CDeflector(float x, float y) : CDeflector()
{
    m_x = x;
    m_y = y;
}

CDeflector::CDeflector(const CDeflector& other)
    : CKeyedPolyline(other),
      m_bounce(other.m_bounce),
      m_hits(other.m_hits),
      m_thickness(other.m_thickness),
      m_visible(other.m_visible)
{
}

void CDeflector::Serialize(CArchive& ar)
{
    // A loaded deflector starts from the default constructor, whose Active and Angle keys are
    // dropped here before the stored tracks are read.
    if (ar.IsLoading())
        ClearTracks();
    // The order of these exchanges is the archive layout; reordering them makes stored files read
    // into the wrong fields.
    ar.Exchange(m_name);
    ExchangeFinite(ar, m_bounce, "deflector bounce");
    ExchangeFinite(ar, m_hits, "deflector hits");
    ExchangeFinite(ar, m_thickness, "deflector thickness");
    ar.Exchange(m_visible);
    ExchangeKeysAndPoints(ar);
}

void CDeflector::EvaluateAtFrame(int frame)
{
    const float oldX = m_x;
    const float oldY = m_y;
    EvaluatePositionPath(m_positionKeys, frame, m_x, m_y);
    // m_dx, m_dy is the deflector's own move since the last evaluation plus, from frame 1 on, the
    // point's move from frame - 1. For example, the deflector going from x 10 to 12 and the point
    // from 3 to 4 gives m_dx 3. Placement 0 of the segments subtracts this to find where the point
    // was.
    for (auto& point : m_points)
    {
        point->m_dx = m_x - oldX;
        point->m_dy = m_y - oldY;
        if (frame > 0)
        {
            // Frame - 1 is evaluated first so that the point is left at `frame`.
            point->EvaluateAtFrame(frame - 1);
            const float previousX = point->m_x;
            const float previousY = point->m_y;
            point->EvaluateAtFrame(frame);
            point->m_dx += point->m_x - previousX;
            point->m_dy += point->m_y - previousY;
        }
        else
        {
            point->EvaluateAtFrame(0);
        }
    }
    // Before the first Active key the deflector is off, and the angle keeps whatever value it had.
    if (!m_activeKeys.empty() && m_activeKeys.front()->m_frame > frame)
    {
        m_active = 0.0f;
        return;
    }
    m_active = EvaluateStepTrack(m_activeKeys, frame);
    m_angle = EvaluateValueTrack(m_angleKeys, frame);
}

void CDeflector::DrawLines(int cx, int cy) const
{
    if (!m_visible || m_active == 0.0f)
        return;
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    glLoadIdentity();
    glColor3ub(180, 180, 180);
    glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
    glRotatef(-(m_layer ? m_layer->m_angle : 0.0f), 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    // Each segment sends both of its ends, so shared points go twice, and fewer than two points
    // draw nothing.
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        for (const std::size_t end : {i - 1, i})
        {
            float rx = 0.0f;
            float ry = 0.0f;
            RotatePoint(m_points[end]->m_x, m_points[end]->m_y, m_angle, &rx, &ry);
            glVertex2i(TruncateToInt(offsetX + rx + m_x), TruncateToInt(offsetY + ry + m_y));
        }
    }
    glEnd();
}

void CDeflector::DrawOutlineSegments(const std::vector<float>& cornersX, const std::vector<float>& cornersY) const
{
    // The two sides lie m_thickness along opposite normals; each segment is its own closed loop,
    // so the boxes do not join at corners.
    for (std::size_t i = 1; i < cornersX.size(); ++i)
    {
        const float theta = std::atan2(cornersY[i] - cornersY[i - 1], cornersX[i] - cornersX[i - 1]);
        const float sideX = std::cos(theta + kDeflectorQuarterTurn) * m_thickness;
        const float sideY = std::sin(theta + kDeflectorQuarterTurn) * m_thickness;
        const float otherX = std::cos(theta - kDeflectorQuarterTurn) * m_thickness;
        const float otherY = std::sin(theta - kDeflectorQuarterTurn) * m_thickness;
        glBegin(GL_LINE_LOOP);
        glVertex2f(cornersX[i - 1] + sideX, cornersY[i - 1] + sideY);
        glVertex2f(cornersX[i] + sideX, cornersY[i] + sideY);
        glVertex2f(cornersX[i] + otherX, cornersY[i] + otherY);
        glVertex2f(cornersX[i - 1] + otherX, cornersY[i - 1] + otherY);
        glEnd();
    }
}
