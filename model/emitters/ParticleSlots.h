#pragma once

class CEmitter;

// The slots that the births of one step take, by the emitter's rules, for one BirthParticles
// call.
//
// Without keep-in-order a birth reuses the first dead slot from the emitter's cursor on, wrapping
// round, and the cursor then marks it; when no slot is dead a new one is appended. The particle
// array's index of dead slots finds that slot in a few steps however many slots are live.
//
// With keep-in-order the slot at the cursor is taken, live or dead, while it lies before the last
// slot; otherwise a slot is appended. The births of such an emitter leave dead slots behind the
// live ones, so before an append at 100 slots and each doubling of that, dead slots that make up
// half of the array are removed (the live particles keep their order and the cursor its place
// among them); no live particle or drawing changes, the same particles always take the same
// slots, and the array stays within a few times the most particles alive at once.
class CParticleSlots
{
public:
    // The most slots one emitter holds, and the most births of a particle type in one step; a
    // step's births end for a particle type when every slot is live. Far above the populations
    // that a layer can show at a useful speed, it bounds the time and memory that values read
    // from a damaged or hostile file can ask for (a number of 3e10 would otherwise ask for a
    // billion births in one step).
#ifdef SPARVANE_MAX_PARTICLE_SLOTS
    static constexpr int kMaxSlots = SPARVANE_MAX_PARTICLE_SLOTS;
#else
    static constexpr int kMaxSlots = 250000;
#endif

    explicit CParticleSlots(CEmitter& emitter) : m_emitter(emitter) {}

    // The slot of the next birth; a reused slot has its deflector offset drawn again, as a new
    // one draws it in its constructor. -1 when the emitter holds kMaxSlots live slots, or when
    // memory ran out (reported; OutOfMemory() is then true).
    int Take();
    bool OutOfMemory() const { return m_outOfMemory; }

private:
    int TakeUnordered();
    int TakeInOrder();
    int FindDeadSlot();
    // Whether, before an append, the dead slots should be removed: the array holds 100 slots or
    // a doubling of that, or kMaxSlots, and dead slots make up half the array (any at the cap).
    bool DeadSlotsPiledUp() const;
    int Reuse(int slot);
    int Append();

    CEmitter& m_emitter;
    bool m_outOfMemory = false;
};
