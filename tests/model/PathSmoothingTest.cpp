// Moving-average smoothing of a recorded path against the copies of its keys.
#include <gtest/gtest.h>

#include <vector>

#include "model/keys/PathSmoothing.h"

namespace
{

// One point of a recorded path: the frame a key stands at and its position.
struct PathPoint
{
    int frame;
    float x;
    float y;
};

// Builds the recorded path as plain key values with only frame, x and y set; these are the copies
// that SmoothPositionKeys averages from.
std::vector<CKey> Copies(std::initializer_list<PathPoint> points)
{
    std::vector<CKey> copies;
    for (const PathPoint& point : points)
    {
        CKey key;
        key.m_frame = point.frame;
        key.m_x = point.x;
        key.m_y = point.y;
        copies.push_back(key);
    }
    return copies;
}

// Gives each key its own heap object, so smoothing can change the track while the copies stay as
// recorded.
CKeyTrack TrackOf(const std::vector<CKey>& copies)
{
    CKeyTrack track;
    for (const CKey& copy : copies)
        track.push_back(std::make_unique<CKey>(copy));
    return track;
}

// Collects each key's x in track order, so a whole track is checked with one comparison.
std::vector<float> Xs(const CKeyTrack& track)
{
    std::vector<float> xs;
    for (const auto& key : track)
        xs.push_back(key->m_x);
    return xs;
}

std::vector<float> Ys(const CKeyTrack& track)
{
    std::vector<float> ys;
    for (const auto& key : track)
        ys.push_back(key->m_y);
    return ys;
}

} // namespace

// Keys without two keys after them keep their values, as there is no full window to average.
TEST(PathSmoothing, AWindowOfThreeAveragesEachKeyWithTheTwoAfterIt)
{
    const auto copies = Copies({{0, 0, 100}, {1, 3, 130}, {2, 6, 70}, {3, 9, 40}, {4, 12, 10}});
    CKeyTrack track = TrackOf(copies);
    // Fields other than the position are set on a key inside the window, so the test shows that
    // smoothing writes only x and y.
    track[1]->m_inX = 5.0f;
    track[1]->m_outY = -7.0f;
    track[1]->m_curved = 1;
    track[1]->m_linear = 0;

    // Start frame 0 puts every key in range.
    SmoothPositionKeys(track, copies, 3, 0);

    // (0+3+6)/3, (3+6+9)/3, (6+9+12)/3; the last two keep their values.
    EXPECT_EQ(Xs(track), (std::vector<float>{3, 6, 9, 9, 12}));
    // (100+130+70)/3, (130+70+40)/3, (70+40+10)/3.
    EXPECT_EQ(Ys(track), (std::vector<float>{100, 80, 40, 40, 10}));
    EXPECT_EQ(track[1]->m_frame, 1);
    EXPECT_EQ(track[1]->m_inX, 5.0f);
    EXPECT_EQ(track[1]->m_outY, -7.0f);
    EXPECT_EQ(track[1]->m_curved, 1);
    EXPECT_EQ(track[1]->m_linear, 0);
}

// Smoothing reads its averages from the copies, not from the track, so earlier passes do not
// compound; a window of one averages each key with itself alone.
TEST(PathSmoothing, AWindowOfOneRestoresTheRecordedPathAfterAnySmoothing)
{
    std::vector<CKey> copies;
    for (int i = 0; i < 12; ++i)
    {
        CKey key;
        key.m_frame = 20 + i;
        // A quadratic x makes every wider average differ from the recorded value, so a pass that
        // did not restore a key shows.
        key.m_x = static_cast<float>(i * i) + 0.25f;
        key.m_y = static_cast<float>(-3 * i) + 0.5f;
        copies.push_back(key);
    }
    CKeyTrack track = TrackOf(copies);
    for (int window : {3, 10, 2, 1})
        SmoothPositionKeys(track, copies, window, 20);
    // Exact float equality holds because a one-key average is the recorded value itself.
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        EXPECT_EQ(track[i]->m_x, copies[i].m_x) << i;
        EXPECT_EQ(track[i]->m_y, copies[i].m_y) << i;
    }
}

// Keys at frames 0 and 10 lie before start frame 40; the pairs are formed only from frame 40 on.
TEST(PathSmoothing, KeysBeforeTheStartFrameNeverChange)
{
    const auto copies = Copies({{0, 50, 5}, {10, 60, 6}, {40, 10, 1}, {41, 20, 3}, {42, 60, 11}});
    CKeyTrack track = TrackOf(copies);
    SmoothPositionKeys(track, copies, 2, 40);
    // (10+20)/2, (20+60)/2 from the start frame on; the last key has no pair.
    EXPECT_EQ(Xs(track), (std::vector<float>{50, 60, 15, 40, 60}));
    // (1+3)/2 and (3+11)/2; the key at frame 42 keeps 11.
    EXPECT_EQ(Ys(track), (std::vector<float>{5, 6, 2, 7, 11}));
}

// Window 2 gives x (0+4)/2, (4+8)/2, (8+12)/2, and 12 kept.
TEST(PathSmoothing, APathShorterThanTheWindowKeepsWhatItHas)
{
    const auto copies = Copies({{0, 0, 0}, {1, 4, 8}, {2, 8, 16}, {3, 12, 24}});
    CKeyTrack track = TrackOf(copies);
    SmoothPositionKeys(track, copies, 2, 0);
    const std::vector<float> smoothedX = Xs(track);
    const std::vector<float> smoothedY = Ys(track);
    ASSERT_EQ(smoothedX, (std::vector<float>{2, 6, 10, 12}));

    // With five keys needed and four present, no key has a full window, so every key keeps its
    // smoothed value rather than going back to the copies.
    SmoothPositionKeys(track, copies, 5, 0);
    EXPECT_EQ(Xs(track), smoothedX);
    EXPECT_EQ(Ys(track), smoothedY);
}
