// The particle type: defaults, tracks by property id, key shifts, copies and its archive record
// with both forms of the shape reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "model/library/EmParticleType.h"
#include "model/project/GlintmoteApp.h"
#include "model/drawing/MultiTexture.h"
#include "model/drawing/TextureGroup.h"
#include "tests/model/ArchiveBytes.h"

namespace
{

using Kind = CArchiveError::Kind;

// Seed values of the 17 value tracks, indexed by property id minus 100 (ids 100 to 116).
constexpr float kTrackDefaults[17] = {1, 15, 8, 12, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// Seed values of the six over-life curves, ids 117 to 122. Each curve holds its value at both
// positions 0 and 1.
constexpr float kCurveDefaults[6] = {1, 1, 2, 2, 1, 1};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Distinct values within the editors' ranges for the 16 archived floats, in record order (size,
// velocity, life, number, weight, motion randomness, bounce, spin, then their variations).
constexpr float kDistinctValues[16] = {1.5f,  2.5f,  3.5f,  4.5f,  -0.5f, 6.5f,   1.75f, 8.5f,
                                       9.5f, 10.5f, 11.5f, 12.5f, 2.25f, 14.5f, 0.625f, 16.5f};
// Distinct values for the 17 archived ints, in record order; the colour and transparency
// repeats, the angles and the frame delay within their controls' ranges.
constexpr int kDistinctInts[17] = {101, 102, 103, 104, 105, 106, 107, 7, 8, 110, 111, 112, 113, 114, 115, 16, 117};

// A one-frame shape of a single pixel byte, enough to tell a copy from its source by name and
// pixels.
std::unique_ptr<CMultiTexture> MakeShape(const char* name)
{
    auto shape = std::make_unique<CMultiTexture>();
    shape->m_name = name;
    auto frame = std::make_unique<CTexture>();
    frame->m_width = frame->m_height = frame->m_bytesPerLine = 1;
    frame->m_pixels = {42};
    shape->m_frames.push_back(std::move(frame));
    return shape;
}

// Replaces a track's keys with the given pairs in the order given, without sorting or checking, so
// tests can build out-of-order tracks.
void SetValueKeys(CDataTrack& track, std::initializer_list<std::pair<int, float>> keys)
{
    track.clear();
    for (const auto& [frame, value] : keys)
    {
        track.push_back(std::make_unique<CDataKey>(value));
        track.back()->m_frame = frame;
    }
}

// Checks the frame and value of each key in order, after the count.
void ExpectKeys(const CDataTrack& track, std::initializer_list<std::pair<int, float>> keys)
{
    ASSERT_EQ(track.size(), keys.size());
    std::size_t i = 0;
    for (const auto& [frame, value] : keys)
    {
        EXPECT_EQ(track[i]->m_frame, frame) << "key " << i;
        EXPECT_EQ(track[i]->m_value, value) << "key " << i;
        ++i;
    }
}

TEST(EmParticleTypeTracksTest, NewTypeSeedsEveryTrackWithItsDefaults)
{
    const CEmParticleType type;
    // Ids 100 to 116 are value tracks, each seeded with one key at frame 0.
    for (int id = 100; id <= 116; ++id)
    {
        ASSERT_NE(type.ValueTrack(id), nullptr) << id;
        ExpectKeys(*type.ValueTrack(id), {{0, kTrackDefaults[id - 100]}});
    }
    for (int id = 117; id <= 122; ++id)
    {
        const COverLifeCurve* curve = type.OverLifeCurve(id);
        ASSERT_NE(curve, nullptr) << id;
        ASSERT_EQ(curve->size(), 2u);
        EXPECT_EQ((*curve)[0]->m_position, 0.0f);
        EXPECT_EQ((*curve)[1]->m_position, 1.0f);
        EXPECT_EQ((*curve)[0]->m_value, kCurveDefaults[id - 117]);
        EXPECT_EQ((*curve)[1]->m_value, kCurveDefaults[id - 117]);
    }
    // Ids just outside each range return null, and so does 117 asked for as a value track, so the
    // two lookups do not overlap.
    for (int id : {99, 117, 123})
        EXPECT_EQ(type.ValueTrack(id), nullptr) << id;
    for (int id : {116, 123})
        EXPECT_EQ(type.OverLifeCurve(id), nullptr) << id;
    // With only frame-0 keys, GetLastKeyFrame gives -1.
    EXPECT_EQ(type.GetLastKeyFrame(), -1);
}

TEST(EmParticleTypeTracksTest, EvaluationFeedsEachValueFieldFromItsTrack)
{
    CEmParticleType type;
    SetValueKeys(*type.ValueTrack(PROP_PT_SIZE), {{0, 2}, {10, 12}});
    SetValueKeys(*type.ValueTrack(PROP_PT_BOUNCE_VAR), {{0, 0}, {4, 1}});
    SetValueKeys(*type.ValueTrack(PROP_PT_VISIBILITY), {{0, 0.5f}});
    // At frame 5, size lies halfway between 2 and 12, giving 7. Bounce variation holds its last
    // key (1) past frame 4. Number keeps its seed of 15.
    type.EvaluateAtFrame(5);
    EXPECT_FLOAT_EQ(type.m_size, 7.0f);
    EXPECT_FLOAT_EQ(type.m_bounceVar, 1.0f);
    EXPECT_FLOAT_EQ(type.m_visibility, 0.5f);
    EXPECT_FLOAT_EQ(type.m_number, 15.0f);
    // The last key frame across all tracks is 10, from size.
    EXPECT_EQ(type.GetLastKeyFrame(), 10);
}

TEST(EmParticleTypeTracksTest, ShiftingMovesOnlyAnimatedValueTracks)
{
    CEmParticleType type;
    SetValueKeys(*type.ValueTrack(PROP_PT_LIFE), {{0, 5}, {20, 9}});
    SetValueKeys(*type.ValueTrack(PROP_PT_SPIN), {{0, 5}});
    // Life {0:5, 20:9} shifted 10 later keeps a frame-0 key with the first value and moves both
    // keys, giving {0:5, 10:5, 30:9}. The one-key spin track is not shifted.
    type.ShiftKeysLater(10);
    ExpectKeys(*type.ValueTrack(PROP_PT_LIFE), {{0, 5}, {10, 5}, {30, 9}});
    ExpectKeys(*type.ValueTrack(PROP_PT_SPIN), {{0, 5}});

    SetValueKeys(*type.ValueTrack(PROP_PT_VISIBILITY), {{0, 5}, {5, 6}, {20, 9}});
    // Visibility {0:5, 5:6, 20:9} shifted 10 earlier: keys at 0 and 5 land at or before 0 and the
    // later one (6) is kept at 0, while 20 becomes 10.
    type.ShiftKeysEarlier(10);
    ExpectKeys(*type.ValueTrack(PROP_PT_VISIBILITY), {{0, 6}, {10, 9}});
    // Shifting leaves curve positions alone.
    EXPECT_EQ((*type.OverLifeCurve(PROP_PT_SIZE_OVER_LIFE))[1]->m_position, 1.0f);
}

class EmParticleTypeTest : public ::testing::Test
{
protected:
    EmParticleTypeTest()
    {
        // Two project shapes and two folders of two library shapes each. ProjectShape and
        // LibraryShape pick the second entry, which a reference stores as index 1.
        m_app.m_projectShapes.push_back(MakeShape("first"));
        m_app.m_projectShapes.push_back(MakeShape("project"));
        for (int f = 0; f < 2; ++f)
        {
            auto folder = std::make_unique<CTextureGroup>();
            folder->m_shapes.push_back(MakeShape("a"));
            folder->m_shapes.push_back(MakeShape("b"));
            m_app.m_shapeFolders.push_back(std::move(folder));
        }
    }

    CMultiTexture* ProjectShape() const { return m_app.m_projectShapes[1].get(); }
    CMultiTexture* LibraryShape() const { return m_app.m_shapeFolders[1]->m_shapes[1].get(); }

    // A type whose every archived field holds a value of its own.
    std::unique_ptr<CEmParticleType> MakeDistinctType() const
    {
        auto type = std::make_unique<CEmParticleType>();
        // ValueFields and FlagFields list pointers in record order, so these loops give each
        // archived field its own value.
        const std::vector<float*> values = ValueFields(*type);
        for (std::size_t i = 0; i < values.size(); ++i)
            *values[i] = kDistinctValues[i];
        const std::vector<int*> ints = FlagFields(*type);
        for (std::size_t i = 0; i < ints.size(); ++i)
            *ints[i] = kDistinctInts[i];
        type->m_attachAmount = 0.75f;
        type->m_name = "Sparks";
        // Two colour points, the second at position 1, and one alpha point at position 0.
        type->m_colorPoints.push_back(std::make_unique<CColorPoint>(10, 20, 30));
        type->m_colorPoints.push_back(std::make_unique<CColorPoint>(40, 50, 60));
        type->m_colorPoints[1]->m_position = 1.0f;
        type->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        // A three-key number track puts a multi-key track into the record.
        SetValueKeys(*type->ValueTrack(PROP_PT_NUMBER), {{0, 3}, {12, 30}, {40, 7}});
        type->m_refPointX = -2.5f;
        type->m_refPointY = 6.25f;
        // With the app as the fixture leaves it, this shape is stored in project form (0, 1), as
        // the record test expects.
        type->m_shape = ProjectShape();
        return type;
    }

    // The 16 archived floats, in record order.
    static std::vector<float*> ValueFields(CEmParticleType& t)
    {
        return {&t.m_size,    &t.m_velocity,    &t.m_life,    &t.m_number,    &t.m_weight,    &t.m_motionRand,
                &t.m_bounce,  &t.m_spin,        &t.m_sizeVar, &t.m_velocityVar, &t.m_lifeVar, &t.m_numberVar,
                &t.m_weightVar, &t.m_motionRandVar, &t.m_bounceVar, &t.m_spinVar};
    }
    // The archived ints: the three before the attach amount, the six after it, then the seven
    // after the name, in record order.
    static std::vector<int*> FlagFields(CEmParticleType& t)
    {
        return {&t.m_intense,    &t.m_singleParticle, &t.m_preserveColor,  &t.m_attached,       &t.m_flipX,
                &t.m_flipY,      &t.m_randomStartFrame, &t.m_colorCycles,  &t.m_alphaCycles,    &t.m_linkAlphaToColor,
                &t.m_alignToMotion, &t.m_randomAngle, &t.m_keepAligned,    &t.m_specifiedAngle, &t.m_alignOffset,
                &t.m_frameDelay, &t.m_randomColorNoCycle};
    }

    // Offset of the shape reference in a stored type named `name`: class record, 16 floats,
    // 11 fields, the name and 7 ints.
    static std::size_t ShapeReferenceOffset(const std::string& name)
    {
        // Class record, 16 four-byte floats, 11 four-byte fields, one length byte before the name,
        // then 7 four-byte ints. For "Sparks" this gives 21 + 64 + 44 + 1 + 6 + 28 = 164.
        return 21 + 64 + 44 + 1 + name.size() + 28;
    }

    CGlintmoteApp m_app;
};

TEST_F(EmParticleTypeTest, RecordHoldsEveryFieldInOrderAndReadsBack)
{
    const auto type = MakeDistinctType();

    ArchiveBytes expected;
    expected.NewClass("CEmParticleType", 20);
    for (float value : kDistinctValues)
        expected.Float(value);
    // Four ints from kDistinctInts[0..3] come before the attach amount.
    expected.Int(101).Int(102).Int(103).Int(104).Float(0.75f);
    for (int i = 4; i < 10; ++i)
        expected.Int(kDistinctInts[i]);
    expected.String("Sparks");
    for (int i = 10; i < 17; ++i)
        expected.Int(kDistinctInts[i]);
    // Shape reference in project form: 0, then index 1 for the second project shape.
    expected.Int(0).Int(1);
    // Colour points: count 2, each with three colour bytes and a position.
    expected.Word(2).NewClass("CColorPoint", 1).Byte(10).Byte(20).Byte(30).Float(0.0f);
    expected.ClassRef(3).Byte(40).Byte(50).Byte(60).Float(1.0f);
    // Indices: particle type class 1 and object 2, colour points 3 to 5, alpha point 6 and 7.
    expected.Word(1).NewClass("CAlphaPoint", 1).Byte(255).Float(0.0f);
    // The first value track holds only its seed 1 and introduces CDataKey as class 8.
    expected.Word(1).NewClass("CDataKey", 1).Int(0).Float(1.0f);
    // The number track comes second with its three keys. The other value tracks follow, holding
    // their seeds.
    expected.Word(3).ClassRef(8).Int(0).Float(3.0f).ClassRef(8).Int(12).Float(30.0f).ClassRef(8).Int(40).Float(7.0f);
    for (int i = 2; i < 16; ++i)
        expected.Word(1).ClassRef(8).Int(0).Float(kTrackDefaults[i]);
    // CDataKey is class 8 and its 18 keys are 9 to 26, so the curve key class is 27.
    expected.Word(2).NewClass("CDataOverLifeKey", 1).Float(0.0f).Float(1.0f).ClassRef(27).Float(1.0f).Float(1.0f);
    // The other five curves each hold their seed at positions 0 and 1.
    for (int i = 1; i < 6; ++i)
    {
        expected.Word(2).ClassRef(27).Float(0.0f).Float(kCurveDefaults[i]);
        expected.ClassRef(27).Float(1.0f).Float(kCurveDefaults[i]);
    }
    // The last value track (id 116, seed 1) follows the curves.
    expected.Word(1).ClassRef(8).Int(0).Float(1.0f);
    expected.Float(-2.5f).Float(6.25f);

    const auto bytes = StoreObject(*type);
    ASSERT_EQ(bytes, expected.Get());

    auto loaded = LoadObject<CEmParticleType>(bytes);
    // Storing the loaded type gives back the same bytes, so every stored field is read.
    EXPECT_EQ(StoreObject(*loaded), bytes);
    EXPECT_EQ(loaded->m_shape, ProjectShape());
    EXPECT_EQ(loaded->m_name, "Sparks");
    // Loading replaced the seed keys rather than adding to them.
    EXPECT_EQ(loaded->ValueTrack(PROP_PT_NUMBER)->size(), 3u);
    EXPECT_EQ(loaded->OverLifeCurve(PROP_PT_SIZE_OVER_LIFE)->size(), 2u);
}

TEST_F(EmParticleTypeTest, ShapeReferenceTakesTheLibraryOrTheProjectForm)
{
    const auto stranger = MakeShape("nowhere");
    const struct
    {
        const char* what;
        int libraryBusy;
        CMultiTexture* shape;
        int first, second;
        CMultiTexture* readBack;
    } cases[] = {
        {"library shape", 1, LibraryShape(), 1, 1, LibraryShape()},
        {"project shape", 0, ProjectShape(), 0, 1, ProjectShape()},
        {"no shape in the library", 1, nullptr, -1, -1, nullptr},
        {"no shape in the project", 0, nullptr, 0, -1, nullptr},
        {"shape outside the library", 1, ProjectShape(), -1, -1, nullptr},
        {"shape outside the project", 0, stranger.get(), 0, -1, nullptr},
    };
    // With the library busy, a shape is stored as (folder, shape), e.g. (1, 1), and a missing
    // shape as (-1, -1). Otherwise it is stored as (0, project index), with (0, -1) for none. A
    // shape not found in the list searched is stored as none and reads back as null.
    for (const auto& c : cases)
    {
        m_app.m_libraryBusy = c.libraryBusy;
        auto type = MakeDistinctType();
        type->m_shape = c.shape;
        const auto bytes = StoreObject(*type);
        const std::size_t at = ShapeReferenceOffset(type->m_name);
        // The eight bytes of the reference's two ints.
        const std::vector<std::uint8_t> reference(bytes.begin() + at, bytes.begin() + at + 8);
        EXPECT_EQ(reference, ArchiveBytes().Int(c.first).Int(c.second).Get()) << c.what;
        EXPECT_EQ(LoadObject<CEmParticleType>(bytes)->m_shape, c.readBack) << c.what;
    }
}

TEST_F(EmParticleTypeTest, ReferenceThatNamesNoShapeIsRefused)
{
    const struct
    {
        int libraryBusy;
        int first, second;
    } cases[] = {{1, 2, 0}, {1, 0, 2}, {1, -1, 0}, {1, 0, -1}, {0, 0, 2}, {0, 0, -2}};
    for (const auto& c : cases)
    {
        m_app.m_libraryBusy = c.libraryBusy;
        auto bytes = StoreObject(*MakeDistinctType());
        const auto reference = ArchiveBytes().Int(c.first).Int(c.second).Get();
        std::copy(reference.begin(), reference.end(), bytes.begin() + ShapeReferenceOffset("Sparks"));
        EXPECT_EQ(LoadErrorKind<CEmParticleType>(bytes), Kind::BadValue) << c.first << ", " << c.second;
    }
}

TEST_F(EmParticleTypeTest, Schema19HasNoReferencePointAndOtherSchemasAreRefused)
{
    auto bytes = StoreObject(*MakeDistinctType());
    // Dropping the last 8 bytes removes the reference point's two floats.
    bytes.resize(bytes.size() - 8);
    // Byte 2 holds the schema number in this record's class header.
    bytes[2] = 19;
    const auto loaded = LoadObject<CEmParticleType>(bytes);
    EXPECT_EQ(loaded->m_refPointX, 0.0f);
    EXPECT_EQ(loaded->m_refPointY, 0.0f);
    EXPECT_EQ(loaded->m_name, "Sparks");

    // Schema 21 is refused.
    bytes[2] = 21;
    EXPECT_EQ(LoadErrorKind<CEmParticleType>(bytes), Kind::BadSchema);
}

TEST_F(EmParticleTypeTest, KeepAlignedIsClearedOnLoadingWithoutAlignment)
{
    auto type = MakeDistinctType();
    type->m_alignToMotion = 0;
    type->m_keepAligned = 1;
    // Loaded with keep-aligned set and align-to-motion clear, keep-aligned is cleared. With both
    // set, it stays.
    EXPECT_EQ(LoadObject<CEmParticleType>(StoreObject(*type))->m_keepAligned, 0);
    type->m_alignToMotion = 1;
    EXPECT_EQ(LoadObject<CEmParticleType>(StoreObject(*type))->m_keepAligned, 1);
}

TEST_F(EmParticleTypeTest, EmptyTracksAndMalformedGradientsAndCurvesAreNeitherWrittenNorRead)
{
    const struct
    {
        const char* what;
        void (*spoil)(CEmParticleType&);
    } cases[] = {
        {"value track without keys", [](CEmParticleType& t) { t.ValueTrack(PROP_PT_BOUNCE_VAR)->clear(); }},
        {"curve without keys", [](CEmParticleType& t) { t.OverLifeCurve(PROP_PT_BOUNCE_OVER_LIFE)->clear(); }},
        {"no colour point", [](CEmParticleType& t) { t.m_colorPoints.clear(); }},
        {"no alpha point", [](CEmParticleType& t) { t.m_alphaPoints.clear(); }},
        {"alpha before the start", [](CEmParticleType& t) { t.m_alphaPoints[0]->m_position = -0.1f; }},
        {"curve positions descending",
         [](CEmParticleType& t) {
             COverLifeCurve& curve = *t.OverLifeCurve(PROP_PT_SPIN_OVER_LIFE);
             curve[0]->m_position = 0.5f;
             curve[1]->m_position = 0.25f;
         }},
        {"curve past the end",
         [](CEmParticleType& t) { (*t.OverLifeCurve(PROP_PT_SIZE_OVER_LIFE))[1]->m_position = 1.5f; }},
        {"256 alpha points",
         [](CEmParticleType& t) {
             while (t.m_alphaPoints.size() < 256)
                 t.m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(1));
         }},
    };
    for (const auto& c : cases)
    {
        auto type = MakeDistinctType();
        c.spoil(*type);
        try
        {
            // Each spoilt type makes the store throw WriteFailed instead of writing a record.
            StoreObject(*type);
            ADD_FAILURE() << c.what << " was written";
        }
        catch (const CArchiveError& error)
        {
            EXPECT_EQ(error.kind(), Kind::WriteFailed) << c.what;
        }
    }

    auto full = MakeDistinctType();
    // 255 alpha points still store and load; the case above shows 256 is refused.
    while (full->m_alphaPoints.size() < 255)
        full->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(1));
    EXPECT_EQ(LoadObject<CEmParticleType>(StoreObject(*full))->m_alphaPoints.size(), 255u);

    // Files spoilt by hand: the colour positions follow the shape reference, after the count,
    // the class record and three colour bytes; the visibility track comes just before the
    // reference point.
    const auto good = StoreObject(*MakeDistinctType());
    // From the reference, skip its 8 bytes, the 2-byte colour count, the 17-byte CColorPoint class
    // record and three colour bytes to reach the first position. The second position follows after
    // that float, a 2-byte class reference and three bytes.
    const std::size_t firstColor = ShapeReferenceOffset("Sparks") + 8 + 2 + 17 + 3;
    const std::size_t secondColor = firstColor + 4 + 2 + 3;
    const auto patchFloat = [](std::vector<std::uint8_t>& bytes, std::size_t at, float value) {
        const auto encoded = ArchiveBytes().Float(value).Get();
        std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // Confirms that the offset lands on the second colour's stored position of 1 before patching.
    ASSERT_EQ(std::vector<std::uint8_t>(good.begin() + static_cast<std::ptrdiff_t>(secondColor),
                                        good.begin() + static_cast<std::ptrdiff_t>(secondColor) + 4),
              ArchiveBytes().Float(1.0f).Get());
    auto pastTheEnd = good;
    patchFloat(pastTheEnd, secondColor, 1.5f);
    EXPECT_EQ(LoadErrorKind<CEmParticleType>(pastTheEnd), Kind::BadValue);
    auto descending = good;
    patchFloat(descending, firstColor, 0.5f);
    patchFloat(descending, secondColor, 0.25f);
    EXPECT_EQ(LoadErrorKind<CEmParticleType>(descending), Kind::BadValue);
    auto noVisibility = good;
    // The visibility track's 12 bytes are a 2-byte count, a 2-byte class reference, a frame and a
    // value. Zeroing the count's first byte and erasing the other 10 bytes leaves a track with no
    // keys.
    const auto visibility = noVisibility.end() - 8 - 12;
    visibility[0] = 0;
    noVisibility.erase(visibility + 2, visibility + 12);
    EXPECT_EQ(LoadErrorKind<CEmParticleType>(noVisibility), Kind::BadValue);
}

TEST_F(EmParticleTypeTest, ValuesBeyondTheEditorsRangesAreKeptAsStored)
{
    // Each case sets values past the editors' ranges before the type is written, then checks
    // what was read back. The ranges are 30 steps of the particle-type graph's unit for the value
    // (weight and spin from -15 to 15 steps), 0 to 2 on the curves and the particle page's
    // control ranges (attach 0.1 to 1, repeats 0 to 10, angles 0 to 359, frame delay -1 to 18).
    const struct
    {
        const char* what;
        void (*spoil)(CEmParticleType&);
        bool (*check)(const CEmParticleType&);
    } cases[] = {
        {"number 3.4e10 in the field and its track",
         [](CEmParticleType& t) {
             t.m_number = 3.4e10f;
             SetValueKeys(*t.ValueTrack(PROP_PT_NUMBER), {{0, 3.4e10f}, {12, 30.0f}});
         },
         [](const CEmParticleType& t) {
             const CDataTrack& track = *t.ValueTrack(PROP_PT_NUMBER);
             return t.m_number == 3.4e10f && track[0]->m_value == 3.4e10f && track[1]->m_value == 30.0f;
         }},
        {"velocity 80 and its keys 80 and 120",
         [](CEmParticleType& t) {
             t.m_velocity = 80.0f;
             SetValueKeys(*t.ValueTrack(PROP_PT_VELOCITY), {{0, 80.0f}, {20, 120.0f}});
         },
         [](const CEmParticleType& t) {
             const CDataTrack& track = *t.ValueTrack(PROP_PT_VELOCITY);
             return t.m_velocity == 80.0f && track[0]->m_value == 80.0f && track[1]->m_value == 120.0f;
         }},
        {"life -1", [](CEmParticleType& t) { t.m_life = -1.0f; },
         [](const CEmParticleType& t) { return t.m_life == -1.0f; }},
        {"size key 40", [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_SIZE), {{0, 40.0f}}); },
         [](const CEmParticleType& t) { return (*t.ValueTrack(PROP_PT_SIZE))[0]->m_value == 40.0f; }},
        {"weight -7", [](CEmParticleType& t) { t.m_weight = -7.0f; },
         [](const CEmParticleType& t) { return t.m_weight == -7.0f; }},
        {"spin variation 1e6", [](CEmParticleType& t) { t.m_spinVar = 1e6f; },
         [](const CEmParticleType& t) { return t.m_spinVar == 1e6f; }},
        {"bounce variation -0.5", [](CEmParticleType& t) { t.m_bounceVar = -0.5f; },
         [](const CEmParticleType& t) { return t.m_bounceVar == -0.5f; }},
        {"visibility key 3", [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_VISIBILITY), {{0, 3.0f}}); },
         [](const CEmParticleType& t) { return (*t.ValueTrack(PROP_PT_VISIBILITY))[0]->m_value == 3.0f; }},
        {"curve values 3.5 and -1",
         [](CEmParticleType& t) {
             (*t.OverLifeCurve(PROP_PT_VELOCITY_OVER_LIFE))[0]->m_value = 3.5f;
             (*t.OverLifeCurve(PROP_PT_VELOCITY_OVER_LIFE))[1]->m_value = -1.0f;
         },
         [](const CEmParticleType& t) {
             const COverLifeCurve& curve = *t.OverLifeCurve(PROP_PT_VELOCITY_OVER_LIFE);
             return curve[0]->m_value == 3.5f && curve[1]->m_value == -1.0f;
         }},
        {"attach amount 5", [](CEmParticleType& t) { t.m_attachAmount = 5.0f; },
         [](const CEmParticleType& t) { return t.m_attachAmount == 5.0f; }},
        {"repeats 1000 and -3",
         [](CEmParticleType& t) {
             t.m_colorCycles = 1000;
             t.m_alphaCycles = -3;
         },
         [](const CEmParticleType& t) { return t.m_colorCycles == 1000 && t.m_alphaCycles == -3; }},
        {"angles 720 and -90",
         [](CEmParticleType& t) {
             t.m_specifiedAngle = 720;
             t.m_alignOffset = -90;
         },
         [](const CEmParticleType& t) { return t.m_specifiedAngle == 720 && t.m_alignOffset == -90; }},
        {"frame delay 2^31 - 1", [](CEmParticleType& t) { t.m_frameDelay = INT32_MAX; },
         [](const CEmParticleType& t) { return t.m_frameDelay == INT32_MAX; }},
        {"frame delay -7", [](CEmParticleType& t) { t.m_frameDelay = -7; },
         [](const CEmParticleType& t) { return t.m_frameDelay == -7; }},
    };
    // Each case stores and loads, then checks the spoilt fields, so loading does not clamp values
    // to the editors' ranges.
    for (const auto& c : cases)
    {
        auto type = MakeDistinctType();
        c.spoil(*type);
        const auto loaded = LoadObject<CEmParticleType>(StoreObject(*type));
        EXPECT_TRUE(c.check(*loaded)) << c.what;
    }
}

TEST_F(EmParticleTypeTest, ValuesThatAreNoNumbersAndKeysOutOfFrameOrderAreRefused)
{
    const struct
    {
        const char* what;
        void (*spoil)(CEmParticleType&);
    } cases[] = {
        {"size NaN", [](CEmParticleType& t) { t.m_size = kNaN; }},
        {"spin variation -infinity", [](CEmParticleType& t) { t.m_spinVar = -kInfinity; }},
        {"attach amount NaN", [](CEmParticleType& t) { t.m_attachAmount = kNaN; }},
        {"reference point infinite", [](CEmParticleType& t) { t.m_refPointY = kInfinity; }},
        {"number key infinite",
         [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_NUMBER), {{0, 3}, {8, kInfinity}}); }},
        {"curve value NaN",
         [](CEmParticleType& t) { (*t.OverLifeCurve(PROP_PT_BOUNCE_OVER_LIFE))[1]->m_value = kNaN; }},
        {"two life keys at frame 12",
         [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_LIFE), {{0, 1}, {12, 2}, {12, 3}}); }},
        {"visibility keys at frames 0, 40, 12",
         [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_VISIBILITY), {{0, 1}, {40, 0}, {12, 0.5f}}); }},
        {"size key at the lowest int frame",
         [](CEmParticleType& t) { SetValueKeys(*t.ValueTrack(PROP_PT_SIZE), {{INT32_MIN, 1}, {0, 2}}); }},
    };
    // Each spoilt type still stores, but loading refuses it with BadValue. This covers
    // non-numbers, repeated or falling frames, and a key at INT32_MIN even though the frames rise.
    for (const auto& c : cases)
    {
        auto type = MakeDistinctType();
        c.spoil(*type);
        EXPECT_EQ(LoadErrorKind<CEmParticleType>(StoreObject(*type)), Kind::BadValue) << c.what;
    }
}

TEST_F(EmParticleTypeTest, CopyTakesEveryValueAndSharesOrCopiesTheShape)
{
    auto source = MakeDistinctType();
    // The copy starts enabled even though the source is disabled; visibility is taken from the
    // source.
    source->m_enabled = 0;
    source->m_visibility = 0.5f;
    m_app.m_libraryBusy = 0;

    {
        // A second argument of 0 makes the copy point at the source's shape.
        const CEmParticleType sharing(*source, 0);
        // The copy stores the same bytes as the source, so every archived field is taken.
        EXPECT_EQ(StoreObject(sharing), StoreObject(*source));
        EXPECT_EQ(sharing.m_shape, ProjectShape());
        EXPECT_EQ(sharing.m_enabled, 1);
        EXPECT_EQ(sharing.m_visibility, 0.5f);
        EXPECT_NE(sharing.m_colorPoints[0].get(), source->m_colorPoints[0].get());
        EXPECT_NE(sharing.ValueTrack(PROP_PT_NUMBER)->front().get(), source->ValueTrack(PROP_PT_NUMBER)->front().get());
    }
    // Destroying the sharing copy leaves the shared project shape intact.
    EXPECT_EQ(ProjectShape()->m_frames.size(), 1u);

    // A second argument of 1 gives the copy its own shape, with the same name and pixels.
    const CEmParticleType owning(*source, 1);
    ASSERT_NE(owning.m_shape, nullptr);
    EXPECT_NE(owning.m_shape, ProjectShape());
    EXPECT_EQ(owning.m_shape->m_name, "project");
    EXPECT_EQ(owning.m_shape->m_frames[0]->m_pixels, ProjectShape()->m_frames[0]->m_pixels);

    source->m_shape = nullptr;
    // With no shape in the source, an owning copy has none either.
    EXPECT_EQ(CEmParticleType(*source, 1).m_shape, nullptr);
}

} // namespace
