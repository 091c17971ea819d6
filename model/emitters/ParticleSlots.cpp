#include "model/emitters/ParticleSlots.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "model/emitters/Emitter.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"
#include "platform/ui/Ui.h"

namespace
{

constexpr int kSlotGrowth = 100;

// The slot counts at which a keep-in-order emitter looks for dead slots to remove: 100 and each
// doubling of it. They depend on the count alone, not on the memory the array holds (which a
// reset keeps), so that a re-simulation removes slots where the run before did; and doubling
// keeps the counting of dead slots to a few passes over each slot.
bool IsSlotCheckpoint(std::size_t count)
{
    constexpr auto kFirst = static_cast<std::size_t>(kSlotGrowth);
    if (count < kFirst || count % kFirst != 0)
        return false;
    const std::size_t multiple = count / kFirst;
    return (multiple & (multiple - 1)) == 0;
}

} // namespace

int CParticleSlots::Take()
{
    return m_emitter.m_emitterType->m_keepInOrder == 0 ? TakeUnordered() : TakeInOrder();
}

int CParticleSlots::TakeUnordered()
{
    const int slot = FindDeadSlot();
    if (slot < 0)
        return Append();
    m_emitter.m_reuseCursor = slot;
    return Reuse(slot);
}

int CParticleSlots::TakeInOrder()
{
    CEmitter& emitter = m_emitter;
    const auto size = static_cast<int>(emitter.m_particles.size());
    if (emitter.m_reuseCursor >= 0 && emitter.m_reuseCursor < size - 1)
        return Reuse(emitter.m_reuseCursor++);
    if (DeadSlotsPiledUp())
        emitter.FreeDeadParticles();
    const int slot = Append();
    if (slot >= 0)
        ++emitter.m_reuseCursor;
    return slot;
}

int CParticleSlots::FindDeadSlot()
{
    CParticleArray& particles = m_emitter.m_particles;
    const auto size = static_cast<int>(particles.size());
    const int cursor = m_emitter.m_reuseCursor;
    const int start = cursor >= 0 && cursor < size ? cursor : 0;
    const int slot = particles.NextDead(static_cast<std::size_t>(start));
    if (slot >= 0 || start == 0)
        return slot;
    // Round from slot 0: none is dead from the cursor on.
    return particles.NextDead(0);
}

bool CParticleSlots::DeadSlotsPiledUp() const
{
    CParticleArray& particles = m_emitter.m_particles;
    const bool atCap = particles.size() >= static_cast<std::size_t>(kMaxSlots);
    if (!atCap && !IsSlotCheckpoint(particles.size()))
        return false;
    const std::size_t dead = particles.DeadCount();
    return atCap ? dead > 0 : 2 * dead >= particles.size();
}

int CParticleSlots::Reuse(int slot)
{
    CParticle& reused = m_emitter.m_particles.Slots()[static_cast<std::size_t>(slot)];
    reused.m_randomFactor = static_cast<float>(m_emitter.m_app->m_kitRandom.random(200) * 0.01 - 1.0);
    // The bounce of the slot's previous particle must not spare the new one from deflectors.
    reused.m_skipDeflect = 0;
    return slot;
}

int CParticleSlots::Append()
{
    auto& particles = m_emitter.m_particles;
    if (particles.size() >= static_cast<std::size_t>(kMaxSlots))
        return -1;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            if (particles.capacity() == 0)
                particles.reserve(kSlotGrowth);
            particles.AppendSlot();
            return static_cast<int>(particles.size()) - 1;
        }
        catch (const std::bad_alloc&)
        {
            if (attempt == 0)
                m_emitter.FreeDeadParticles();
        }
    }
    m_outOfMemory = true;
    CurrentUi().ShowMessage("Error adding particle -- out of memory");
    return -1;
}

void CEmitter::FreeDeadParticles()
{
    // The cursor stays with the slot it marks, or as far past the end as it was.
    if (m_reuseCursor > 0)
    {
        const CParticleArray& particles = m_particles;
        const auto size = static_cast<int>(particles.size());
        const int end = std::min(m_reuseCursor, size);
        const auto deadBefore =
            static_cast<int>(std::count_if(particles.begin(), particles.begin() + end, CParticleArray::IsDead));
        const int liveBefore = end - deadBefore;
        m_reuseCursor = liveBefore + std::max(m_reuseCursor - size, 0);
    }
    m_particles.RemoveDead();
}
