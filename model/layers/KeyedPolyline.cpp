/*
 * Shared base for polylines that move on a keyed position path, with Active and Angle value tracks
 * and points placed relative to an origin turned by the angle. A CKeyedPolylineKind from the
 * subclass supplies the names used in load errors, the property ids of the two tracks and the hit
 * codes, so the same editing, key and archive code serves each kind. Most key edits are handed to
 * free track helpers together with the app's current frame and its curved-keys setting.
 */
#include "model/layers/KeyedPolyline.h"

#include <string>

#include "model/geometry/EditGeometry.h"
#include "model/project/GlintmoteApp.h"
#include "model/geometry/HitCodes.h"
#include "model/keys/KeyHandles.h"
#include "model/keys/LoadChecks.h"
#include "model/keys/PointCentering.h"
#include "model/keys/TrackShifts.h"

namespace
{

constexpr int kHandleInRadius = 5;
constexpr int kHandleOutRadius = 4;
constexpr int kPointRadius = 5;

// Records the archive position first so that a failure names where the track began; an Active or
// Angle track that loads empty fails the load.
void ExchangeTrack(CArchive& ar, CDataTrack& track, const char* kindName, const char* what)
{
    const std::uint64_t at = ar.Position();
    const std::string name = std::string(kindName) + " " + what + " track";
    ExchangeKeyTrack(ar, track, name);
    if (track.empty())
        CArchive::Fail(CArchiveError::Kind::BadValue, name + " holds no keys", at);
}

void AddDefaultKey(CDataTrack& track, float value)
{
    track.push_back(std::make_unique<CDataKey>(value));
}

} // namespace

// Every new polyline starts active (1) with angle 0, each held as a single key.
CKeyedPolyline::CKeyedPolyline(const CKeyedPolylineKind& kind) : m_app(&GlintmoteApp()), m_kind(kind)
{
    AddDefaultKey(m_activeKeys, 1.0f);
    AddDefaultKey(m_angleKeys, 0.0f);
}

CKeyedPolyline::CKeyedPolyline(const CKeyedPolyline& other)
    : CSerializable(other),
      m_app(other.m_app),
      m_x(other.m_x),
      m_y(other.m_y),
      m_active(other.m_active),
      m_angle(other.m_angle),
      m_selectedPoint(other.m_selectedPoint),
      m_positionKeys(CopyTrack(other.m_positionKeys)),
      m_activeKeys(CopyTrack(other.m_activeKeys)),
      m_angleKeys(CopyTrack(other.m_angleKeys)),
      m_name(other.m_name),
      m_kind(other.m_kind)
{
    // Points are cloned one by one, so editing the copy's points leaves the original's untouched.
    m_points.reserve(other.m_points.size());
    for (const auto& point : other.m_points)
        m_points.push_back(std::make_unique<CEPoint>(*point));
}

void CKeyedPolyline::ExchangeKeysAndPoints(CArchive& ar)
{
    // The position path skips the emptiness check and may hold no keys.
    ExchangeKeyTrack(ar, m_positionKeys, std::string(m_kind.name) + " position path");
    ar.ExchangeObjectArray(m_points);
    ExchangeTrack(ar, m_activeKeys, m_kind.name, "Active");
    ExchangeTrack(ar, m_angleKeys, m_kind.name, "Angle");
}

int CKeyedPolyline::HitTest(int x, int y, bool altHeld)
{
    const int frame = m_app->m_currentFrame;
    // Handles are tested only when a curved key sits on the current frame, and a handle of zero
    // length is skipped since it lies on the key itself. Where they overlap, the in handle (radius
    // 5) wins over the out handle (radius 4), and Alt picks the Alt codes.
    if (const CKey* key = FindPositionKey(frame); key && HasCurvedKeyAt(frame))
    {
        if ((key->m_inX != 0.0f || key->m_inY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_inX, key->m_y + key->m_inY, kHandleInRadius))
            return altHeld ? m_kind.hitKeyInAlt : m_kind.hitKeyIn;
        if ((key->m_outX != 0.0f || key->m_outY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_outX, key->m_y + key->m_outY, kHandleOutRadius))
            return altHeld ? m_kind.hitKeyOutAlt : m_kind.hitKeyOut;
    }
    // Selection is cleared here, so a hit on the origin or on nothing leaves no point selected,
    // while a handle hit above keeps the old selection.
    m_selectedPoint = -1;
    // Points are tested in order at their turned positions, so an earlier point wins over a later
    // one within the same 5 pixels.
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        float rx = 0.0f;
        float ry = 0.0f;
        RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
        if (IsWithinPixels(x, y, rx + m_x, ry + m_y, kPointRadius))
        {
            m_selectedPoint = static_cast<int>(i);
            return m_kind.hitPoint;
        }
    }
    return IsWithinPixels(x, y, m_x, m_y, kPointRadius) ? m_kind.hitOrigin : HIT_NONE;
}

CKey* CKeyedPolyline::FindPositionKey(int frame) const
{
    return FindKeyAt(m_positionKeys, frame);
}

int CKeyedPolyline::HasCurvedKeyAt(int frame) const
{
    return IsCurvedPathKeyAt(m_positionKeys, frame) ? 1 : 0;
}

int CKeyedPolyline::SetPositionKey(int frame, float x, float y)
{
    return SetShapedPositionKey(m_positionKeys, frame, x, y, m_app->m_keysCurved != 0, m_app->m_currentFrame);
}

void CKeyedPolyline::UpdateLinearHandles()
{
    ::UpdateLinearHandles(m_positionKeys, m_app->m_currentFrame);
}

void CKeyedPolyline::UpdateSmoothHandles()
{
    ::UpdateSmoothHandles(m_positionKeys, m_app->m_currentFrame);
}

void CKeyedPolyline::CenterOnPoints()
{
    CenterOriginOnPoints(m_points, m_positionKeys, m_angle, m_x, m_y);
}

// Unknown property ids give null, so SetTrackKey returns 0 and DeleteTrackKey does nothing for
// them.
CDataTrack* CKeyedPolyline::TrackFor(int propertyId)
{
    if (propertyId == m_kind.activePropertyId)
        return &m_activeKeys;
    if (propertyId == m_kind.anglePropertyId)
        return &m_angleKeys;
    return nullptr;
}

int CKeyedPolyline::SetTrackKey(int frame, int propertyId, float value)
{
    CDataTrack* track = TrackFor(propertyId);
    return track ? SetValueKey(*track, frame, value) : 0;
}

void CKeyedPolyline::DeleteTrackKey(int frame, int propertyId)
{
    if (CDataTrack* track = TrackFor(propertyId))
        DeleteKeyAt(*track, frame);
}

// Only Active and Angle are copied; RestoreKeysAndPoints copies the position path itself.
void CKeyedPolyline::CopyTracks(const CKeyedPolyline& other)
{
    m_activeKeys = CopyTrack(other.m_activeKeys);
    m_angleKeys = CopyTrack(other.m_angleKeys);
}

void CKeyedPolyline::RestoreKeysAndPoints(const CKeyedPolyline& earlier)
{
    m_x = earlier.m_x;
    m_y = earlier.m_y;
    m_active = earlier.m_active;
    m_angle = earlier.m_angle;
    m_positionKeys = CopyTrack(earlier.m_positionKeys);
    CopyTracks(earlier);
    RestorePoints(m_points, earlier.m_points);
}

// Leaves both tracks empty, which ExchangeTrack rejects on load, so they must be refilled from the
// archive.
void CKeyedPolyline::ClearTracks()
{
    m_activeKeys.clear();
    m_angleKeys.clear();
}

// The position path is not shifted here, unlike in ShiftKeysToFirstActiveFrame.
void CKeyedPolyline::ShiftKeysLater(int n)
{
    ShiftTrackKeysLater(m_activeKeys, n);
    ShiftTrackKeysLater(m_angleKeys, n);
}

void CKeyedPolyline::ShiftKeysToFirstActiveFrame()
{
    // Nothing moves when Active has no keys or its first key is at frame 0 or earlier; otherwise
    // all three tracks shift earlier by that first key's frame.
    if (m_activeKeys.empty() || m_activeKeys.front()->m_frame <= 0)
        return;
    const int first = m_activeKeys.front()->m_frame;
    ShiftTrackKeysEarlier(m_activeKeys, first);
    ShiftTrackKeysEarlier(m_angleKeys, first);
    ShiftTrackKeysEarlier(m_positionKeys, first);
}

void CKeyedPolyline::RotatePoint(float x, float y, float angle, float* rx, float* ry)
{
    ::RotatePoint(x, y, angle, rx, ry);
}
