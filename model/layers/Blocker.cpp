/*
 * CBlocker is a keyed polyline set up with the blocker kind, which gives the base class its
 * property ids, hit codes and outline colours. Serialize exchanges the name, the reserved fields
 * and the layers-below flag, then the keys and points. EvaluateAtFrame reports when the image must
 * be rebuilt. SetPositionKey rebuilds the image at once. ChooseBackgroundLayer picks the layer
 * whose background pixels RebuildImage copies, so the owner must call it before the image is
 * built.
 */
#include "model/layers/Blocker.h"

#include "model/layers/Layer.h"
#include "model/keys/PropertyIds.h"

IMPLEMENT_ARCHIVED_CLASS(CBlocker, 5, 4, 5);

namespace
{

// Files of an older schema have no layers-below flag.
constexpr std::uint16_t kSchemaWithLayersBelow = 5;

// The ids name the blocker's Active and Angle tracks, and the hit codes are the values reported
// for hits on its origin, points and keys.
constexpr CKeyedPolylineKind kBlockerKind{
    .name = "blocker",
    .activePropertyId = PROP_BLOCKER_ACTIVE,
    .anglePropertyId = PROP_BLOCKER_ANGLE,
    .hitOrigin = HIT_BLOCKER,
    .hitPoint = HIT_BLOCKER_POINT,
    .hitKeyIn = HIT_BLOCKER_KEY_IN,
    .hitKeyOut = HIT_BLOCKER_KEY_OUT,
    .hitKeyInAlt = HIT_BLOCKER_KEY_IN_ALT,
    .hitKeyOutAlt = HIT_BLOCKER_KEY_OUT_ALT,
    .outlineColor = {20, 20, 155},
    .selectedOutlineColor = {100, 100, 255},
    .selectedPointColor = {160, 160, 255},
};

} // namespace

CBlocker::CBlocker() : CKeyedPolyline(kBlockerKind) {}

CBlocker::CBlocker(float x, float y) : CBlocker()
{
    m_x = x;
    m_y = y;
}

CBlocker::CBlocker(const CBlocker& other)
    : CKeyedPolyline(other), m_reserved(other.m_reserved), m_useLayersBelow(other.m_useLayersBelow)
{
    // The copy is made without an image; the stage builds one at its next paint.
    m_needsRebuild = 1;
}

void CBlocker::Serialize(CArchive& ar)
{
    // Loading starts from empty tracks.
    if (ar.IsLoading())
        ClearTracks();
    ar.Exchange(m_name);
    ar.Exchange(m_reserved);
    // Storing always writes the flag, but loading reads it only from schema 5 on. An older file
    // leaves m_useLayersBelow at the value the object already holds.
    if (ar.IsStoring() || ar.GetObjectSchema() >= kSchemaWithLayersBelow)
        ar.Exchange(m_useLayersBelow);
    for (std::int32_t& channel : m_reservedColor)
        ar.Exchange(channel);
    ExchangeKeysAndPoints(ar);
}

int CBlocker::EvaluateAtFrame(int frame)
{
    // A layer whose offset or angle differs from its previous values carries the blocker's image
    // along with it.
    const bool moved = m_layer && (m_layer->m_offsetX != m_layer->m_prevOffsetX ||
                                   m_layer->m_offsetY != m_layer->m_prevOffsetY ||
                                   m_layer->m_angle != m_layer->m_prevAngle);
    bool changed = false;

    // Before the first Active key the blocker is off and the angle is not evaluated. For example,
    // with Active keys starting at frame 10, frame 5 gives m_active 0 and leaves m_angle at its
    // last value.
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
    // Any change in position, angle, point or layer gives 1.
    return shifted || changed || moved ? 1 : 0;
}

int CBlocker::SetPositionKey(int frame, float x, float y)
{
    const int inserted = CKeyedPolyline::SetPositionKey(frame, x, y);
    RebuildImage();
    return inserted;
}

void CBlocker::ChooseBackgroundLayer(const std::vector<std::unique_ptr<CLayer>>& layers, int ownLayerIndex)
{
    // m_layer is the default, and it is kept for an index outside `layers`.
    m_bgLayer = m_layer;
    if (!m_useLayersBelow || ownLayerIndex < 0 || static_cast<std::size_t>(ownLayerIndex) >= layers.size())
        return;
    // Starting at the blocker's own layer makes that layer the fallback when no layer has images.
    m_bgLayer = layers[static_cast<std::size_t>(ownLayerIndex)].get();
    // For example, with own index 3, no images on layers 3 and 2 and images on layer 1, layer 1 is
    // chosen.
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
