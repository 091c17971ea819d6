#pragma once

// An emitter whose emitter type has one particle type (a white, opaque gradient, no shape),
// not owned by the library, for the evaluation and birth tests.

#include <memory>

#include "EmitterFixture.h"
#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"

class BirthFixture : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_type = std::make_unique<CEmitterType>();
        m_emitter = std::make_unique<CEmitter>();
        AddParticleType();
        m_emitter->m_emitterType = m_type.get();
        Rebuild();
        m_app.m_kitRandom.Seed(7);
        m_app.m_cRand.srand(0);
    }

    CEmParticleType& AddParticleType()
    {
        auto type = std::make_unique<CEmParticleType>();
        auto color = std::make_unique<CColorPoint>(255, 255, 255);
        type->m_colorPoints.push_back(std::move(color));
        type->m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        type->m_life = 100.0f;
        m_type->m_particleTypes.push_back(std::move(type));
        return *m_type->m_particleTypes.back();
    }

    CEmParticleType& Type(std::size_t i = 0) { return *m_type->m_particleTypes[i]; }

    // After the particle types changed.
    void Rebuild()
    {
        m_emitter->RebuildSingleParticleStates();
        m_emitter->RebuildAccumulators();
    }

    int LiveCount() const
    {
        int count = 0;
        for (const CParticle& particle : m_emitter->m_particles)
            count += particle.m_life > 0.0f ? 1 : 0;
        return count;
    }

    // The line shape through the given points (relative to the emitter).
    void MakeLine(std::initializer_list<std::pair<float, float>> points)
    {
        m_emitter->m_shape = EMITTER_SHAPE_LINE;
        m_emitter->m_linePoints.clear();
        for (const auto& [x, y] : points)
            m_emitter->m_linePoints.push_back(std::make_unique<CEPoint>(x, y));
    }

    void SetActiveKeys(std::initializer_list<std::pair<int, float>> keys)
    {
        CDataTrack& track = m_emitter->m_tracks[PROP_ACTIVE];
        track.clear();
        for (const auto& [frame, value] : keys)
            SetValueKey(track, frame, value);
    }

    // Declared before the emitter, which refers to it, so that it is destroyed after it.
    std::unique_ptr<CEmitterType> m_type;
    std::unique_ptr<CEmitter> m_emitter;
};
