/*
 * Implements the deflector's construction, copying, archive exchange, per-frame evaluation, editor
 * hit testing, recentring, track key editing and OpenGL drawings. Points are stored as offsets
 * from the deflector's position; HitTest and both drawings place them by rotating with m_angle and
 * adding m_x, m_y. EvaluateAtFrame sets m_x, m_y, m_angle, m_active and the points' positions,
 * which those methods then read. Construction and a successful load leave the Active and Angle
 * tracks with at least one key each.
 */
#include "model/Deflector.h"

#include <cmath>
#include <string>

#include <GL/gl.h>

#include "model/EditGeometry.h"
#include "model/GlintmoteApp.h"
#include "model/KeyHandles.h"
#include "model/Layer.h"
#include "model/OutlineDrawing.h"
#include "model/PropertyIds.h"
#include "model/TrackShifts.h"

IMPLEMENT_ARCHIVED_CLASS(CDeflector, 4, 4);

namespace
{

// Hit radii, in pixels, for the in-handle, the out-handle and the points or origin.
constexpr int kHandleInRadius = 5;
constexpr int kHandleOutRadius = 4;
constexpr int kPointRadius = 5;
// A quarter turn in radians; adding it to or subtracting it from a segment's direction gives the
// two sides used for the thickness outline.
constexpr float kQuarterTurn = 1.5708f;

// Exchanges the track, then reports an error at the archive position where the track began if the
// track is empty; this check runs both on load and on save.
void ExchangeTrack(CArchive& ar, CDataTrack& track, const char* what)
{
    const std::uint64_t at = ar.Position();
    ar.ExchangeObjectArray(track);
    if (track.empty())
        CArchive::Fail(CArchiveError::Kind::BadValue, std::string("deflector ") + what + " track holds no keys", at);
}

void AddDefaultKey(CDataTrack& track, float value)
{
    track.push_back(std::make_unique<CDataKey>(value));
}

} // namespace

// A new deflector starts active, with an Active key of 1 and an Angle key of 0.
CDeflector::CDeflector() : m_app(&GlintmoteApp())
{
    AddDefaultKey(m_activeKeys, 1.0f);
    AddDefaultKey(m_angleKeys, 0.0f);
}

CDeflector::CDeflector(float x, float y) : CDeflector()
{
    m_x = x;
    m_y = y;
}

// Points are copied into new CEPoint objects, so editing the copy's points leaves the original's
// alone; m_selected is not copied and starts at 0.
CDeflector::CDeflector(const CDeflector& other)
    : CSerializable(other),
      m_app(other.m_app),
      m_x(other.m_x),
      m_y(other.m_y),
      m_bounce(other.m_bounce),
      m_hits(other.m_hits),
      m_thickness(other.m_thickness),
      m_active(other.m_active),
      m_angle(other.m_angle),
      m_selectedPoint(other.m_selectedPoint),
      m_positionKeys(CopyTrack(other.m_positionKeys)),
      m_activeKeys(CopyTrack(other.m_activeKeys)),
      m_angleKeys(CopyTrack(other.m_angleKeys)),
      m_name(other.m_name),
      m_visible(other.m_visible)
{
    m_points.reserve(other.m_points.size());
    for (const auto& point : other.m_points)
        m_points.push_back(std::make_unique<CEPoint>(*point));
}

void CDeflector::Serialize(CArchive& ar)
{
    // Drops the constructor's default keys before reading, so the loaded tracks hold only the
    // archive's keys.
    if (ar.IsLoading())
    {
        m_activeKeys.clear();
        m_angleKeys.clear();
    }
    // Reading and writing share this order, which fixes the file layout; reordering makes files
    // written before the change unreadable.
    ar.Exchange(m_name);
    ar.Exchange(m_bounce);
    ar.Exchange(m_hits);
    ar.Exchange(m_thickness);
    ar.Exchange(m_visible);
    ar.ExchangeObjectArray(m_positionKeys);
    ar.ExchangeObjectArray(m_points);
    ExchangeTrack(ar, m_activeKeys, "Active");
    ExchangeTrack(ar, m_angleKeys, "Angle");
}

// Each point's m_dx, m_dy is the deflector's move plus the point's own keyed move over the last
// frame. Example: the deflector goes from (10,0) to (12,0) and a point from (1,1) to (1,3), giving
// (2,2).
void CDeflector::EvaluateAtFrame(int frame)
{
    const float oldX = m_x;
    const float oldY = m_y;
    EvaluatePositionPath(m_positionKeys, frame, m_x, m_y);
    for (auto& point : m_points)
    {
        point->m_dx = m_x - oldX;
        point->m_dy = m_y - oldY;
        if (frame > 0)
        {
            // The earlier frame is evaluated first so the point ends up at the current frame's
            // position.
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
    // Before the first Active key the deflector is inactive and its angle keeps its last value.
    if (!m_activeKeys.empty() && m_activeKeys.front()->m_frame > frame)
    {
        m_active = 0.0f;
        return;
    }
    m_active = EvaluateStepTrack(m_activeKeys, frame);
    m_angle = EvaluateValueTrack(m_angleKeys, frame);
}

// Tests run in order: the current position key's handles, only when that key is curved and a
// handle is non-zero; then the points; then the origin.
int CDeflector::HitTest(int x, int y, bool altHeld)
{
    const int frame = m_app->m_currentFrame;
    if (const CKey* key = FindPositionKey(frame); key && HasCurvedKeyAt(frame))
    {
        if ((key->m_inX != 0.0f || key->m_inY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_inX, key->m_y + key->m_inY, kHandleInRadius))
            return altHeld ? HIT_DEFLECTOR_KEY_IN_ALT : HIT_DEFLECTOR_KEY_IN;
        if ((key->m_outX != 0.0f || key->m_outY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_outX, key->m_y + key->m_outY, kHandleOutRadius))
            return altHeld ? HIT_DEFLECTOR_KEY_OUT_ALT : HIT_DEFLECTOR_KEY_OUT;
    }
    // Reset before the point test so a miss leaves -1; a handle hit returns earlier and keeps the
    // previous selection.
    m_selectedPoint = -1;
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        float rx = 0.0f;
        float ry = 0.0f;
        RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
        // When points overlap, the lowest index wins.
        if (IsWithinPixels(x, y, rx + m_x, ry + m_y, kPointRadius))
        {
            m_selectedPoint = static_cast<int>(i);
            return HIT_DEFLECTOR_POINT;
        }
    }
    return IsWithinPixels(x, y, m_x, m_y, kPointRadius) ? HIT_DEFLECTOR : HIT_NONE;
}

CKey* CDeflector::FindPositionKey(int frame) const
{
    return FindKeyAt(m_positionKeys, frame);
}

int CDeflector::HasCurvedKeyAt(int frame) const
{
    const CKey* key = FindPositionKey(frame);
    // Returns 1 only when there are at least two position keys and the key at that frame is not
    // linear.
    return m_positionKeys.size() > 1 && key && !key->m_linear ? 1 : 0;
}

int CDeflector::SetPositionKey(int frame, float x, float y)
{
    const int inserted = SetPositionPathKey(m_positionKeys, frame, x, y);
    // Only a newly inserted key is shaped, curved or linear as the application setting says; a
    // moved key keeps its handles.
    if (inserted)
        ShapeNewPositionKey(m_positionKeys, frame, m_app->m_keysCurved != 0, m_app->m_currentFrame);
    return inserted;
}

void CDeflector::UpdateLinearHandles()
{
    ::UpdateLinearHandles(m_positionKeys, m_app->m_currentFrame);
}

void CDeflector::UpdateSmoothHandles()
{
    ::UpdateSmoothHandles(m_positionKeys, m_app->m_currentFrame);
}

// Example: points (0,0) and (4,2) with no keys and angle 0 give the centre (2,1); the deflector
// and its position keys move by (2,1), and the points become (-2,-1) and (2,1). A point's first
// key stands in for its position when it has keys.
void CDeflector::CenterOnPoints()
{
    if (m_points.empty())
        return;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const auto& point : m_points)
    {
        sumX += point->m_keys.empty() ? point->m_x : point->m_keys.front()->m_x;
        sumY += point->m_keys.empty() ? point->m_y : point->m_keys.front()->m_y;
    }
    const float count = static_cast<float>(m_points.size());
    const float cx = sumX / count;
    const float cy = sumY / count;
    // The points are unrotated offsets: on the stage the centre lies at the rotated offset.
    float moveX = 0.0f;
    float moveY = 0.0f;
    RotatePoint(cx, cy, m_angle, &moveX, &moveY);
    m_x += moveX;
    m_y += moveY;
    for (auto& key : m_positionKeys)
    {
        key->m_x += moveX;
        key->m_y += moveY;
    }
    for (auto& point : m_points)
    {
        point->m_x -= cx;
        point->m_y -= cy;
        for (auto& key : point->m_keys)
        {
            key->m_x -= cx;
            key->m_y -= cy;
        }
    }
}

// Returns null for any other property id, and both callers check for that.
CDataTrack* CDeflector::TrackFor(int propertyId)
{
    if (propertyId == PROP_DEFLECTOR_ACTIVE)
        return &m_activeKeys;
    if (propertyId == PROP_DEFLECTOR_ANGLE)
        return &m_angleKeys;
    return nullptr;
}

int CDeflector::SetTrackKey(int frame, int propertyId, float value)
{
    CDataTrack* track = TrackFor(propertyId);
    return track ? SetValueKey(*track, frame, value) : 0;
}

void CDeflector::DeleteTrackKey(int frame, int propertyId)
{
    if (CDataTrack* track = TrackFor(propertyId))
        DeleteKeyAt(*track, frame);
}

void CDeflector::CopyTracks(const CDeflector& other)
{
    m_activeKeys = CopyTrack(other.m_activeKeys);
    m_angleKeys = CopyTrack(other.m_angleKeys);
}

void CDeflector::ClearTracks()
{
    m_activeKeys.clear();
    m_angleKeys.clear();
}

void CDeflector::ShiftKeysLater(int n)
{
    ShiftTrackKeysLater(m_activeKeys, n);
    ShiftTrackKeysLater(m_angleKeys, n);
}

void CDeflector::ShiftKeysToFirstActiveFrame()
{
    // Nothing to do when Active already starts at frame 0 or earlier; otherwise the Active, Angle
    // and position tracks move earlier together by the first Active frame.
    if (m_activeKeys.empty() || m_activeKeys.front()->m_frame <= 0)
        return;
    const int first = m_activeKeys.front()->m_frame;
    ShiftTrackKeysEarlier(m_activeKeys, first);
    ShiftTrackKeysEarlier(m_angleKeys, first);
    ShiftTrackKeysEarlier(m_positionKeys, first);
}

void CDeflector::RotatePoint(float x, float y, float angle, float* rx, float* ry)
{
    ::RotatePoint(x, y, angle, rx, ry);
}

void CDeflector::DrawLines(int cx, int cy) const
{
    // Nothing is drawn while the deflector is hidden or inactive; the polyline is left open and
    // its vertices are truncated to whole units.
    if (!m_visible || m_active == 0.0f)
        return;
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    glLoadIdentity();
    glColor3ub(180, 180, 180);
    glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
    glRotatef(-(m_layer ? m_layer->m_angle : 0.0f), 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINES);
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        // GL_LINES takes vertices in pairs, so each segment sends both of its ends, and every
        // inner point is rotated twice.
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

// Draws like the blocker's outline but in red, with each segment drawn as a box extending
// m_thickness to either side of it instead of a single line.
void CDeflector::DrawOutline(bool selectedDisplay, int cx, int cy, float zoom) const
{
    const bool selected = selectedDisplay && m_selected;
    const float offsetX = m_layer ? m_layer->m_offsetX : 0.0f;
    const float offsetY = m_layer ? m_layer->m_offsetY : 0.0f;
    const float layerAngle = m_layer ? m_layer->m_angle : 0.0f;

    for (const bool shadow : {true, false})
    {
        const float shift = shadow ? 1.0f / zoom : 0.0f;
        const float baseX = offsetX + shift;
        const float baseY = offsetY + shift;
        auto setColor = [&]() {
            if (shadow)
                glColor3ub(0, 0, 0);
            else if (selected)
                glColor3ub(255, 100, 100);
            else
                glColor3ub(155, 20, 20);
        };

        glLoadIdentity();
        glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
        glRotatef(-layerAngle, 0.0f, 0.0f, 1.0f);
        setColor();
        glPointSize(1.0f);
        DrawRing(kMarkerRing, baseX + m_x, baseY + m_y + 1.0f / zoom);

        std::vector<float> cornersX(m_points.size());
        std::vector<float> cornersY(m_points.size());
        for (std::size_t i = 0; i < m_points.size(); ++i)
        {
            float rx = 0.0f;
            float ry = 0.0f;
            RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
            cornersX[i] = baseX + rx + m_x;
            cornersY[i] = baseY + ry + m_y;
            const bool selectedPoint = selected && static_cast<int>(i) == m_selectedPoint;
            if (selectedPoint)
            {
                glPointSize(2.0f);
                if (!shadow)
                    glColor3ub(255, 160, 160);
            }
            DrawRing(kVertexRing, cornersX[i], cornersY[i]);
            glPointSize(1.0f);
            DrawRing(kInnerVertexRing, cornersX[i], cornersY[i]);
            if (selectedPoint)
                setColor();
        }

        for (std::size_t i = 1; i < m_points.size(); ++i)
        {
            // Example: a horizontal segment has theta 0, so with thickness 3 the sides sit at
            // about (0,3) and (0,-3) from its ends; a thickness of 0 collapses the box onto the
            // segment.
            const float theta = std::atan2(cornersY[i] - cornersY[i - 1], cornersX[i] - cornersX[i - 1]);
            const float sideX = std::cos(theta + kQuarterTurn) * m_thickness;
            const float sideY = std::sin(theta + kQuarterTurn) * m_thickness;
            const float otherX = std::cos(theta - kQuarterTurn) * m_thickness;
            const float otherY = std::sin(theta - kQuarterTurn) * m_thickness;
            glBegin(GL_LINE_LOOP);
            glVertex2f(cornersX[i - 1] + sideX, cornersY[i - 1] + sideY);
            glVertex2f(cornersX[i] + sideX, cornersY[i] + sideY);
            glVertex2f(cornersX[i] + otherX, cornersY[i] + otherY);
            glVertex2f(cornersX[i - 1] + otherX, cornersY[i - 1] + otherY);
            glEnd();
        }

        // The path uses the same shifted base, so the shadow pass shifts it as well.
        DrawPositionPath(m_positionKeys, m_app->m_currentFrame, baseX, baseY);
    }
}
