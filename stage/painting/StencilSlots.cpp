/*
 * Gives each stencil layer one bit of an 8-bit stencil buffer. Each slot records its owner, the
 * mask's source and a use stamp from m_uses; the slot with the lowest stamp is reclaimed when no
 * slot belongs to the layer.
 */
#include "stage/painting/StencilSlots.h"

#include <algorithm>

CStencilSlots::CAssignment CStencilSlots::Assign(const CLayer* layer, const CStencilMaskSource& source)
{
    ++m_uses;
    auto slot = std::find_if(m_slots.begin(), m_slots.end(), [&](const CSlot& s) { return s.layer == layer; });
    bool redraw = false;
    if (slot == m_slots.end())
    {
        // A free bit has never been used (lastUse 0), so it is also the one used longest ago.
        slot = std::min_element(m_slots.begin(), m_slots.end(),
                                [](const CSlot& a, const CSlot& b) { return a.lastUse < b.lastUse; });
        slot->layer = layer;
        redraw = true;
    }
    redraw = redraw || !(slot->source == source);
    slot->source = source;
    slot->lastUse = m_uses;
    // The slot's position is the bit: slot 3 gives mask 0x08. redraw is set when the slot changed
    // owner or the source differs.
    return {static_cast<std::uint8_t>(1u << (slot - m_slots.begin())), redraw};
}

void CStencilSlots::Forget(const CLayer* layer)
{
    for (CSlot& slot : m_slots)
    {
        if (slot.layer == layer)
            slot = {};
    }
}

void CStencilSlots::ForgetAll()
{
    m_slots = {};
}
