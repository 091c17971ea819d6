#pragma once

// The stencil test of a layer whose picture is used as a stencil, in the framebuffer bound now:
// drawing then shows only where the picture, placed as the background is drawn, is fully
// transparent. Each layer keeps its mask in a stencil bit of its own (CStencilSlots).

#include "stage/painting/StencilSlots.h"

class CLayer;
struct CStagePaintView;

class CGlStencilMasks
{
public:
    // Enables the stencil test for the layer's mask, drawing the mask first when its bit does
    // not hold it.
    void Apply(const CLayer& layer, const CStagePaintView& view);
    void Forget(const CLayer& layer) { m_slots.Forget(&layer); }
    void ForgetAll() { m_slots.ForgetAll(); }

private:
    CStencilSlots m_slots;
};
