// The keyed point: evaluation, keys and copying.
#include <gtest/gtest.h>

#include "model/keys/EPoint.h"

TEST(EPoint, WithoutKeysKeepsItsPosition)
{
    CEPoint point(3.0f, 4.0f);
    for (int frame : {0, 7, 1000})
    {
        point.EvaluateAtFrame(frame);
        EXPECT_EQ(point.m_x, 3.0f);
        EXPECT_EQ(point.m_y, 4.0f);
    }
    EXPECT_EQ(point.m_dx, 0.0f);
    EXPECT_EQ(point.m_dy, 0.0f);
}

TEST(EPoint, FirstKeyLiesAtFrameZero)
{
    CEPoint point;
    // The first key is placed at frame 0 whatever frame is asked for, so a lone key holds for
    // every frame.
    EXPECT_EQ(point.SetKey(25, 10.0f, 10.0f), 1);
    ASSERT_EQ(point.m_keys.size(), 1u);
    EXPECT_EQ(point.m_keys[0]->m_frame, 0);
    point.EvaluateAtFrame(60);
    EXPECT_EQ(point.m_x, 10.0f);
    EXPECT_EQ(point.m_y, 10.0f);
}

TEST(EPoint, MovesStraightBetweenKeysAndHoldsTheLast)
{
    CEPoint point;
    point.SetKey(0, 0.0f, 0.0f);
    EXPECT_EQ(point.SetKey(10, 10.0f, 20.0f), 1);
    // Setting the same frame again returns 0 because it replaces the key instead of adding one.
    EXPECT_EQ(point.SetKey(10, 10.0f, 20.0f), 0);
    point.EvaluateAtFrame(5);
    EXPECT_EQ(point.m_x, 5.0f);
    EXPECT_EQ(point.m_y, 10.0f);
    point.EvaluateAtFrame(30);
    EXPECT_EQ(point.m_x, 10.0f);
    EXPECT_EQ(point.m_y, 20.0f);
}

TEST(EPoint, DeleteKeepsTheFirstKey)
{
    CEPoint point;
    point.SetKey(0, 0.0f, 0.0f);
    point.SetKey(10, 10.0f, 20.0f);
    // Deleting frame 0, the first key, and frame 5, where no key exists, leaves both keys.
    point.DeleteKey(0);
    point.DeleteKey(5);
    EXPECT_EQ(point.m_keys.size(), 2u);
    point.DeleteKey(10);
    ASSERT_EQ(point.m_keys.size(), 1u);
    EXPECT_EQ(point.m_keys[0]->m_frame, 0);
}

TEST(EPoint, CopyEvaluatesLikeItsSourceAndSharesNoKeys)
{
    CEPoint source(1.0f, 2.0f);
    source.SetKey(0, 0.0f, 0.0f);
    source.SetKey(10, 10.0f, 20.0f);
    source.m_dx = 4.0f;
    source.m_dy = 5.0f;

    // The copy takes the position and keys but starts with zero motion.
    CEPoint copy(source);
    EXPECT_EQ(copy.m_x, 1.0f);
    EXPECT_EQ(copy.m_y, 2.0f);
    EXPECT_EQ(copy.m_dx, 0.0f);
    EXPECT_EQ(copy.m_dy, 0.0f);
    ASSERT_EQ(copy.m_keys.size(), 2u);
    EXPECT_NE(copy.m_keys[1].get(), source.m_keys[1].get());

    copy.EvaluateAtFrame(5);
    source.EvaluateAtFrame(5);
    EXPECT_EQ(copy.m_x, source.m_x);
    EXPECT_EQ(copy.m_y, source.m_y);

    // Replacing the copy's frame-10 key leaves the source's key unchanged.
    copy.SetKey(10, -1.0f, -1.0f);
    EXPECT_EQ(source.m_keys[1]->m_x, 10.0f);
}
