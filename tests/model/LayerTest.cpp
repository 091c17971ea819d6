// The layer: defaults, the offset path and angle, the offset handles and marker, selections,
// and the background's picture index, visibility and transparent colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "EmitterFixture.h"
#include "model/layers/Layer.h"
#include "model/project/LayerUndoRecord.h"

namespace
{

// Tests set fields of m_app, such as the current frame and the library selection, before building
// or updating a layer, because the expected results change with them.
class LayerTest : public EmitterFixture
{
protected:
    // Keys (frame, x, y, Break) in frame order, replacing the layer's path.
    struct KeySpec
    {
        int frame;
        float x;
        float y;
        int breakFlag;
    };

    // Keys must be passed in frame order, since they are appended as given; fields not in KeySpec
    // keep their CKey defaults.
    static void SetPath(CLayer& layer, std::initializer_list<KeySpec> keys)
    {
        layer.m_offsetKeys.clear();
        for (const auto& spec : keys)
        {
            auto key = std::make_unique<CKey>();
            key->m_frame = spec.frame;
            key->m_x = spec.x;
            key->m_y = spec.y;
            // The Break flag goes into m_curved; a key with 1 starts a new segment of the path.
            key->m_curved = spec.breakFlag;
            layer.m_offsetKeys.push_back(std::move(key));
        }
    }

    // Two segments: (0, 0) to (100, 0) over frames 0 to 10, then (500, 500) to (600, 500) over
    // frames 20 to 30.
    static void SetTwoSegmentPath(CLayer& layer)
    {
        // Keys 0 and 2 carry Break, so each starts a segment, and frames 10 to 20 lie between the
        // two segments.
        SetPath(layer, {{0, 0.0f, 0.0f, 1}, {10, 100.0f, 0.0f, 0}, {20, 500.0f, 500.0f, 1}, {30, 600.0f, 500.0f, 0}});
    }
};

// A layer built while a library emitter is selected gets the mouse emitter at index 0, with births
// off at (0, 0), and FirstStageEmitter then skips past it to 1; without a selection there is no
// emitter and FirstStageEmitter is 0.
TEST_F(LayerTest, NewLayerHasTheMouseEmitterOnlyWhenALibraryEmitterIsSelected)
{
    const CLayer withoutSelection;
    EXPECT_TRUE(withoutSelection.m_emitters.empty());
    EXPECT_EQ(withoutSelection.m_hasMouseEmitter, 0);
    EXPECT_EQ(withoutSelection.FirstStageEmitter(), 0u);

    AddFolder(1);
    m_app.m_selectedLibraryFolder = 0;
    m_app.m_selectedLibraryEmitter = 0;
    const CLayer layer;
    ASSERT_EQ(layer.m_emitters.size(), 1u);
    const CEmitter& mouse = *layer.m_emitters[0];
    EXPECT_EQ(mouse.m_name, "Mouse Emitter");
    EXPECT_EQ(mouse.m_birthsOff, 1);
    EXPECT_EQ(mouse.m_x, 0.0f);
    EXPECT_EQ(mouse.m_y, 0.0f);
    EXPECT_EQ(layer.m_hasMouseEmitter, 1);
    EXPECT_EQ(layer.FirstStageEmitter(), 1u);
}

// Defaults: the single offset key is both a Break and linear, hold-last-image and show-objects are
// on, and -1 marks no selected emitter and no picture index yet.
TEST_F(LayerTest, NewLayerHasOneBreakOffsetKeyAndOneAngleKeyAtFrameZero)
{
    const CLayer layer;
    ASSERT_EQ(layer.m_offsetKeys.size(), 1u);
    const CKey& key = *layer.m_offsetKeys[0];
    EXPECT_EQ(key.m_frame, 0);
    EXPECT_EQ(key.m_x, 0.0f);
    EXPECT_EQ(key.m_y, 0.0f);
    EXPECT_EQ(key.m_curved, 1);
    EXPECT_EQ(key.m_linear, 1);
    ASSERT_EQ(layer.m_angleKeys.size(), 1u);
    EXPECT_EQ(layer.m_angleKeys[0]->m_frame, 0);
    EXPECT_EQ(layer.m_angleKeys[0]->m_value, 0.0f);
    EXPECT_EQ(layer.m_holdLastImage, 1);
    EXPECT_EQ(layer.m_showObjects, 1);
    EXPECT_EQ(layer.m_selectedEmitter, -1);
    EXPECT_EQ(layer.m_imageIndex, -1);
}

// Expected offset of the two-segment path at one frame.
struct OffsetCase
{
    int frame;
    float x;
    float y;
};

class LayerOffsetPathTest : public LayerTest, public ::testing::WithParamInterface<OffsetCase>
{
};

// Each earlier segment carries its displacement plus one frame of its motion into the later ones.
TEST_P(LayerOffsetPathTest, OffsetAtFrameFollowsTheSegments)
{
    const OffsetCase& c = GetParam();
    CLayer layer;
    SetTwoSegmentPath(layer);
    // Current and requested frames agree here; the next test shows that the requested frame alone
    // decides.
    m_app.m_currentFrame = c.frame;
    layer.UpdateOffset(c.frame);
    EXPECT_FLOAT_EQ(layer.m_offsetX, c.x);
    EXPECT_FLOAT_EQ(layer.m_offsetY, c.y);
    // m_offsetFrame records which frame the offset was computed for.
    EXPECT_EQ(layer.m_offsetFrame, c.frame);
}

// Segment one moves 10 per frame, so frame 5 gives 50; from frame 20 it adds its 100 plus one
// frame, 10, giving 110. Segment two adds only its motion from its start key, also 10 per frame,
// not its absolute position (500, 500): frame 25 gives 110 + 50 = 160, frame 40, past its end,
// gives 110 + 100 = 210, and y stays 0.
INSTANTIATE_TEST_SUITE_P(TwoSegments, LayerOffsetPathTest,
                         ::testing::Values(OffsetCase{0, 0.0f, 0.0f}, OffsetCase{5, 50.0f, 0.0f},
                                           OffsetCase{10, 100.0f, 0.0f},
                                           // The first segment holds its end until the Break key.
                                           OffsetCase{15, 100.0f, 0.0f}, OffsetCase{20, 110.0f, 0.0f},
                                           OffsetCase{25, 160.0f, 0.0f}, OffsetCase{40, 210.0f, 0.0f}));

// With the current frame at 0, UpdateOffset(25) still uses segment two.
TEST_F(LayerTest, OffsetAtAFrameUsesThatFramesSegmentWhateverTheCurrentFrame)
{
    CLayer layer;
    SetTwoSegmentPath(layer);
    m_app.m_currentFrame = 0;
    layer.UpdateOffset(25);
    EXPECT_FLOAT_EQ(layer.m_offsetX, 160.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetY, 0.0f);
    // The frame before, evaluated on the way, lies in the same segment.
    EXPECT_FLOAT_EQ(layer.m_prevOffsetX, 150.0f);
}

// The keys at frames 0 and 10 are each followed by a Break key, so each forms a one-key segment
// that adds neither displacement nor the one-frame carry; only the 20-to-30 segment counts, 10
// over 10 frames, giving 5 at frame 25, and the accumulator stays a number.
TEST_F(LayerTest, BreakKeyFollowedByBreakKeyAddsNothing)
{
    CLayer layer;
    SetPath(layer, {{0, 0.0f, 0.0f, 1}, {10, 50.0f, 0.0f, 1}, {20, 100.0f, 100.0f, 1}, {30, 110.0f, 100.0f, 0}});
    layer.UpdateOffset(25);
    EXPECT_FLOAT_EQ(layer.m_offsetX, 5.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetY, 0.0f);
    EXPECT_FALSE(std::isnan(layer.m_offsetAccX));
}

// The previous offset equals the value one frame earlier whether the call steps by one or jumps:
// frame 8 of a 10-per-frame segment gives 80 with 70 before it, and at frame 0 both are 0.
TEST_F(LayerTest, UpdateOffsetKeepsThePreviousFrameAcrossJumpsAndSteps)
{
    CLayer layer;
    SetPath(layer, {{0, 0.0f, 0.0f, 1}, {10, 100.0f, 0.0f, 0}});
    layer.UpdateOffset(8);
    EXPECT_FLOAT_EQ(layer.m_prevOffsetX, 70.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetX, 80.0f);
    layer.UpdateOffset(9);
    EXPECT_FLOAT_EQ(layer.m_prevOffsetX, 80.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetX, 90.0f);
    layer.UpdateOffset(0);
    EXPECT_FLOAT_EQ(layer.m_prevOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetX, 0.0f);
}

// SetAngleKey adds a key at frame 10 after the default 0 at frame 0, giving 9 per frame: frame 5
// gives 45 with 36 before it, and frame 6 gives 54 with 45.
TEST_F(LayerTest, UpdateAngleFollowsTheValueTrackWithThePreviousFrame)
{
    CLayer layer;
    layer.SetAngleKey(10, 90.0f);
    layer.UpdateAngle(5);
    EXPECT_FLOAT_EQ(layer.m_prevAngle, 36.0f);
    EXPECT_FLOAT_EQ(layer.m_angle, 45.0f);
    layer.UpdateAngle(6);
    EXPECT_FLOAT_EQ(layer.m_prevAngle, 45.0f);
    EXPECT_FLOAT_EQ(layer.m_angle, 54.0f);
}

// With no keys the updates leave the stored values as they are, the start-key search yields null
// and nothing can be hit.
TEST_F(LayerTest, EmptyTracksLeaveTheOffsetAndAngleAlone)
{
    CLayer layer;
    layer.m_offsetKeys.clear();
    layer.m_angleKeys.clear();
    layer.m_offsetX = 3.0f;
    layer.m_angle = 4.0f;
    layer.UpdateOffset(5);
    layer.UpdateAngle(5);
    EXPECT_EQ(layer.m_offsetX, 3.0f);
    EXPECT_EQ(layer.m_angle, 4.0f);
    EXPECT_EQ(layer.FindPathStartKey(1, nullptr), nullptr);
    EXPECT_EQ(layer.HitTestOffsetMarker(0, 0), 0);
}

// With flag 1 the search starts from the current frame, 25, and returns the Break key opening its
// segment, index 2; with 0 it returns the path's first key. Both calls write the index through the
// pointer.
TEST_F(LayerTest, FindPathStartKeyUsesTheCurrentFrameOnlyWithTheFlag)
{
    CLayer layer;
    SetTwoSegmentPath(layer);
    m_app.m_currentFrame = 25;
    int index = -1;
    EXPECT_EQ(layer.FindPathStartKey(1, &index), layer.m_offsetKeys[2].get());
    EXPECT_EQ(index, 2);
    EXPECT_EQ(layer.FindPathStartKey(0, &index), layer.m_offsetKeys[0].get());
    EXPECT_EQ(index, 0);
}

// SetOffsetKey returns 1 when it creates a key and 0 when it updates the key already at that
// frame; keys stay in frame order, so the frame-0 key added second lands first, and only that key
// gets Break.
TEST_F(LayerTest, SetOffsetKeySetsBreakOnlyAtFrameZero)
{
    CLayer layer;
    layer.m_offsetKeys.clear();
    EXPECT_EQ(layer.SetOffsetKey(5, 1.0f, 2.0f), 1);
    EXPECT_EQ(layer.SetOffsetKey(0, 0.0f, 0.0f), 1);
    EXPECT_EQ(layer.SetOffsetKey(5, 7.0f, 8.0f), 0);
    ASSERT_EQ(layer.m_offsetKeys.size(), 2u);
    EXPECT_EQ(layer.m_offsetKeys[0]->m_curved, 1);
    EXPECT_EQ(layer.m_offsetKeys[1]->m_curved, 0);
    EXPECT_EQ(layer.m_offsetKeys[1]->m_linear, 1);
    EXPECT_EQ(layer.m_offsetKeys[1]->m_x, 7.0f);
}

// Moving a frame that has no key first inserts one on the straight line between its neighbours,
// then adds the delta: frame 4 of (0, 0) to (100, 50) over 10 frames lies at (40, 20), giving (41,
// 22), with no Break.
TEST_F(LayerTest, MoveOffsetKeyInsertsOnTheLineBetweenItsNeighbours)
{
    CLayer layer;
    layer.SetOffsetKey(10, 100.0f, 50.0f);
    EXPECT_EQ(layer.MoveOffsetKey(4, 1.0f, 2.0f), 1);
    const CKey* inserted = layer.FindOffsetKey(4);
    ASSERT_NE(inserted, nullptr);
    EXPECT_FLOAT_EQ(inserted->m_x, 41.0f);
    EXPECT_FLOAT_EQ(inserted->m_y, 22.0f);
    EXPECT_EQ(inserted->m_curved, 0);

    EXPECT_EQ(layer.MoveOffsetKey(20, 5.0f, 0.0f), 1); // after the last key: from its position
    EXPECT_FLOAT_EQ(layer.FindOffsetKey(20)->m_x, 105.0f);
    // A second move at a frame that now has a key returns 0 and shifts that key again by 5.
    EXPECT_EQ(layer.MoveOffsetKey(20, 5.0f, 0.0f), 0);
    EXPECT_FLOAT_EQ(layer.FindOffsetKey(20)->m_x, 110.0f);
}

// The current frame selects the segment whose keys get new handles, and Break keys bound it, so at
// frame 10 the Break key at frame 20 keeps its handle of 7.
TEST_F(LayerTest, LinearHandlesStopAtBreakKeys)
{
    CLayer layer;
    SetTwoSegmentPath(layer);
    m_app.m_currentFrame = 10;
    layer.m_offsetKeys[2]->m_inX = 7.0f;
    layer.UpdateOffsetLinearHandles();
    const CKey& key = *layer.m_offsetKeys[1];
    EXPECT_FLOAT_EQ(key.m_inX, -33.0f);
    // No successor within the segment: the out handle mirrors the in handle.
    EXPECT_FLOAT_EQ(key.m_outX, 33.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetKeys[0]->m_outX, 33.0f);
    EXPECT_EQ(layer.m_offsetKeys[2]->m_inX, 7.0f);

    // At frame 20 the second segment is updated, and the handles set earlier for the first segment
    // stay.
    m_app.m_currentFrame = 20;
    layer.UpdateOffsetLinearHandles();
    const CKey& breakKey = *layer.m_offsetKeys[2];
    EXPECT_FLOAT_EQ(breakKey.m_outX, 33.0f);
    // The Break key has no predecessor in its segment, so its in handle mirrors the out handle.
    EXPECT_FLOAT_EQ(breakKey.m_inX, -33.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetKeys[1]->m_outX, 33.0f);
}

// Every key is a Break, so the key at frame 10 is alone in its segment and gets fixed handles of
// 30 along x and none along y.
TEST_F(LayerTest, KeyAloneInItsSegmentGetsTheLoneHandles)
{
    CLayer layer;
    SetPath(layer, {{0, 0.0f, 0.0f, 1}, {10, 50.0f, 0.0f, 1}, {20, 100.0f, 0.0f, 1}});
    m_app.m_currentFrame = 10;
    layer.UpdateOffsetLinearHandles();
    const CKey& key = *layer.m_offsetKeys[1];
    EXPECT_EQ(key.m_inX, -30.0f);
    EXPECT_EQ(key.m_outX, 30.0f);
    EXPECT_EQ(key.m_inY, 0.0f);
    EXPECT_EQ(key.m_outY, 0.0f);
}

// A layer with only its default key keeps the handle set by hand.
TEST_F(LayerTest, SmoothHandlesLeaveASingleKeyPathAlone)
{
    CLayer layer;
    layer.m_offsetKeys[0]->m_outX = 12.0f;
    layer.UpdateOffsetSmoothHandles();
    EXPECT_EQ(layer.m_offsetKeys[0]->m_outX, 12.0f);

    // One segment of three keys: the middle key, at the current frame, gets handles of 30 on
    // either side.
    SetPath(layer, {{0, 0.0f, 0.0f, 1}, {10, 50.0f, 0.0f, 0}, {20, 100.0f, 0.0f, 0}});
    m_app.m_currentFrame = 10;
    layer.UpdateOffsetSmoothHandles();
    EXPECT_FLOAT_EQ(layer.m_offsetKeys[1]->m_outX, 30.0f);
    EXPECT_FLOAT_EQ(layer.m_offsetKeys[1]->m_inX, -30.0f);
}

// The marker sits at the path's own position, not at the accumulated offset: at frame 25 segment
// two lies at (550, 500), while the offset (160, 0) gives no hit.
TEST_F(LayerTest, OffsetMarkerSitsAtThePathPoint)
{
    CLayer layer;
    SetTwoSegmentPath(layer);
    m_app.m_currentFrame = 25;
    layer.UpdateOffset(25);
    EXPECT_EQ(layer.HitTestOffsetMarker(550, 500), CLayer::kHitOffsetMarker);
    // With the third argument true, a point 8 away reports the alternate hit; a point 9 away
    // without it misses.
    EXPECT_EQ(layer.HitTestOffsetMarker(558, 500, true), CLayer::kHitOffsetMarkerAlt);
    EXPECT_EQ(layer.HitTestOffsetMarker(559, 500), 0);
    EXPECT_EQ(layer.HitTestOffsetMarker(160, 0), 0);
}

// SaveKeys copies both tracks into separate key objects, and RestoreKeys copies them back as new
// objects again, dropping the key added at frame 20 and undoing the angle change.
TEST_F(LayerTest, SaveAndRestoreKeysCopyBothTracks)
{
    CLayer layer;
    layer.SetOffsetKey(10, 5.0f, 6.0f);
    layer.SetAngleKey(10, 30.0f);
    CLayerUndoRecord record;
    layer.SaveKeys(record);
    ASSERT_EQ(record.m_offsetKeys.size(), 2u);
    EXPECT_NE(record.m_offsetKeys[1].get(), layer.m_offsetKeys[1].get());

    layer.SetOffsetKey(20, 0.0f, 0.0f);
    layer.m_angleKeys[1]->m_value = 99.0f;
    layer.RestoreKeys(record);
    ASSERT_EQ(layer.m_offsetKeys.size(), 2u);
    EXPECT_EQ(layer.m_angleKeys[1]->m_value, 30.0f);
    EXPECT_NE(layer.m_angleKeys[1].get(), record.m_angleKeys[1].get());
}

// SelectDeflector sets the flag of the given index; a second argument of 1 first clears every
// other flag, and index -1 with 1 only clears.
TEST_F(LayerTest, SelectSetsOneFlagAndOptionallyClearsTheOthers)
{
    CLayer layer;
    for (int i = 0; i < 3; ++i)
        layer.m_deflectors.push_back(std::make_unique<CDeflector>());
    layer.SelectDeflector(0, 1);
    layer.SelectDeflector(2, 0);
    EXPECT_EQ(layer.m_deflectors[0]->m_selected, 1);
    EXPECT_EQ(layer.m_deflectors[2]->m_selected, 1);
    layer.SelectDeflector(1, 1);
    EXPECT_EQ(layer.m_deflectors[0]->m_selected, 0);
    EXPECT_EQ(layer.m_deflectors[1]->m_selected, 1);
    EXPECT_EQ(layer.m_deflectors[2]->m_selected, 0);
    layer.SelectDeflector(-1, 1);
    EXPECT_EQ(layer.m_deflectors[1]->m_selected, 0);
}

// The picture index is the number of frames since the start frame, clamped to 0 before the start
// and to count - 1 after it: with 3 pictures from frame 10, frame 12 gives 2 and frame 50 holds 2.
TEST_F(LayerTest, ImageIndexFollowsTheFrameFromTheStartAndHoldsTheLast)
{
    CLayer layer;
    layer.m_imageCount = 3;
    layer.m_imageStartFrame = 10;
    const struct
    {
        int frame;
        int index;
    } cases[] = {{0, 0}, {10, 0}, {12, 2}, {13, 2}, {50, 2}};
    for (const auto& c : cases)
    {
        m_app.m_currentFrame = c.frame;
        layer.UpdateImageIndex();
        EXPECT_EQ(layer.m_imageIndex, c.index) << "frame " << c.frame;
    }
    // The return value reports a change: going from 2 to 1 returns 1, and the repeated call, still
    // at 1, returns 0.
    m_app.m_currentFrame = 11;
    EXPECT_EQ(layer.UpdateImageIndex(), 1);
    EXPECT_EQ(layer.UpdateImageIndex(), 0);
}

// The background is visible from its start frame on; past the last picture, at frame 10 + 3 - 1 =
// 12, it stays visible only while m_holdLastImage is set.
TEST_F(LayerTest, BackgroundIsVisibleFromItsStartFrameAndWhileItHasPictures)
{
    CLayer layer;
    layer.m_imageCount = 3;
    layer.m_imageStartFrame = 10;
    m_app.m_currentFrame = 9;
    EXPECT_EQ(layer.IsBackgroundVisible(), 0);
    m_app.m_currentFrame = 40;
    EXPECT_EQ(layer.IsBackgroundVisible(), 1);
    layer.m_holdLastImage = 0;
    EXPECT_EQ(layer.IsBackgroundVisible(), 0);
    m_app.m_currentFrame = 12;
    EXPECT_EQ(layer.IsBackgroundVisible(), 1);
    m_app.m_currentFrame = 13;
    EXPECT_EQ(layer.IsBackgroundVisible(), 0);
}

// One channel of one key: the colour value, its tolerance and the expected range.
struct ColorKeyRangeCase
{
    int value;
    int tolerance;
    int min;
    int max;
};

class LayerColorKeyRangeTest : public LayerTest, public ::testing::WithParamInterface<ColorKeyRangeCase>
{
};

TEST_P(LayerColorKeyRangeTest, RangeSurroundsTheColourByTheTolerance)
{
    const ColorKeyRangeCase& c = GetParam();
    CLayer layer;
    // m_colorKeyColor is indexed [channel][key] and the tolerance [key]; here that is channel 1 of
    // key 2.
    layer.m_colorKeyColor[1][2] = static_cast<std::uint8_t>(c.value);
    layer.m_colorKeyTolerance[2] = static_cast<std::uint8_t>(c.tolerance);
    layer.ComputeColorKeyRanges();
    EXPECT_EQ(layer.m_colorKeyMin[1][2], c.min);
    EXPECT_EQ(layer.m_colorKeyMax[1][2], c.max);
}

// The cases fit a range from value - tolerance / 2 to value + (tolerance + 1) / 2 in integer
// arithmetic, clamped to 0..255: 200 with 7 gives 197 to 204, and 128 with 255 gives 1 to 256,
// clamped to 255.
INSTANTIATE_TEST_SUITE_P(Tolerances, LayerColorKeyRangeTest,
                         ::testing::Values(ColorKeyRangeCase{128, 255, 1, 255}, ColorKeyRangeCase{100, 0, 100, 100},
                                           ColorKeyRangeCase{200, 7, 197, 204}, ColorKeyRangeCase{2, 10, 0, 7},
                                           ColorKeyRangeCase{250, 10, 245, 255}, ColorKeyRangeCase{0, 0, 0, 0},
                                           ColorKeyRangeCase{255, 0, 255, 255}));

// A 3 x 1 RGBA picture with every alpha at 7: key 0 matches pixel 0 exactly and key 2 matches
// pixel 1, while pixel 2 differs from key 0 by 2 in red, outside a tolerance of 0; key 1 stays
// unset.
class LayerColorKeysTest : public LayerTest
{
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        m_layer = std::make_unique<CLayer>();
        m_layer->m_imageWidth = 3;
        m_layer->m_imageHeight = 1;
        m_layer->m_imagePixels = {10, 20, 30, 7, 200, 0, 0, 7, 12, 20, 30, 7};
        m_layer->m_colorKeysOn = 1;
        SetKey(0, 10, 20, 30, 0);
        SetKey(2, 200, 0, 0, 0);
        // The ranges are computed once here from the keys set above, so every test starts from
        // ranges that match them.
        m_layer->ComputeColorKeyRanges();
    }

    void SetKey(int key, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t tolerance)
    {
        m_layer->m_colorKeyEnabled[key] = 1;
        m_layer->m_colorKeyColor[0][key] = r;
        m_layer->m_colorKeyColor[1][key] = g;
        m_layer->m_colorKeyColor[2][key] = b;
        m_layer->m_colorKeyTolerance[key] = tolerance;
    }

    // Alpha is every fourth byte, starting at index 3.
    std::vector<std::uint8_t> Alphas() const
    {
        std::vector<std::uint8_t> alphas;
        for (std::size_t i = 3; i < m_layer->m_imagePixels.size(); i += 4)
            alphas.push_back(m_layer->m_imagePixels[i]);
        return alphas;
    }

    std::unique_ptr<CLayer> m_layer;
};

// Keyed pixels get alpha 0 and every other pixel gets 255, replacing the stored 7.
TEST_F(LayerColorKeysTest, PixelsInsideAnEnabledKeyBecomeTransparent)
{
    m_layer->ApplyColorKeys();
    EXPECT_EQ(Alphas(), (std::vector<std::uint8_t>{0, 0, 255}));
}

TEST_F(LayerColorKeysTest, DisabledKeysAndKeysOffLeaveEveryPixelOpaque)
{
    m_layer->m_colorKeyEnabled[2] = 0;
    m_layer->ApplyColorKeys();
    EXPECT_EQ(Alphas(), (std::vector<std::uint8_t>{0, 255, 255}));
    // With keys switched off as a whole, every alpha is still rewritten to 255.
    m_layer->m_colorKeysOn = 0;
    m_layer->ApplyColorKeys();
    EXPECT_EQ(Alphas(), (std::vector<std::uint8_t>{255, 255, 255}));
}

TEST_F(LayerColorKeysTest, ImageAlphaInUseKeepsThePixelsAsTheyAre)
{
    // With the picture's own alpha in use, the alpha bytes are left as loaded.
    m_layer->m_useImageAlpha = 1;
    m_layer->ApplyColorKeys();
    EXPECT_EQ(Alphas(), (std::vector<std::uint8_t>{7, 7, 7}));
}

// The scaled size truncates width and height separately: 3 x 1 at 2.0 gives 6 x 2 pixels of 4
// bytes each; at 0.7 the height truncates to 0, and the width is then also reported as 0, with no
// pixels.
TEST_F(LayerColorKeysTest, ScaledCopyHasTheTruncatedSizeAndNoneWhenNothingIsLeft)
{
    m_layer->ScaleBackgroundImage(2.0f);
    EXPECT_EQ(m_layer->m_scaledWidth, 6);
    EXPECT_EQ(m_layer->m_scaledHeight, 2);
    EXPECT_EQ(m_layer->m_scaledPixels.size(), 6u * 2u * 4u);

    m_layer->ScaleBackgroundImage(0.7f); // 2.1 x 0.7 pixels: no row left
    EXPECT_EQ(m_layer->m_scaledWidth, 0);
    EXPECT_TRUE(m_layer->m_scaledPixels.empty());
}

} // namespace
