// Editing operations of the emitter: keys and handles, hit test, centring on the line points.
#include <gtest/gtest.h>

#include <utility>

#include "model/emitters/Emitter.h"
#include "model/EmitterFixture.h"
#include "model/geometry/HitCodes.h"
#include "model/keys/KeyTracks.h"
#include "model/keys/PropertyIds.h"

using EmitterEditingTest = EmitterFixture;

TEST_F(EmitterEditingTest, RotatePointTurnsCounterClockwiseOnTheStage)
{
    float x = 0.0f;
    float y = 0.0f;
    CEmitter::RotatePoint(10.0f, 0.0f, 90.0f, &x, &y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_EQ(y, -10.0f);
    CEmitter::RotatePoint(3.0f, 4.0f, 0.0f, &x, &y);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);

    float x2 = 0.0f;
    float y2 = 0.0f;
    CEmitter::GetEllipsePoints(20.0f, 10.0f, 0.0f, 90.0f, &x, &y, &x2, &y2);
    EXPECT_EQ(x, 20.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_NEAR(x2, 0.0f, 1e-5f);
    EXPECT_EQ(y2, 10.0f);
}

// New keys start linear, with each handle 0.33 of the way to the neighbouring key: 0.33 × 90 =
// 29.7. Handles of exactly a third would make the path uniform in time, so these give a slightly
// uneven motion.
TEST_F(EmitterEditingTest, StraightHandlesOfNewKeysGiveTheSlightlyUnevenMotion)
{
    CEmitter emitter;
    // The current frame is set before each key because SetPositionKey recomputes handles only for
    // the key at the current frame, as the next test shows.
    m_app.m_currentFrame = 0;
    // A return of 1 means a key was inserted. A return of 0 means an existing key at that frame
    // was replaced.
    EXPECT_EQ(emitter.SetPositionKey(0, 0.0f, 0.0f), 1);
    m_app.m_currentFrame = 9;
    EXPECT_EQ(emitter.SetPositionKey(9, 90.0f, 0.0f), 1);
    ASSERT_EQ(emitter.m_positionKeys.size(), 2u);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_linear, 1);
    EXPECT_FLOAT_EQ(emitter.m_positionKeys[0]->m_outX, 29.7f);
    EXPECT_FLOAT_EQ(emitter.m_positionKeys[1]->m_inX, -29.7f);

    float x = 0.0f;
    float y = 0.0f;
    // Frame 3 of 9 is t = 1/3 on the Bézier 0, 29.7, 60.3, 90. That gives 4/9 × 29.7 + 2/9 × 60.3
    // + 1/27 × 90 = 13.2 + 13.4 + 3.333 = 29.933, rather than the 30 of an even motion.
    EvaluatePositionPath(emitter.m_positionKeys, 3, x, y);
    EXPECT_NEAR(x, 29.933f, 0.001f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(EmitterEditingTest, SetPositionKeyKeepsHandlesOrInsertsShapedByKeysCurved)
{
    CEmitter emitter;
    emitter.SetPositionKey(0, 0.0f, 0.0f);
    emitter.SetPositionKey(20, 100.0f, 0.0f);
    CKey& first = *emitter.m_positionKeys[0];
    first.m_outX = 5.0f;
    first.m_outY = 6.0f;

    // Setting a key on an occupied frame moves only its point. The handles set by hand above
    // survive.
    EXPECT_EQ(emitter.SetPositionKey(0, 1.0f, 2.0f), 0);
    EXPECT_EQ(first.m_x, 1.0f);
    EXPECT_EQ(first.m_outX, 5.0f);
    EXPECT_EQ(first.m_outY, 6.0f);

    // The current frame is 0, so only the first key's handles are recomputed (smooth: a first
    // key gets (-30, 0) and (30, 0)).
    m_app.m_keysCurved = 1;
    EXPECT_EQ(emitter.SetPositionKey(10, 50.0f, 50.0f), 1);
    ASSERT_EQ(emitter.m_positionKeys.size(), 3u);
    const CKey& middle = *emitter.m_positionKeys[1];
    EXPECT_EQ(middle.m_frame, 10);
    EXPECT_EQ(middle.m_curved, 1);
    EXPECT_EQ(middle.m_linear, 0);
    // The inserted key itself starts with zero handles, because it is not at the current frame.
    EXPECT_EQ(middle.m_outX, 0.0f);
    EXPECT_EQ(middle.m_inX, 0.0f);
    EXPECT_EQ(first.m_outX, 30.0f);
    EXPECT_EQ(first.m_outY, 0.0f);

    m_app.m_currentFrame = 10;
    // With the middle key now at the current frame, its out handle lies along the line from the
    // previous key (1, 2) to the next (100, 0). That line drops 2 over 99, which gives the small
    // negative y of about -0.6 for an x of 30.
    emitter.UpdateSmoothHandles();
    EXPECT_NEAR(middle.m_outX, 30.0f, 0.01f);
    EXPECT_NEAR(middle.m_outY, -0.6f, 0.01f);
    const float smoothOutX = middle.m_outX;
    // This is true only for a curved key at exactly that frame. The key at 20 was inserted before
    // m_keysCurved was set, and frame 11 has no key.
    EXPECT_EQ(emitter.IsCurvedKeyAt(10), 1);
    EXPECT_EQ(emitter.IsCurvedKeyAt(20), 0);
    EXPECT_EQ(emitter.IsCurvedKeyAt(11), 0);

    // UpdateLinearHandles acts only on a key at the current frame. At frame 11 it must leave the
    // middle key's smooth handles alone.
    m_app.m_currentFrame = 11;
    emitter.UpdateLinearHandles();
    EXPECT_EQ(middle.m_outX, smoothOutX) << "no key at the current frame";
}

TEST_F(EmitterEditingTest, SetTrackKeyReplacesInsertsOrIgnoresUnknownTracks)
{
    CEmitter emitter;
    // Each track starts with a key at frame 0, so a key at frame 5 is a new one and the track
    // grows to two keys.
    EXPECT_EQ(emitter.SetTrackKey(5, PROP_VELOCITY, 2.0f), 1);
    EXPECT_EQ(emitter.SetTrackKey(5, PROP_VELOCITY, 3.0f), 0);
    ASSERT_EQ(emitter.m_tracks[PROP_VELOCITY].size(), 2u);
    EXPECT_EQ(emitter.m_tracks[PROP_VELOCITY][1]->m_value, 3.0f);
    // Frame 0 already holds the default key, so this replaces its value and returns 0.
    EXPECT_EQ(emitter.SetTrackKey(0, PROP_RADIUS_Y, 7.0f), 0);
    EXPECT_EQ(emitter.m_tracks[PROP_RADIUS_Y][0]->m_value, 7.0f);
    // The indices -1 and 17 lie outside the emitter's tracks, and PROP_DEFLECTOR_ACTIVE is not one
    // of them. Each of these calls must return 0 without adding a key anywhere, which the loop
    // below checks.
    for (int track : {-1, 17, static_cast<int>(PROP_DEFLECTOR_ACTIVE)})
        EXPECT_EQ(emitter.SetTrackKey(5, track, 1.0f), 0) << track;
    for (const auto& track : emitter.m_tracks)
        EXPECT_LE(track.size(), 2u);
}

namespace
{

// One row of the hit table: the shape settings to give the emitter, the mouse position and Alt
// state, the expected hit code, and the expected m_selectedPoint afterwards.
struct EmitterHitCase
{
    const char* what;
    int shape;
    int circle;
    float angle;
    int x;
    int y;
    bool alt;
    int expected;
    // The fixture sets m_selectedPoint to 9 before the call. An expected 9 means untouched, -1
    // means cleared, and 0 means the first line point was picked.
    int selectedPoint;
};

} // namespace

// An emitter at (100, 100) with radii 40 and 20, line points (-40, 0) and (40, 0), and a curved
// key at the current frame 3 with handles (-30, 0) and (30, 0).
class EmitterHitTest : public EmitterFixture, public ::testing::WithParamInterface<EmitterHitCase>
{
};

TEST_P(EmitterHitTest, ReturnsTheCodeOfWhatLiesUnderTheMouse)
{
    const EmitterHitCase& c = GetParam();
    m_app.m_currentFrame = 3;
    CEmitter emitter(100.0f, 100.0f);
    emitter.m_shape = c.shape;
    emitter.m_circle = c.circle;
    emitter.m_angle = c.angle;
    emitter.m_radiusX = 40.0f;
    emitter.m_radiusY = 20.0f;
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(-40.0f, 0.0f));
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>(40.0f, 0.0f));
    // Two keys put the key at the current frame 3 on the emitter's own position (100, 100). Its
    // handles then sit at (70, 100) and (130, 100).
    emitter.SetPositionKey(0, 0.0f, 0.0f);
    emitter.SetPositionKey(3, 100.0f, 100.0f);
    CKey& key = *emitter.m_positionKeys[1];
    // The key is made non-linear because handles of linear keys are never hit, as
    // HandlesOfLinearKeysOrZeroHandlesAreNeverHit shows.
    key.m_linear = 0;
    key.m_inX = -30.0f;
    key.m_inY = 0.0f;
    key.m_outX = 30.0f;
    key.m_outY = 0.0f;
    emitter.m_selectedPoint = 9;

    EXPECT_EQ(emitter.HitTest(c.x, c.y, c.alt), c.expected) << c.what;
    EXPECT_EQ(emitter.m_selectedPoint, c.selectedPoint) << c.what;
}

// The rows bound the hit ranges. The centre is hit 8 pixels away and missed at 9, and the
// out-handle is hit 3 away and missed 4 away. At 90 degrees, the line point (-40, 0) turns to (0,
// 40) and is hit at (100, 140), not at its unrotated place. Likewise the Y radius end (0, 20)
// turns to (20, 0). A circle offers no Y handle.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmitterHitTest,
    ::testing::Values(
        EmitterHitCase{"in-handle 8 away", EMITTER_SHAPE_POINT, 0, 0.0f, 70, 108, false, HIT_EMITTER_KEY_IN, 9},
        EmitterHitCase{"in-handle with Alt", EMITTER_SHAPE_POINT, 0, 0.0f, 70, 100, true, HIT_EMITTER_KEY_IN_ALT, 9},
        EmitterHitCase{"out-handle 3 away", EMITTER_SHAPE_POINT, 0, 0.0f, 133, 100, false, HIT_EMITTER_KEY_OUT, 9},
        EmitterHitCase{"out-handle with Alt", EMITTER_SHAPE_POINT, 0, 0.0f, 130, 97, true, HIT_EMITTER_KEY_OUT_ALT, 9},
        EmitterHitCase{"out-handle 4 away", EMITTER_SHAPE_POINT, 0, 0.0f, 134, 100, false, HIT_NONE, -1},
        EmitterHitCase{"point centre", EMITTER_SHAPE_POINT, 0, 0.0f, 108, 100, false, HIT_EMITTER, -1},
        EmitterHitCase{"point centre with Alt", EMITTER_SHAPE_POINT, 0, 0.0f, 100, 100, true, HIT_EMITTER_ALT, -1},
        EmitterHitCase{"point centre 9 away", EMITTER_SHAPE_POINT, 0, 0.0f, 100, 109, false, HIT_NONE, -1},
        EmitterHitCase{"rotated line point", EMITTER_SHAPE_LINE, 0, 90.0f, 100, 140, false, HIT_EMITTER_LINE_POINT, 0},
        EmitterHitCase{"unrotated place of a line point", EMITTER_SHAPE_LINE, 0, 90.0f, 60, 110, false, HIT_NONE, -1},
        EmitterHitCase{"line centre", EMITTER_SHAPE_LINE, 0, 90.0f, 100, 100, true, HIT_EMITTER, -1},
        EmitterHitCase{"ellipse X handle", EMITTER_SHAPE_ELLIPSE, 0, 0.0f, 140, 100, false, HIT_EMITTER_RADIUS_X, -1},
        EmitterHitCase{"ellipse X handle with Alt", EMITTER_SHAPE_ELLIPSE, 0, 0.0f, 140, 100, true,
                       HIT_EMITTER_RADIUS_X_ALT, -1},
        EmitterHitCase{"ellipse Y handle", EMITTER_SHAPE_ELLIPSE, 0, 0.0f, 100, 120, false, HIT_EMITTER_RADIUS_Y, -1},
        EmitterHitCase{"rotated ellipse Y handle with Alt", EMITTER_SHAPE_ELLIPSE, 0, 90.0f, 120, 100, true,
                       HIT_EMITTER_RADIUS_Y_ALT, -1},
        EmitterHitCase{"circle Y handle", EMITTER_SHAPE_ELLIPSE, 1, 0.0f, 100, 120, false, HIT_NONE, -1},
        EmitterHitCase{"area corner", EMITTER_SHAPE_AREA, 0, 0.0f, 120, 110, false, HIT_EMITTER_RADIUS_X, -1},
        EmitterHitCase{"area centre", EMITTER_SHAPE_AREA, 0, 0.0f, 95, 95, false, HIT_EMITTER, -1}));

TEST_F(EmitterEditingTest, HandlesOfLinearKeysOrZeroHandlesAreNeverHit)
{
    m_app.m_currentFrame = 0;
    // The emitter stands far off so that its centre cannot be hit near the key at (0, 0). Its out
    // handle ends at (33, 0), which is 0.33 × 100.
    CEmitter emitter(500.0f, 500.0f);
    emitter.SetPositionKey(0, 0.0f, 0.0f);
    emitter.SetPositionKey(10, 100.0f, 0.0f);
    CKey& key = *emitter.m_positionKeys[0];
    EXPECT_EQ(emitter.HitTest(33, 0), HIT_NONE) << "a linear key";
    key.m_linear = 0;
    EXPECT_EQ(emitter.HitTest(33, 0), HIT_EMITTER_KEY_OUT);
    // With all handles zeroed they coincide with the key, and even the key's own spot (0, 0) gives
    // no hit.
    key.m_outX = 0.0f;
    key.m_outY = 0.0f;
    key.m_inX = 0.0f;
    key.m_inY = 0.0f;
    EXPECT_EQ(emitter.HitTest(0, 0), HIT_NONE) << "handles at (0, 0)";
}

namespace
{

// Where a line point appears in layer coordinates: its local offset is turned by the emitter's
// angle, then moved by the emitter's position.
std::pair<float, float> LayerPositionOf(const CEmitter& emitter, const CEPoint& point)
{
    float rx = 0.0f;
    float ry = 0.0f;
    CEmitter::RotatePoint(point.m_x, point.m_y, emitter.m_angle, &rx, &ry);
    return {rx + emitter.m_x, ry + emitter.m_y};
}

} // namespace

// For each case, the layer position of every point must survive CenterOnPoints, while the local
// points become symmetric about the emitter.
TEST_F(EmitterEditingTest, CenterOnPointsKeepsTheLineWhereItIs)
{
    struct Case
    {
        const char* what;
        float angle;
        bool keyedPoints;
    };
    for (const Case& c : {Case{"unrotated", 0.0f, true}, Case{"rotated", 90.0f, true},
                          Case{"rotated, points without keys", 30.0f, false}})
    {
        CEmitter emitter(200.0f, 100.0f);
        emitter.m_shape = EMITTER_SHAPE_LINE;
        emitter.m_angle = c.angle;
        // The midpoint of these points is (20, 10), so centring must leave them at (-20, -10) and
        // (20, 10). The emitter itself moves by that offset turned through its angle.
        const float points[2][2] = {{0.0f, 0.0f}, {40.0f, 20.0f}};
        for (const auto& p : points)
        {
            emitter.m_linePoints.push_back(std::make_unique<CEPoint>(p[0], p[1]));
            if (c.keyedPoints)
                emitter.m_linePoints.back()->SetKey(0, p[0], p[1]);
        }
        std::pair<float, float> before[2];
        for (int i = 0; i < 2; ++i)
            before[i] = LayerPositionOf(emitter, *emitter.m_linePoints[i]);

        emitter.CenterOnPoints();

        for (int i = 0; i < 2; ++i)
        {
            const auto after = LayerPositionOf(emitter, *emitter.m_linePoints[i]);
            EXPECT_NEAR(after.first, before[i].first, 1e-3f) << c.what << " point " << i;
            EXPECT_NEAR(after.second, before[i].second, 1e-3f) << c.what << " point " << i;
        }
        EXPECT_EQ(emitter.m_linePoints[0]->m_x, -20.0f) << c.what;
        EXPECT_EQ(emitter.m_linePoints[1]->m_y, 10.0f) << c.what;
        if (c.keyedPoints)
        {
            // Point keys are shifted by the same offset as the points: the key at (40, 20) becomes
            // (20, 10).
            EXPECT_EQ(emitter.m_linePoints[1]->m_keys[0]->m_x, 20.0f) << c.what;
        }
    }
}

TEST_F(EmitterEditingTest, CenterOnPointsMovesEveryPositionKeyAlike)
{
    CEmitter emitter;
    emitter.m_shape = EMITTER_SHAPE_LINE;
    // The three path keys must all move by the same offset. Here the line's centre is (20, 0), the
    // midpoint of the frame-0 keys (10, -6) and (30, 6).
    emitter.SetPositionKey(0, 0.0f, 0.0f);
    emitter.SetPositionKey(10, 100.0f, 0.0f);
    emitter.SetPositionKey(20, 100.0f, 100.0f);
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>());
    emitter.m_linePoints.back()->SetKey(0, 10.0f, -6.0f);
    emitter.m_linePoints.back()->SetKey(5, 30.0f, -6.0f);
    emitter.m_linePoints.push_back(std::make_unique<CEPoint>());
    emitter.m_linePoints.back()->SetKey(0, 30.0f, 6.0f);

    emitter.CenterOnPoints();

    const float expected[3][2] = {{20.0f, 0.0f}, {120.0f, 0.0f}, {120.0f, 100.0f}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(emitter.m_positionKeys[k]->m_x, expected[k][0]) << k;
        EXPECT_EQ(emitter.m_positionKeys[k]->m_y, expected[k][1]) << k;
    }
    // The point's other key at frame 5 is shifted too: from (30, -6) by -20 in x to (10, -6).
    EXPECT_EQ(emitter.m_linePoints[0]->m_keys[1]->m_x, 10.0f);
    EXPECT_EQ(emitter.m_linePoints[0]->m_keys[1]->m_y, -6.0f);
}

TEST_F(EmitterEditingTest, CenterOnPointsWithoutPointsChangesNothing)
{
    // This emitter has no line points, so there is no centre to move to. Both the emitter and its
    // keys must keep (5, 6).
    CEmitter emitter(5.0f, 6.0f);
    emitter.SetPositionKey(0, 5.0f, 6.0f);
    emitter.CenterOnPoints();
    EXPECT_EQ(emitter.m_x, 5.0f);
    EXPECT_EQ(emitter.m_positionKeys[0]->m_x, 5.0f);
}
