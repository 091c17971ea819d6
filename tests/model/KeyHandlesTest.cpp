// Straight and smooth handles of position keys.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "model/keys/KeyHandles.h"

namespace
{

// Fixture holding one key track; keys are appended in frame order, and the update calls take the
// frame of the key to change.
class KeyHandles : public ::testing::Test
{
protected:
    // Appends a key whose handles start at 0.
    void Add(int frame, float x, float y, int linear = 1)
    {
        auto key = std::make_unique<CKey>();
        key->m_frame = frame;
        key->m_x = x;
        key->m_y = y;
        key->m_linear = linear;
        m_path.push_back(std::move(key));
    }
    // Checks all four handle offsets of a key with float tolerance.
    void ExpectHandles(const CKey& key, float inX, float inY, float outX, float outY)
    {
        EXPECT_FLOAT_EQ(key.m_inX, inX);
        EXPECT_FLOAT_EQ(key.m_inY, inY);
        EXPECT_FLOAT_EQ(key.m_outX, outX);
        EXPECT_FLOAT_EQ(key.m_outY, outY);
    }

    CKeyTrack m_path;
};

} // namespace

TEST_F(KeyHandles, LoneKeyGetsHorizontalHandlesOfThirty)
{
    // A key with no neighbours gets handles 30 long pointing left and right from either update; in
    // X is reset in between to show the smooth update rewrites it.
    Add(4, 50.0f, 60.0f);
    UpdateLinearHandles(m_path, 4);
    ExpectHandles(*m_path[0], -30.0f, 0.0f, 30.0f, 0.0f);
    m_path[0]->m_inX = 0.0f;
    UpdateSmoothHandles(m_path, 4);
    ExpectHandles(*m_path[0], -30.0f, 0.0f, 30.0f, 0.0f);
}

TEST_F(KeyHandles, StraightHandlesAreAThirdOfTheChordAndSetLinearNeighbours)
{
    Add(0, 0.0f, 0.0f);
    Add(10, 100.0f, 0.0f);
    Add(20, 100.0f, 100.0f);
    UpdateLinearHandles(m_path, 10);
    // Straight handles point at the neighbour with 0.33 of the distance: key 1 at (100, 0) gets in
    // (-33, 0) towards (0, 0) and out (0, 33) towards (100, 100), and each linear neighbour gets
    // its facing handle.
    const float third = 100.0f * 0.33f;
    ExpectHandles(*m_path[1], -third, 0.0f, 0.0f, third);
    ExpectHandles(*m_path[0], 0.0f, 0.0f, third, 0.0f);
    ExpectHandles(*m_path[2], 0.0f, -third, 0.0f, 0.0f);
}

TEST_F(KeyHandles, StraightHandlesLeaveCurvedNeighboursAndKeysAlone)
{
    Add(0, 0.0f, 0.0f, 0);
    Add(10, 100.0f, 0.0f, 0);
    Add(20, 100.0f, 100.0f);
    m_path[1]->m_inX = 5.0f;
    m_path[1]->m_outX = 6.0f;
    // Key 1 is curved, so its handles stay 5 and 6; curved key 0 keeps zero handles, while linear
    // key 2 still gets its in handle.
    UpdateLinearHandles(m_path, 10);
    ExpectHandles(*m_path[0], 0.0f, 0.0f, 0.0f, 0.0f);
    ExpectHandles(*m_path[1], 5.0f, 0.0f, 6.0f, 0.0f);
    ExpectHandles(*m_path[2], 0.0f, -100.0f * 0.33f, 0.0f, 0.0f);
}

TEST_F(KeyHandles, StraightHandlesAtTheEndsMirrorTheOneNeighbour)
{
    Add(0, 0.0f, 0.0f);
    Add(10, 90.0f, 30.0f);
    UpdateLinearHandles(m_path, 0);
    // Key 0 has only the next key at (90, 30): out is 0.33 of that, (29.7, 9.9), in mirrors it,
    // and linear key 1 gets an in handle pointing back.
    ExpectHandles(*m_path[0], -29.7f, -9.9f, 29.7f, 9.9f);
    ExpectHandles(*m_path[1], -29.7f, -9.9f, 0.0f, 0.0f);
    UpdateLinearHandles(m_path, 10);
    ExpectHandles(*m_path[1], -29.7f, -9.9f, 29.7f, 9.9f);
}

TEST_F(KeyHandles, NoKeyAtTheCurrentFrameChangesNothing)
{
    Add(0, 0.0f, 0.0f);
    Add(10, 90.0f, 30.0f);
    // Frame 5 has no key, so neither update changes a handle.
    UpdateLinearHandles(m_path, 5);
    UpdateSmoothHandles(m_path, 5);
    for (const auto& key : m_path)
        ExpectHandles(*key, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(KeyHandles, SmoothHandlesFollowTheChordOfTheNeighbours)
{
    Add(0, 0.0f, 0.0f);
    Add(10, 500.0f, -200.0f);
    Add(20, 30.0f, 40.0f);
    UpdateSmoothHandles(m_path, 10);
    // The handles run along the chord from the previous key (0, 0) to the next (30, 40), length
    // 50, scaled to 30: (18, 24); the key's own position plays no part, and neighbours are
    // untouched.
    ExpectHandles(*m_path[1], -18.0f, -24.0f, 18.0f, 24.0f);
    ExpectHandles(*m_path[0], 0.0f, 0.0f, 0.0f, 0.0f);

    // The last key has one neighbour and gets horizontal handles of 30.
    UpdateSmoothHandles(m_path, 20);
    ExpectHandles(*m_path[2], -30.0f, 0.0f, 30.0f, 0.0f);
}

TEST_F(KeyHandles, SmoothHandlesWithNeighboursAtOnePlaceAreHorizontal)
{
    Add(0, 7.0f, 8.0f);
    Add(10, 50.0f, 50.0f);
    Add(20, 7.0f, 8.0f);
    // Equal neighbour positions give a chord of zero length; the handles fall back to horizontal
    // instead of dividing by it.
    UpdateSmoothHandles(m_path, 10);
    EXPECT_FALSE(std::isnan(m_path[1]->m_outX));
    ExpectHandles(*m_path[1], -30.0f, 0.0f, 30.0f, 0.0f);
}

TEST_F(KeyHandles, SmoothHandlesOfFarApartNeighboursKeepTheirLengthOfThirty)
{
    // Chords whose squared length overflows a float must still give a direction of length 30; the
    // last two cases differ by more than the largest float.
    const float diagonal = 30.0f / std::sqrt(2.0f);
    const struct
    {
        float px, py, nx, ny;
        float outX, outY;
    } cases[] = {
        {-1.5e38f, 0.0f, 1.5e38f, 0.0f, 30.0f, 0.0f},
        {0.0f, 1.6e38f, 0.0f, -1.6e38f, 0.0f, -30.0f},
        {-1e38f, -1e38f, 1e38f, 1e38f, diagonal, diagonal},
        // Further apart than the float range holds.
        {-3e38f, 0.0f, 3e38f, 0.0f, 30.0f, 0.0f},
        {3e38f, 3e38f, -3e38f, -3e38f, -diagonal, -diagonal},
    };
    for (const auto& c : cases)
    {
        m_path.clear();
        Add(0, c.px, c.py);
        Add(10, 0.0f, 0.0f);
        Add(20, c.nx, c.ny);
        UpdateSmoothHandles(m_path, 10);
        SCOPED_TRACE(testing::Message() << "from (" << c.px << ", " << c.py << ") to (" << c.nx << ", " << c.ny << ")");
        ExpectHandles(*m_path[1], -c.outX, -c.outY, c.outX, c.outY);
    }
}

TEST_F(KeyHandles, SmoothHandlesOfOrdinaryAndLongChordsAreTheFloatFormulasOwn)
{
    // d * 30 / |d| in float, in that order, for chords whose square still fits a float.
    for (const auto& [dx, dy] : {std::pair{123.456f, -78.9f}, std::pair{1e19f, -7e18f}, std::pair{-3e-3f, 5e-4f}})
    {
        m_path.clear();
        Add(0, 0.0f, 0.0f);
        Add(10, 1.0f, 1.0f);
        Add(20, dx, dy);
        UpdateSmoothHandles(m_path, 10);
        // Exact equality: the handle must match d * 30 / |d| in float, in this order, with d the
        // chord from (0, 0) to (dx, dy); 1e19 squared still fits a float.
        const float length = std::sqrt(dx * dx + dy * dy);
        EXPECT_EQ(m_path[1]->m_outX, dx * 30.0f / length) << dx << ", " << dy;
        EXPECT_EQ(m_path[1]->m_outY, dy * 30.0f / length) << dx << ", " << dy;
    }
}

TEST_F(KeyHandles, NewKeyTakesItsKindFromTheKeysCurvedSetting)
{
    Add(0, 0.0f, 0.0f);
    Add(20, 30.0f, 40.0f);
    SetPositionPathKey(m_path, 10, 100.0f, 0.0f);
    // With the curved flag the new key at frame 10 becomes curved with smooth handles (18, 24)
    // along the chord from (0, 0) to (30, 40).
    ShapeNewPositionKey(m_path, 10, true, 10);
    EXPECT_EQ(m_path[1]->m_linear, 0);
    EXPECT_EQ(m_path[1]->m_curved, 1);
    ExpectHandles(*m_path[1], -18.0f, -24.0f, 18.0f, 24.0f);

    SetPositionPathKey(m_path, 30, 30.0f, 140.0f);
    // Without it the key at frame 30 is linear: in is 0.33 of the way back to (30, 40), (0, -33),
    // out mirrors it as the last key, and the linear key at frame 20 gets out (0, 33).
    ShapeNewPositionKey(m_path, 30, false, 30);
    EXPECT_EQ(m_path[3]->m_linear, 1);
    EXPECT_EQ(m_path[3]->m_curved, 0);
    ExpectHandles(*m_path[3], 0.0f, -33.0f, 0.0f, 33.0f);
    ExpectHandles(*m_path[2], 0.0f, 0.0f, 0.0f, 33.0f);
}
