// Values a library file may hold beyond what the pages' spin boxes and sliders can show stay as
// they are while the user leaves those controls alone.
#include "tests/editors/properties/pages/particles/ParticlePagesFixture.h"

namespace
{

class ValuesPastTheControlsTest : public ParticlePagesFixture
{
};

// Values past each control's range, above it on P2 and below it on P3 of emitter C, survive
// showing them, leaving them for other particle types and another emitter, coming back and OK.
TEST_F(ValuesPastTheControlsTest, ValuesPastTheControlsSurviveShowingLeavingAndOk)
{
    // P0 and P1 hold values well inside every range, so each control moves when P2 or P3 comes.
    for (int index : {0, 1})
    {
        CEmParticleType& type = Type(1, 0, index);
        type.m_specifiedAngle = 45;
        type.m_alignOffset = 90;
        type.m_colorCycles = 4;
        type.m_alphaCycles = 6;
        type.m_attachAmount = 0.5f;
        type.m_frameDelay = 9;
    }
    CEmParticleType& above = Type(1, 0, 2);
    above.m_specifiedAngle = 400;
    above.m_alignOffset = 720;
    above.m_colorCycles = 25;
    above.m_alphaCycles = 11;
    above.m_attachAmount = 2.5f;
    above.m_frameDelay = -7;
    CEmParticleType& below = Type(1, 0, 3);
    below.m_specifiedAngle = -30;
    below.m_alignOffset = -90;
    below.m_colorCycles = -2;
    below.m_alphaCycles = -3;
    below.m_attachAmount = 0.04f;
    below.m_frameDelay = 30;
    LibraryEmitter(1, 0).m_preloadFrames = 5000;
    LibraryEmitter(0, 1).m_preloadFrames = 20;

    ChooseType(1, 0, 0);
    ChooseType(1, 0, 2);
    ChooseType(1, 0, 3);
    ChooseType(1, 0, 1);
    Choose({0, 1});
    Choose({1, 0});
    ChooseType(1, 0, 2);
    ChooseType(1, 0, 3);
    m_dialog->accept();

    const auto expectHeld = [](const char* what, double held, double expected) { EXPECT_EQ(held, expected) << what; };
    expectHeld("frames to preload 5000 (spin 0..1000)", LibraryEmitter(1, 0).m_preloadFrames, 5000);
    expectHeld("specified angle 400 (spin 0..359)", above.m_specifiedAngle, 400);
    expectHeld("specified angle -30", below.m_specifiedAngle, -30);
    expectHeld("align offset 720 (spin 0..359)", above.m_alignOffset, 720);
    expectHeld("align offset -90", below.m_alignOffset, -90);
    expectHeld("colour repeats 25 (slider 0..10)", above.m_colorCycles, 25);
    expectHeld("colour repeats -2", below.m_colorCycles, -2);
    expectHeld("transparency repeats 11 (slider 0..10)", above.m_alphaCycles, 11);
    expectHeld("transparency repeats -3", below.m_alphaCycles, -3);
    expectHeld("attach amount 2.5 (slider 0.1..1)", above.m_attachAmount, 2.5f);
    expectHeld("attach amount 0.04", below.m_attachAmount, 0.04f);
    expectHeld("frame delay -7 (slider -1..18)", above.m_frameDelay, -7);
    expectHeld("frame delay 30", below.m_frameDelay, 30);
}


} // namespace
