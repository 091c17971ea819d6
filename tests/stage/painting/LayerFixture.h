/*
 * Builds layers for the painting and catch-up tests on top of EmitterFixture. SetUp gives the
 * fixture's emitter type one particle type, and every emitter made by AddEmitter points at that
 * type. Each Add method creates an object owned by a layer or by the fixture and links it back to
 * its layer. Emitter and floor position keys are written with the application's current frame
 * forced to 0 and then restored. ParticleBits and LiveParticles read the particle slots back, so
 * tests can compare two simulations bit for bit or check that particles were born.
 */
#pragma once

// Layers with emitters that give birth to particles, deflectors and blockers, on a running
// application object, for the painting and catch-up tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/emitters/Emitter.h"
#include "model/keys/PropertyIds.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "tests/model/EmitterFixture.h"

class LayerFixture : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        m_app.m_frameRate = 30;
        // This particle type lives in m_emitterType, so it is the one type every emitter from
        // AddEmitter shares; the colour and alpha lists each get a single point.
        CEmParticleType& type = *m_emitterType.m_particleTypes.emplace_back(std::make_unique<CEmParticleType>());
        type.m_colorPoints.push_back(std::make_unique<CColorPoint>(250, 120, 30));
        type.m_alphaPoints.push_back(std::make_unique<CAlphaPoint>(255));
        // Each property gets exactly one key, at frame 0; the *_VAR tracks sit beside their base
        // values (number 40 with 20, velocity 80 with 40).
        SetValueKey(*type.ValueTrack(PROP_PT_NUMBER), 0, 40.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_NUMBER_VAR), 0, 20.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_LIFE), 0, 1.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_LIFE_VAR), 0, 1.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_VELOCITY), 0, 80.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_VELOCITY_VAR), 0, 40.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_MOTION_RAND), 0, 5.0f);
        SetValueKey(*type.ValueTrack(PROP_PT_WEIGHT), 0, 0.5f);
    }

    CLayer& AddLayer(const std::string& name)
    {
        auto layer = std::make_unique<CLayer>();
        layer->m_name = name;
        // The layer is owned through a unique_ptr, so the returned reference stays valid when
        // later AddLayer calls grow m_layers.
        m_layers.push_back(std::move(layer));
        return *m_layers.back();
    }

    // A mouse emitter at index 0, which simulation and drawing leave alone.
    static void AddMouseEmitter(CLayer& layer)
    {
        auto mouse = std::make_unique<CEmitter>(0.0f, 0.0f);
        mouse->m_name = "mouse";
        mouse->m_layer = &layer;
        // Inserted at the front, so it becomes index 0 even if emitters were added earlier; the
        // tests loop from index 1 to skip it.
        layer.m_emitters.insert(layer.m_emitters.begin(), std::move(mouse));
        layer.m_hasMouseEmitter = 1;
    }

    // Position keys take their handles at the application's current frame: the fixture keys them
    // at frame 0 whatever a test set.
    CEmitter& AddEmitter(CLayer& layer, const std::string& name, std::uint32_t seed, float x, float y)
    {
        const int currentFrame = m_app.m_currentFrame;
        m_app.m_currentFrame = 0;
        auto emitter = std::make_unique<CEmitter>(x, y);
        emitter->m_name = name;
        emitter->m_emitterType = &m_emitterType;
        emitter->m_seed = seed;
        emitter->m_layer = &layer;
        // Over 60 frames each emitter moves 90 right and 30 up in y; for example, "a" goes from
        // (-40, -20) at frame 0 to (50, -50) at frame 60.
        emitter->SetPositionKey(0, x, y);
        emitter->SetPositionKey(60, x + 90.0f, y - 30.0f);
        // Restored before the rebuilds and the push, so the caller's frame is back in place once
        // the keys exist.
        m_app.m_currentFrame = currentFrame;
        emitter->RebuildSingleParticleStates();
        emitter->RebuildAccumulators();
        layer.m_emitters.push_back(std::move(emitter));
        return *layer.m_emitters.back();
    }

    // A floor under the emitters that moves down over the first 60 frames.
    CDeflector& AddFloor(CLayer& layer, const std::string& name)
    {
        const int currentFrame = m_app.m_currentFrame;
        m_app.m_currentFrame = 0;
        auto floor = std::make_unique<CDeflector>(0.0f, 20.0f);
        floor->m_name = name;
        floor->m_layer = &layer;
        // Two points 400 apart at local y 0 form a flat segment centred on the deflector's
        // position.
        floor->m_points.push_back(std::make_unique<CEPoint>(-200.0f, 0.0f));
        floor->m_points.push_back(std::make_unique<CEPoint>(200.0f, 0.0f));
        floor->SetPositionKey(0, 0.0f, 20.0f);
        // The floor sinks from y 20 to y 50; the catch-up test expects y 35 at frame 30.
        floor->SetPositionKey(60, 0.0f, 50.0f);
        m_app.m_currentFrame = currentFrame;
        layer.m_deflectors.push_back(std::move(floor));
        return *layer.m_deflectors.back();
    }

    static CBlocker& AddBlocker(CLayer& layer, const std::string& name)
    {
        auto blocker = std::make_unique<CBlocker>(0.0f, 0.0f);
        blocker->m_name = name;
        blocker->m_layer = &layer;
        blocker->m_bgLayer = &layer;
        // Four corners of a 10 by 10 square around the blocker's origin, in order around the edge;
        // m_bgLayer is the same layer as m_layer.
        for (const auto& [x, y] : {std::pair{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}})
            blocker->m_points.push_back(std::make_unique<CEPoint>(x, y));
        layer.m_blockers.push_back(std::move(blocker));
        return *layer.m_blockers.back();
    }

    // Every slot's life and position as bit patterns, emitter after emitter.
    static std::vector<std::uint32_t> ParticleBits(const CLayer& layer)
    {
        std::vector<std::uint32_t> bits;
        for (const auto& emitter : layer.m_emitters)
        {
            // The slot count goes in first, so emitters with different numbers of slots can never
            // give equal vectors by chance.
            bits.push_back(static_cast<std::uint32_t>(emitter->m_particles.size()));
            for (const CParticle& p : emitter->m_particles)
            {
                // Velocity is recorded as well as life and position.
                for (const float value : {p.m_life, p.m_x, p.m_y, p.m_vx, p.m_vy})
                {
                    std::uint32_t word = 0;
                    // Copying the raw bits makes the comparison exact: 0.0 and -0.0 differ, and a
                    // NaN matches only an identical NaN.
                    std::memcpy(&word, &value, sizeof(word));
                    bits.push_back(word);
                }
            }
        }
        return bits;
    }

    static int LiveParticles(const CEmitter& emitter)
    {
        int live = 0;
        for (const CParticle& p : emitter.m_particles)
            live += p.m_life > 0.0f ? 1 : 0;
        return live;
    }

    // Declared before m_layers, so it is destroyed after them; the emitters hold a raw pointer to
    // it.
    CEmitterType m_emitterType;
    std::vector<std::unique_ptr<CLayer>> m_layers;
};
