/*
 * Gives each stencil layer a mask in a stencil bit of its own, and sets the test so later drawing
 * lands only where that layer's picture has alpha 0. Apply gets the layer's bit from CStencilSlots
 * and learns whether the bit must be drawn again. It repaints only that bit when so, and leaves
 * the stencil test enabled with the layer's comparison for the caller's drawing.
 */
#include "stage/painting/gl/GlStencilMasks.h"

#include <GL/gl.h>

#include "stage/painting/BackgroundPlacement.h"
#include "stage/painting/gl/GlBackground.h"

namespace
{

// Restores the full write mask after a write limited to one bit.
constexpr GLuint kAllStencilBits = 0xFF;

// Sets the bit wherever the drawn picture has alpha 0, leaving the colours alone.
void DrawMask(const CBackgroundPixelBlock& block, GLuint bit)
{
    // Colour writes are off, so only the stencil changes. The alpha test drops every fragment
    // whose alpha is not 0, and each fragment that passes writes `bit` into the bits under `bit`'s
    // mask.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_EQUAL, 0.0f);
    glStencilFunc(GL_ALWAYS, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    DrawBackgroundPixels(block);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

} // namespace

void CGlStencilMasks::Apply(const CLayer& layer, const CStagePaintView& view)
{
    CBackgroundPixelBlock block;
    const bool visible = BackgroundPixelBlock(layer, view, block);
    CStencilMaskSource source;
    if (visible)
        source = {block.pixels, block.width, block.height, block.rasterX, block.rasterY, block.pixelZoom};
    const CStencilSlots::CAssignment slot = m_slots.Assign(&layer, source);
    const GLuint bit = slot.bit;

    glEnable(GL_STENCIL_TEST);
    if (slot.redraw)
    {
        // Clearing honours the write mask: the other layers' bits stay.
        glStencilMask(bit);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        // With the picture out of view the bit stays 0 everywhere, so the test below fails on
        // every pixel and the layer draws nothing.
        if (visible)
            DrawMask(block, bit);
        glStencilMask(kAllStencilBits);
    }
    // Passes where the layer's bit is set, ignoring the other layers' bits; drawing leaves the
    // stencil buffer unchanged.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}
