/*
 * Tests the Behaviour page (CETPage1) for particle types. Its three angle mode buttons map onto a
 * particle type's m_alignToMotion, m_randomAngle and m_keepAligned flags. Two spins edit the
 * specified angle and the align offset, and only the spins that fit the current mode are shown.
 * Each test sets a type's fields, selects it through ChooseType, and then reads the controls or
 * clicks them and reads the type.
 */
#include "tests/editors/properties/pages/particles/ParticlePagesFixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace
{

class BehaviorPageTest : public ParticlePagesFixture
{
};

TEST_F(BehaviorPageTest, ShowsTheChosenTypesAngleMode)
{
    // The second case has both align and random set and shows Align, so alignment takes precedence
    // over random.
    struct
    {
        int align;
        int random;
        int keepAligned;
        QRadioButton* CETPage1::*checked;
    } const cases[] = {{1, 0, 1, &CETPage1::m_btnAlign},
                       {1, 1, 0, &CETPage1::m_btnAlign},
                       {0, 1, 0, &CETPage1::m_btnRandom},
                       {0, 0, 0, &CETPage1::m_btnSpecify}};
    int angle = 30;
    for (const auto& c : cases)
    {
        CEmParticleType& type = Type(1, 0, 3);
        type.m_alignToMotion = c.align;
        type.m_randomAngle = c.random;
        type.m_keepAligned = c.keepAligned;
        type.m_specifiedAngle = angle;
        type.m_alignOffset = angle + 100;
        m_dialog->m_emitter->m_particles.emplace_back().m_life = 1.0f;
        // Choosing another type first and then this one makes the page reload from the fields just
        // set.
        ChooseType(1, 0, 0);
        ChooseType(1, 0, 3);
        for (QRadioButton* radio : {Behavior().m_btnAlign, Behavior().m_btnRandom, Behavior().m_btnSpecify})
            EXPECT_EQ(radio->isChecked(), radio == Behavior().*c.checked) << radio->text().toStdString();
        EXPECT_EQ(Behavior().m_btnKeepAligned->isChecked(), c.keepAligned != 0);
        EXPECT_EQ(Behavior().m_angleSpin->value(), angle);
        EXPECT_EQ(Behavior().m_offsetSpin->value(), angle + 100);
        // The angle spin is shown only for Specify, and the offset and Keep aligned only for
        // Align.
        EXPECT_EQ(Behavior().m_angleSpin->isHidden(), c.align || c.random);
        EXPECT_EQ(Behavior().m_offsetSpin->isHidden(), !c.align);
        EXPECT_EQ(Behavior().m_btnKeepAligned->isHidden(), !c.align);
        // Showing writes nothing back.
        EXPECT_EQ(type.m_specifiedAngle, angle);
        EXPECT_EQ(type.m_alignOffset, angle + 100);
        // A new angle in each case means a stale value left from the last case would fail the
        // checks.
        angle += 45;
    }
}

TEST_F(BehaviorPageTest, RandomAndSpecifyClearKeepAligned)
{
    struct
    {
        QRadioButton* CETPage1::*radio;
        int random;
        bool angleShown;
    } const cases[] = {{&CETPage1::m_btnRandom, 1, false}, {&CETPage1::m_btnSpecify, 0, true}};
    for (const auto& c : cases)
    {
        CEmParticleType& type = Type(0, 0, 1);
        // Each case starts in Align to Motion with Keep aligned on.
        type.m_alignToMotion = 1;
        type.m_randomAngle = 0;
        type.m_keepAligned = 1;
        ChooseType(0, 0, 1);
        m_dialog->m_emitter->m_particles.emplace_back().m_life = 1.0f;

        (Behavior().*c.radio)->click();
        EXPECT_EQ(type.m_alignToMotion, 0);
        EXPECT_EQ(type.m_randomAngle, c.random);
        EXPECT_EQ(type.m_keepAligned, 0);
        // Changing the angle mode clears the emitter's live particles.
        EXPECT_TRUE(m_dialog->m_emitter->m_particles.empty());
        EXPECT_EQ(Behavior().m_angleSpin->isHidden(), !c.angleShown);
        EXPECT_TRUE(Behavior().m_offsetSpin->isHidden());
        EXPECT_TRUE(Behavior().m_btnKeepAligned->isHidden());

        // Back to Align to Motion: Keep aligned stays off.
        Behavior().m_btnAlign->click();
        // Choosing Align again leaves Keep aligned at 0 rather than restoring the earlier 1.
        EXPECT_EQ(type.m_alignToMotion, 1);
        EXPECT_EQ(type.m_randomAngle, 0);
        EXPECT_EQ(type.m_keepAligned, 0);
        EXPECT_FALSE(Behavior().m_btnKeepAligned->isChecked());
        EXPECT_FALSE(Behavior().m_offsetSpin->isHidden());
    }
}

TEST_F(BehaviorPageTest, TypedAnglesStayWithinOneTurnAndStepBy15)
{
    struct
    {
        QSpinBox* CETPage1::*spin;
        int CEmParticleType::*field;
        int align;
    } const cases[] = {{&CETPage1::m_angleSpin, &CEmParticleType::m_specifiedAngle, 0},
                       {&CETPage1::m_offsetSpin, &CEmParticleType::m_alignOffset, 1}};
    for (const auto& c : cases)
    {
        CEmParticleType& type = Type(0, 0, 0);
        type.m_alignToMotion = c.align;
        type.*c.field = 10;
        // Choosing type 1 first and then type 0 reloads the spin from the field just set.
        ChooseType(0, 0, 1);
        ChooseType(0, 0, 0);
        QSpinBox& spin = *(Behavior().*c.spin);

        spin.selectAll();
        QTest::keyClicks(&spin, QStringLiteral("400"));
        QTest::keyClick(&spin, Qt::Key_Return);
        // A typed 400 is clamped to the spin's maximum of 359, and that value is stored in the
        // type.
        EXPECT_EQ(spin.value(), 359);
        EXPECT_EQ(type.*c.field, 359);

        spin.setValue(0);
        spin.stepBy(1);
        // One step up from 0 gives 15.
        EXPECT_EQ(type.*c.field, 15);
        // The other angle is left alone.
        EXPECT_EQ(Type(0, 0, 1).m_specifiedAngle, 0);
        EXPECT_EQ(Type(0, 0, 1).m_alignOffset, 0);
    }
}

} // namespace
