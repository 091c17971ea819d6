// Track rules: insertion, deletion, lookup, copying and the four evaluations.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>

#include "model/keys/KeyHandles.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/TrackShifts.h"

namespace
{

// Keys are appended in the order given and are not sorted, so callers list frames in rising order.
// Each key gets its value from the constructor and its frame afterwards.
CDataTrack ValueTrack(std::initializer_list<std::pair<int, float>> keys)
{
    CDataTrack track;
    for (const auto& [frame, value] : keys)
    {
        track.push_back(std::make_unique<CDataKey>(value));
        track.back()->m_frame = frame;
    }
    return track;
}

// Only the frame and position are set. The handles keep CKey's defaults, which the result of 50 in
// the span test depends on.
std::unique_ptr<CKey> PositionKey(int frame, float x, float y)
{
    auto key = std::make_unique<CKey>();
    key->m_frame = frame;
    key->m_x = x;
    key->m_y = y;
    return key;
}

} // namespace

// Between keys the value is linear, after the last key it is held, and before the first it is
// extrapolated along the first segment. Keys (0, 10) and (10, 20) rise by 1 per frame, so frame 5
// gives 15, frame -5 gives 10 - 5 = 5, and frame 100 stays at 20. A single key is constant at
// every frame, and an empty track gives 0.
TEST(KeyTracks, ValueTrackInterpolatesHoldsAndExtrapolates)
{
    const CDataTrack single = ValueTrack({{0, 7.5f}});
    for (int frame : {-10, 0, 1, 1000})
        EXPECT_EQ(EvaluateValueTrack(single, frame), 7.5f) << frame;

    const CDataTrack two = ValueTrack({{0, 10.0f}, {10, 20.0f}});
    const struct
    {
        int frame;
        float value;
    } cases[] = {{0, 10.0f}, {5, 15.0f}, {10, 20.0f}, {100, 20.0f}, {-5, 5.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EvaluateValueTrack(two, c.frame), c.value) << c.frame;

    const CDataTrack three = ValueTrack({{0, 0.0f}, {10, 100.0f}, {20, 0.0f}});
    // Frame 15 lies halfway along the second segment, from 100 down to 0, giving 50.
    EXPECT_FLOAT_EQ(EvaluateValueTrack(three, 15), 50.0f);
    EXPECT_EQ(EvaluateValueTrack(CDataTrack{}, 3), 0.0f);
}

// A step track takes the value of the latest key at or before the frame, and it is 0 before the
// first key and on an empty track. In lateTwo, frame 35 takes the 0 of the key at 30 and frame 41
// takes the 2 of the key at 40.
TEST(KeyTracks, StepTrackHoldsEachKeyAndIsZeroBeforeTheFirst)
{
    const CDataTrack active = ValueTrack({{0, 1.0f}, {10, 0.0f}});
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_EQ(EvaluateStepTrack(active, frame), 1.0f) << frame;
    EXPECT_EQ(EvaluateStepTrack(active, 10), 0.0f);
    EXPECT_EQ(EvaluateStepTrack(active, 500), 0.0f);

    const CDataTrack late = ValueTrack({{20, 1.0f}});
    EXPECT_EQ(EvaluateStepTrack(late, 0), 0.0f);
    EXPECT_EQ(EvaluateStepTrack(late, 19), 0.0f);
    EXPECT_EQ(EvaluateStepTrack(late, 20), 1.0f);

    const CDataTrack lateTwo = ValueTrack({{20, 1.0f}, {30, 0.0f}, {40, 2.0f}});
    EXPECT_EQ(EvaluateStepTrack(lateTwo, 5), 0.0f);
    EXPECT_EQ(EvaluateStepTrack(lateTwo, 35), 0.0f);
    EXPECT_EQ(EvaluateStepTrack(lateTwo, 41), 2.0f);
    EXPECT_EQ(EvaluateStepTrack(CDataTrack{}, 0), 0.0f);
}

// UpdateLinearHandles sets handles of ±29.7, which is 0.33 of the 90-unit chord rather than
// exactly a third (30). The Bézier's speed therefore varies, and frame 3 lands near 29.933 instead
// of a uniform 30. At frame 9 and beyond the last key, the path gives the last key's position.
TEST(KeyTracks, PositionPathWithStraightHandlesIsNotQuiteUniform)
{
    CKeyTrack path;
    path.push_back(PositionKey(0, 0.0f, 0.0f));
    path.push_back(PositionKey(9, 90.0f, 0.0f));
    UpdateLinearHandles(path, 9);
    EXPECT_FLOAT_EQ(path[0]->m_outX, 29.7f);
    EXPECT_FLOAT_EQ(path[1]->m_inX, -29.7f);

    // The Bézier with t = 3/9 in single precision.
    const float t = static_cast<float>(1.0 / 9.0 * 3.0);
    const float s = 1.0f - t;
    // t is computed in double and rounded to float. expectedX is the cubic Bézier with the first
    // key at the origin: 3ts² times the out-handle point, plus 3t²s times the in-handle point 90 +
    // inX, plus t³ times the end. EXPECT_FLOAT_EQ allows the small rounding differences that come
    // from the evaluator's order of operations.
    const float expectedX = 3.0f * t * s * s * path[0]->m_outX + 3.0f * t * t * s * (90.0f + path[1]->m_inX) + t * t * t * 90.0f;

    float x = -1.0f;
    float y = -1.0f;
    EvaluatePositionPath(path, 3, x, y);
    EXPECT_FLOAT_EQ(x, expectedX);
    EXPECT_NEAR(x, 29.933, 0.0005);
    EXPECT_EQ(y, 0.0f);

    EvaluatePositionPath(path, 9, x, y);
    EXPECT_EQ(x, 90.0f);
    EvaluatePositionPath(path, 40, x, y);
    EXPECT_EQ(x, 90.0f);
}

TEST(KeyTracks, PositionPathBeforeTheFirstKeyFollowsTheFirstSegmentBackwards)
{
    // Handles of exactly a third of the chord make the segment a uniform straight line, so the
    // curve at t = -1 lies one chord before the first key.
    CKeyTrack path;
    path.push_back(PositionKey(10, 0.0f, 0.0f));
    path.push_back(PositionKey(20, 90.0f, 30.0f));
    path[0]->m_outX = 30.0f;
    path[0]->m_outY = 10.0f;
    path[1]->m_inX = -30.0f;
    path[1]->m_inY = -10.0f;

    float x = 0.0f;
    float y = 0.0f;
    // Frame 0 is t = (0 - 10) / (20 - 10) = -1, so the same cubic is evaluated outside [0, 1].
    // Frame 15 is t = 0.5, the chord's midpoint (45, 15).
    EvaluatePositionPath(path, 0, x, y);
    EXPECT_NEAR(x, -90.0f, 1e-3);
    EXPECT_NEAR(y, -30.0f, 1e-3);
    EvaluatePositionPath(path, 15, x, y);
    EXPECT_NEAR(x, 45.0f, 1e-3);
    EXPECT_NEAR(y, 15.0f, 1e-3);
}

// Empty tracks of either kind leave x and y as they were passed in. A one-key position path
// returns that key's position even at frame 0, before the key's frame 5.
TEST(KeyTracks, EmptyPathsLeaveThePositionAndOneKeyIsHeld)
{
    float x = 4.0f;
    float y = 5.0f;
    EvaluatePositionPath(CKeyTrack{}, 3, x, y);
    EvaluatePointPath(CPointTrack{}, 3, x, y);
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(y, 5.0f);

    CKeyTrack one;
    one.push_back(PositionKey(5, 1.0f, 2.0f));
    EvaluatePositionPath(one, 0, x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
}

// A point path is straight between keys: frame 5, halfway, gives (5, 10). At frame 30, past the
// last key, it holds (10, 20).
TEST(KeyTracks, PointPathIsStraightBetweenKeysAndHoldsTheLast)
{
    CPointTrack path;
    SetPointPathKey(path, 0, 0.0f, 0.0f);
    SetPointPathKey(path, 10, 10.0f, 20.0f);
    float x = 0.0f;
    float y = 0.0f;
    EvaluatePointPath(path, 5, x, y);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 10.0f);
    EvaluatePointPath(path, 30, x, y);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 20.0f);
}

// The keys are 4,000,000,000 frames apart, which does not fit in an int, yet the results come out
// exact rather than wrapped. Frame 1,000,000,000 is three quarters of the way, so 8 × 3/4 = 6.
TEST(KeyTracks, SpansOfMoreThanHalfTheIntRangeEvaluateExactly)
{
    // Keys four billion frames apart, evaluated half-way and three quarters of the way.
    const CDataTrack values = ValueTrack({{-2'000'000'000, 0.0f}, {2'000'000'000, 8.0f}});
    EXPECT_EQ(EvaluateValueTrack(values, 0), 4.0f);
    EXPECT_EQ(EvaluateValueTrack(values, 1'000'000'000), 6.0f);

    // Handles at the keys: at t = 1/2 the curve weighs 100 by 3/8 + 1/8.
    CKeyTrack path;
    path.push_back(PositionKey(-2'000'000'000, 0.0f, 0.0f));
    path.push_back(PositionKey(2'000'000'000, 100.0f, 0.0f));
    float x = -1.0f;
    float y = -1.0f;
    // At t = 1/2, 3t²s = 3/8 and t³ = 1/8. With the in-handle at the end key, both terms weigh
    // 100, giving 100 × 4/8 = 50. The out-handle sits at the origin and adds 0.
    EvaluatePositionPath(path, 0, x, y);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 0.0f);

    CPointTrack points;
    for (const auto& [frame, px, py] : {std::tuple{-2'000'000'000, 0.0f, 0.0f}, std::tuple{2'000'000'000, 100.0f, 40.0f}})
    {
        points.push_back(std::make_unique<CPointKey>());
        points.back()->m_frame = frame;
        points.back()->m_x = px;
        points.back()->m_y = py;
    }
    EvaluatePointPath(points, 0, x, y);
    EXPECT_FLOAT_EQ(x, 50.0f);
    EXPECT_FLOAT_EQ(y, 20.0f);
}

// Shifting earlier by 1000 would move all three keys below frame 0, the first one past INT_MIN.
// The track ends with a single key at frame 0 holding 3, the last key's value, and no key wraps
// round to a high frame. Shifting later by 100 moves frame 0 to 100 and stops INT_MAX - 50 at
// INT_MAX. The track grows to three keys, with these two after index 0.
TEST(KeyTracks, ShiftsNearTheIntLimitsStopThereInsteadOfWrapping)
{
    CDataTrack early = ValueTrack({{INT_MIN + 500, 1.0f}, {0, 2.0f}, {100, 3.0f}});
    ShiftTrackKeysEarlier(early, 1000);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0]->m_frame, 0);
    EXPECT_EQ(early[0]->m_value, 3.0f);

    CDataTrack late = ValueTrack({{0, 1.0f}, {INT_MAX - 50, 2.0f}});
    ShiftTrackKeysLater(late, 100);
    ASSERT_EQ(late.size(), 3u);
    EXPECT_EQ(late[1]->m_frame, 100);
    EXPECT_EQ(late[1]->m_value, 1.0f);
    EXPECT_EQ(late[2]->m_frame, INT_MAX);
    EXPECT_EQ(late[2]->m_value, 2.0f);
}

// SetValueKey returns 0 when a key already sits at the frame and only its value is replaced, and 1
// when a new key is inserted. Inserts keep frame order, whether before the first key (-2), between
// keys (4) or after the last (20). FindKeyAt matches exact frames only and returns nullptr for 5.
TEST(KeyTracks, SetKeyReplacesAtItsFrameOrInsertsInOrder)
{
    CDataTrack track = ValueTrack({{0, 1.0f}, {10, 2.0f}});
    EXPECT_EQ(SetValueKey(track, 10, 5.0f), 0);
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[1]->m_value, 5.0f);

    EXPECT_EQ(SetValueKey(track, 4, 3.0f), 1);
    EXPECT_EQ(SetValueKey(track, 20, 6.0f), 1);
    EXPECT_EQ(SetValueKey(track, -2, 0.5f), 1);
    std::vector<int> frames;
    for (const auto& key : track)
        frames.push_back(key->m_frame);
    EXPECT_EQ(frames, (std::vector<int>{-2, 0, 4, 10, 20}));
    EXPECT_EQ(FindKeyAt(track, 4)->m_value, 3.0f);
    EXPECT_EQ(FindKeyAt(track, 5), nullptr);
}

// Setting an existing position key changes only x and y. The out-handle and both flags set between
// the two calls survive the second call.
TEST(KeyTracks, SettingAnExistingPositionKeyKeepsItsHandles)
{
    CKeyTrack path;
    EXPECT_EQ(SetPositionPathKey(path, 5, 1.0f, 2.0f), 1);
    EXPECT_EQ(path[0]->m_frame, 5); // a position path keeps the frame asked for
    path[0]->m_outX = 12.0f;
    path[0]->m_curved = 1;
    path[0]->m_linear = 0;

    EXPECT_EQ(SetPositionPathKey(path, 5, 3.0f, 4.0f), 0);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0]->m_x, 3.0f);
    EXPECT_EQ(path[0]->m_y, 4.0f);
    EXPECT_EQ(path[0]->m_outX, 12.0f);
    EXPECT_EQ(path[0]->m_curved, 1);
    EXPECT_EQ(path[0]->m_linear, 0);
}

// The first key of an empty point path goes to frame 0 whatever frame is asked for, here 25. A
// second call at 25 then finds no key there, so it inserts one and returns 1 again.
TEST(KeyTracks, PointPathStartsAtFrameZero)
{
    CPointTrack path;
    EXPECT_EQ(SetPointPathKey(path, 25, 10.0f, 10.0f), 1);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0]->m_frame, 0);
    EXPECT_EQ(SetPointPathKey(path, 25, 1.0f, 1.0f), 1);
    EXPECT_EQ(path[1]->m_frame, 25);
}

// DeleteKeyAt refuses the first key even when others follow, and it returns false for a frame with
// no key. A track therefore keeps at least one key through any number of deletions.
TEST(KeyTracks, DeleteNeverRemovesTheFirstKey)
{
    CDataTrack track = ValueTrack({{0, 1.0f}, {10, 2.0f}, {20, 3.0f}});
    EXPECT_FALSE(DeleteKeyAt(track, 0));
    EXPECT_FALSE(DeleteKeyAt(track, 15));
    EXPECT_EQ(track.size(), 3u);
    EXPECT_TRUE(DeleteKeyAt(track, 10));
    ASSERT_EQ(track.size(), 2u);
    EXPECT_EQ(track[1]->m_frame, 20);

    CDataTrack single = ValueTrack({{0, 1.0f}});
    EXPECT_FALSE(DeleteKeyAt(single, 0));
    EXPECT_EQ(single.size(), 1u);
}

// CopyTrack makes new key objects, as the distinct pointers show, with every checked field copied,
// handles and flags included. Editing the copy leaves the original's x at 3.
TEST(KeyTracks, CopiesShareNoKeys)
{
    CKeyTrack path;
    path.push_back(PositionKey(0, 1.0f, 2.0f));
    path.push_back(PositionKey(10, 3.0f, 4.0f));
    path[1]->m_inX = -7.0f;
    path[1]->m_linear = 0;

    CKeyTrack copy = CopyTrack(path);
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_NE(copy[1].get(), path[1].get());
    EXPECT_EQ(copy[1]->m_frame, 10);
    EXPECT_EQ(copy[1]->m_inX, -7.0f);
    EXPECT_EQ(copy[1]->m_linear, 0);

    copy[1]->m_x = 99.0f;
    EXPECT_EQ(path[1]->m_x, 3.0f);
}
