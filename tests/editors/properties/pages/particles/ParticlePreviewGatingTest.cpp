/*
 * Checks which particle types the dialog's working emitter gives birth to: while one particle type
 * is chosen, once the emitter itself is chosen, and after the dialog is rejected. TypesBorn
 * restarts and runs the working copy for kFrames frames and collects the types of the living
 * particles. Enabled reads each type's m_enabled flag in list order. Together they tie the flags
 * the dialog sets to the births they allow.
 */
#include "tests/editors/properties/pages/particles/ParticlePagesFixture.h"

#include <set>

#include "model/emitters/Particle.h"

namespace
{

class ParticlePreviewGatingTest : public ParticlePagesFixture
{
protected:
    // The particle types of the particles the working copy gives birth to over a few frames.
    std::set<const CEmParticleType*> TypesBorn()
    {
        CEmitter& emitter = *m_dialog->m_emitter;
        // The run starts with a restart, then does kFrames rounds of evaluating one frame and
        // stepping once.
        emitter.RestartSimulation(m_app, 0);
        for (int frame = 0; frame < kFrames; ++frame)
        {
            emitter.EvaluateAtFrame(frame, 1, 1.0f);
            emitter.StepParticles(1);
        }
        std::set<const CEmParticleType*> types;
        // Only particles with life left count, so dead entries still in the list are not taken as
        // born.
        for (const CParticle& particle : emitter.m_particles)
            if (particle.m_life > 0.0f)
                types.insert(particle.m_type);
        return types;
    }

    std::vector<int> Enabled(const CEmitterType& type)
    {
        std::vector<int> enabled;
        for (const auto& particleType : type.m_particleTypes)
            enabled.push_back(particleType->m_enabled);
        return enabled;
    }

    static constexpr int kFrames = 10;
};

TEST_F(ParticlePreviewGatingTest, OnlyTheChosenTypeIsBornUntilTheEmitterIsChosen)
{
    const CEmitterType& c = LibraryType(1, 0);
    ChooseType(1, 0, 2);
    // Choosing type 2 leaves only its flag set, and it is the only type born.
    EXPECT_EQ(Enabled(c), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(TypesBorn(), (std::set<const CEmParticleType*>{c.m_particleTypes[2].get()}));

    // Choosing the emitter alone sets every flag again, so all four types are born.
    Choose({1, 0});
    EXPECT_EQ(Enabled(c), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(TypesBorn().size(), 4u);
}

TEST_F(ParticlePreviewGatingTest, ClosingTheDialogLetsEveryTypeGiveBirth)
{
    const CEmitterType& c = LibraryType(1, 0);
    // m_particlePageOpen is 1 while the dialog exists and 0 once the dialog has been destroyed.
    EXPECT_EQ(m_app.m_particlePageOpen, 1);
    ChooseType(1, 0, 1);
    ASSERT_EQ(Enabled(c), (std::vector<int>{0, 1, 0, 0}));

    // Rejecting sets the flags back on its own; destroying the dialog afterwards is what clears
    // m_particlePageOpen.
    m_dialog->reject();
    EXPECT_EQ(Enabled(c), (std::vector<int>{1, 1, 1, 1}));
    m_dialog.reset();
    EXPECT_EQ(m_app.m_particlePageOpen, 0);
}

} // namespace
