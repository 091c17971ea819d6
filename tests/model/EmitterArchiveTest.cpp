// The emitter's archive record: its exact bytes, the schemas it reads, the values it refuses
// and those it holds within the editors' ranges.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"

namespace
{

// What may differ from a default emitter in a hand-made record.
struct RecordFields
{
    std::uint16_t schema = 19;
    float number = 1.0f;
    float emissionAngle = 0.0f;
    std::int32_t preloadFrames = 0;
    std::int32_t shape = EMITTER_SHAPE_POINT;
    float radiusX = 10.0f;
    std::array<std::int32_t, 3> tint = {128, 128, 128};
    std::int32_t emitAtPoints = 0;
    std::int32_t typeIndex = 0;
    std::int32_t emitAtPointsRows = 0;
    int emptyTrack = -1;
    // A track whose one key holds `trackValue` in place of its default.
    int valueTrack = -1;
    float trackValue = 0.0f;
    // A track with a second key, at this frame, after its key at frame 0.
    int twoKeyTrack = -1;
    std::int32_t secondKeyFrame = 0;
    // Frames of position keys, none by default.
    std::vector<std::int32_t> positionKeyFrames;
};

constexpr std::uint32_t kEmitterSeed = 0x12345678;

// A default emitter's record, written through a pointer, built field by field.
std::vector<std::uint8_t> DefaultEmitterRecord(const RecordFields& fields = {})
{
    ArchiveBytes w;
    w.NewClass("CEmitter", fields.schema); // class index 1, the emitter is object 2
    w.Float(1.0f);                          // velocity
    w.Float(0.5f);                          // visibility
    w.Float(1.0f).Float(1.0f).Float(fields.number); // size, life, number
    w.Float(1.0f).Float(1.0f).Float(1.0f);  // zoom, weight, spin
    w.Float(1.0f).Float(1.0f);              // motion randomness, bounce
    w.Float(fields.emissionAngle).Float(360.0f); // emission angle and range
    w.Int(0).Int(1000).Int(fields.preloadFrames); // reserved 1 and 2, preload frames
    w.Int(static_cast<std::int32_t>(kEmitterSeed));
    w.Byte(0);                              // empty name
    w.Int(fields.shape);
    w.Float(fields.radiusX).Float(10.0f);   // radii
    w.Int(0).Int(1).Int(1);                 // circle, in, out
    w.Int(fields.tint[0]).Int(fields.tint[1]).Int(fields.tint[2]).Float(0.0f);
    w.Int(fields.emitAtPoints);
    w.Int(fields.typeIndex);
    // Classes and objects take indices from 1: the emitter's class, the emitter, then each key
    // class where it is first met and each key.
    std::uint16_t nextIndex = 3;
    const auto startObject = [&](const char* className, std::uint16_t schema, std::uint16_t& classIndex) {
        if (classIndex == 0)
        {
            classIndex = nextIndex++;
            w.NewClass(className, schema);
        }
        else
        {
            w.ClassRef(classIndex);
        }
        ++nextIndex;
    };
    std::uint16_t positionKeyClass = 0;
    w.Word(static_cast<std::uint16_t>(fields.positionKeyFrames.size()));
    for (std::int32_t frame : fields.positionKeyFrames)
    {
        startObject("CKey", 2, positionKeyClass);
        w.Int(frame).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Int(0).Int(1);
    }
    w.Word(0);                              // line points
    float trackValues[CEmitter::kTrackCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                0.5f, 0.0f, 0.0f, 360.0f, 1.0f, 0.0f, 10.0f, 10.0f};
    if (fields.valueTrack >= 0)
        trackValues[fields.valueTrack] = fields.trackValue;
    std::uint16_t dataKeyClass = 0;
    const auto writeKey = [&](std::int32_t frame, float value) {
        startObject("CDataKey", 1, dataKeyClass);
        w.Int(frame).Float(value);
    };
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
    {
        if (track == fields.emptyTrack)
        {
            w.Word(0);
            continue;
        }
        const bool twoKeys = track == fields.twoKeyTrack;
        w.Word(twoKeys ? 2 : 1);
        writeKey(0, trackValues[track]);
        if (twoKeys)
            writeKey(fields.secondKeyFrame, trackValues[track]);
    }
    if (fields.schema != 18)
        w.Int(fields.emitAtPointsRows);
    return w.Get();
}

std::vector<std::uint8_t> Store(const CEmitter& emitter)
{
    return StoreObject(emitter);
}

std::unique_ptr<CEmitter> Load(const std::vector<std::uint8_t>& bytes)
{
    return LoadObject<CEmitter>(bytes);
}

class EmitterArchiveTest : public EmitterFixture
{
};

TEST_F(EmitterArchiveTest, DefaultEmitterRecordHasTheFieldsInFileOrder)
{
    static_assert(kEmitterSeed == kClockMs);
    const CEmitter emitter;
    EXPECT_EQ(Store(emitter), DefaultEmitterRecord());
}

TEST_F(EmitterArchiveTest, RecordRoundTripsTheArchivedFieldsAndSetsUpTheLoadedEmitter)
{
    CEmitter emitter;
    emitter.m_velocity = 2.5f;
    emitter.m_bounce = 0.25f;
    emitter.m_reserved2 = 7;
    emitter.m_preloadFrames = 12;
    emitter.m_seed = 0xCAFEF00D;
    emitter.m_name = "Fountain";
    emitter.m_shape = EMITTER_SHAPE_AREA;
    emitter.m_radiusY = 33.0f;
    emitter.m_circle = 1;
    emitter.m_emitOut = 0;
    emitter.m_tintRed = 255;
    emitter.m_tintGreen = 0;
    emitter.m_tintBlue = 0;
    emitter.m_tintStrength = 0.75f;
    emitter.m_emitAtPoints = 5;
    emitter.m_emitAtPointsRows = 3;
    SetPositionPathKey(emitter.m_positionKeys, 4, 10.0f, 20.0f);
    SetValueKey(emitter.m_tracks[PROP_EMISSION_RANGE], 30, 45.0f);
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(3.0f, 4.0f));

    const auto loaded = Load(Store(emitter));
    EXPECT_EQ(loaded->m_velocity, 2.5f);
    EXPECT_EQ(loaded->m_bounce, 0.25f);
    EXPECT_EQ(loaded->m_reserved2, 7);
    EXPECT_EQ(loaded->m_preloadFrames, 12);
    EXPECT_EQ(loaded->m_seed, 0xCAFEF00Du);
    EXPECT_EQ(loaded->m_name, "Fountain");
    EXPECT_EQ(loaded->m_shape, EMITTER_SHAPE_AREA);
    EXPECT_EQ(loaded->m_radiusY, 33.0f);
    EXPECT_EQ(loaded->m_circle, 1);
    EXPECT_EQ(loaded->m_emitOut, 0);
    EXPECT_EQ(loaded->m_tintStrength, 0.75f);
    EXPECT_EQ(loaded->m_emitAtPoints, 5);
    EXPECT_EQ(loaded->m_emitAtPointsRows, 3);
    ASSERT_EQ(loaded->m_positionKeys.size(), 1u);
    EXPECT_EQ(loaded->m_positionKeys[0]->m_y, 20.0f);
    ASSERT_EQ(loaded->m_tracks[PROP_EMISSION_RANGE].size(), 2u);
    EXPECT_EQ(loaded->m_tracks[PROP_EMISSION_RANGE][1]->m_value, 45.0f);
    for (const auto& track : loaded->m_tracks)
        EXPECT_FALSE(track.empty());
    ASSERT_EQ(loaded->m_linePoints.size(), 1u);
    EXPECT_TRUE(loaded->m_linePoints[0]->m_keys.empty()); // not a line: its points stay as they are

    EXPECT_EQ(loaded->m_layerRelative, 1);
    EXPECT_EQ(loaded->m_tintHue, 0);
    EXPECT_EQ(loaded->m_tintSaturation, 255);
}

TEST_F(EmitterArchiveTest, LoadedLinePointsWithoutKeysGetAKeyAtFrameZero)
{
    CEmitter emitter;
    emitter.m_shape = EMITTER_SHAPE_LINE;
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(-7.0f, 2.0f));
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(9.0f, 1.0f));
    emitter.m_linePoints[1]->SetKey(0, 9.0f, 1.0f);
    emitter.m_linePoints[1]->SetKey(6, 12.0f, 1.0f);

    const auto loaded = Load(Store(emitter));
    ASSERT_EQ(loaded->m_linePoints[0]->m_keys.size(), 1u);
    const CPointKey& key = *loaded->m_linePoints[0]->m_keys[0];
    EXPECT_EQ(key.m_frame, 0);
    EXPECT_EQ(key.m_x, -7.0f);
    EXPECT_EQ(key.m_y, 2.0f);
    EXPECT_EQ(loaded->m_linePoints[1]->m_keys.size(), 2u);
}

// A stage emitter whose type is not a project type is refused by the project's storing (see the
// project file tests); a library emitter's type never is one, and its record keeps its index.
TEST_F(EmitterArchiveTest, TypeIndexIsWrittenFromTheProjectTypesWhenTheTypeIsAmongThem)
{
    for (int i = 0; i < 3; ++i)
        m_app.m_projectEmitterTypes.push_back(std::make_unique<CEmitterType>());
    CEmitterType libraryType;

    CEmitter emitter;
    emitter.m_emitterType = m_app.m_projectEmitterTypes[2].get();
    EXPECT_EQ(Load(Store(emitter))->m_typeIndex, 2);

    CEmitter libraryEmitter;
    libraryEmitter.m_emitterType = &libraryType;
    libraryEmitter.m_typeIndex = 1;
    EXPECT_EQ(Load(Store(libraryEmitter))->m_typeIndex, 1);
}

TEST_F(EmitterArchiveTest, SchemaEighteenHasNoEmissionRows)
{
    RecordFields fields;
    fields.schema = 18;
    fields.emitAtPoints = 4;
    const auto loaded = Load(DefaultEmitterRecord(fields));
    EXPECT_EQ(loaded->m_emitAtPoints, 4);
    EXPECT_EQ(loaded->m_emitAtPointsRows, 0);
}

TEST_F(EmitterArchiveTest, RecordsThatTheEmitterCannotHoldAreRefused)
{
    const auto with = [](auto change) {
        RecordFields fields;
        change(fields);
        return fields;
    };
    const struct
    {
        const char* what;
        RecordFields fields;
        CArchiveError::Kind kind;
    } cases[] = {
        {"schema 17", with([](RecordFields& f) { f.schema = 17; }), CArchiveError::Kind::BadSchema},
        {"schema 20", with([](RecordFields& f) { f.schema = 20; }), CArchiveError::Kind::BadSchema},
        {"shape 4", with([](RecordFields& f) { f.shape = 4; }), CArchiveError::Kind::BadValue},
        {"shape -1", with([](RecordFields& f) { f.shape = -1; }), CArchiveError::Kind::BadValue},
        {"type index -1", with([](RecordFields& f) { f.typeIndex = -1; }), CArchiveError::Kind::BadValue},
        {"empty Active track", with([](RecordFields& f) { f.emptyTrack = PROP_ACTIVE; }), CArchiveError::Kind::BadValue},
        {"empty first track", with([](RecordFields& f) { f.emptyTrack = PROP_LIFE; }), CArchiveError::Kind::BadValue},
        {"number NaN", with([](RecordFields& f) { f.number = std::numeric_limits<float>::quiet_NaN(); }),
         CArchiveError::Kind::BadValue},
        {"radius infinite", with([](RecordFields& f) { f.radiusX = std::numeric_limits<float>::infinity(); }),
         CArchiveError::Kind::BadValue},
        {"Zoom key NaN",
         with([](RecordFields& f) {
             f.valueTrack = PROP_ZOOM;
             f.trackValue = std::numeric_limits<float>::quiet_NaN();
         }),
         CArchiveError::Kind::BadValue},
        {"two Size keys at frame 0",
         with([](RecordFields& f) {
             f.twoKeyTrack = PROP_SIZE;
             f.secondKeyFrame = 0;
         }),
         CArchiveError::Kind::BadValue},
        {"Radius Y key before frame 0 after one at frame 0",
         with([](RecordFields& f) {
             f.twoKeyTrack = PROP_RADIUS_Y;
             f.secondKeyFrame = -4;
         }),
         CArchiveError::Kind::BadValue},
        {"Active key at the lowest int frame",
         with([](RecordFields& f) {
             f.twoKeyTrack = PROP_ACTIVE;
             f.secondKeyFrame = INT32_MIN;
         }),
         CArchiveError::Kind::BadValue},
        {"position keys at frames 0, 20, 10",
         with([](RecordFields& f) { f.positionKeyFrames = {0, 20, 10}; }), CArchiveError::Kind::BadValue},
        {"position keys at frames 0, 5, 5",
         with([](RecordFields& f) { f.positionKeyFrames = {0, 5, 5}; }), CArchiveError::Kind::BadValue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadErrorKind<CEmitter>(DefaultEmitterRecord(c.fields)), c.kind) << c.what;

    RecordFields limits;
    limits.shape = EMITTER_SHAPE_AREA;
    limits.emitAtPoints = 1000;
    limits.emitAtPointsRows = 1000;
    limits.typeIndex = 250;
    limits.twoKeyTrack = PROP_ANGLE;
    limits.secondKeyFrame = 10'000'000;
    limits.positionKeyFrames = {-3, 0, 7};
    const auto loaded = Load(DefaultEmitterRecord(limits));
    EXPECT_EQ(loaded->m_emitAtPointsRows, 1000);
    EXPECT_EQ(loaded->m_typeIndex, 250);
    EXPECT_EQ(loaded->m_tracks[PROP_ANGLE][1]->m_frame, 10'000'000);
    EXPECT_EQ(loaded->m_positionKeys[2]->m_frame, 7);
}

// The graph gives the multipliers 0..20, Visibility and Active 0..1, the angles -2000..2000 and
// the emission range 0..360; the tint is a colour of bytes. Loading keeps such values as stored.
// What drives the work of a step is held: the frames to preload, the emission points and rows
// within the Properties page's 0..1000 and the radii within a million pixels.
TEST_F(EmitterArchiveTest, ValuesBeyondTheEditorsRangesAreKeptAndOnlyWhatDrivesWorkIsHeld)
{
    const auto with = [](auto change) {
        RecordFields fields;
        change(fields);
        return fields;
    };
    const auto keyed = [](int track, float value) {
        RecordFields fields;
        fields.valueTrack = track;
        fields.trackValue = value;
        return fields;
    };
    const struct
    {
        const char* what;
        RecordFields fields;
        bool (*check)(const CEmitter&);
    } cases[] = {
        {"number multiplier 3.4e10", with([](RecordFields& f) { f.number = 3.4e10f; }),
         [](const CEmitter& e) { return e.m_number == 3.4e10f; }},
        {"emission angle -1e9", with([](RecordFields& f) { f.emissionAngle = -1e9f; }),
         [](const CEmitter& e) { return e.m_emissionAngle == -1e9f; }},
        {"Visibility key 7", keyed(PROP_VISIBILITY, 7.0f),
         [](const CEmitter& e) { return e.m_tracks[PROP_VISIBILITY][0]->m_value == 7.0f; }},
        {"Emission Range key -30", keyed(PROP_EMISSION_RANGE, -30.0f),
         [](const CEmitter& e) { return e.m_tracks[PROP_EMISSION_RANGE][0]->m_value == -30.0f; }},
        {"Life key 1e30", keyed(PROP_LIFE, 1e30f),
         [](const CEmitter& e) { return e.m_tracks[PROP_LIFE][0]->m_value == 1e30f; }},
        {"Angle key -3000", keyed(PROP_ANGLE, -3000.0f),
         [](const CEmitter& e) { return e.m_tracks[PROP_ANGLE][0]->m_value == -3000.0f; }},
        {"Active key 2", keyed(PROP_ACTIVE, 2.0f),
         [](const CEmitter& e) { return e.m_tracks[PROP_ACTIVE][0]->m_value == 2.0f; }},
        // The hue and saturation are those of the nearest colour, pure red: hue 0, full
        // saturation.
        {"tint (2^31 - 1, -5, -2^31)", with([](RecordFields& f) { f.tint = {INT32_MAX, -5, INT32_MIN}; }),
         [](const CEmitter& e) {
             return e.m_tintRed == INT32_MAX && e.m_tintGreen == -5 && e.m_tintBlue == INT32_MIN && e.m_tintHue == 0 &&
                    e.m_tintSaturation == 255;
         }},
        {"tint (300, 256, 128)", with([](RecordFields& f) { f.tint = {300, 256, 128}; }),
         [](const CEmitter& e) { return e.m_tintRed == 300 && e.m_tintGreen == 256 && e.m_tintBlue == 128; }},
        {"X radius -5e7", with([](RecordFields& f) { f.radiusX = -5e7f; }),
         [](const CEmitter& e) { return e.m_radiusX == -1.0e6f; }},
        {"X radius -25 as dragged on the stage", with([](RecordFields& f) { f.radiusX = -25.0f; }),
         [](const CEmitter& e) { return e.m_radiusX == -25.0f; }},
        {"X radius key 3e6", keyed(PROP_RADIUS_X, 3e6f),
         [](const CEmitter& e) { return e.m_tracks[PROP_RADIUS_X][0]->m_value == 1.0e6f; }},
        {"preload frames 65535", with([](RecordFields& f) { f.preloadFrames = 65535; }),
         [](const CEmitter& e) { return e.m_preloadFrames == 1000; }},
        {"preload frames -1", with([](RecordFields& f) { f.preloadFrames = -1; }),
         [](const CEmitter& e) { return e.m_preloadFrames == 0; }},
        {"points -1", with([](RecordFields& f) { f.emitAtPoints = -1; }),
         [](const CEmitter& e) { return e.m_emitAtPoints == 0; }},
        {"points 1001", with([](RecordFields& f) { f.emitAtPoints = 1001; }),
         [](const CEmitter& e) { return e.m_emitAtPoints == 1000; }},
        {"rows -2", with([](RecordFields& f) { f.emitAtPointsRows = -2; }),
         [](const CEmitter& e) { return e.m_emitAtPointsRows == 0; }},
        {"rows 2^31 - 1", with([](RecordFields& f) { f.emitAtPointsRows = INT32_MAX; }),
         [](const CEmitter& e) { return e.m_emitAtPointsRows == 1000; }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.check(*Load(DefaultEmitterRecord(c.fields)))) << c.what;
}

TEST_F(EmitterArchiveTest, LoadedEmitterKeepsItsEllipseRadiiThroughAShapeReset)
{
    CEmitter emitter;
    emitter.m_shape = EMITTER_SHAPE_ELLIPSE;
    emitter.m_radiusX = 20.0f;
    emitter.m_radiusY = 40.0f;
    const auto loaded = Load(Store(emitter));
    loaded->ResetShapeGeometry(1.0f);
    EXPECT_EQ(loaded->m_circle, 0);
    EXPECT_EQ(loaded->m_radiusX, 20.0f);
    EXPECT_EQ(loaded->m_radiusY, 40.0f);
}

} // namespace
