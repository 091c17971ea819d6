/*
 * An emitter's settings are float fields, and each one is mirrored by a key track reached through
 * kEmitterTrackFields. Construction stamps a seed, picks a library emitter type and builds one
 * birth state per particle type of that type. Serialize walks the fields in the fixed order of the
 * file and holds loaded values within ranges. Loading fills m_typeIndex, and ResolveEmitterType
 * turns that index into a pointer into the project's types. The key helpers query and shift frames
 * across the emitter's own tracks and its type's particle types together.
 */
#include "model/emitters/Emitter.h"

#include <algorithm>
#include <string>

#include "model/drawing/ColorConversions.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "model/keys/LoadChecks.h"
#include "model/keys/PropertyIds.h"
#include "model/keys/TrackShifts.h"
#include "platform/clock/Clock.h"

IMPLEMENT_ARCHIVED_CLASS(CEmitter, 19, 18, 19);

namespace
{

// Files written at this schema end before the emission-point row count. Loading accepts only this
// schema and the class's current one.
constexpr std::uint16_t kSchemaWithoutRows = 18;
// The editors offer at most this many emission points and rows, and frames to preload; each
// drives the work of a step, so loading holds them within these limits.
constexpr int kMaxEmissionPoints = 1000;
constexpr int kMaxPreloadFrames = 1000;

// Dragging a radius handle on the stage gives radii of either sign and beyond the graph's
// range; the radii drive the emission's arithmetic, so loading holds them within reach.
constexpr CValueRange kRadiusRange{-kPixelReach, kPixelReach};

bool IsRadiusTrack(int track)
{
    return track == PROP_RADIUS_X || track == PROP_RADIUS_Y;
}

// The field that each track feeds, by track index.
constexpr float CEmitter::*kEmitterTrackFields[CEmitter::kTrackCount] = {
    &CEmitter::m_life,          &CEmitter::m_number,       &CEmitter::m_size,         &CEmitter::m_velocity,
    &CEmitter::m_weight,        &CEmitter::m_spin,         &CEmitter::m_motionRand,   &CEmitter::m_bounce,
    &CEmitter::m_zoom,          &CEmitter::m_visibility,   &CEmitter::m_tintStrength, &CEmitter::m_emissionAngle,
    &CEmitter::m_emissionRange, &CEmitter::m_active,       &CEmitter::m_angle,        &CEmitter::m_radiusX,
    &CEmitter::m_radiusY,
};

// Reads or writes an int that loading accepts only within [low, high]: a choice or an index,
// which no nearby value could stand for.
void ExchangeRefusingOutside(CArchive& ar, int& value, int low, int high, const char* what)
{
    const std::uint64_t at = ar.Position();
    ar.Exchange(value);
    if (ar.IsLoading() && (value < low || value > high))
    {
        CArchive::Fail(CArchiveError::Kind::BadValue,
                       std::string(what) + " " + std::to_string(value) + " is not in " + std::to_string(low) +
                           ".." + std::to_string(high),
                       at);
    }
}

} // namespace

// Tracks below PROP_RADIUS_X use the bit of their own index; for example, track 3 gives 0x8. The
// two radius tracks take bits 16 and 17. Any other index gives 0, so no mask selects it.
std::uint32_t TrackMaskBit(int track)
{
    if (track >= 0 && track < PROP_RADIUS_X)
        return 1u << track;
    if (track == PROP_RADIUS_X)
        return 0x10000;
    if (track == PROP_RADIUS_Y)
        return 0x20000;
    return 0;
}

CEmitter::CEmitter()
{
    InitDefaults();
}

CEmitter::CEmitter(float x, float y) : CEmitter()
{
    m_x = x;
    m_y = y;
    m_prevX = x;
    m_prevY = y;
}

// The order matters. m_app must be set before SelectLibraryEmitterType dereferences it, and both
// rebuilds read the chosen type. Each track then gets a frame-0 key holding its field's default.
void CEmitter::InitDefaults()
{
    m_seed = CurrentClock().Milliseconds();
    UpdateTintHueAndSaturation();
    m_app = &GlintmoteApp();
    SelectLibraryEmitterType();
    RebuildSingleParticleStates();
    RebuildAccumulators();
    for (int track = 0; track < kTrackCount; ++track)
        SetValueKey(m_tracks[track], 0, TrackField(track));
}

// There is no bounds check, so track must lie in [0, kTrackCount).
float& CEmitter::TrackField(int track)
{
    return this->*kEmitterTrackFields[track];
}

// Chooses the library type, leaving none while the library is unloaded. With no selected emitter
// it takes the first type of the first non-empty folder. Otherwise it takes the type at the
// selected index in the selected folder. If that folder is out of range or too short, it takes the
// first folder that is long enough and writes that folder back into the app's selection.
void CEmitter::SelectLibraryEmitterType()
{
    m_emitterType = nullptr;
    CGlintmoteApp& app = *m_app;
    if (!app.m_libraryLoaded)
        return;
    const auto& folders = app.m_emitterFolders;

    if (app.m_selectedLibraryEmitter < 0)
    {
        for (const auto& folder : folders)
        {
            if (!folder->m_emitterTypes.empty())
            {
                m_emitterType = folder->m_emitterTypes.front().get();
                return;
            }
        }
        return;
    }

    // For example, with wanted 2 and a selected folder of two types, the search moves on to the
    // first folder holding at least three.
    const auto wanted = static_cast<std::size_t>(app.m_selectedLibraryEmitter);
    const auto holdsWanted = [&](int folder) {
        return folder >= 0 && static_cast<std::size_t>(folder) < folders.size() &&
               folders[static_cast<std::size_t>(folder)]->m_emitterTypes.size() > wanted;
    };
    if (!holdsWanted(app.m_selectedLibraryFolder))
    {
        int found = 0;
        while (static_cast<std::size_t>(found) < folders.size() && !holdsWanted(found))
            ++found;
        // If no folder is long enough, found equals the folder count, and the type stays null.
        if (!holdsWanted(found))
            return;
        app.m_selectedLibraryFolder = found;
    }
    m_emitterType = folders[static_cast<std::size_t>(app.m_selectedLibraryFolder)]->m_emitterTypes[wanted].get();
}

void CEmitter::UpdateTintHueAndSaturation()
{
    // A file may hold a tint component outside a byte: the hue and saturation are those of the
    // nearest colour.
    const auto byte = [](int component) { return std::clamp(component, 0, 255); };
    int value = 0;
    RgbToHsv(byte(m_tintRed), byte(m_tintGreen), byte(m_tintBlue), m_tintHue, m_tintSaturation, value);
}

// Adds one state per particle type flagged as single-particle, in the type's order.
void CEmitter::RebuildSingleParticleStates()
{
    m_singleStates.clear();
    if (!m_emitterType)
        return;
    for (const auto& type : m_emitterType->m_particleTypes)
    {
        if (type->m_singleParticle)
            m_singleStates.push_back(std::make_unique<CSingleParticleState>(type.get()));
    }
}

// Adds one accumulator per particle type, so accumulator i belongs to particle type i.
void CEmitter::RebuildAccumulators()
{
    m_accumulators.clear();
    if (!m_emitterType)
        return;
    for (std::size_t i = 0; i < m_emitterType->m_particleTypes.size(); ++i)
        m_accumulators.push_back(std::make_unique<CBirthAccumulator>());
}

void CEmitter::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        // Refuses every schema except 18 and the current one. The tracks are emptied so the
        // key-track reads start from nothing.
        const std::uint16_t schema = ar.GetObjectSchema();
        if (schema != kSchemaWithoutRows && schema != classInfo.schema())
            ar.Fail(CArchiveError::Kind::BadSchema, "schema " + std::to_string(schema) + " of CEmitter is not readable");
        ClearTracks();
    }
    else
    {
        // If the type is not among the project's types, m_typeIndex keeps whatever value it
        // already had.
        const auto& types = m_app->m_projectEmitterTypes;
        const auto found = std::find_if(types.begin(), types.end(),
                                        [this](const auto& type) { return type.get() == m_emitterType; });
        if (m_emitterType && found != types.end())
            m_typeIndex = static_cast<int>(found - types.begin());
    }

    const auto exchangeValue = [&](int track) {
        if (IsRadiusTrack(track))
            ExchangeInRange(ar, TrackField(track), kRadiusRange, "emitter radius");
        else
            ExchangeFinite(ar, TrackField(track), "emitter value");
    };
    // This is the file's order, not track-index order, so reordering breaks existing files.
    for (const int track : {PROP_VELOCITY, PROP_VISIBILITY, PROP_SIZE, PROP_LIFE, PROP_NUMBER, PROP_ZOOM, PROP_WEIGHT,
                            PROP_SPIN, PROP_MOTION_RAND, PROP_BOUNCE, PROP_EMISSION_ANGLE, PROP_EMISSION_RANGE})
        exchangeValue(track);
    ar.Exchange(m_reserved1);
    ar.Exchange(m_reserved2);
    ExchangeInRange(ar, m_preloadFrames, 0, kMaxPreloadFrames);
    ar.Exchange(m_seed);
    ar.Exchange(m_name);
    ExchangeRefusingOutside(ar, m_shape, EMITTER_SHAPE_POINT, EMITTER_SHAPE_AREA, "emitter shape");
    exchangeValue(PROP_RADIUS_X);
    exchangeValue(PROP_RADIUS_Y);
    ar.Exchange(m_circle);
    ar.Exchange(m_emitIn);
    ar.Exchange(m_emitOut);
    for (int* component : {&m_tintRed, &m_tintGreen, &m_tintBlue})
        ar.Exchange(*component);
    exchangeValue(PROP_TINT_STRENGTH);
    ExchangeInRange(ar, m_emitAtPoints, 0, kMaxEmissionPoints);
    // Only the sign is checked here. The upper bound is checked in ResolveEmitterType, once the
    // project's types are known.
    ExchangeRefusingOutside(ar, m_typeIndex, 0, INT32_MAX, "emitter type index");
    ExchangeKeyTrack(ar, m_positionKeys, "emitter position path");
    ar.ExchangeObjectArray(m_linePoints);
    for (int track = 0; track < kTrackCount; ++track)
    {
        const std::uint64_t at = ar.Position();
        ExchangeKeyTrack(ar, m_tracks[track], "emitter track " + std::to_string(track));
        // An empty track fails on both loading and storing, because every track must supply a
        // value. The error points at the track's start.
        if (m_tracks[track].empty())
            CArchive::Fail(CArchiveError::Kind::BadValue, "emitter track " + std::to_string(track) + " holds no keys", at);
        // Out-of-range radius keys are clamped rather than refused, unlike the non-radius values.
        if (ar.IsLoading() && IsRadiusTrack(track))
            ClampKeyValues(m_tracks[track], kRadiusRange);
    }
    // A schema-18 file has no row count, so m_emitAtPointsRows keeps the value it had before
    // loading.
    if (ar.IsStoring() || ar.GetObjectSchema() != kSchemaWithoutRows)
        ExchangeInRange(ar, m_emitAtPointsRows, 0, kMaxEmissionPoints);

    if (ar.IsLoading())
    {
        // Every loaded emitter is layer-relative, whatever it was before.
        m_layerRelative = 1;
        // Line points without keys get a frame-0 key at their stored position.
        if (m_shape == EMITTER_SHAPE_LINE)
        {
            for (auto& point : m_linePoints)
            {
                if (point->m_keys.empty())
                    point->SetKey(0, point->m_x, point->m_y);
            }
        }
        UpdateTintHueAndSaturation();
        // Recording the loaded shape keeps ResetShapeGeometry from resetting a loaded ellipse's
        // radii.
        m_geometryShape = m_shape;
    }
}

// Throws when the index falls outside the project's types; for example, index 3 with three types.
void CEmitter::ResolveEmitterType(const std::vector<std::unique_ptr<CEmitterType>>& projectTypes)
{
    if (m_typeIndex < 0 || static_cast<std::size_t>(m_typeIndex) >= projectTypes.size())
    {
        throw CArchiveError(CArchiveError::Kind::BadValue,
                            "emitter type index " + std::to_string(m_typeIndex) + " out of range");
    }
    m_emitterType = projectTypes[static_cast<std::size_t>(m_typeIndex)].get();
}

// Copies only the fields listed here. Position, key tracks, line points and the emitter type stay
// as they are.
void CEmitter::CopySettings(const CEmitter& src)
{
    m_velocity = src.m_velocity;
    m_visibility = src.m_visibility;
    m_size = src.m_size;
    m_life = src.m_life;
    m_number = src.m_number;
    m_zoom = src.m_zoom;
    m_weight = src.m_weight;
    m_spin = src.m_spin;
    m_motionRand = src.m_motionRand;
    m_tintStrength = src.m_tintStrength;
    m_shape = src.m_shape;
    m_emissionAngle = src.m_emissionAngle;
    m_emissionRange = src.m_emissionRange;
    m_reserved1 = src.m_reserved1;
    m_reserved2 = src.m_reserved2;
    m_preloadFrames = src.m_preloadFrames;
    m_seed = src.m_seed;
    m_tintRed = src.m_tintRed;
    m_tintGreen = src.m_tintGreen;
    m_tintBlue = src.m_tintBlue;
    m_tintHue = src.m_tintHue;
    m_tintSaturation = src.m_tintSaturation;
    m_emitAtPoints = src.m_emitAtPoints;
    m_emitAtPointsRows = src.m_emitAtPointsRows;
    m_emitIn = src.m_emitIn;
    m_emitOut = src.m_emitOut;
    m_radiusX = src.m_radiusX;
    m_radiusY = src.m_radiusY;
    m_circle = src.m_circle;
    m_geometryShape = src.m_geometryShape;
    m_rebuildTreeItem = src.m_rebuildTreeItem;
    m_selected = src.m_selected;
    m_name = src.m_name;
}

// For example, mask 0x10000 copies only the radius X track, and mask 0 copies nothing.
void CEmitter::CopyTracks(const CEmitter& src, std::uint32_t mask)
{
    for (int track = 0; track < kTrackCount; ++track)
    {
        if (mask & TrackMaskBit(track))
            m_tracks[track] = CopyTrack(src.m_tracks[track]);
    }
}

// A line gets two fresh points 80 * scale apart; for example, scale 0.5 places them at -20 and 20.
// An ellipse is reset to a circle of radius 30 * scale only when the shape has just switched to
// ellipse and neither radius is keyed beyond its single key. m_geometryShape then records the
// shape so the next call knows nothing changed.
void CEmitter::ResetShapeGeometry(float scale)
{
    if (m_shape == EMITTER_SHAPE_LINE)
    {
        m_linePoints.clear();
        m_linePoints.push_back(std::make_unique<CEPoint>(-40.0f * scale, 0.0f));
        m_linePoints.push_back(std::make_unique<CEPoint>(40.0f * scale, 0.0f));
    }
    else if (m_shape == EMITTER_SHAPE_ELLIPSE && m_geometryShape != EMITTER_SHAPE_ELLIPSE &&
             m_tracks[PROP_RADIUS_X].size() == 1 && m_tracks[PROP_RADIUS_Y].size() == 1)
    {
        m_circle = 1;
        m_radiusX = 30.0f * scale;
        m_radiusY = 30.0f * scale;
    }
    m_geometryShape = m_shape;
}

// A track index out of range is ignored.
void CEmitter::DeleteTrackKey(int frame, int track)
{
    if (track >= 0 && track < kTrackCount)
        DeleteKeyAt(m_tracks[track], frame);
}

// Returns the latest key frame across the type's particle types and the emitter's tracks, or -1
// when none has one.
int CEmitter::GetLastKeyFrame() const
{
    int last = -1;
    if (m_emitterType)
    {
        for (const auto& type : m_emitterType->m_particleTypes)
            last = std::max(last, type->GetLastKeyFrame());
    }
    for (const auto& track : m_tracks)
        last = std::max(last, LastKeyFrameOfAnimatedTrack(track));
    return last;
}

// A shift of zero returns at once, without touching any track.
void CEmitter::ShiftKeysLater(int n)
{
    if (n == 0)
        return;
    if (m_emitterType)
    {
        for (auto& type : m_emitterType->m_particleTypes)
            type->ShiftKeysLater(n);
    }
    for (auto& track : m_tracks)
        ShiftTrackKeysLater(track, n);
}

// Moves every key earlier so the first Active key lands on frame 0. For example, if that key is at
// frame 12, all tracks, the position path and the particle types shift 12 frames earlier.
void CEmitter::ShiftKeysToFirstActiveFrame()
{
    const CDataTrack& active = m_tracks[PROP_ACTIVE];
    if (active.empty() || active.front()->m_frame == 0)
        return;
    const int first = active.front()->m_frame;
    if (m_emitterType)
    {
        for (auto& type : m_emitterType->m_particleTypes)
            type->ShiftKeysEarlier(first);
    }
    for (auto& track : m_tracks)
        ShiftTrackKeysEarlier(track, first);
    ShiftTrackKeysEarlier(m_positionKeys, first);
}

// Serialize calls this before loading so the tracks are filled from empty.
void CEmitter::ClearTracks()
{
    for (auto& track : m_tracks)
        track.clear();
}
