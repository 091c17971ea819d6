#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "model/emitters/Particle.h"
#include "model/emitters/SlotSet.h"

// An emitter's particle slots, live and dead, with an index of the dead ones, so that a birth
// finds the first dead slot from its cursor without passing the live slots one by one.
//
// The array reads like a vector of particles. What the index cannot follow marks it stale: a
// particle reached for writing (an element, iterator or reference that is not const) may have its
// life changed after the call, and emplace_back hands out such a reference. A stale index is
// built again by one pass over the slots when it is next asked. The emitter's own step and births
// change lives through Slots() and keep the index themselves, so a playing emitter never needs
// that pass.
class CParticleArray
{
public:
    using iterator = std::vector<CParticle>::iterator;
    using const_iterator = std::vector<CParticle>::const_iterator;

    static bool IsDead(const CParticle& particle) { return !(particle.m_life > 0.0f); }

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    std::size_t capacity() const { return m_slots.capacity(); }
    void reserve(std::size_t count) { m_slots.reserve(count); }

    const CParticle& operator[](std::size_t slot) const { return m_slots[slot]; }
    CParticle& operator[](std::size_t slot)
    {
        m_indexStale = true;
        return m_slots[slot];
    }
    const_iterator begin() const { return m_slots.begin(); }
    const_iterator end() const { return m_slots.end(); }
    iterator begin()
    {
        m_indexStale = true;
        return m_slots.begin();
    }
    iterator end()
    {
        m_indexStale = true;
        return m_slots.end();
    }
    const CParticle& front() const { return m_slots.front(); }
    const CParticle& back() const { return m_slots.back(); }
    CParticle& front() { return (*this)[0]; }
    CParticle& back() { return (*this)[m_slots.size() - 1]; }

    CParticle& emplace_back();
    // New slots are default particles, which are dead.
    void resize(std::size_t count);
    void clear();

    // --- For the emitter's own step and births, which keep the index themselves ---
    // The slots, written without marking the index stale: whoever changes a life through them
    // calls Refile for that slot.
    std::span<CParticle> Slots() { return m_slots; }
    // After the life of a slot changed.
    void Refile(std::size_t slot);
    // Starts a pass that visits every slot and calls FileDead for each one that is dead at its
    // end: the index is emptied and counts as up to date.
    void StartFilingPass();
    void FileDead(std::size_t slot) { m_dead.Insert(slot); }
    // The first dead slot at or after `slot`; -1 when there is none.
    int NextDead(std::size_t slot);
    std::size_t DeadCount();
    // Appends a default particle (dead until a birth gives it a life); throws std::bad_alloc and
    // changes nothing when there is no memory.
    CParticle& AppendSlot();
    // Removes the dead slots; the live particles keep their order.
    void RemoveDead();

private:
    void BuildIndexIfStale();

    std::vector<CParticle> m_slots;
    CSlotSet m_dead;
    bool m_indexStale = false;
};
