// The deflector: archive record, evaluation at a frame, hit test, track and key operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>

#include "model/ArchiveBytes.h"
#include "model/layers/Deflector.h"
#include "model/project/GlintmoteApp.h"
#include "model/geometry/HitCodes.h"
#include "model/layers/Layer.h"
#include "model/keys/PropertyIds.h"

namespace
{

// The fixture's CGlintmoteApp must exist while deflectors are built and used.
// DefaultsHoldOneKeyInEachTrack shows that a new deflector records its address. Other tests set
// the app's current frame or curved-keys setting to steer HitTest and SetPositionKey.
class DeflectorTest : public ::testing::Test
{
protected:
    CGlintmoteApp m_app;
};

// Name "Wall", bounce 0.5, hits 0.75, thickness 6, visible; one linear position key; a point
// with one key and a point without keys; Active (0: 1) and Angle (0: 0, 10: 90).
std::unique_ptr<CDeflector> MakeSampleDeflector()
{
    auto deflector = std::make_unique<CDeflector>();
    deflector->m_name = "Wall";
    deflector->m_bounce = 0.5f;
    deflector->m_hits = 0.75f;
    deflector->m_thickness = 6.0f;
    deflector->m_visible = 1;
    // The position key is built by hand and keeps its default frame, which the record writes as 0.
    // Its handles (-30, 0) and (30, 0) appear in the record as in-x, in-y, out-x and out-y.
    auto key = std::make_unique<CKey>();
    key->m_x = 10.0f;
    key->m_y = 20.0f;
    key->m_inX = -30.0f;
    key->m_outX = 30.0f;
    deflector->m_positionKeys.push_back(std::move(key));
    deflector->m_points.push_back(std::make_unique<CEPoint>(-20.0f, 0.0f));
    // Only the first point gets a key, so the record carries a key count of 1 for it and 0 for the
    // second point.
    deflector->m_points.back()->SetKey(0, -20.0f, 0.0f);
    deflector->m_points.push_back(std::make_unique<CEPoint>(20.0f, 0.0f));
    // Frame 10 joins the default Angle key at frame 0, giving the record's two Angle keys. The
    // Active track keeps its single default key of 1.
    deflector->SetTrackKey(10, PROP_DEFLECTOR_ANGLE, 90.0f);
    return deflector;
}

// Builds the record up to, but not including, the Active and Angle tracks, so tests can append
// broken tracks. `schema` lets a test write a schema other than 4.
ArchiveBytes SampleDeflectorRecordUpToTracks(std::uint16_t schema = 4)
{
    ArchiveBytes w;
    // Each new class record takes an index and its object the next, so indices climb by two per
    // new class. ClassRef later names a class by that index.
    w.NewClass("CDeflector", schema); // class 1, object 2
    w.String("Wall").Float(0.5f).Float(0.75f).Float(6.0f).Int(1);
    // Count of position keys (1), then the key's class record.
    w.Word(1).NewClass("CKey", 2); // class 3, object 4
    // Key fields in the same order as MakeSampleDeflector sets them: frame 0, position (10, 20),
    // in-handle (-30, 0), out-handle (30, 0), then two ints.
    w.Int(0).Float(10.0f).Float(20.0f).Float(-30.0f).Float(0.0f).Float(30.0f).Float(0.0f).Int(0).Int(1);
    // Point count 2, with the class record written before the first point.
    w.Word(2).NewClass("CEPoint", 3); // class 5, object 6
    // The first point's coordinates are followed by its key count and the key's class.
    w.Float(-20.0f).Float(0.0f).Word(1).NewClass("CPointKey", 1); // class 7, object 8
    w.Int(0).Float(-20.0f).Float(0.0f);
    // The second point reuses class 5 by reference, takes object index 9 and has no keys.
    w.ClassRef(5).Float(20.0f).Float(0.0f).Word(0); // object 9
    return w;
}

std::vector<std::uint8_t> SampleDeflectorRecord()
{
    ArchiveBytes w = SampleDeflectorRecordUpToTracks();
    // Active track: one key at frame 0 with value 1, which introduces CDataKey as class 10.
    w.Word(1).NewClass("CDataKey", 1).Int(0).Float(1.0f); // class 10, object 11
    // Angle track: two keys reusing class 10, value 0 at frame 0 and 90 at frame 10.
    w.Word(2).ClassRef(10).Int(0).Float(0.0f).ClassRef(10).Int(10).Float(90.0f);
    return w.Get();
}

// Returns the kind of the CArchiveError that loading throws. A load that succeeds fails the test,
// and ReadFailed is returned then only so the caller's comparison has a value.
CArchiveError::Kind DeflectorLoadErrorKind(const std::vector<std::uint8_t>& bytes)
{
    try
    {
        LoadObject<CDeflector>(bytes);
    }
    catch (const CArchiveError& error)
    {
        return error.kind();
    }
    ADD_FAILURE() << "the record loaded";
    return CArchiveError::Kind::ReadFailed;
}

} // namespace

TEST_F(DeflectorTest, DefaultsHoldOneKeyInEachTrack)
{
    CDeflector deflector(3.0f, 4.0f);
    EXPECT_EQ(deflector.m_x, 3.0f);
    EXPECT_EQ(deflector.m_y, 4.0f);
    EXPECT_EQ(deflector.m_bounce, 1.0f);
    EXPECT_EQ(deflector.m_hits, 1.0f);
    EXPECT_EQ(deflector.m_thickness, 0.0f);
    EXPECT_EQ(deflector.m_selectedPoint, -1);
    EXPECT_EQ(deflector.m_visible, 0);
    ASSERT_EQ(deflector.m_activeKeys.size(), 1u);
    EXPECT_EQ(deflector.m_activeKeys[0]->m_value, 1.0f);
    ASSERT_EQ(deflector.m_angleKeys.size(), 1u);
    EXPECT_EQ(deflector.m_angleKeys[0]->m_value, 0.0f);
    EXPECT_EQ(deflector.m_app, &m_app);
}

TEST_F(DeflectorTest, StoresTheRecordByteForByte)
{
    // Storing the hand-built deflector must match the hand-written record byte for byte, so any
    // change to field order or class numbering shows here.
    EXPECT_EQ(StoreObject(*MakeSampleDeflector()), SampleDeflectorRecord());
}

TEST_F(DeflectorTest, LoadsTheRecordInPlaceOfTheDefaultTracks)
{
    // Loading replaces the default key in each track rather than adding to it, so Angle ends with
    // 2 keys, not 3.
    auto deflector = LoadObject<CDeflector>(SampleDeflectorRecord());
    EXPECT_EQ(deflector->m_name, "Wall");
    EXPECT_EQ(deflector->m_bounce, 0.5f);
    EXPECT_EQ(deflector->m_hits, 0.75f);
    EXPECT_EQ(deflector->m_thickness, 6.0f);
    EXPECT_EQ(deflector->m_visible, 1);
    ASSERT_EQ(deflector->m_positionKeys.size(), 1u);
    EXPECT_EQ(deflector->m_positionKeys[0]->m_outX, 30.0f);
    ASSERT_EQ(deflector->m_points.size(), 2u);
    EXPECT_EQ(deflector->m_points[0]->m_keys.size(), 1u);
    EXPECT_EQ(deflector->m_points[1]->m_x, 20.0f);
    EXPECT_EQ(deflector->m_activeKeys.size(), 1u);
    ASSERT_EQ(deflector->m_angleKeys.size(), 2u);
    EXPECT_EQ(deflector->m_angleKeys[1]->m_value, 90.0f);
    // Storing the loaded deflector gives back the same bytes, so nothing read is lost.
    EXPECT_EQ(StoreObject(*deflector), SampleDeflectorRecord());
}

TEST_F(DeflectorTest, RefusesOtherSchemasEmptyTracksAndShortRecords)
{
    // The same record written under schema 3 is refused.
    ArchiveBytes oldSchema = SampleDeflectorRecordUpToTracks(3);
    EXPECT_EQ(DeflectorLoadErrorKind(oldSchema.Get()), CArchiveError::Kind::BadSchema);

    ArchiveBytes noActiveKeys = SampleDeflectorRecordUpToTracks();
    // An Active count of 0 followed by a complete Angle track is refused: a track may not be
    // empty.
    noActiveKeys.Word(0).Word(1).NewClass("CDataKey", 1).Int(0).Float(0.0f);
    EXPECT_EQ(DeflectorLoadErrorKind(noActiveKeys.Get()), CArchiveError::Kind::BadValue);

    ArchiveBytes noAngleKeys = SampleDeflectorRecordUpToTracks();
    // The Active track is well formed but the Angle count is 0.
    noAngleKeys.Word(1).NewClass("CDataKey", 1).Int(0).Float(1.0f).Word(0);
    EXPECT_EQ(DeflectorLoadErrorKind(noAngleKeys.Get()), CArchiveError::Kind::BadValue);

    std::vector<std::uint8_t> cut = SampleDeflectorRecord();
    // Dropping the last byte cuts the final Angle value short, so the reader runs out of data.
    cut.pop_back();
    EXPECT_EQ(DeflectorLoadErrorKind(cut), CArchiveError::Kind::EndOfData);
}

namespace
{

// A record with the given settings, no position keys or points, one Active key and Angle keys
// holding `angle` at the frames given.
std::vector<std::uint8_t> RecordWithValues(float bounce, float hits, float thickness, float active, float angle,
                                           std::initializer_list<std::int32_t> angleFrames = {0})
{
    ArchiveBytes w;
    w.NewClass("CDeflector", 4); // class 1, object 2
    w.String("Wall").Float(bounce).Float(hits).Float(thickness).Int(1);
    // No position keys and no points.
    w.Word(0).Word(0);
    w.Word(1).NewClass("CDataKey", 1).Int(0).Float(active); // class 3, object 4
    // The Angle key count is the list's size. Each key reuses CDataKey class 3 and holds the same
    // `angle`.
    w.Word(static_cast<std::uint16_t>(angleFrames.size()));
    for (std::int32_t frame : angleFrames)
        w.ClassRef(3).Int(frame).Float(angle);
    return w.Get();
}

} // namespace

// Loading keeps settings and key values outside the editors' ranges exactly as stored. Only
// non-numbers are refused, as the next test shows.
TEST_F(DeflectorTest, ValuesBeyondTheDialogAndGraphRangesAreKeptAsStored)
{
    // The dialog gives bounce 0..2, hits 0..1 and thickness 0..90; the graph Active 0..1 and
    // Angle -2000..2000.
    const auto high = LoadObject<CDeflector>(RecordWithValues(5.0f, 1.5f, 1000.0f, 3.0f, 5000.0f));
    EXPECT_EQ(high->m_bounce, 5.0f);
    EXPECT_EQ(high->m_hits, 1.5f);
    EXPECT_EQ(high->m_thickness, 1000.0f);
    EXPECT_EQ(high->m_activeKeys[0]->m_value, 3.0f);
    EXPECT_EQ(high->m_angleKeys[0]->m_value, 5000.0f);

    const auto low = LoadObject<CDeflector>(RecordWithValues(-1.0f, -0.5f, -3.0f, -2.0f, -1e30f));
    EXPECT_EQ(low->m_bounce, -1.0f);
    EXPECT_EQ(low->m_hits, -0.5f);
    EXPECT_EQ(low->m_thickness, -3.0f);
    EXPECT_EQ(low->m_activeKeys[0]->m_value, -2.0f);
    EXPECT_EQ(low->m_angleKeys[0]->m_value, -1e30f);
}

TEST_F(DeflectorTest, RefusesValuesThatAreNoNumbersAndAngleKeysOutOfFrameOrder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(DeflectorLoadErrorKind(RecordWithValues(nan, 1.0f, 0.0f, 1.0f, 0.0f)), CArchiveError::Kind::BadValue);
    EXPECT_EQ(DeflectorLoadErrorKind(RecordWithValues(1.0f, 1.0f, -std::numeric_limits<float>::infinity(), 1.0f, 0.0f)),
              CArchiveError::Kind::BadValue);
    // Frames 0, 10, 10 are refused because of the repeated frame, and 0, 10, 5 because the frames
    // fall. Strictly rising frames 0, 5, 10 load all three keys.
    EXPECT_EQ(DeflectorLoadErrorKind(RecordWithValues(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, {0, 10, 10})),
              CArchiveError::Kind::BadValue);
    EXPECT_EQ(DeflectorLoadErrorKind(RecordWithValues(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, {0, 10, 5})),
              CArchiveError::Kind::BadValue);
    EXPECT_EQ(LoadObject<CDeflector>(RecordWithValues(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, {0, 5, 10}))->m_angleKeys.size(),
              3u);
}

TEST_F(DeflectorTest, CopyOwnsItsOwnPointsAndKeysAndBelongsToNoLayer)
{
    auto source = MakeSampleDeflector();
    source->m_selectedPoint = 1;
    CLayer layer;
    source->m_layer = &layer;
    // The copy constructor leaves m_layer null but keeps the selected point.
    CDeflector copy(*source);
    EXPECT_EQ(copy.m_layer, nullptr);
    EXPECT_EQ(copy.m_selectedPoint, 1);
    // The copy stores exactly the source's record.
    EXPECT_EQ(StoreObject(copy), SampleDeflectorRecord());
    // Editing the copy's point key and replacing its frame-10 Angle key leave the source as it
    // was, so the copy holds its own points and keys.
    copy.m_points[0]->m_keys[0]->m_x = 99.0f;
    copy.SetTrackKey(10, PROP_DEFLECTOR_ANGLE, 45.0f);
    EXPECT_EQ(source->m_points[0]->m_keys[0]->m_x, -20.0f);
    EXPECT_EQ(source->m_angleKeys[1]->m_value, 90.0f);
}

TEST_F(DeflectorTest, InactiveBeforeTheFirstActiveKeyWithTheAngleHeld)
{
    CDeflector deflector;
    // Moving the only Active key to frame 10 makes every earlier frame inactive.
    deflector.m_activeKeys[0]->m_frame = 10;
    deflector.SetTrackKey(0, PROP_DEFLECTOR_ANGLE, 20.0f);
    deflector.SetTrackKey(20, PROP_DEFLECTOR_ANGLE, 40.0f);
    // Marker angle: while inactive, EvaluateAtFrame leaves m_angle at 7 instead of reading the
    // Angle track.
    deflector.m_angle = 7.0f;
    for (int frame : {0, 9})
    {
        deflector.EvaluateAtFrame(frame);
        EXPECT_EQ(deflector.m_active, 0.0f) << frame;
        EXPECT_EQ(deflector.m_angle, 7.0f) << frame;
    }
    deflector.EvaluateAtFrame(10);
    EXPECT_EQ(deflector.m_active, 1.0f);
    // At frame 10 the deflector is active, and Angle lies halfway between 20 at frame 0 and 40 at
    // frame 20, giving 30.
    EXPECT_EQ(deflector.m_angle, 30.0f);
}

TEST_F(DeflectorTest, PointMotionAddsTheDeflectorsMoveToThePointsOwn)
{
    CDeflector deflector;
    deflector.SetPositionKey(0, 0.0f, 0.0f);
    deflector.SetPositionKey(10, 100.0f, 50.0f);
    deflector.m_points.push_back(std::make_unique<CEPoint>());
    CEPoint& point = *deflector.m_points[0];
    point.SetKey(0, 0.0f, 0.0f);
    point.SetKey(10, 10.0f, 20.0f);

    // Evaluating frame 4 first records the positions that the step to frame 5 is measured from.
    deflector.EvaluateAtFrame(4);
    const float x4 = deflector.m_x;
    const float y4 = deflector.m_y;
    deflector.EvaluateAtFrame(5);
    // Frame 5 lies halfway between the point's keys, so x is 5. The point's own step from frame 4
    // is 1 in x and 2 in y.
    EXPECT_EQ(point.m_x, 5.0f);
    // m_dx and m_dy are the deflector's move since the last evaluation plus the point's own move.
    EXPECT_EQ(point.m_dx, (deflector.m_x - x4) + 1.0f);
    EXPECT_EQ(point.m_dy, (deflector.m_y - y4) + 2.0f);

    const float x5 = deflector.m_x;
    const float y5 = deflector.m_y;
    // Jumping back to frame 0 puts the point at 0. m_dx and m_dy then hold only the deflector's
    // move; the point's own step of (-5, -10) is not added.
    deflector.EvaluateAtFrame(0);
    EXPECT_EQ(point.m_x, 0.0f);
    EXPECT_EQ(point.m_dx, deflector.m_x - x5);
    EXPECT_EQ(point.m_dy, deflector.m_y - y5);
}

namespace
{

// One hit-test case: a label, the mouse position, the Alt flag, the expected hit code, and the
// m_selectedPoint expected after the call.
struct DeflectorHitCase
{
    const char* what;
    int x;
    int y;
    bool alt;
    int expected;
    int selectedPoint;
};

} // namespace

// A deflector at (100, 100) turned by 90 degrees with points (-20, 0) and (20, 0), which lie at
// (100, 120) and (100, 80) on the layer, and a curved key at the current frame 5 with handles
// (-30, 0) and (0, 30).
class DeflectorHitTest : public DeflectorTest, public ::testing::WithParamInterface<DeflectorHitCase>
{
protected:
    void SetUp() override
    {
        // Frame 5 makes the curved key at frame 5 the one whose handles can be hit.
        m_app.m_currentFrame = 5;
        m_deflector.m_x = 100.0f;
        m_deflector.m_y = 100.0f;
        m_deflector.m_angle = 90.0f;
        m_deflector.m_points.push_back(std::make_unique<CEPoint>(-20.0f, 0.0f));
        m_deflector.m_points.push_back(std::make_unique<CEPoint>(20.0f, 0.0f));
        m_deflector.SetPositionKey(0, 0.0f, 0.0f);
        m_deflector.SetPositionKey(5, 100.0f, 100.0f);
        // The key at frame 5 sits at (100, 100), so its in-handle lies at (70, 100) and its
        // out-handle at (100, 130).
        CKey& key = *m_deflector.m_positionKeys[1];
        key.m_linear = 0;
        key.m_inX = -30.0f;
        key.m_inY = 0.0f;
        key.m_outX = 0.0f;
        key.m_outY = 30.0f;
        // A stale selection of 7. Handle hits leave it, point hits set it to the point's index,
        // and every other case resets it to -1.
        m_deflector.m_selectedPoint = 7;
    }

    CDeflector m_deflector;
};

TEST_P(DeflectorHitTest, ReturnsTheCodeOfWhatLiesUnderTheMouse)
{
    const DeflectorHitCase& c = GetParam();
    EXPECT_EQ(m_deflector.HitTest(c.x, c.y, c.alt), c.expected) << c.what;
    EXPECT_EQ(m_deflector.m_selectedPoint, c.selectedPoint) << c.what;
}

// Each target is paired with a near miss. "where the unrotated point would be" (80, 100) shows
// that points are tested after rotation. "centre" (103, 97) falls through to the deflector itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeflectorHitTest,
    ::testing::Values(DeflectorHitCase{"in-handle 4 away", 74, 100, false, HIT_DEFLECTOR_KEY_IN, 7},
                      DeflectorHitCase{"in-handle with Alt", 70, 103, true, HIT_DEFLECTOR_KEY_IN_ALT, 7},
                      DeflectorHitCase{"in-handle 5 away", 65, 100, false, HIT_NONE, -1},
                      DeflectorHitCase{"out-handle 3 away", 100, 133, false, HIT_DEFLECTOR_KEY_OUT, 7},
                      DeflectorHitCase{"out-handle with Alt", 100, 130, true, HIT_DEFLECTOR_KEY_OUT_ALT, 7},
                      DeflectorHitCase{"out-handle 4 away", 100, 134, false, HIT_NONE, -1},
                      DeflectorHitCase{"rotated point 4 away", 104, 120, false, HIT_DEFLECTOR_POINT, 0},
                      DeflectorHitCase{"rotated second point", 100, 80, true, HIT_DEFLECTOR_POINT, 1},
                      DeflectorHitCase{"where the unrotated point would be", 80, 100, false, HIT_NONE, -1},
                      DeflectorHitCase{"point 5 away", 105, 120, false, HIT_NONE, -1},
                      DeflectorHitCase{"centre", 103, 97, false, HIT_DEFLECTOR, -1}));

TEST_F(DeflectorTest, HandlesOfLinearOrLoneKeysAreNeverHit)
{
    m_app.m_currentFrame = 0;
    // The deflector sits at (500, 500), so its body lies far from the mouse positions tried.
    CDeflector deflector(500.0f, 500.0f);
    deflector.SetPositionKey(0, 0.0f, 0.0f);
    deflector.m_positionKeys[0]->m_linear = 0;
    // With only one key, the curved key's in-handle at (-30, 0) is not hit.
    EXPECT_EQ(deflector.HitTest(-30, 0), HIT_NONE) << "a lone curved key";
    deflector.SetPositionKey(10, 100.0f, 0.0f);
    deflector.m_positionKeys[0]->m_linear = 1;
    // Once a second key exists, a linear first key's out-handle at (30, 0) is still not hit.
    // Making the key curved again lets a mouse 3 away hit it.
    EXPECT_EQ(deflector.HitTest(33, 0), HIT_NONE) << "a linear key";
    deflector.m_positionKeys[0]->m_linear = 0;
    EXPECT_EQ(deflector.HitTest(33, 0), HIT_DEFLECTOR_KEY_OUT);
}

TEST_F(DeflectorTest, SetPositionKeyFollowsTheKeysCurvedSetting)
{
    m_app.m_currentFrame = 10;
    CDeflector deflector;
    // SetPositionKey returns 1 when it adds a key.
    EXPECT_EQ(deflector.SetPositionKey(0, 0.0f, 0.0f), 1);
    EXPECT_EQ(deflector.SetPositionKey(20, 100.0f, 0.0f), 1);
    m_app.m_keysCurved = 1;
    // With the app's curved setting on, the new key is made curved with out-handle (30, 0). The
    // keys made before stay uncurved.
    EXPECT_EQ(deflector.SetPositionKey(10, 50.0f, 50.0f), 1);
    ASSERT_EQ(deflector.m_positionKeys.size(), 3u);
    const CKey& middle = *deflector.m_positionKeys[1];
    EXPECT_EQ(middle.m_linear, 0);
    EXPECT_EQ(middle.m_curved, 1);
    EXPECT_EQ(middle.m_outX, 30.0f);
    EXPECT_EQ(middle.m_outY, 0.0f);
    EXPECT_EQ(deflector.HasCurvedKeyAt(10), 1);
    EXPECT_EQ(deflector.HasCurvedKeyAt(20), 0);

    // Setting a key on an existing frame returns 0 and moves the key while keeping its handles.
    EXPECT_EQ(deflector.SetPositionKey(10, 60.0f, 40.0f), 0);
    EXPECT_EQ(middle.m_x, 60.0f);
    EXPECT_EQ(middle.m_outX, 30.0f);
}

TEST_F(DeflectorTest, TrackKeysByPropertyId)
{
    CDeflector deflector;
    // A new key returns 1, and replacing the key on the same frame returns 0.
    EXPECT_EQ(deflector.SetTrackKey(5, PROP_DEFLECTOR_ACTIVE, 0.0f), 1);
    EXPECT_EQ(deflector.SetTrackKey(5, PROP_DEFLECTOR_ACTIVE, 1.0f), 0);
    // A property id belonging to another kind of layer changes nothing and returns 0.
    EXPECT_EQ(deflector.SetTrackKey(5, PROP_BLOCKER_ACTIVE, 1.0f), 0);
    EXPECT_EQ(deflector.m_activeKeys.size(), 2u);
    // The Active key at frame 0 is kept. Deleting an Angle key at frame 5, where none exists, does
    // nothing either.
    deflector.DeleteTrackKey(0, PROP_DEFLECTOR_ACTIVE);
    deflector.DeleteTrackKey(5, PROP_DEFLECTOR_ANGLE);
    EXPECT_EQ(deflector.m_activeKeys.size(), 2u);
    deflector.DeleteTrackKey(5, PROP_DEFLECTOR_ACTIVE);
    EXPECT_EQ(deflector.m_activeKeys.size(), 1u);
}

TEST_F(DeflectorTest, ShiftsKeysToTheFirstActiveFrameAndBack)
{
    CDeflector deflector;
    deflector.m_activeKeys[0]->m_frame = 10;
    deflector.SetTrackKey(30, PROP_DEFLECTOR_ACTIVE, 0.0f);
    deflector.SetTrackKey(4, PROP_DEFLECTOR_ANGLE, 45.0f);
    deflector.SetPositionKey(0, 1.0f, 1.0f);
    deflector.SetPositionKey(12, 2.0f, 2.0f);

    // The first Active frame is 10, so every key moves 10 earlier. Active 10 and 30 become 0 and
    // 20, and position 12 becomes 2. Angle keys 0 and 4 both land at or before 0, and the later
    // one (45) is kept.
    deflector.ShiftKeysToFirstActiveFrame();
    EXPECT_EQ(deflector.m_activeKeys[0]->m_frame, 0);
    EXPECT_EQ(deflector.m_activeKeys[1]->m_frame, 20);
    ASSERT_EQ(deflector.m_angleKeys.size(), 1u) << "of keys that share a frame the later remains";
    EXPECT_EQ(deflector.m_angleKeys[0]->m_value, 45.0f);
    EXPECT_EQ(deflector.m_positionKeys[1]->m_frame, 2);

    // Shifting 8 later keeps a key at frame 0 holding the first value and moves the keys to 8 and
    // 28. The one-key Angle track is not shifted.
    deflector.ShiftKeysLater(8);
    ASSERT_EQ(deflector.m_activeKeys.size(), 3u);
    EXPECT_EQ(deflector.m_activeKeys[1]->m_frame, 8);
    EXPECT_EQ(deflector.m_activeKeys[2]->m_frame, 28);
    EXPECT_EQ(deflector.m_angleKeys.size(), 1u);
}

TEST_F(DeflectorTest, CopyAndClearTracks)
{
    CDeflector source;
    source.SetTrackKey(3, PROP_DEFLECTOR_ANGLE, 9.0f);
    CDeflector deflector;
    // ClearTracks leaves the tracks empty, here Active.
    deflector.ClearTracks();
    EXPECT_TRUE(deflector.m_activeKeys.empty());
    deflector.CopyTracks(source);
    ASSERT_EQ(deflector.m_angleKeys.size(), 2u);
    // CopyTracks gives the deflector its own copies of the source's keys rather than sharing them.
    EXPECT_NE(deflector.m_angleKeys[1].get(), source.m_angleKeys[1].get());
}

namespace
{

// Where a deflector's point lies on the layer.
std::pair<float, float> LayerPositionOf(const CDeflector& deflector, const CEPoint& point)
{
    // Turns the point by the deflector's angle, then adds the deflector's position.
    float rx = 0.0f;
    float ry = 0.0f;
    CDeflector::RotatePoint(point.m_x, point.m_y, deflector.m_angle, &rx, &ry);
    return {rx + deflector.m_x, ry + deflector.m_y};
}

} // namespace

TEST_F(DeflectorTest, CenterOnPointsKeepsARotatedLineInPlaceAndMovesTheWholePath)
{
    CDeflector deflector;
    deflector.m_angle = 90.0f;
    deflector.SetPositionKey(0, 0.0f, 0.0f);
    deflector.SetPositionKey(10, 50.0f, 0.0f);
    deflector.SetPositionKey(20, 50.0f, 50.0f);
    // Frame 0 puts the deflector at its first key (0, 0). Evaluation also reads the Angle track's
    // default 0, so the angle is set again on the next line.
    deflector.EvaluateAtFrame(0);
    deflector.m_angle = 90.0f;
    deflector.m_points.push_back(std::make_unique<CEPoint>(10.0f, 0.0f));
    deflector.m_points.back()->SetKey(0, 10.0f, 0.0f);
    deflector.m_points.back()->SetKey(10, 10.0f, 10.0f);
    deflector.m_points.push_back(std::make_unique<CEPoint>(30.0f, 20.0f)); // no keys

    // Layer positions taken before centring are compared afterwards to show that the points do not
    // move on the layer.
    const auto before0 = LayerPositionOf(deflector, *deflector.m_points[0]);
    const auto before1 = LayerPositionOf(deflector, *deflector.m_points[1]);
    deflector.CenterOnPoints();

    // Centre (20, 10), turned by 90 degrees: (10, -20).
    EXPECT_NEAR(deflector.m_x, 10.0f, 1e-4f);
    EXPECT_NEAR(deflector.m_y, -20.0f, 1e-4f);
    // Every position key moves by the same (10, -20): (0, 0), (50, 0) and (50, 50) become these.
    const float expectedKeys[3][2] = {{10.0f, -20.0f}, {60.0f, -20.0f}, {60.0f, 30.0f}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(deflector.m_positionKeys[k]->m_x, expectedKeys[k][0], 1e-4f) << k;
        EXPECT_NEAR(deflector.m_positionKeys[k]->m_y, expectedKeys[k][1], 1e-4f) << k;
    }
    const auto after0 = LayerPositionOf(deflector, *deflector.m_points[0]);
    const auto after1 = LayerPositionOf(deflector, *deflector.m_points[1]);
    EXPECT_NEAR(after0.first, before0.first, 1e-4f);
    EXPECT_NEAR(after0.second, before0.second, 1e-4f);
    EXPECT_NEAR(after1.first, before1.first, 1e-4f);
    EXPECT_NEAR(after1.second, before1.second, 1e-4f);
    // Points and their keys move by -(20, 10). Key (10, 10) becomes (-10, 0), and the keyless
    // point (30, 20) becomes (10, 10).
    EXPECT_EQ(deflector.m_points[0]->m_keys[1]->m_x, -10.0f);
    EXPECT_EQ(deflector.m_points[0]->m_keys[1]->m_y, 0.0f);
    EXPECT_EQ(deflector.m_points[1]->m_x, 10.0f);
    EXPECT_EQ(deflector.m_points[1]->m_y, 10.0f);
}

TEST_F(DeflectorTest, CenterOnPointsWithoutPointsChangesNothing)
{
    CDeflector deflector(5.0f, 6.0f);
    // With no points, the position is left as it was.
    deflector.CenterOnPoints();
    EXPECT_EQ(deflector.m_x, 5.0f);
    EXPECT_EQ(deflector.m_y, 6.0f);
}
