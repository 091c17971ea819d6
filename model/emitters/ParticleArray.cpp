/*
 * Keeps the particle vector together with an index of its dead slots, so that births find free
 * slots without scanning. Any write access marks the index stale, and the next query rebuilds it
 * in one pass over the slots. The emitter's own step instead writes through Slots() and calls
 * Refile or the filing pass, which keeps the index current without a rebuild.
 */
#include "model/emitters/ParticleArray.h"

CParticle& CParticleArray::emplace_back()
{
    m_indexStale = true;
    return m_slots.emplace_back();
}

void CParticleArray::resize(std::size_t count)
{
    const std::size_t before = m_slots.size();
    if (m_indexStale)
    {
        m_slots.resize(count);
        return;
    }
    // The index is reserved before the slots grow, so a failing allocation throws while the slot
    // count is still unchanged.
    m_dead.Reserve(count);
    m_slots.resize(count);
    m_dead.Resize(count);
    // The added slots are default particles, which are dead, so each one is filed.
    for (std::size_t slot = before; slot < count; ++slot)
        m_dead.Insert(slot);
}

void CParticleArray::clear()
{
    m_slots.clear();
    m_dead.Reset(0);
    m_indexStale = false;
}

void CParticleArray::Refile(std::size_t slot)
{
    // A stale index is rebuilt at its next query anyway, so filing now would be wasted.
    if (m_indexStale)
        return;
    if (IsDead(m_slots[slot]))
        m_dead.Insert(slot);
    else
        m_dead.Erase(slot);
}

void CParticleArray::StartFilingPass()
{
    m_dead.Reserve(m_slots.size());
    m_dead.Reset(m_slots.size());
    m_indexStale = false;
}

int CParticleArray::NextDead(std::size_t slot)
{
    BuildIndexIfStale();
    const std::size_t dead = m_dead.Next(slot);
    return dead == CSlotSet::kNone ? -1 : static_cast<int>(dead);
}

std::size_t CParticleArray::DeadCount()
{
    BuildIndexIfStale();
    return m_dead.Count();
}

CParticle& CParticleArray::AppendSlot()
{
    BuildIndexIfStale();
    // The index is reserved first, so a failing allocation throws before any slot is appended.
    m_dead.Reserve(m_slots.size() + 1);
    CParticle& added = m_slots.emplace_back();
    m_dead.Resize(m_slots.size());
    m_dead.Insert(m_slots.size() - 1);
    return added;
}

void CParticleArray::RemoveDead()
{
    std::erase_if(m_slots, IsDead);
    // An index that is up to date has room for the slots that were there, so this allocates
    // nothing (it also runs when memory ran out).
    if (!m_indexStale)
        m_dead.Reset(m_slots.size());
}

void CParticleArray::BuildIndexIfStale()
{
    if (!m_indexStale)
        return;
    StartFilingPass();
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot)
        if (IsDead(m_slots[slot]))
            m_dead.Insert(slot);
}
