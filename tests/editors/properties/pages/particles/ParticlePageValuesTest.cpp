/*
 * Checks the conversions between the Particles page's slider positions or typed angles and the
 * values a particle type stores, reading each stored value back to its position where the page
 * does so.
 */
#include <gtest/gtest.h>

#include "editors/properties/ParticlePageValues.h"

namespace
{

// Position 1 gives delay -1 and position 20 gives delay 0; the cases between fit delay = 20 -
// position, so 2 gives 18 and 10 gives 10, and each delay must map back to the position it came
// from.
TEST(ParticlePageValuesTest, FrameSpeedOffIsNoAnimationAndFastIsNoDelay)
{
    struct
    {
        int position;
        int frameDelay;
    } const cases[] = {{1, -1}, {2, 18}, {10, 10}, {19, 1}, {20, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(FrameDelayFromPosition(c.position), c.frameDelay) << c.position;
        EXPECT_EQ(FrameSpeedPosition(c.frameDelay), c.position) << c.frameDelay;
    }
}

TEST(ParticlePageValuesTest, EveryAttachPositionReadsBackAsItself)
{
    // Positions 1 to 10 give amounts 0.1 to 1.0 in tenths, and each amount must give back its own
    // position.
    for (int position = 1; position <= 10; ++position)
    {
        const float amount = AttachAmountFromPosition(position);
        EXPECT_FLOAT_EQ(amount, static_cast<float>(position) / 10.0f) << position;
        EXPECT_EQ(AttachPosition(amount), position) << position;
    }
    // 0.7f is 0.69999998...: ten times it falls short of 7.
    EXPECT_EQ(AttachPosition(0.7f), 7);
    EXPECT_EQ(AttachPosition(0.3f), 3);
}

// Typed angles below 0 become 0, and those of 360 or more become 359.
TEST(ParticlePageValuesTest, AnglesStayWithinOneTurn)
{
    const std::pair<int, int> cases[] = {{-15, 0}, {0, 0}, {200, 200}, {359, 359}, {360, 359}, {400, 359}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(ClampAngle(typed), stored) << typed;
}

} // namespace
