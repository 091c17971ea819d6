/*
 * Holds one particle type's settings and seeds, copies, evaluates and archives them. A table of
 * member pointers links each value track index to the float field it drives, so EvaluateAtFrame
 * writes fields from tracks and Serialize reaches the base values through the same table.
 * Serialize fixes the file layout: values, flags, name, a shape reference whose form follows the
 * application's m_libraryBusy flag, both gradients, every value track but visibility, the curves,
 * the visibility track last, and the reference point from schema 20 on. Gradients, tracks and
 * curves pass the same checks when written as when read.
 */
#include "model/library/EmParticleType.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "model/project/GlintmoteApp.h"
#include "model/drawing/MultiTexture.h"
#include "model/library/ShapeReference.h"
#include "model/keys/LoadChecks.h"
#include "model/keys/TrackShifts.h"

IMPLEMENT_ARCHIVED_CLASS(CEmParticleType, 20, 19, 20);

namespace {

using Kind = CArchiveError::Kind;

// The value field each track 100 to 116 feeds, in id order.
constexpr float CEmParticleType::* kParticleTypeTrackFields[CEmParticleType::kValueTrackCount] = {
    &CEmParticleType::m_life,          &CEmParticleType::m_number,      &CEmParticleType::m_size,
    &CEmParticleType::m_velocity,      &CEmParticleType::m_weight,      &CEmParticleType::m_spin,
    &CEmParticleType::m_motionRand,    &CEmParticleType::m_bounce,      &CEmParticleType::m_lifeVar,
    &CEmParticleType::m_numberVar,     &CEmParticleType::m_sizeVar,     &CEmParticleType::m_velocityVar,
    &CEmParticleType::m_weightVar,     &CEmParticleType::m_spinVar,     &CEmParticleType::m_motionRandVar,
    &CEmParticleType::m_bounceVar,     &CEmParticleType::m_visibility,
};

// The archived values in record order, by the id of the track that feeds each.
constexpr int kRecordValueIds[] = {
    PROP_PT_SIZE,       PROP_PT_VELOCITY,        PROP_PT_LIFE,       PROP_PT_NUMBER,
    PROP_PT_WEIGHT,     PROP_PT_MOTION_RAND,     PROP_PT_BOUNCE,     PROP_PT_SPIN,
    PROP_PT_SIZE_VAR,   PROP_PT_VELOCITY_VAR,    PROP_PT_LIFE_VAR,   PROP_PT_NUMBER_VAR,
    PROP_PT_WEIGHT_VAR, PROP_PT_MOTION_RAND_VAR, PROP_PT_BOUNCE_VAR, PROP_PT_SPIN_VAR,
};

// The value both keys of each new curve 117 to 122 hold, in id order.
constexpr float kCurveDefaults[CEmParticleType::kCurveCount] = {1.0f, 1.0f, 2.0f, 2.0f, 1.0f, 1.0f};

// Gradients hold at most this many points.
constexpr std::size_t kMaxGradientPoints = 255;

// Gradients and tracks that the simulation cannot use are refused on reading as a bad file,
// and on writing, since such a file could not be read back.
Kind FaultKind(const CArchive& ar)
{
    return ar.IsLoading() ? Kind::BadValue : Kind::WriteFailed;
}

// Refuses points or keys along the life whose positions do not ascend within 0 to 1.
template <class Point>
void RefuseUnorderedPositions(const CArchive& ar, const std::vector<std::unique_ptr<Point>>& points,
                              const std::string& what, std::uint64_t at)
{
    // Starting at 0 makes the first position also be at least 0; the negated test also refuses a
    // NaN position, because every comparison with NaN is false.
    float previous = 0.0f;
    for (const auto& point : points)
    {
        if (!(point->m_position >= previous && point->m_position <= 1.0f))
            CArchive::Fail(FaultKind(ar), "a " + what + " whose positions do not ascend from 0 to 1", at);
        previous = point->m_position;
    }
}

template <class Point>
void ExchangeGradient(CArchive& ar, std::vector<std::unique_ptr<Point>>& points, const char* what)
{
    // The position is taken before the exchange, so a failure points at the start of the gradient
    // record.
    const std::uint64_t at = ar.Position();
    ar.ExchangeObjectArray(points);
    // A gradient needs 1 to 255 points: one of 0 or 256 points fails and names its count.
    if (points.empty() || points.size() > kMaxGradientPoints)
    {
        CArchive::Fail(FaultKind(ar), std::string("a ") + what + " gradient of " + std::to_string(points.size()) + " points",
                       at);
    }
    RefuseUnorderedPositions(ar, points, std::string(what) + " gradient", at);
}

void RefuseEmptyTrack(const CArchive& ar, bool empty, const std::string& what, std::uint64_t at)
{
    if (empty)
        CArchive::Fail(FaultKind(ar), "a " + what + " without keys", at);
}

// Track 100 to 116: keys in frame order.
void ExchangeValueTrack(CArchive& ar, CDataTrack& track, int id)
{
    const std::uint64_t at = ar.Position();
    const std::string what = "value track " + std::to_string(id);
    ExchangeKeyTrack(ar, track, what);
    RefuseEmptyTrack(ar, track.empty(), what, at);
}

// Curve 117 to 122: positions ascending within 0 to 1.
void ExchangeCurve(CArchive& ar, COverLifeCurve& curve, int id)
{
    const std::uint64_t at = ar.Position();
    const std::string what = "curve over the life " + std::to_string(id);
    // Curves are exchanged as plain object arrays; their only checks are the two that follow, with
    // keys ordered by position over the life rather than by frame.
    ar.ExchangeObjectArray(curve);
    RefuseEmptyTrack(ar, curve.empty(), what, at);
    RefuseUnorderedPositions(ar, curve, what, at);
}

} // namespace

CEmParticleType::CEmParticleType()
{
    // The default member initializers run before this body, so track index 0 gets one key holding
    // m_life's 1.0, and index 2 one key holding m_size's 8.0.
    for (int i = 0; i < kValueTrackCount; ++i)
        m_tracks[i].push_back(std::make_unique<CDataKey>(this->*kParticleTypeTrackFields[i]));
    for (int i = 0; i < kCurveCount; ++i)
    {
        // The second key is moved to position 1 and the first keeps the position its constructor
        // gives; curve index 2 gets two keys of 2.0 from kCurveDefaults.
        auto end = std::make_unique<CDataOverLifeKey>(kCurveDefaults[i]);
        end->m_position = 1.0f;
        m_overLifeCurves[i].push_back(std::make_unique<CDataOverLifeKey>(kCurveDefaults[i]));
        m_overLifeCurves[i].push_back(std::move(end));
    }
}

// m_enabled starts at 1 instead of being copied, and m_ownedShape is not copied, so without
// copyShapes the copy's m_shape points to the source's shape.
CEmParticleType::CEmParticleType(const CEmParticleType& source, int copyShapes)
    : CSerializable(source),
      m_size(source.m_size),
      m_velocity(source.m_velocity),
      m_life(source.m_life),
      m_number(source.m_number),
      m_weight(source.m_weight),
      m_motionRand(source.m_motionRand),
      m_bounce(source.m_bounce),
      m_spin(source.m_spin),
      m_sizeVar(source.m_sizeVar),
      m_velocityVar(source.m_velocityVar),
      m_lifeVar(source.m_lifeVar),
      m_numberVar(source.m_numberVar),
      m_weightVar(source.m_weightVar),
      m_motionRandVar(source.m_motionRandVar),
      m_bounceVar(source.m_bounceVar),
      m_spinVar(source.m_spinVar),
      m_visibility(source.m_visibility),
      m_colorCycles(source.m_colorCycles),
      m_alphaCycles(source.m_alphaCycles),
      m_linkAlphaToColor(source.m_linkAlphaToColor),
      m_name(source.m_name),
      m_colorPoints(CopyTrack(source.m_colorPoints)),
      m_alphaPoints(CopyTrack(source.m_alphaPoints)),
      m_shape(source.m_shape),
      m_randomAngle(source.m_randomAngle),
      m_alignToMotion(source.m_alignToMotion),
      m_keepAligned(source.m_keepAligned),
      m_specifiedAngle(source.m_specifiedAngle),
      m_alignOffset(source.m_alignOffset),
      m_attached(source.m_attached),
      m_attachAmount(source.m_attachAmount),
      m_frameDelay(source.m_frameDelay),
      m_flipX(source.m_flipX),
      m_flipY(source.m_flipY),
      m_randomStartFrame(source.m_randomStartFrame),
      m_randomColorNoCycle(source.m_randomColorNoCycle),
      m_refPointX(source.m_refPointX),
      m_refPointY(source.m_refPointY),
      m_enabled(1),
      m_intense(source.m_intense),
      m_singleParticle(source.m_singleParticle),
      m_preserveColor(source.m_preserveColor)
{
    // Track keys are copied here, in the body, because the member initializers leave m_tracks and
    // m_overLifeCurves empty.
    CopyTracks(source);
    // m_shape already holds the source's pointer; with copyShapes it is repointed at a copy this
    // type owns, and a source without a shape leaves it null.
    if (copyShapes && source.m_shape)
    {
        m_ownedShape = std::make_unique<CMultiTexture>(*source.m_shape);
        m_shape = m_ownedShape.get();
    }
}

CEmParticleType::~CEmParticleType() = default;

CDataTrack* CEmParticleType::ValueTrack(int id)
{
    // An id maps to its index by subtracting the first track id, so the first id gives index 0;
    // ids outside the range give null rather than an out-of-bounds element.
    return id >= kFirstValueTrackId && id <= kLastValueTrackId ? &m_tracks[id - kFirstValueTrackId] : nullptr;
}

const CDataTrack* CEmParticleType::ValueTrack(int id) const
{
    // Reuses the range check of the non-const overload, which only computes an address.
    return const_cast<CEmParticleType*>(this)->ValueTrack(id);
}

COverLifeCurve* CEmParticleType::OverLifeCurve(int id)
{
    return id >= kFirstCurveId && id <= kLastCurveId ? &m_overLifeCurves[id - kFirstCurveId] : nullptr;
}

const COverLifeCurve* CEmParticleType::OverLifeCurve(int id) const
{
    return const_cast<CEmParticleType*>(this)->OverLifeCurve(id);
}

void CEmParticleType::CopyTracks(const CEmParticleType& source)
{
    for (int i = 0; i < kValueTrackCount; ++i)
        m_tracks[i] = CopyTrack(source.m_tracks[i]);
    for (int i = 0; i < kCurveCount; ++i)
        m_overLifeCurves[i] = CopyTrack(source.m_overLifeCurves[i]);
}

void CEmParticleType::EvaluateAtFrame(int frame)
{
    for (int i = 0; i < kValueTrackCount; ++i)
        this->*kParticleTypeTrackFields[i] = EvaluateValueTrack(m_tracks[i], frame);
}

int CEmParticleType::GetLastKeyFrame() const
{
    // Starting at -1 leaves the result -1 when no track reports a larger frame.
    int last = -1;
    for (const CDataTrack& track : m_tracks)
        last = std::max(last, LastKeyFrameOfAnimatedTrack(track));
    return last;
}

void CEmParticleType::ShiftKeysLater(int frames)
{
    // Only value tracks move; curves are keyed by position over the life, not by frame.
    for (CDataTrack& track : m_tracks)
        ShiftTrackKeysLater(track, frames);
}

void CEmParticleType::ShiftKeysEarlier(int frames)
{
    for (CDataTrack& track : m_tracks)
        ShiftTrackKeysEarlier(track, frames);
}

void CEmParticleType::Serialize(CArchive& ar)
{
    // Seeded keys are dropped before reading, so a loaded type holds only keys from the file.
    if (ar.IsLoading())
    {
        for (CDataTrack& track : m_tracks)
            track.clear();
        for (COverLifeCurve& curve : m_overLifeCurves)
            curve.clear();
    }

    // Records store the values in this order, not id order; each id minus the first track id
    // indexes the field table, which is why that table must list fields in id order.
    for (const int id : kRecordValueIds)
        ExchangeFinite(ar, this->*kParticleTypeTrackFields[id - kFirstValueTrackId], "particle type value");
    // The order of these exchanges is the file layout; reordering them would misread existing
    // files.
    for (int* flag : {&m_intense, &m_singleParticle, &m_preserveColor, &m_attached})
        ar.Exchange(*flag);
    ExchangeFinite(ar, m_attachAmount, "attach amount");
    for (int* value : {&m_flipX, &m_flipY, &m_randomStartFrame, &m_colorCycles, &m_alphaCycles, &m_linkAlphaToColor})
        ar.Exchange(*value);
    ar.Exchange(m_name);
    for (int* value : {&m_alignToMotion, &m_randomAngle, &m_keepAligned, &m_specifiedAngle, &m_alignOffset,
                       &m_frameDelay, &m_randomColorNoCycle})
        ar.Exchange(*value);

    // The application's library serialization holds m_libraryBusy at 1 for its whole run, so
    // shapes are named in the library form only then.
    const bool libraryForm = GlintmoteApp().m_libraryBusy != 0;
    if (ar.IsStoring())
        libraryForm ? WriteLibraryShapeReference(ar, m_shape) : WriteProjectShapeReference(ar, m_shape);
    else
        m_shape = libraryForm ? ReadLibraryShapeReference(ar) : ReadProjectShapeReference(ar);

    ExchangeGradient(ar, m_colorPoints, "colour");
    ExchangeGradient(ar, m_alphaPoints, "transparency");
    // Stops before the visibility track, which is written after the curves.
    for (int id = kFirstValueTrackId; id < PROP_PT_VISIBILITY; ++id)
        ExchangeValueTrack(ar, m_tracks[id - kFirstValueTrackId], id);
    for (int id = kFirstCurveId; id <= kLastCurveId; ++id)
        ExchangeCurve(ar, m_overLifeCurves[id - kFirstCurveId], id);
    ExchangeValueTrack(ar, m_tracks[PROP_PT_VISIBILITY - kFirstValueTrackId], PROP_PT_VISIBILITY);

    // Files of an older schema carry no reference point, so loading them leaves both coordinates
    // as they were.
    if (ar.GetObjectSchema() >= 20)
    {
        ExchangeFinite(ar, m_refPointX, "reference point");
        ExchangeFinite(ar, m_refPointY, "reference point");
    }
    if (ar.IsLoading() && !m_alignToMotion)
        m_keepAligned = 0;
}
