// The slots that births take: the search from the cursor, the slot of a particle born dead,
// the most slots an emitter holds, and the removal of the dead slots that keep-in-order births
// leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "BirthFixture.h"
#include "model/emitters/ParticleSlots.h"
#include "tests/model/ParticleBits.h"

namespace
{

constexpr float kSlotsStep = 1.0f / 30.0f;

class ParticleSlotsTest : public BirthFixture
{
protected:
    // `count` live slots, each marked by an x of -1000 - its index.
    void MakeSlots(int count)
    {
        m_emitter->m_particles.clear();
        for (int i = 0; i < count; ++i)
        {
            CParticle& p = m_emitter->m_particles.emplace_back();
            p.m_type = &Type();
            p.m_life = p.m_lifeAtBirth = 100.0f;
            p.m_x = static_cast<float>(-1000 - i);
        }
    }

    // One step of `births` births (one particle type, number `births` a second, over one second).
    // They leave straight to the right at `births` pixels a second, so the k-th birth of the step
    // lies at x = k.
    void BirthInOneStep(int births)
    {
        Type().m_number = static_cast<float>(births);
        Type().m_velocity = static_cast<float>(births);
        m_emitter->m_emissionAngle = 0.0f;
        m_emitter->m_emissionRange = 0.0f;
        m_emitter->ClearAccumulator(0);
        m_emitter->BirthParticles(1.0f);
    }

    // For each slot: the index of the birth of the step that took it, or -1 when it kept its
    // particle.
    std::vector<int> BirthsBySlot() const
    {
        std::vector<int> births;
        for (const CParticle& p : m_emitter->m_particles)
            births.push_back(p.m_x <= -1000.0f ? -1 : static_cast<int>(std::lround(p.m_x)));
        return births;
    }
};

TEST_F(ParticleSlotsTest, BirthsTakeTheFirstDeadSlotsFromTheCursorRoundThenAppend)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> dead;
        int cursor;
        int births;
        std::vector<int> birthsBySlot;
        int cursorAfter;
    };
    const Case cases[] = {
        {"from the cursor round to the start", {1, 3, 6}, 4, 5, {-1, 1, -1, 2, -1, -1, 0, -1, 3, 4}, 3},
        {"a cursor past the end starts at 0", {1, 3, 6}, 20, 2, {-1, 0, -1, 1, -1, -1, -1, -1}, 3},
        {"a negative cursor starts at 0", {6}, -3, 1, {-1, -1, -1, -1, -1, -1, 0, -1}, 6},
        {"none dead", {}, 4, 2, {-1, -1, -1, -1, -1, -1, -1, -1, 0, 1}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeSlots(8);
        for (const int slot : c.dead)
            m_emitter->m_particles[static_cast<std::size_t>(slot)].m_life = 0.0f;
        m_emitter->m_reuseCursor = c.cursor;

        BirthInOneStep(c.births);

        EXPECT_EQ(BirthsBySlot(), c.birthsBySlot);
        EXPECT_EQ(m_emitter->m_reuseCursor, c.cursorAfter);
    }
}

// Once no slot is dead, a particle born dead in a new slot is the one dead slot, and the next
// birth takes it.
TEST_F(ParticleSlotsTest, AParticleBornDeadInANewSlotLeavesItToTheNextBirth)
{
    CEmParticleType& stillborn = Type();
    stillborn.m_life = 0.0f;
    stillborn.m_number = 1.0f;
    CEmParticleType& living = AddParticleType();
    living.m_number = 2.0f;
    Rebuild();
    MakeSlots(4);
    m_emitter->m_particles[1].m_life = 0.0f;
    m_emitter->m_reuseCursor = 2;

    // The stillborn takes the dead slot 1; the first living birth takes it again, the second
    // appends.
    m_emitter->BirthParticles(1.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 5u);
    EXPECT_EQ(m_emitter->m_particles[1].m_type, &living);
    EXPECT_EQ(m_emitter->m_particles[4].m_type, &living);
    EXPECT_EQ(m_emitter->m_reuseCursor, 1);

    // Now every slot is live: the stillborn appends slot 5, and the living births take it and
    // then append slot 6.
    m_emitter->BirthParticles(1.0f);
    ASSERT_EQ(m_emitter->m_particles.size(), 7u);
    EXPECT_EQ(m_emitter->m_particles[5].m_type, &living);
    EXPECT_EQ(m_emitter->m_particles[6].m_type, &living);
    EXPECT_EQ(m_emitter->m_reuseCursor, 5);
    EXPECT_EQ(LiveCount(), 7);
}

// A number of 3.4e10 (a flipped bit in a file) asks for 1e8 births in a step; the step stops
// at the slot cap, and later steps give birth only as slots free up.
TEST_F(ParticleSlotsTest, AHostileNumberFillsTheSlotsUpToTheCapAndNoFurther)
{
    constexpr auto kCap = static_cast<std::size_t>(CParticleSlots::kMaxSlots);
    Type().m_number = 3.4e10f;
    Type().m_velocity = 0.0f;
    for (const int keepInOrder : {0, 1})
    {
        SCOPED_TRACE(keepInOrder);
        m_type->m_keepInOrder = keepInOrder;
        m_emitter->ResetParticles();
        m_emitter->ClearAccumulator(0);

        m_emitter->BirthParticles(kSlotsStep);
        ASSERT_EQ(m_emitter->m_particles.size(), kCap);
        EXPECT_EQ(LiveCount(), CParticleSlots::kMaxSlots);
        m_emitter->BirthParticles(kSlotsStep);
        ASSERT_EQ(m_emitter->m_particles.size(), kCap);

        // Every other particle dies; their slots are refilled, and the survivors keep their order.
        for (std::size_t i = 0; i < kCap; ++i)
        {
            m_emitter->m_particles[i].m_x = static_cast<float>(i);
            if (i % 2 == 0)
                m_emitter->m_particles[i].m_life = 0.0f;
        }
        m_emitter->BirthParticles(kSlotsStep);
        ASSERT_EQ(m_emitter->m_particles.size(), kCap);
        EXPECT_EQ(LiveCount(), CParticleSlots::kMaxSlots);
        std::vector<float> survivors;
        for (const CParticle& p : m_emitter->m_particles)
            if (p.m_x >= 1.0f)
                survivors.push_back(p.m_x);
        ASSERT_EQ(survivors.size(), kCap / 2);
        EXPECT_TRUE(std::is_sorted(survivors.begin(), survivors.end()));
    }
}

// Particles born dead free their slots at once, so no slot cap stops a step's births; a hostile
// number still gives at most as many births in a step as an emitter has slots. Each birth on an
// ellipse of 997 points moves the point counter on by one: 250000 births leave it at
// 250000 - 250 x 997 = 750, where the 1e8 births asked for would leave it at 1e8 - 100300 x 997
// = 900.
TEST_F(ParticleSlotsTest, AHostileNumberOfParticlesBornDeadGivesNoMoreBirthsThanTheSlotCap)
{
    Type().m_number = 3.4e10f;
    Type().m_life = -1.0f;
    m_emitter->m_shape = EMITTER_SHAPE_ELLIPSE;
    m_emitter->m_emitAtPoints = 997;
    for (const int keepInOrder : {0, 1})
    {
        SCOPED_TRACE(keepInOrder);
        m_type->m_keepInOrder = keepInOrder;
        m_emitter->ResetParticles();
        m_emitter->ClearAccumulator(0);

        m_emitter->BirthParticles(kSlotsStep);

        EXPECT_EQ(m_emitter->m_pointCounter, 750);
        EXPECT_EQ(LiveCount(), 0);
    }
}

// The births' slots over a long run whose particles die at scattered slots, against the plain
// search written out here: from the cursor (0 when out of range) to the last slot and on from
// slot 0, the first dead slot is taken and the cursor marks it; with none dead a slot is
// appended. Between the steps the slots are also changed from outside, freed, cut and grown,
// and births are asked for outside a step.
TEST_F(ParticleSlotsTest, BirthsTakeTheSlotsOfTheFirstDeadSlotSearchOverALongRun)
{
    Type().m_number = 1500.0f;
    Type().m_numberVar = 1000.0f;
    Type().m_life = 1.0f;
    Type().m_lifeVar = 1.8f;
    // Straight to the right: the k-th birth of a call lies at k dt / births x 3000.
    Type().m_velocity = 3000.0f;
    m_emitter->m_emissionAngle = 0.0f;
    m_emitter->m_emissionRange = 0.0f;
    const float dt = static_cast<float>(1.0 / m_app.m_frameRate * 1);

    // The taken that births into the given dead taken take in turn, and the cursor after them.
    const auto expectedSlots = [](std::vector<bool> dead, int cursor, int births) {
        std::vector<int> taken;
        for (int k = 0; k < births; ++k)
        {
            const auto size = static_cast<int>(dead.size());
            const int start = cursor >= 0 && cursor < size ? cursor : 0;
            int found = -1;
            for (int n = 0; n < size && found < 0; ++n)
                if (dead[static_cast<std::size_t>((start + n) % size)])
                    found = (start + n) % size;
            if (found >= 0)
            {
                dead[static_cast<std::size_t>(found)] = false;
                cursor = found;
                taken.push_back(found);
            }
            else
            {
                dead.push_back(false);
                taken.push_back(size);
            }
        }
        return std::make_pair(taken, cursor);
    };
    // The taken born into by a call that found `dead` before its births, in birth order.
    const auto bornSlots = [this](const std::vector<bool>& dead) {
        std::vector<std::pair<float, int>> born;
        const auto& particles = std::as_const(*m_emitter).m_particles;
        for (std::size_t i = 0; i < particles.size(); ++i)
            if ((i >= dead.size() || dead[i]) && particles[i].m_life > 0.0f)
                born.emplace_back(particles[i].m_x, static_cast<int>(i));
        std::sort(born.begin(), born.end());
        std::vector<int> taken;
        for (const auto& [x, slot] : born)
            taken.push_back(slot);
        return taken;
    };
    const auto deadNow = [this] {
        std::vector<bool> dead;
        for (const CParticle& p : std::as_const(*m_emitter).m_particles)
            dead.push_back(!(p.m_life > 0.0f));
        return dead;
    };
    int reusedBirths = 0;
    const auto checkBirths = [&](const std::vector<bool>& dead, auto giveBirth) {
        const int cursorBefore = m_emitter->m_reuseCursor;
        giveBirth();
        const std::vector<int> born = bornSlots(dead);
        const auto [taken, cursor] = expectedSlots(dead, cursorBefore, static_cast<int>(born.size()));
        ASSERT_EQ(born, taken);
        ASSERT_EQ(m_emitter->m_reuseCursor, cursor);
        reusedBirths += static_cast<int>(std::count_if(born.begin(), born.end(), [&](int slot) {
            return static_cast<std::size_t>(slot) < dead.size();
        }));
    };

    for (int frame = 0; frame < 900; ++frame)
    {
        SCOPED_TRACE(frame);
        // Dead after the step's pass: already dead, or out of life in it.
        std::vector<bool> dead;
        for (const CParticle& p : std::as_const(*m_emitter).m_particles)
        {
            const float life = p.m_life <= 0.0f ? p.m_life : p.m_life - dt;
            dead.push_back(!(life > 0.0f));
        }
        checkBirths(dead, [&] { m_emitter->StepParticles(1); });

        // Each change is followed by births outside a step.
        const auto birthsAfter = [&](auto change) {
            change(m_emitter->m_particles);
            checkBirths(deadNow(), [&] { m_emitter->BirthParticles(dt); });
        };
        if (frame % 7 == 0)
            birthsAfter([](CParticleArray&) {});
        if (frame % 37 == 0)
            birthsAfter([frame](CParticleArray& particles) {
                for (std::size_t i = static_cast<std::size_t>(frame % 5); i < particles.size(); i += 97)
                    particles[i].m_life = 0.0f;
            });
        if (frame % 101 == 50)
            birthsAfter([this](CParticleArray&) { m_emitter->FreeDeadParticles(); });
        if (frame % 59 == 0)
            birthsAfter([](CParticleArray& particles) {
                particles.resize(particles.size() - std::min<std::size_t>(particles.size(), 15));
            });
        if (frame % 61 == 0)
            birthsAfter([](CParticleArray& particles) { particles.resize(particles.size() + 9); });
    }
    EXPECT_GT(reusedBirths, 20000);
}

// A keep-in-order emitter that never restarts (a preview without keys) leaves a dead slot behind
// for every particle that dies. The dead taken are removed as they pile up, and the particles,
// their order (the drawing order) and the cursor's rules stay as in a run that removes them after
// every step: when slots are removed changes no live particle.
TEST_F(ParticleSlotsTest, KeepInOrderSlotsStayBoundedAndTheParticlesAsWhateverTheRemoval)
{
    m_type->m_keepInOrder = 1;
    Type().m_number = 30.0f;
    Type().m_numberVar = 20.0f;
    Type().m_life = 0.6f;
    Type().m_lifeVar = 0.8f;
    Type().m_velocity = 80.0f;
    Type().m_motionRand = 5.0f;
    Type().m_motionRandVar = 3.0f;
    constexpr int kFiveMinutes = 5 * 60 * 30;

    struct Outcome
    {
        std::vector<std::uint64_t> digests;
        std::size_t mostSlots = 0;
        int mostLive = 0;
        int removals = 0;
    };
    const auto run = [&](CEmitter& emitter, bool removeAfterEveryStep) {
        m_app.m_kitRandom.Seed(11);
        m_app.m_cRand.srand(0);
        Outcome result;
        std::size_t slotsBefore = 0;
        for (int frame = 0; frame < kFiveMinutes; ++frame)
        {
            emitter.StepParticles(1);
            result.removals += emitter.m_particles.size() < slotsBefore ? 1 : 0;
            if (removeAfterEveryStep)
                emitter.FreeDeadParticles();
            slotsBefore = emitter.m_particles.size();
            // FNV-1a over every field of the live particles in slot order.
            std::uint64_t digest = 14695981039346656037u;
            for (const std::uint32_t word : LiveParticleBits(emitter))
                digest = (digest ^ word) * 1099511628211u;
            result.digests.push_back(digest);
            result.mostSlots = std::max(result.mostSlots, emitter.m_particles.size());
            int live = 0;
            for (const CParticle& p : emitter.m_particles)
                live += p.m_life > 0.0f ? 1 : 0;
            result.mostLive = std::max(result.mostLive, live);
        }
        return result;
    };

    const Outcome compacted = run(*m_emitter, false);

    CEmitter sweeping(0.0f, 0.0f);
    sweeping.m_emitterType = m_type.get();
    sweeping.RebuildAccumulators();
    sweeping.RebuildSingleParticleStates();
    const Outcome swept = run(sweeping, true);

    ASSERT_GT(compacted.removals, 10);
    EXPECT_LE(compacted.mostSlots, std::max<std::size_t>(100, 4 * static_cast<std::size_t>(compacted.mostLive)));
    ASSERT_EQ(compacted.digests.size(), swept.digests.size());
    const auto differs = std::mismatch(compacted.digests.begin(), compacted.digests.end(), swept.digests.begin());
    EXPECT_EQ(differs.first, compacted.digests.end())
        << "first differs at frame " << (differs.first - compacted.digests.begin());
}

} // namespace
