#pragma once

// The Emitter Properties dialog of EmitterDialogFixture with helpers for the Particles and
// Behavior pages: particle types of the library by folder, emitter and index, and shapes made
// here with a given number of frames.

#include <memory>
#include <vector>

#include "editors/properties/EPPage2.h"
#include "editors/properties/ETPage1.h"
#include "model/drawing/MultiTexture.h"
#include "tests/editors/properties/dialog/EmitterDialogFixture.h"

class ParticlePagesFixture : public EmitterDialogFixture
{
protected:
    CEPPage2& Page() { return *m_dialog->m_particlesPage; }
    CETPage1& Behavior() { return *m_dialog->m_behaviorPage; }

    CEmParticleType& Type(int folder, int emitter, int index)
    {
        return *LibraryType(folder, emitter).m_particleTypes[index];
    }
    void ChooseType(int folder, int emitter, int index) { Choose({folder, emitter, 10000 + index}); }

    // A shape whose frames are 2 x 2 pixels; frame i has colour when colour[i] is set.
    CMultiTexture& MakeShape(std::initializer_list<bool> colour)
    {
        auto& shape = *m_shapes.emplace_back(std::make_unique<CMultiTexture>());
        for (bool hasColor : colour)
        {
            auto& frame = *shape.m_frames.emplace_back(std::make_unique<CTexture>());
            frame.m_hasColor = hasColor ? 1 : 0;
            frame.m_width = 2;
            frame.m_height = 2;
            frame.m_bitsPerPixel = hasColor ? 32 : 8;
            frame.m_bytesPerLine = 2 * frame.BytesPerPixel();
            frame.m_pixels.assign(static_cast<std::size_t>(frame.m_bytesPerLine) * 2, 0x80);
        }
        return shape;
    }

    // The shapes the library's particle types point at.
    std::vector<std::unique_ptr<CMultiTexture>> m_shapes;
};
