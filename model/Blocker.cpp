/*
 * Holds a blocker: a position with a keyed path, points kept as unrotated offsets from that
 * position, and Active and Angle value tracks. EvaluateAtFrame moves everything to a frame and
 * reports whether the image must follow. HitTest then maps stage pixels to handles, points or the
 * centre using the angle and position that evaluation left. Track edits go through TrackFor, which
 * knows only the Active and Angle properties. The current frame and curved-keys setting come from
 * the app pointer taken at construction.
 */
#include "model/Blocker.h"

#include <string>

#include "model/EditGeometry.h"
#include "model/GlintmoteApp.h"
#include "model/KeyHandles.h"
#include "model/Layer.h"
#include "model/PropertyIds.h"
#include "model/TrackShifts.h"

IMPLEMENT_ARCHIVED_CLASS(CBlocker, 5, 4, 5);

namespace
{

constexpr int kHandleInRadius = 5;
constexpr int kHandleOutRadius = 4;
constexpr int kPointRadius = 5;
// Files with an older object schema lack the layers-below flag.
constexpr std::uint16_t kSchemaWithLayersBelow = 5;

void ExchangeTrack(CArchive& ar, CDataTrack& track, const char* what)
{
    // The offset is taken before the exchange, so a failure reports where the track began. An
    // empty track fails when writing as well as reading; the constructor's default keys keep a new
    // blocker writable.
    const std::uint64_t at = ar.Position();
    ar.ExchangeObjectArray(track);
    if (track.empty())
        CArchive::Fail(CArchiveError::Kind::BadValue, std::string("blocker ") + what + " track holds no keys", at);
}

void AddDefaultKey(CDataTrack& track, float value)
{
    track.push_back(std::make_unique<CDataKey>(value));
}

} // namespace

// Each blocker starts with one key per track: active at 1 and angle at 0.
CBlocker::CBlocker() : m_app(&GlintmoteApp())
{
    AddDefaultKey(m_activeKeys, 1.0f);
    AddDefaultKey(m_angleKeys, 0.0f);
}

CBlocker::CBlocker(float x, float y) : CBlocker()
{
    m_x = x;
    m_y = y;
}

CBlocker::CBlocker(const CBlocker& other)
    : CSerializable(other),
      m_app(other.m_app),
      m_x(other.m_x),
      m_y(other.m_y),
      m_active(other.m_active),
      m_angle(other.m_angle),
      m_selectedPoint(other.m_selectedPoint),
      m_reserved(other.m_reserved),
      m_useLayersBelow(other.m_useLayersBelow),
      m_positionKeys(CopyTrack(other.m_positionKeys)),
      m_activeKeys(CopyTrack(other.m_activeKeys)),
      m_angleKeys(CopyTrack(other.m_angleKeys)),
      m_name(other.m_name)
{
    // The copy is made without an image; the stage builds one at its next paint.
    m_needsRebuild = 1;
    // Each point is copied into a new CEPoint, so the copy owns its points apart from the
    // original.
    m_points.reserve(other.m_points.size());
    for (const auto& point : other.m_points)
        m_points.push_back(std::make_unique<CEPoint>(*point));
}

void CBlocker::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // Drops the constructor's default keys from these two tracks before the file's keys are
        // read.
        m_activeKeys.clear();
        m_angleKeys.clear();
    }
    ar.Exchange(m_name);
    ar.Exchange(m_reserved);
    // Writing always includes the flag; reading skips it below schema 5, which leaves the default
    // value.
    if (ar.IsStoring() || ar.GetObjectSchema() >= kSchemaWithLayersBelow)
        ar.Exchange(m_useLayersBelow);
    for (std::int32_t& channel : m_reservedColor)
        ar.Exchange(channel);
    ar.ExchangeObjectArray(m_positionKeys);
    ar.ExchangeObjectArray(m_points);
    ExchangeTrack(ar, m_activeKeys, "Active");
    ExchangeTrack(ar, m_angleKeys, "Angle");
}

int CBlocker::EvaluateAtFrame(int frame)
{
    // A layer moved or turned since its previous values also counts as a change.
    const bool moved = m_layer && (m_layer->m_offsetX != m_layer->m_prevOffsetX ||
                                   m_layer->m_offsetY != m_layer->m_prevOffsetY ||
                                   m_layer->m_angle != m_layer->m_prevAngle);
    bool changed = false;

    // Before the first Active key the blocker is inactive, and its angle is not re-evaluated, so
    // it keeps its last value.
    if (!m_activeKeys.empty() && m_activeKeys.front()->m_frame > frame)
    {
        m_active = 0.0f;
    }
    else
    {
        m_active = EvaluateStepTrack(m_activeKeys, frame);
        const float angle = EvaluateValueTrack(m_angleKeys, frame);
        changed = angle != m_angle;
        m_angle = angle;
    }

    for (auto& point : m_points)
    {
        const float oldX = point->m_x;
        const float oldY = point->m_y;
        point->EvaluateAtFrame(frame);
        if (point->m_x != oldX || point->m_y != oldY)
            changed = true;
    }

    // Every way the path sets the position counts, also a jump to the last key's position from
    // inside the path, so that the image follows.
    const float oldX = m_x;
    const float oldY = m_y;
    EvaluatePositionPath(m_positionKeys, frame, m_x, m_y);
    const bool shifted = m_x != oldX || m_y != oldY;
    return shifted || changed || moved ? 1 : 0;
}

int CBlocker::HitTest(int x, int y, bool altHeld)
{
    const int frame = m_app->m_currentFrame;
    // Bezier handles are tested only when the frame has a curved position key, and a handle counts
    // only when its offset is not zero. The in handle is tested before the out handle, and Alt
    // selects the _ALT results.
    if (const CKey* key = FindPositionKey(frame); key && HasCurvedKeyAt(frame))
    {
        if ((key->m_inX != 0.0f || key->m_inY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_inX, key->m_y + key->m_inY, kHandleInRadius))
            return altHeld ? HIT_BLOCKER_KEY_IN_ALT : HIT_BLOCKER_KEY_IN;
        if ((key->m_outX != 0.0f || key->m_outY != 0.0f) &&
            IsWithinPixels(x, y, key->m_x + key->m_outX, key->m_y + key->m_outY, kHandleOutRadius))
            return altHeld ? HIT_BLOCKER_KEY_OUT_ALT : HIT_BLOCKER_KEY_OUT;
    }
    // A handle hit returns before this line and leaves the selected point as it was. Otherwise the
    // selection is reset, then set to the first point within 5 px.
    m_selectedPoint = -1;
    for (std::size_t i = 0; i < m_points.size(); ++i)
    {
        float rx = 0.0f;
        float ry = 0.0f;
        // Points are stored unrotated, so each is turned by the blocker's angle and moved by its
        // position before testing.
        RotatePoint(m_points[i]->m_x, m_points[i]->m_y, m_angle, &rx, &ry);
        if (IsWithinPixels(x, y, rx + m_x, ry + m_y, kPointRadius))
        {
            m_selectedPoint = static_cast<int>(i);
            return HIT_BLOCKER_POINT;
        }
    }
    return IsWithinPixels(x, y, m_x, m_y, kPointRadius) ? HIT_BLOCKER : HIT_NONE;
}

CKey* CBlocker::FindPositionKey(int frame) const
{
    return FindKeyAt(m_positionKeys, frame);
}

int CBlocker::HasCurvedKeyAt(int frame) const
{
    const CKey* key = FindPositionKey(frame);
    return m_positionKeys.size() > 1 && key && !key->m_linear ? 1 : 0;
}

int CBlocker::SetPositionKey(int frame, float x, float y)
{
    const int inserted = SetPositionPathKey(m_positionKeys, frame, x, y);
    // Only a newly inserted key is shaped from the curved-keys setting; the image is rebuilt in
    // either case.
    if (inserted)
        ShapeNewPositionKey(m_positionKeys, frame, m_app->m_keysCurved != 0, m_app->m_currentFrame);
    RebuildImage();
    return inserted;
}

void CBlocker::UpdateLinearHandles()
{
    ::UpdateLinearHandles(m_positionKeys, m_app->m_currentFrame);
}

void CBlocker::UpdateSmoothHandles()
{
    ::UpdateSmoothHandles(m_positionKeys, m_app->m_currentFrame);
}

void CBlocker::CenterOnPoints()
{
    if (m_points.empty())
        return;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (const auto& point : m_points)
    {
        // A point with keys counts at its first key's position, and a point without keys at its
        // current one.
        sumX += point->m_keys.empty() ? point->m_x : point->m_keys.front()->m_x;
        sumY += point->m_keys.empty() ? point->m_y : point->m_keys.front()->m_y;
    }
    // For example, points at (0,0), (10,0) and (20,30) give centre (10,10) and become (-10,-10),
    // (0,-10) and (10,20). The blocker and every position key move by (10,10) turned by the angle,
    // so the points keep their stage places.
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

CDataTrack* CBlocker::TrackFor(int propertyId)
{
    if (propertyId == PROP_BLOCKER_ACTIVE)
        return &m_activeKeys;
    if (propertyId == PROP_BLOCKER_ANGLE)
        return &m_angleKeys;
    // Other properties have no track here, so SetTrackKey returns 0 and DeleteTrackKey does
    // nothing for them.
    return nullptr;
}

int CBlocker::SetTrackKey(int frame, int propertyId, float value)
{
    CDataTrack* track = TrackFor(propertyId);
    return track ? SetValueKey(*track, frame, value) : 0;
}

void CBlocker::DeleteTrackKey(int frame, int propertyId)
{
    if (CDataTrack* track = TrackFor(propertyId))
        DeleteKeyAt(*track, frame);
}

void CBlocker::CopyTracks(const CBlocker& other)
{
    m_activeKeys = CopyTrack(other.m_activeKeys);
    m_angleKeys = CopyTrack(other.m_angleKeys);
}

void CBlocker::ClearTracks()
{
    m_activeKeys.clear();
    m_angleKeys.clear();
}

void CBlocker::ShiftKeysLater(int n)
{
    ShiftTrackKeysLater(m_activeKeys, n);
    ShiftTrackKeysLater(m_angleKeys, n);
}

void CBlocker::ShiftKeysToFirstActiveFrame()
{
    // Nothing to do when there is no Active key or the first lies at or before frame 0.
    if (m_activeKeys.empty() || m_activeKeys.front()->m_frame <= 0)
        return;
    // For example, a first Active key at 12 moves every Active, Angle and position key 12 frames
    // earlier, so activity starts at frame 0.
    const int first = m_activeKeys.front()->m_frame;
    ShiftTrackKeysEarlier(m_activeKeys, first);
    ShiftTrackKeysEarlier(m_angleKeys, first);
    ShiftTrackKeysEarlier(m_positionKeys, first);
}

void CBlocker::RotatePoint(float x, float y, float angle, float* rx, float* ry)
{
    ::RotatePoint(x, y, angle, rx, ry);
}

void CBlocker::ChooseBackgroundLayer(const std::vector<std::unique_ptr<CLayer>>& layers, int ownLayerIndex)
{
    // The own layer is the result when the flag is off or the index is out of range.
    m_bgLayer = m_layer;
    if (!m_useLayersBelow || ownLayerIndex < 0 || static_cast<std::size_t>(ownLayerIndex) >= layers.size())
        return;
    m_bgLayer = layers[static_cast<std::size_t>(ownLayerIndex)].get();
    // Searches from the own index downward for the first layer with images. For example, from
    // index 3 it passes imageless layers 3 and 2 and stops at layer 1. If no layer has images, the
    // layer at the own index is used.
    for (int i = ownLayerIndex; i >= 0; --i)
    {
        CLayer* layer = layers[static_cast<std::size_t>(i)].get();
        if (layer->m_imageCount > 0)
        {
            m_bgLayer = layer;
            return;
        }
    }
}
