// The blocker: archive record, copy, evaluation at a frame, hit test, background layer choice
// and the key operations it shares with the deflector.
#include <gtest/gtest.h>

#include "model/ArchiveBytes.h"
#include "model/layers/Blocker.h"
#include "model/project/GlintmoteApp.h"
#include "model/geometry/HitCodes.h"
#include "model/layers/Layer.h"
#include "model/keys/PropertyIds.h"

namespace
{

// Blockers are made inside each test body, so every one is built after this app exists and
// destroyed before it; a new blocker points its m_app at it, and HitTest reads its current frame.
class BlockerTest : public ::testing::Test
{
protected:
    CGlintmoteApp m_app;
};

// Name "Rock", reserved 7, layers below on; one curved position key; a point with one key and
// a point without keys; Active (0: 1) and Angle (0: 0, 10: 90).
std::unique_ptr<CBlocker> MakeSampleBlocker()
{
    // Every value set here has a counterpart in SampleBlockerRecord, and the round-trip test
    // compares stored bytes exactly, so change both together.
    auto blocker = std::make_unique<CBlocker>();
    blocker->m_name = "Rock";
    blocker->m_reserved = 7;
    blocker->m_useLayersBelow = 1;
    auto key = std::make_unique<CKey>();
    key->m_frame = 3;
    key->m_x = 10.0f;
    key->m_y = 20.0f;
    key->m_inX = -30.0f;
    key->m_outX = 30.0f;
    key->m_linear = 0;
    blocker->m_positionKeys.push_back(std::move(key));
    blocker->m_points.push_back(std::make_unique<CEPoint>(-20.0f, 0.0f));
    // The first point gets one key at frame 0 and the second none, matching the Word(1) and
    // Word(0) key counts in the record.
    blocker->m_points.back()->SetKey(0, -20.0f, 0.0f);
    blocker->m_points.push_back(std::make_unique<CEPoint>(20.0f, 5.0f));
    // The angle track keeps its default key 0: 0 and gains 10: 90, while the active track keeps
    // only its default key 0: 1, so the record has one active key and two angle keys.
    blocker->SetTrackKey(10, PROP_BLOCKER_ANGLE, 90.0f);
    return blocker;
}

// The record up to the two tracks; schema 4 has no layers-below flag.
ArchiveBytes SampleBlockerRecordUpToTracks(std::uint16_t schema = 5)
{
    // The trailing comments count archive indices: each NewClass takes one for the class and one
    // for its object, and each ClassRef object takes one more, which is why the second point
    // refers back to class 5 and the later data keys to class 10.
    ArchiveBytes w;
    w.NewClass("CBlocker", schema); // class 1, object 2
    w.String("Rock").Int(7);
    // Schemas 3 and 6 still write the flag, so their records differ from a valid one in the schema
    // word alone and the refusal test checks only the schema.
    if (schema != 4)
        w.Int(1);
    // These three ints equal the default reserved colour {255, 0, 255}; a copy resets its colour
    // to that default and must still store this exact record.
    w.Int(255).Int(0).Int(255);
    w.Word(1).NewClass("CKey", 2); // class 3, object 4
    // The frame and position, then -30 and 30 with a zero after each, then two ints, in the order
    // a CKey is stored.
    w.Int(3).Float(10.0f).Float(20.0f).Float(-30.0f).Float(0.0f).Float(30.0f).Float(0.0f).Int(0).Int(0);
    w.Word(2).NewClass("CEPoint", 3); // class 5, object 6
    w.Float(-20.0f).Float(0.0f).Word(1).NewClass("CPointKey", 1); // class 7, object 8
    w.Int(0).Float(-20.0f).Float(0.0f);
    // The second point reuses the CEPoint class by reference instead of a new class entry, and its
    // key count is zero.
    w.ClassRef(5).Float(20.0f).Float(5.0f).Word(0); // object 9
    return w;
}

std::vector<std::uint8_t> SampleBlockerRecord(std::uint16_t schema = 5)
{
    ArchiveBytes w = SampleBlockerRecordUpToTracks(schema);
    // The active track's key introduces the CDataKey class, so both angle keys refer to it as
    // class 10.
    w.Word(1).NewClass("CDataKey", 1).Int(0).Float(1.0f); // class 10, object 11
    w.Word(2).ClassRef(10).Int(0).Float(0.0f).ClassRef(10).Int(10).Float(90.0f);
    return w.Get();
}

// If the load succeeds, the test is failed here and ReadFailed is returned, a kind none of the
// callers expect, so their own check fails as well.
CArchiveError::Kind BlockerLoadErrorKind(const std::vector<std::uint8_t>& bytes)
{
    try
    {
        LoadObject<CBlocker>(bytes);
    }
    catch (const CArchiveError& error)
    {
        return error.kind();
    }
    ADD_FAILURE() << "the record loaded";
    return CArchiveError::Kind::ReadFailed;
}

// Appends the four corners in order around a square centred on the blocker's origin, with no keys
// on them.
CBlocker& AddSquare(CBlocker& blocker, float half)
{
    for (const auto& [x, y] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}})
        blocker.m_points.push_back(std::make_unique<CEPoint>(x, y));
    return blocker;
}

} // namespace

TEST_F(BlockerTest, DefaultsHoldOneKeyInEachTrack)
{
    CBlocker blocker(3.0f, 4.0f);
    EXPECT_EQ(blocker.m_x, 3.0f);
    EXPECT_EQ(blocker.m_y, 4.0f);
    EXPECT_EQ(blocker.m_active, 1.0f);
    EXPECT_EQ(blocker.m_selectedPoint, -1);
    EXPECT_EQ(blocker.m_reservedColor, (std::array<std::int32_t, 3>{255, 0, 255}));
    EXPECT_EQ(blocker.m_useLayersBelow, 0);
    ASSERT_EQ(blocker.m_activeKeys.size(), 1u);
    EXPECT_EQ(blocker.m_activeKeys[0]->m_value, 1.0f);
    ASSERT_EQ(blocker.m_angleKeys.size(), 1u);
    EXPECT_EQ(blocker.m_angleKeys[0]->m_value, 0.0f);
    EXPECT_EQ(blocker.m_app, &m_app);
    EXPECT_FALSE(blocker.HasImage());
}

TEST_F(BlockerTest, StoresAndLoadsTheRecordByteForByte)
{
    EXPECT_EQ(StoreObject(*MakeSampleBlocker()), SampleBlockerRecord());

    auto blocker = LoadObject<CBlocker>(SampleBlockerRecord());
    EXPECT_EQ(blocker->m_name, "Rock");
    EXPECT_EQ(blocker->m_reserved, 7);
    EXPECT_EQ(blocker->m_useLayersBelow, 1);
    ASSERT_EQ(blocker->m_positionKeys.size(), 1u);
    EXPECT_EQ(blocker->m_positionKeys[0]->m_frame, 3);
    ASSERT_EQ(blocker->m_points.size(), 2u);
    EXPECT_EQ(blocker->m_points[0]->m_keys.size(), 1u);
    EXPECT_EQ(blocker->m_activeKeys.size(), 1u);
    ASSERT_EQ(blocker->m_angleKeys.size(), 2u);
    EXPECT_EQ(blocker->m_angleKeys[1]->m_value, 90.0f);
    EXPECT_EQ(StoreObject(*blocker), SampleBlockerRecord());
}

// Storing always writes schema 5, so once the flag is set the bytes equal the schema-5 record.
TEST_F(BlockerTest, SchemaFourLoadsWithoutLayersBelowAndIsStoredAsFive)
{
    auto blocker = LoadObject<CBlocker>(SampleBlockerRecord(4));
    EXPECT_EQ(blocker->m_useLayersBelow, 0);
    EXPECT_EQ(blocker->m_reserved, 7);
    ASSERT_EQ(blocker->m_angleKeys.size(), 2u);
    blocker->m_useLayersBelow = 1;
    EXPECT_EQ(StoreObject(*blocker), SampleBlockerRecord(5));
}

TEST_F(BlockerTest, RefusesOtherSchemasEmptyTracksAndShortRecords)
{
    for (std::uint16_t schema : {3, 6})
        EXPECT_EQ(BlockerLoadErrorKind(SampleBlockerRecord(schema)), CArchiveError::Kind::BadSchema) << schema;

    ArchiveBytes noActiveKeys = SampleBlockerRecordUpToTracks();
    // An empty active track followed by a valid one-key angle track, so only the emptiness can
    // cause BadValue.
    noActiveKeys.Word(0).Word(1).NewClass("CDataKey", 1).Int(0).Float(0.0f);
    EXPECT_EQ(BlockerLoadErrorKind(noActiveKeys.Get()), CArchiveError::Kind::BadValue);

    ArchiveBytes noAngleKeys = SampleBlockerRecordUpToTracks();
    noAngleKeys.Word(1).NewClass("CDataKey", 1).Int(0).Float(1.0f).Word(0);
    EXPECT_EQ(BlockerLoadErrorKind(noAngleKeys.Get()), CArchiveError::Kind::BadValue);

    std::vector<std::uint8_t> cut = SampleBlockerRecord();
    // Dropping the last byte cuts the final float of the last angle key, so the reader runs out of
    // data.
    cut.pop_back();
    EXPECT_EQ(BlockerLoadErrorKind(cut), CArchiveError::Kind::EndOfData);
}

TEST_F(BlockerTest, CopyOwnsItsKeysAndCarriesNeitherLayersNorImage)
{
    auto source = MakeSampleBlocker();
    source->m_selectedPoint = 1;
    source->m_reservedColor = {1, 2, 3};
    CLayer layer;
    source->m_layer = &layer;
    source->m_bgLayer = &layer;
    // Pixels on the source would make it hold an image; the copy must start without one and be
    // marked for rebuilding.
    source->m_imagePixels.assign(16, 0);

    CBlocker copy(*source);
    EXPECT_EQ(copy.m_layer, nullptr);
    EXPECT_EQ(copy.m_bgLayer, nullptr);
    EXPECT_FALSE(copy.HasImage());
    EXPECT_EQ(copy.m_needsRebuild, 1);
    EXPECT_EQ(copy.m_selectedPoint, 1);
    EXPECT_EQ(copy.m_reservedColor, (std::array<std::int32_t, 3>{255, 0, 255}));
    EXPECT_EQ(StoreObject(copy), SampleBlockerRecord());
    // Changing the copy's point key and angle key leaves the source's values, so the keys are
    // owned separately.
    copy.m_points[0]->m_keys[0]->m_x = 99.0f;
    copy.SetTrackKey(10, PROP_BLOCKER_ANGLE, 45.0f);
    EXPECT_EQ(source->m_points[0]->m_keys[0]->m_x, -20.0f);
    EXPECT_EQ(source->m_angleKeys[1]->m_value, 90.0f);
}

TEST_F(BlockerTest, EvaluationReportsWhatChangesTheImage)
{
    CLayer layer;
    CBlocker blocker;
    blocker.m_layer = &layer;
    AddSquare(blocker, 5.0f);
    // A new blocker already holds the values its keys give at frame 0, so nothing is reported.
    EXPECT_EQ(blocker.EvaluateAtFrame(0), 0) << "nothing changed";

    blocker.SetTrackKey(10, PROP_BLOCKER_ANGLE, 90.0f);
    EXPECT_EQ(blocker.EvaluateAtFrame(5), 1) << "the angle changed";
    // Frame 5 lies halfway between the angle keys 0: 0 and 10: 90, giving 45.
    EXPECT_EQ(blocker.m_angle, 45.0f);
    EXPECT_EQ(blocker.EvaluateAtFrame(5), 0);

    blocker.m_points[0]->SetKey(0, -5.0f, -5.0f);
    blocker.m_points[0]->SetKey(10, -15.0f, -5.0f);
    EXPECT_EQ(blocker.EvaluateAtFrame(6), 1) << "a point moved (and the angle)";
    // Trimming the tracks back to one key and evaluating settles the blocker, so the next
    // evaluation at the same frame reports no change.
    blocker.m_angleKeys.resize(1);
    blocker.EvaluateAtFrame(10);
    blocker.m_points[0]->m_keys.resize(1);
    blocker.EvaluateAtFrame(0);
    EXPECT_EQ(blocker.EvaluateAtFrame(0), 0);

    layer.m_offsetX = 4.0f;
    EXPECT_EQ(blocker.EvaluateAtFrame(0), 1) << "the layer moved";
    // Setting the previous offset equal to the current one leaves only the angle change to be
    // reported next.
    layer.m_prevOffsetX = 4.0f;
    layer.m_angle = 10.0f;
    EXPECT_EQ(blocker.EvaluateAtFrame(0), 1) << "the layer turned";
    layer.m_prevAngle = 10.0f;
    EXPECT_EQ(blocker.EvaluateAtFrame(0), 0);
}

TEST_F(BlockerTest, EvaluationReportsAJumpPastThePathsEnd)
{
    CBlocker blocker;
    AddSquare(blocker, 5.0f);
    blocker.SetPositionKey(0, 0.0f, 0.0f);
    blocker.SetPositionKey(10, 100.0f, 0.0f);

    // The position key at frame 10 is at x 100, so frame 5 lies strictly between the two keys.
    EXPECT_EQ(blocker.EvaluateAtFrame(5), 1);
    EXPECT_GT(blocker.m_x, 0.0f);
    EXPECT_LT(blocker.m_x, 100.0f);
    EXPECT_EQ(blocker.EvaluateAtFrame(25), 1) << "jumped from inside the path to its end";
    EXPECT_EQ(blocker.m_x, 100.0f);
    EXPECT_EQ(blocker.EvaluateAtFrame(30), 0) << "held at the end";
    EXPECT_EQ(blocker.EvaluateAtFrame(10), 0) << "the last key's own frame";
}

// The active track starts at frame 10, so frame 9 is before any active key.
TEST_F(BlockerTest, InactiveBeforeTheFirstActiveKeyWithTheAngleHeld)
{
    CBlocker blocker;
    blocker.m_activeKeys[0]->m_frame = 10;
    blocker.SetTrackKey(0, PROP_BLOCKER_ANGLE, 20.0f);
    blocker.SetTrackKey(20, PROP_BLOCKER_ANGLE, 40.0f);
    blocker.m_angle = 7.0f;
    EXPECT_EQ(blocker.EvaluateAtFrame(9), 0);
    EXPECT_EQ(blocker.m_active, 0.0f);
    EXPECT_EQ(blocker.m_angle, 7.0f);
    // Frame 10 lies halfway between the angle keys at 0 and 20, giving 30.
    EXPECT_EQ(blocker.EvaluateAtFrame(10), 1);
    EXPECT_EQ(blocker.m_active, 1.0f);
    EXPECT_EQ(blocker.m_angle, 30.0f);
}

TEST_F(BlockerTest, HitCodes)
{
    EXPECT_EQ(HIT_BLOCKER, 21);
    EXPECT_EQ(HIT_BLOCKER_KEY_IN, 22);
    EXPECT_EQ(HIT_BLOCKER_KEY_OUT, 23);
    EXPECT_EQ(HIT_BLOCKER_KEY_IN_ALT, 25);
    EXPECT_EQ(HIT_BLOCKER_KEY_OUT_ALT, 26);
    EXPECT_EQ(HIT_BLOCKER_POINT, 28);

    CBlocker blocker(100.0f, 100.0f);
    blocker.m_points.push_back(std::make_unique<CEPoint>(20.0f, 0.0f));
    blocker.m_angle = 90.0f; // the point lies at (100, 80)
    // The default first key and this one at frame 4 form the path; the handle hits need a key at
    // the app's current frame, set just below.
    blocker.m_positionKeys.push_back(std::make_unique<CKey>());
    auto key = std::make_unique<CKey>();
    key->m_frame = 4;
    key->m_x = 100.0f;
    key->m_y = 100.0f;
    key->m_inX = -30.0f;
    key->m_outX = 30.0f;
    key->m_linear = 0;
    blocker.m_positionKeys.push_back(std::move(key));
    m_app.m_currentFrame = 4;

    struct Case
    {
        int x, y;
        bool alt;
        int code;
    };
    // The point at (100, 80) is hit from (100, 84), (104, 100) hits the blocker's body, and (100,
    // 95), between them, hits nothing.
    for (const Case& c : {Case{71, 100, false, HIT_BLOCKER_KEY_IN}, Case{74, 100, true, HIT_BLOCKER_KEY_IN_ALT},
                          Case{133, 100, false, HIT_BLOCKER_KEY_OUT}, Case{127, 100, true, HIT_BLOCKER_KEY_OUT_ALT},
                          Case{134, 100, false, HIT_NONE}, Case{100, 84, false, HIT_BLOCKER_POINT},
                          Case{104, 100, false, HIT_BLOCKER}, Case{100, 95, false, HIT_NONE}})
    {
        EXPECT_EQ(blocker.HitTest(c.x, c.y, c.alt), c.code) << c.x << ", " << c.y;
    }
    // A hit on the point selects it; a later hit on the body clears the selection back to -1.
    blocker.HitTest(100, 82);
    EXPECT_EQ(blocker.m_selectedPoint, 0);
    blocker.HitTest(104, 100);
    EXPECT_EQ(blocker.m_selectedPoint, -1);

    m_app.m_currentFrame = 0;
    EXPECT_EQ(blocker.HitTest(71, 100), HIT_NONE) << "no key at the current frame";
}

TEST_F(BlockerTest, BackgroundComesFromTheBlockersOwnLayerOrTheFirstBelowWithFiles)
{
    std::vector<std::unique_ptr<CLayer>> layers;
    for (int i = 0; i < 4; ++i)
        layers.push_back(std::make_unique<CLayer>());
    CBlocker blocker;
    blocker.m_layer = layers[2].get();

    // Without the layers-below flag the blocker's own layer is used whatever the others hold.
    blocker.ChooseBackgroundLayer(layers, 2);
    EXPECT_EQ(blocker.m_bgLayer, layers[2].get()) << "without layers below";

    blocker.m_useLayersBelow = 1;
    blocker.ChooseBackgroundLayer(layers, 2);
    EXPECT_EQ(blocker.m_bgLayer, layers[2].get()) << "no layer has files";

    layers[3]->m_imageCount = 1; // above the blocker's layer: never used
    layers[0]->m_imageCount = 1;
    blocker.ChooseBackgroundLayer(layers, 2);
    EXPECT_EQ(blocker.m_bgLayer, layers[0].get());

    layers[1]->m_imageCount = 2;
    // The search runs downward from the blocker's index and takes the first layer with files, so
    // layer 1 now wins over layer 0, and at the next step the own layer wins over both.
    blocker.ChooseBackgroundLayer(layers, 2);
    EXPECT_EQ(blocker.m_bgLayer, layers[1].get());

    layers[2]->m_imageCount = 1;
    blocker.ChooseBackgroundLayer(layers, 2);
    EXPECT_EQ(blocker.m_bgLayer, layers[2].get());

    blocker.ChooseBackgroundLayer(layers, 7);
    EXPECT_EQ(blocker.m_bgLayer, layers[2].get()) << "an index outside the layers keeps its own";
}

TEST_F(BlockerTest, CenterOnPointsKeepsARotatedPolygonInPlaceAndMovesTheWholePath)
{
    CBlocker blocker(50.0f, 50.0f);
    blocker.m_angle = 90.0f;
    blocker.m_points.push_back(std::make_unique<CEPoint>(10.0f, 0.0f));
    blocker.m_points.back()->SetKey(0, 10.0f, 0.0f);
    blocker.m_points.push_back(std::make_unique<CEPoint>(30.0f, 0.0f));
    blocker.m_points.push_back(std::make_unique<CEPoint>(20.0f, 30.0f));
    blocker.SetPositionKey(0, 50.0f, 50.0f);
    blocker.SetPositionKey(10, 80.0f, 50.0f);

    // Where a point lands on the layer: its offset turned by the blocker's angle, then moved by
    // the blocker's position.
    auto placed = [&](std::size_t i) {
        float rx = 0.0f;
        float ry = 0.0f;
        CBlocker::RotatePoint(blocker.m_points[i]->m_x, blocker.m_points[i]->m_y, blocker.m_angle, &rx, &ry);
        return std::pair{rx + blocker.m_x, ry + blocker.m_y};
    };
    const auto before = placed(2);
    // The points' mean is (20, 10): point 2 goes from (20, 30) to (0, 20) and point 0's key from
    // 10 to -10. Turned by 90 degrees, (20, 10) becomes (10, -20), so the blocker moves from (50,
    // 50) to (60, 30) and each position key's x grows by 10.
    blocker.CenterOnPoints();
    const auto after = placed(2);
    EXPECT_NEAR(after.first, before.first, 1e-3);
    EXPECT_NEAR(after.second, before.second, 1e-3);
    EXPECT_EQ(blocker.m_points[0]->m_keys[0]->m_x, -10.0f);
    EXPECT_EQ(blocker.m_points[2]->m_y, 20.0f);
    EXPECT_NEAR(blocker.m_positionKeys[0]->m_x - blocker.m_x, 0.0f, 1e-4);
    EXPECT_NEAR(blocker.m_positionKeys[1]->m_x - 30.0f, blocker.m_x, 1e-3) << "every key moves";
}

TEST_F(BlockerTest, TrackKeysByPropertyIdAndShifts)
{
    CBlocker blocker;
    EXPECT_EQ(blocker.SetTrackKey(5, PROP_BLOCKER_ACTIVE, 0.0f), 1);
    EXPECT_EQ(blocker.SetTrackKey(5, PROP_BLOCKER_ANGLE, 30.0f), 1);
    // Ids of the deflector's tracks are not the blocker's: setting returns 0 and TrackFor gives
    // nullptr.
    EXPECT_EQ(blocker.SetTrackKey(5, PROP_DEFLECTOR_ANGLE, 30.0f), 0);
    EXPECT_EQ(blocker.TrackFor(PROP_DEFLECTOR_ACTIVE), nullptr);
    blocker.DeleteTrackKey(5, PROP_BLOCKER_ACTIVE);
    EXPECT_EQ(blocker.m_activeKeys.size(), 1u);

    // With the first active key at frame 4, every key moves 4 frames earlier: the angle key 5 goes
    // to 1 and the position key 6 to 2.
    blocker.m_activeKeys[0]->m_frame = 4;
    blocker.SetPositionKey(6, 1.0f, 2.0f);
    blocker.ShiftKeysToFirstActiveFrame();
    EXPECT_EQ(blocker.m_activeKeys[0]->m_frame, 0);
    EXPECT_EQ(blocker.m_angleKeys[1]->m_frame, 1);
    EXPECT_EQ(blocker.m_positionKeys[0]->m_frame, 2);
    blocker.ShiftKeysLater(10);
    EXPECT_EQ(blocker.m_angleKeys.size(), 3u);
    EXPECT_EQ(blocker.m_angleKeys[2]->m_frame, 11);

    CBlocker other;
    other.CopyTracks(blocker);
    EXPECT_EQ(other.m_angleKeys.size(), 3u);
    // Clearing leaves both tracks empty, a state the loader refuses with BadValue.
    other.ClearTracks();
    EXPECT_TRUE(other.m_activeKeys.empty());
    EXPECT_TRUE(other.m_angleKeys.empty());
}
