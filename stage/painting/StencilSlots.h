#pragma once

// Which bit of the stencil buffer holds which layer's mask. Each stencil layer keeps its own
// bit, so a layer never tests against the mask another layer built; with more stencil layers
// than bits, the bit used longest ago is taken over and its new owner's mask is drawn into it.
// A mask is also drawn again when its layer's picture moved, changed size or was replaced.

#include <array>
#include <cstdint>

class CLayer;

// Where and what the mask was drawn from.
struct CStencilMaskSource
{
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int rasterX = 0;
    int rasterY = 0;
    float zoom = 1.0f;

    bool operator==(const CStencilMaskSource&) const = default;
};

class CStencilSlots
{
public:
    static constexpr int kBits = 8;

    struct CAssignment
    {
        std::uint8_t bit = 0;
        // The bit does not hold the layer's mask as it is now: clear it and draw the mask.
        bool redraw = true;
    };

    CAssignment Assign(const CLayer* layer, const CStencilMaskSource& source);
    // The layer's mask has changed: it is drawn again at its next use.
    void Forget(const CLayer* layer);
    // The stencil buffer's content is gone (a new framebuffer).
    void ForgetAll();

private:
    struct CSlot
    {
        const CLayer* layer = nullptr;
        CStencilMaskSource source;
        std::uint64_t lastUse = 0;
    };

    std::array<CSlot, kBits> m_slots{};
    std::uint64_t m_uses = 0;
};
