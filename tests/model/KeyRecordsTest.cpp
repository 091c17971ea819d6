// Archive records of the key and gradient-point classes and of the keyed point.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "model/keys/DataKey.h"
#include "model/keys/DataOverLifeKey.h"
#include "model/keys/EPoint.h"
#include "model/keys/Key.h"
#include "model/keys/PointKey.h"
#include "tests/model/ArchiveBytes.h"

namespace
{


// The bytes begin with the element count as a word, followed by each element's class tag and
// fields, as the expected byte lists below spell out.
template <class T>
std::vector<std::uint8_t> StoreArray(const std::vector<std::unique_ptr<T>>& items)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteObjectArray(items);
    return ar.Bytes();
}

// Puts a copy of item into a one-element array, so single records are checked in the same array
// form that StoreArray and LoadArray use. This means T needs a copy constructor.
template <class T>
std::vector<std::uint8_t> StoreOne(const T& item)
{
    std::vector<std::unique_ptr<T>> items;
    items.push_back(std::make_unique<T>(item));
    return StoreArray(items);
}

// The BytesLeft check fails a record whose reader stops before the end, even when every field it
// did read compares equal. The returned vector owns the loaded objects.
template <class T>
std::vector<std::unique_ptr<T>> LoadArray(const std::vector<std::uint8_t>& bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    auto items = ar.ReadObjectArray<T>();
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return items;
}

// Returns the kind carried by the CArchiveError that the load throws. If the load succeeds,
// ADD_FAILURE fails the test and WriteFailed is returned, which differs from the BadSchema and
// BadValue that callers compare with. Exceptions of any other type pass on to the test framework.
template <class T>
CArchiveError::Kind ArrayLoadErrorKind(const std::vector<std::uint8_t>& bytes)
{
    try
    {
        LoadArray<T>(bytes);
    }
    catch (const CArchiveError& error)
    {
        return error.kind();
    }
    ADD_FAILURE() << "the load did not fail";
    return CArchiveError::Kind::WriteFailed;
}

} // namespace

// With two keys of one class, only the first element carries the full class record (name and
// schema 1). CDataKey is the array's first entry and takes index 1, so the second element writes
// only the class reference 0x8001. Each CDataKey record is its frame as an int followed by its
// value as a float.
TEST(KeyRecords, DataKeyArrayHasClassRecordOnceThenClassReference)
{
    std::vector<std::unique_ptr<CDataKey>> keys;
    keys.push_back(std::make_unique<CDataKey>(2.5f));
    keys.push_back(std::make_unique<CDataKey>(-1.0f));
    keys[1]->m_frame = 300;

    const auto expected = ArchiveBytes()
                              .Word(2)
                              .NewClass("CDataKey", 1)
                              .Int(0)
                              .Float(2.5f)
                              .Word(0x8001)
                              .Int(300)
                              .Float(-1.0f)
                              .Get();
    const auto bytes = StoreArray(keys);
    EXPECT_EQ(bytes, expected);

    const auto loaded = LoadArray<CDataKey>(bytes);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->m_frame, 0);
    EXPECT_EQ(loaded[0]->m_value, 2.5f);
    EXPECT_EQ(loaded[1]->m_frame, 300);
    EXPECT_EQ(loaded[1]->m_value, -1.0f);
}

// Schema 2 of CKey writes the frame, the position, the in-handle, the out-handle and then the
// curved and linear flags, in that order. ASSERT on the bytes stops the test before the load,
// whose field checks would only repeat a byte mismatch.
TEST(KeyRecords, KeyRecordIsNineFieldsInOrderAndRoundTrips)
{
    CKey key;
    key.m_frame = 7;
    key.m_x = 1.5f;
    key.m_y = -2.0f;
    key.m_inX = -3.0f;
    key.m_inY = 4.0f;
    key.m_outX = 5.0f;
    key.m_outY = -6.0f;
    key.m_curved = 1;
    key.m_linear = 0;

    const auto expected = ArchiveBytes()
                              .Word(1)
                              .NewClass("CKey", 2)
                              .Int(7)
                              .Float(1.5f)
                              .Float(-2.0f)
                              .Float(-3.0f)
                              .Float(4.0f)
                              .Float(5.0f)
                              .Float(-6.0f)
                              .Int(1)
                              .Int(0)
                              .Get();
    const auto bytes = StoreOne(key);
    ASSERT_EQ(bytes, expected);

    const auto loaded = LoadArray<CKey>(bytes);
    ASSERT_EQ(loaded.size(), 1u);
    const CKey& k = *loaded[0];
    EXPECT_EQ(k.m_frame, 7);
    EXPECT_EQ(k.m_x, 1.5f);
    EXPECT_EQ(k.m_y, -2.0f);
    EXPECT_EQ(k.m_inX, -3.0f);
    EXPECT_EQ(k.m_inY, 4.0f);
    EXPECT_EQ(k.m_outX, 5.0f);
    EXPECT_EQ(k.m_outY, -6.0f);
    EXPECT_EQ(k.m_curved, 1);
    EXPECT_EQ(k.m_linear, 0);
}

// Each class writes its fields back to back, with no count or padding. CPointKey writes its frame,
// then x and y. CDataOverLifeKey writes its position before its value, though its constructor
// takes only the value. CColorPoint writes three bytes and then its position. CAlphaPoint writes
// one byte and then its position.
TEST(KeyRecords, SmallRecordsAreTheirFieldsInOrderAndRoundTrip)
{
    CPointKey pointKey;
    pointKey.m_frame = 12;
    pointKey.m_x = 3.0f;
    pointKey.m_y = -4.0f;
    const auto pointBytes = StoreOne(pointKey);
    EXPECT_EQ(pointBytes, ArchiveBytes().Word(1).NewClass("CPointKey", 1).Int(12).Float(3.0f).Float(-4.0f).Get());
    const auto points = LoadArray<CPointKey>(pointBytes);
    EXPECT_EQ(points[0]->m_frame, 12);
    EXPECT_EQ(points[0]->m_x, 3.0f);
    EXPECT_EQ(points[0]->m_y, -4.0f);

    CDataOverLifeKey overLife(0.75f);
    overLife.m_position = 0.5f;
    const auto curveBytes = StoreOne(overLife);
    EXPECT_EQ(curveBytes, ArchiveBytes().Word(1).NewClass("CDataOverLifeKey", 1).Float(0.5f).Float(0.75f).Get());
    const auto curve = LoadArray<CDataOverLifeKey>(curveBytes);
    EXPECT_EQ(curve[0]->m_position, 0.5f);
    EXPECT_EQ(curve[0]->m_value, 0.75f);

    CColorPoint color(10, 20, 30);
    color.m_position = 0.25f;
    const auto colorBytes = StoreOne(color);
    EXPECT_EQ(colorBytes,
              ArchiveBytes().Word(1).NewClass("CColorPoint", 1).Byte(10).Byte(20).Byte(30).Float(0.25f).Get());
    const auto colors = LoadArray<CColorPoint>(colorBytes);
    EXPECT_EQ(colors[0]->m_red, 10);
    EXPECT_EQ(colors[0]->m_green, 20);
    EXPECT_EQ(colors[0]->m_blue, 30);
    EXPECT_EQ(colors[0]->m_position, 0.25f);

    CAlphaPoint alpha(200);
    alpha.m_position = 1.0f;
    const auto alphaBytes = StoreOne(alpha);
    EXPECT_EQ(alphaBytes, ArchiveBytes().Word(1).NewClass("CAlphaPoint", 1).Byte(200).Float(1.0f).Get());
    const auto alphas = LoadArray<CAlphaPoint>(alphaBytes);
    EXPECT_EQ(alphas[0]->m_alpha, 200);
    EXPECT_EQ(alphas[0]->m_position, 1.0f);
}

// The fields checked here start at 0, except that a CKey starts linear with m_linear 1. The
// one-argument constructors set only the value or the colour.
TEST(KeyRecords, ConstructorsGiveTheDocumentedStart)
{
    const CKey key;
    EXPECT_EQ(key.m_frame, 0);
    EXPECT_EQ(key.m_x, 0.0f);
    EXPECT_EQ(key.m_y, 0.0f);
    EXPECT_EQ(key.m_linear, 1);
    EXPECT_EQ(CDataKey(4.0f).m_frame, 0);
    EXPECT_EQ(CDataKey(4.0f).m_value, 4.0f);
    EXPECT_EQ(CDataOverLifeKey(4.0f).m_position, 0.0f);
    EXPECT_EQ(CDataOverLifeKey(4.0f).m_value, 4.0f);
    const CColorPoint black;
    EXPECT_EQ(black.m_red + black.m_green + black.m_blue, 0);
    EXPECT_EQ(black.m_position, 0.0f);
    EXPECT_EQ(CAlphaPoint().m_alpha, 0);
    EXPECT_EQ(CAlphaPoint(255).m_position, 0.0f);
}

// The CKey bodies are laid out as a valid schema-2 record, so the schema word alone causes the
// refusal, both below it (1) and above it (3). CDataKey refuses 2, and CEPoint refuses 2 with a
// body of a position and an empty key array.
TEST(KeyRecords, OtherSchemasAreRefused)
{
    for (std::uint16_t schema : {1, 3})
    {
        ArchiveBytes record;
        record.Word(1).NewClass("CKey", schema).Int(0);
        for (int i = 0; i < 6; ++i)
            record.Float(0.0f);
        // The curved flag 0 and linear flag 1 close the nine fields.
        record.Int(0).Int(1);
        EXPECT_EQ(ArrayLoadErrorKind<CKey>(record.Get()), CArchiveError::Kind::BadSchema) << "schema " << schema;
    }
    EXPECT_EQ(ArrayLoadErrorKind<CDataKey>(ArchiveBytes().Word(1).NewClass("CDataKey", 2).Int(0).Float(0.0f).Get()),
              CArchiveError::Kind::BadSchema);
    EXPECT_EQ(ArrayLoadErrorKind<CEPoint>(ArchiveBytes().Word(1).NewClass("CEPoint", 2).Float(0.0f).Float(0.0f).Word(0).Get()),
              CArchiveError::Kind::BadSchema);
}

// The keyed point writes its position and then its keys as an embedded object array, with count
// word 2 before the CPointKey records. m_dx and m_dy are set to 9 here but are not written, so
// they load back as 0.
TEST(KeyRecords, KeyedPointStoresPositionThenKeysButNotItsMotion)
{
    std::vector<std::unique_ptr<CEPoint>> points;
    points.push_back(std::make_unique<CEPoint>(1.0f, 2.0f));
    CEPoint& point = *points[0];
    point.m_dx = 9.0f;
    point.m_dy = 9.0f;
    // SetKey adds a key at the given frame with that position. The key at frame 0 repeats the
    // point's own position (1, 2), and the key at frame 10 is reached through the class reference
    // 0x8003.
    point.SetKey(0, 1.0f, 2.0f);
    point.SetKey(10, 5.0f, 6.0f);

    const auto expected = ArchiveBytes()
                              .Word(1)
                              .NewClass("CEPoint", 3)
                              .Float(1.0f)
                              .Float(2.0f)
                              .Word(2)
                              .NewClass("CPointKey", 1)
                              .Int(0)
                              .Float(1.0f)
                              .Float(2.0f)
                              .Word(0x8003) // CEPoint took index 1, the point 2, CPointKey 3
                              .Int(10)
                              .Float(5.0f)
                              .Float(6.0f)
                              .Get();
    const auto bytes = StoreArray(points);
    EXPECT_EQ(bytes, expected);

    const auto loaded = LoadArray<CEPoint>(bytes);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->m_x, 1.0f);
    EXPECT_EQ(loaded[0]->m_y, 2.0f);
    EXPECT_EQ(loaded[0]->m_dx, 0.0f);
    ASSERT_EQ(loaded[0]->m_keys.size(), 2u);
    EXPECT_EQ(loaded[0]->m_keys[1]->m_frame, 10);
    EXPECT_EQ(loaded[0]->m_keys[1]->m_y, 6.0f);
}

// Each row breaks one rule and must fail with BadValue. The frame limit sits at ±10,000,000:
// 10,000,001 and -10,000,001 are refused, as are both int extremes. NaN or infinity is refused in
// every float field tried, from key values and handles to curve positions and point coordinates.
// The closing checks show that the nearest legal values still load.
TEST(KeyRecords, FramesBeyondReachAndValuesThatAreNoNumbersAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto dataKey = [](std::int32_t frame, float value) {
        return ArchiveBytes().Word(1).NewClass("CDataKey", 1).Int(frame).Float(value).Get();
    };
    const auto pointKey = [](std::int32_t frame, float x, float y) {
        return ArchiveBytes().Word(1).NewClass("CPointKey", 1).Int(frame).Float(x).Float(y).Get();
    };
    // A position key whose handle field at index `field` (0 to 5 after the frame) holds `value`.
    const auto key = [](std::int32_t frame, int field, float value) {
        ArchiveBytes w;
        w.Word(1).NewClass("CKey", 2).Int(frame);
        for (int i = 0; i < 6; ++i)
            w.Float(i == field ? value : 1.0f);
        return w.Int(0).Int(1).Get();
    };
    const auto curveKey = [](float position, float value) {
        return ArchiveBytes().Word(1).NewClass("CDataOverLifeKey", 1).Float(position).Float(value).Get();
    };
    const auto point = [](float x, float y) {
        // The key count word is 0, so only the two position floats are checked.
        return ArchiveBytes().Word(1).NewClass("CEPoint", 3).Float(x).Float(y).Word(0).Get();
    };
    // Each row holds a name for the failure message and the ArrayLoadErrorKind instantiation for
    // its class, so records of different classes fit in one array.
    const struct
    {
        const char* what;
        CArchiveError::Kind (*load)(const std::vector<std::uint8_t>&);
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"value key at the lowest int frame", ArrayLoadErrorKind<CDataKey>, dataKey(INT32_MIN, 1.0f)},
        {"value key past the last frame", ArrayLoadErrorKind<CDataKey>, dataKey(10'000'001, 1.0f)},
        {"position key before the first frame", ArrayLoadErrorKind<CKey>, key(-10'000'001, 0, 1.0f)},
        {"point key at the highest int frame", ArrayLoadErrorKind<CPointKey>, pointKey(INT32_MAX, 0.0f, 0.0f)},
        {"value NaN", ArrayLoadErrorKind<CDataKey>, dataKey(0, nan)},
        {"position x infinite", ArrayLoadErrorKind<CKey>, key(0, 0, inf)},
        {"out-handle y NaN", ArrayLoadErrorKind<CKey>, key(0, 5, nan)},
        {"point key y minus infinity", ArrayLoadErrorKind<CPointKey>, pointKey(0, 0.0f, -inf)},
        {"curve position NaN", ArrayLoadErrorKind<CDataOverLifeKey>, curveKey(nan, 1.0f)},
        {"curve value infinite", ArrayLoadErrorKind<CDataOverLifeKey>, curveKey(0.5f, inf)},
        {"keyed point x NaN", ArrayLoadErrorKind<CEPoint>, point(nan, 0.0f)},
    };
    for (const auto& c : refused)
        EXPECT_EQ(c.load(c.bytes), CArchiveError::Kind::BadValue) << c.what;

    // These values sit one step inside the refused ones: frame 10,000,000 for a value key and
    // -10,000,000 for a position key. A finite negative curve value such as -3 also loads.
    EXPECT_EQ(LoadArray<CDataKey>(dataKey(10'000'000, 2.0f))[0]->m_frame, 10'000'000);
    EXPECT_EQ(LoadArray<CKey>(key(-10'000'000, 0, 1.0f))[0]->m_frame, -10'000'000);
    EXPECT_EQ(LoadArray<CDataOverLifeKey>(curveKey(0.5f, -3.0f))[0]->m_value, -3.0f);
}

// A keyed point's key frames must rise strictly. A repeated frame (10, 10) and a falling frame (20
// after 10) both fail with BadValue, while 0, 10, 20 loads all three keys.
TEST(KeyRecords, PointPathOutOfFrameOrderIsRefused)
{
    // A keyed point whose keys lie at the frames given.
    const auto point = [](std::initializer_list<std::int32_t> frames) {
        ArchiveBytes w;
        w.Word(1).NewClass("CEPoint", 3).Float(0.0f).Float(0.0f).Word(static_cast<std::uint16_t>(frames.size()));
        bool first = true;
        for (std::int32_t frame : frames)
        {
            // The CEPoint class takes index 1 and the point object index 2, so the first CPointKey
            // class record becomes index 3, which every later key refers to. Each key's x equals
            // its frame and y is 1.
            if (first)
                w.NewClass("CPointKey", 1); // class 3
            else
                w.ClassRef(3);
            first = false;
            w.Int(frame).Float(static_cast<float>(frame)).Float(1.0f);
        }
        return w.Get();
    };
    EXPECT_EQ(ArrayLoadErrorKind<CEPoint>(point({0, 10, 10})), CArchiveError::Kind::BadValue);
    EXPECT_EQ(ArrayLoadErrorKind<CEPoint>(point({0, 20, 10})), CArchiveError::Kind::BadValue);
    EXPECT_EQ(LoadArray<CEPoint>(point({0, 10, 20}))[0]->m_keys.size(), 3u);
}
