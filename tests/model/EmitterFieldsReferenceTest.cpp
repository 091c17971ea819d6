// The emitter's settings field by field, each with a value of its own, so that a field copied,
// written or read in place of another shows: CopySettings, and the archive record written and
// read byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/Key.h"
#include "model/keys/PointKey.h"
#include "model/keys/PropertyIds.h"

namespace
{

// A named float member of CEmitter, reached through a pointer to member, with the value the tests
// give it.
struct FloatField
{
    const char* name;
    float CEmitter::*member;
    float value;
};

// A named int member of CEmitter, reached through a pointer to member, with the value the tests
// give it.
struct IntField
{
    const char* name;
    int CEmitter::*member;
    int value;
};

class EmitterFieldsReferenceTest : public EmitterFixture
{
};

TEST_F(EmitterFieldsReferenceTest, CopySettingsCopiesEachSettingIntoItsOwnField)
{
    // Each field gets a value no other field has. A field copied into the wrong place then fails
    // under its own name.
    const FloatField floats[] = {
        {"velocity", &CEmitter::m_velocity, 1.5f},       {"visibility", &CEmitter::m_visibility, 0.75f},
        {"size", &CEmitter::m_size, 2.5f},               {"life", &CEmitter::m_life, 1.25f},
        {"number", &CEmitter::m_number, 3.0f},           {"zoom", &CEmitter::m_zoom, 0.8f},
        {"weight", &CEmitter::m_weight, 0.55f},          {"spin", &CEmitter::m_spin, 0.3f},
        {"motion randomness", &CEmitter::m_motionRand, 2.0f}, {"tint strength", &CEmitter::m_tintStrength, 0.35f},
        {"emission angle", &CEmitter::m_emissionAngle, 135.0f}, {"emission range", &CEmitter::m_emissionRange, 45.0f},
        {"radius x", &CEmitter::m_radiusX, 31.0f},       {"radius y", &CEmitter::m_radiusY, 17.0f},
    };
    // The copy does not look at the values, so even the flags take values of their own.
    const IntField ints[] = {
        {"shape", &CEmitter::m_shape, EMITTER_SHAPE_AREA}, {"reserved 1", &CEmitter::m_reserved1, 7},
        {"reserved 2", &CEmitter::m_reserved2, 900},        {"preload frames", &CEmitter::m_preloadFrames, 12},
        {"tint red", &CEmitter::m_tintRed, 201},            {"tint green", &CEmitter::m_tintGreen, 151},
        {"tint blue", &CEmitter::m_tintBlue, 101},          {"tint hue", &CEmitter::m_tintHue, 33},
        {"tint saturation", &CEmitter::m_tintSaturation, 44}, {"emission points", &CEmitter::m_emitAtPoints, 5},
        {"emission rows", &CEmitter::m_emitAtPointsRows, 6}, {"in", &CEmitter::m_emitIn, 8},
        {"out", &CEmitter::m_emitOut, 9},                   {"circle", &CEmitter::m_circle, 10},
        {"rebuild tree item", &CEmitter::m_rebuildTreeItem, 11}, {"selected", &CEmitter::m_selected, 13},
    };
    CEmitter source;
    for (const FloatField& field : floats)
        source.*field.member = field.value;
    for (const IntField& field : ints)
        source.*field.member = field.value;
    source.m_seed = 0xCAFEF00D;
    source.m_name = "Fountain";
    // Neither the current values of Bounce, Active and Angle, nor the position, the type index,
    // the keys or the points.
    source.m_bounce = 3.5f;
    source.m_active = 0.25f;
    source.m_angle = 45.0f;
    source.m_x = 66.0f;
    source.m_typeIndex = 4;
    SetValueKey(source.m_tracks[PROP_VELOCITY], 10, 5.0f);
    SetPositionPathKey(source.m_positionKeys, 3, 1.0f, 2.0f);
    source.m_linePoints.push_back(std::make_unique<CEPoint>(1.0f, 2.0f));

    CEmitter copy;
    // CopySettings takes only the settings from the source. Everything listed above must keep the
    // new emitter's defaults.
    copy.CopySettings(source);

    for (const FloatField& field : floats)
        EXPECT_EQ(copy.*field.member, field.value) << field.name;
    for (const IntField& field : ints)
        EXPECT_EQ(copy.*field.member, field.value) << field.name;
    EXPECT_EQ(copy.m_seed, 0xCAFEF00Du);
    EXPECT_EQ(copy.m_name, "Fountain");
    // These are the defaults of a fresh emitter: Bounce 1, Active 1, angle 0, position 0, and type
    // index 0.
    EXPECT_EQ(copy.m_bounce, 1.0f);
    EXPECT_EQ(copy.m_active, 1.0f);
    EXPECT_EQ(copy.m_angle, 0.0f);
    EXPECT_EQ(copy.m_x, 0.0f);
    EXPECT_EQ(copy.m_typeIndex, 0);
    // The copy keeps only its own frame-0 Velocity key, not the source's key at frame 10.
    EXPECT_EQ(copy.m_tracks[PROP_VELOCITY].size(), 1u);
    EXPECT_TRUE(copy.m_positionKeys.empty());
    EXPECT_TRUE(copy.m_linePoints.empty());
}

// A line emitter with a value of its own in every archived field, a curved position key, a line
// point with two keys, and one key of its own value in each track (two in the Velocity track).
class EmitterRecordReferenceTest : public EmitterFixture
{
protected:
    // One distinct first-key value per track, in track order, so a track read into its neighbour
    // shows.
    static constexpr float kTrackValues[CEmitter::kTrackCount] = {
        1.5f, 2.5f, 0.75f, 1.25f, 0.5f, 2.0f, 0.25f, 0.6f, 1.75f, 0.9f, 0.3f, 45.0f, 120.0f, 1.0f, 30.0f, 40.0f, 20.0f};

    // The base SetUp runs first, so the fixture's own preparation happens before the fields are
    // set.
    void SetUp() override
    {
        EmitterFixture::SetUp();
        for (const FloatField& field : m_floats)
            m_emitter.*field.member = field.value;
        for (const IntField& field : m_ints)
            m_emitter.*field.member = field.value;
        m_emitter.m_seed = 0xCAFEF00D;
        m_emitter.m_name = "Fountain";

        auto key = std::make_unique<CKey>();
        key->m_frame = 4;
        key->m_x = 10.0f;
        key->m_y = 20.0f;
        key->m_inX = -1.5f;
        key->m_inY = -2.5f;
        key->m_outX = 3.5f;
        key->m_outY = 4.5f;
        key->m_curved = 1;
        key->m_linear = 0;
        m_emitter.m_positionKeys.push_back(std::move(key));
        auto point = std::make_unique<CEPoint>(-6.0f, 8.0f);
        point->SetKey(0, -6.5f, 8.5f);
        point->SetKey(9, -7.25f, 9.75f);
        m_emitter.m_linePoints.push_back(std::move(point));
        // Every track starts with a key at frame 0. Its value is overwritten rather than a key
        // being added.
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
            m_emitter.m_tracks[track].front()->m_value = kTrackValues[track];
        SetValueKey(m_emitter.m_tracks[PROP_VELOCITY], 15, 1.1f);
    }

    // The record, field by field in file order.
    static std::vector<std::uint8_t> ExpectedRecord()
    {
        // NewClass starts a class entry in the archive. The running count of classes and objects,
        // noted beside each entry, is what later ClassRef calls point back to.
        ArchiveBytes w;
        w.NewClass("CEmitter", 19); // class 1, the emitter object 2
        w.Float(1.5f).Float(0.75f); // velocity, visibility
        w.Float(2.5f).Float(1.25f).Float(3.0f); // size, life, number
        w.Float(0.8f).Float(0.55f).Float(0.3f); // zoom, weight, spin
        // Unlike CopySettings, the record does carry Bounce: 0.45 here.
        w.Float(2.0f).Float(0.45f); // motion randomness, bounce
        w.Float(135.0f).Float(45.0f); // emission angle and range
        w.Int(7).Int(900).Int(12); // reserved 1 and 2, preload frames
        // The seed is written as the same 32 bits read as a signed int.
        w.Int(static_cast<std::int32_t>(0xCAFEF00Du));
        w.String("Fountain");
        // The file order differs from the member order: the shape, the radii, and then the tint
        // come after the name.
        w.Int(EMITTER_SHAPE_LINE);
        w.Float(31.0f).Float(17.0f); // radii
        w.Int(0).Int(1).Int(0); // circle, in, out
        w.Int(200).Int(150).Int(100).Float(0.35f); // tint and its strength
        w.Int(5); // emission points
        w.Int(2); // type index
        // Word(1) is the count of position keys that follows. The key's fields are its frame, its
        // point, its in and out handles, then the curved and linear flags.
        w.Word(1).NewClass("CKey", 2); // class 3, object 4
        w.Int(4).Float(10.0f).Float(20.0f).Float(-1.5f).Float(-2.5f).Float(3.5f).Float(4.5f).Int(1).Int(0);
        w.Word(1).NewClass("CEPoint", 3); // class 5, object 6
        w.Float(-6.0f).Float(8.0f);
        // The first point key brings in the CPointKey class. The second refers back to it as class
        // 7 instead of naming it again.
        w.Word(2).NewClass("CPointKey", 1); // class 7, objects 8 and 9
        w.Int(0).Float(-6.5f).Float(8.5f);
        w.ClassRef(7).Int(9).Float(-7.25f).Float(9.75f);
        // Each track writes its key count, and then its keys. The first track brings in CDataKey
        // as class 10, and every later key refers to that class.
        for (int track = 0; track < CEmitter::kTrackCount; ++track)
        {
            w.Word(track == PROP_VELOCITY ? 2 : 1);
            if (track == 0)
                w.NewClass("CDataKey", 1); // class 10
            else
                w.ClassRef(10);
            w.Int(0).Float(kTrackValues[track]);
            if (track == PROP_VELOCITY)
                w.ClassRef(10).Int(15).Float(1.1f);
        }
        // The emission rows come last, after all the tracks.
        w.Int(3); // emission rows
        return w.Get();
    }

    // Bounce is archived, so it is checked here. Hue, saturation, rebuild tree item and selected
    // are left out: the expected record has no place for them, and it must match the stored bytes
    // exactly.
    const std::vector<FloatField> m_floats = {
        {"velocity", &CEmitter::m_velocity, 1.5f},       {"visibility", &CEmitter::m_visibility, 0.75f},
        {"size", &CEmitter::m_size, 2.5f},               {"life", &CEmitter::m_life, 1.25f},
        {"number", &CEmitter::m_number, 3.0f},           {"zoom", &CEmitter::m_zoom, 0.8f},
        {"weight", &CEmitter::m_weight, 0.55f},          {"spin", &CEmitter::m_spin, 0.3f},
        {"motion randomness", &CEmitter::m_motionRand, 2.0f}, {"bounce", &CEmitter::m_bounce, 0.45f},
        {"emission angle", &CEmitter::m_emissionAngle, 135.0f}, {"emission range", &CEmitter::m_emissionRange, 45.0f},
        {"radius x", &CEmitter::m_radiusX, 31.0f},       {"radius y", &CEmitter::m_radiusY, 17.0f},
        {"tint strength", &CEmitter::m_tintStrength, 0.35f},
    };
    // The flags hold 0 or 1; neighbours differ.
    const std::vector<IntField> m_ints = {
        {"reserved 1", &CEmitter::m_reserved1, 7},      {"reserved 2", &CEmitter::m_reserved2, 900},
        {"preload frames", &CEmitter::m_preloadFrames, 12}, {"shape", &CEmitter::m_shape, EMITTER_SHAPE_LINE},
        {"circle", &CEmitter::m_circle, 0},             {"in", &CEmitter::m_emitIn, 1},
        {"out", &CEmitter::m_emitOut, 0},               {"tint red", &CEmitter::m_tintRed, 200},
        {"tint green", &CEmitter::m_tintGreen, 150},    {"tint blue", &CEmitter::m_tintBlue, 100},
        {"emission points", &CEmitter::m_emitAtPoints, 5}, {"type index", &CEmitter::m_typeIndex, 2},
        {"emission rows", &CEmitter::m_emitAtPointsRows, 3},
    };

    CEmitter m_emitter;
};

TEST_F(EmitterRecordReferenceTest, EveryFieldIsWrittenInItsPlace)
{
    // The stored bytes must equal the hand-built record in full. A field written out of order or
    // left out changes the bytes.
    EXPECT_EQ(StoreObject(m_emitter), ExpectedRecord());
}

TEST_F(EmitterRecordReferenceTest, EveryFieldIsReadIntoItsPlace)
{
    // The emitter is read back from the hand-built bytes, not from a stored one. Each field is
    // then checked on its own.
    const auto loaded = LoadObject<CEmitter>(ExpectedRecord());

    for (const FloatField& field : m_floats)
        EXPECT_EQ(loaded.get()->*field.member, field.value) << field.name;
    for (const IntField& field : m_ints)
        EXPECT_EQ(loaded.get()->*field.member, field.value) << field.name;
    EXPECT_EQ(loaded->m_seed, 0xCAFEF00Du);
    EXPECT_EQ(loaded->m_name, "Fountain");

    ASSERT_EQ(loaded->m_positionKeys.size(), 1u);
    const CKey& key = *loaded->m_positionKeys[0];
    EXPECT_EQ(key.m_frame, 4);
    EXPECT_EQ((std::vector<float>{key.m_x, key.m_y, key.m_inX, key.m_inY, key.m_outX, key.m_outY}),
              (std::vector<float>{10.0f, 20.0f, -1.5f, -2.5f, 3.5f, 4.5f}));
    EXPECT_EQ(key.m_curved, 1);
    EXPECT_EQ(key.m_linear, 0);

    ASSERT_EQ(loaded->m_linePoints.size(), 1u);
    const CEPoint& point = *loaded->m_linePoints[0];
    EXPECT_EQ(point.m_x, -6.0f);
    EXPECT_EQ(point.m_y, 8.0f);
    ASSERT_EQ(point.m_keys.size(), 2u);
    EXPECT_EQ(point.m_keys[0]->m_frame, 0);
    EXPECT_EQ(point.m_keys[0]->m_x, -6.5f);
    EXPECT_EQ(point.m_keys[0]->m_y, 8.5f);
    EXPECT_EQ(point.m_keys[1]->m_frame, 9);
    EXPECT_EQ(point.m_keys[1]->m_x, -7.25f);
    EXPECT_EQ(point.m_keys[1]->m_y, 9.75f);

    // Every track must come back with its frame-0 key and its own value. Velocity must also come
    // back with its second key at frame 15.
    for (int track = 0; track < CEmitter::kTrackCount; ++track)
    {
        const auto& keys = loaded->m_tracks[track];
        ASSERT_EQ(keys.size(), track == PROP_VELOCITY ? 2u : 1u) << "track " << track;
        EXPECT_EQ(keys[0]->m_frame, 0) << "track " << track;
        EXPECT_EQ(keys[0]->m_value, kTrackValues[track]) << "track " << track;
    }
    EXPECT_EQ(loaded->m_tracks[PROP_VELOCITY][1]->m_frame, 15);
    EXPECT_EQ(loaded->m_tracks[PROP_VELOCITY][1]->m_value, 1.1f);
}

} // namespace
