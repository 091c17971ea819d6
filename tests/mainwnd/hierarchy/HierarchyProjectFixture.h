/*
 * Builds, for each test, a two-layer stage from three helpers that tests may call again. AddLayer
 * adds a layer whose index-0 emitter is its mouse emitter. AddEmitter appends an emitter tied to
 * the shared m_emitterType, and AddPolyline appends a deflector or blocker to the list it is
 * given. Each object gets a pointer back to its layer. SetUp calls the base SetUp first, fills the
 * particle types, then builds Ground before Sky.
 */
#pragma once

// A hand-built project for the project-tree tests. Layer 0 ("Ground"): the mouse emitter, then
// emitters 1 to 5 of shapes point, line (3 points), circle, two-radius ellipse and area, all of
// one emitter type with the particle types "Spark" and "Smoke"; deflectors "D0" (2 points),
// "D1" (no points) and "D2" (1 point); blocker "B0" (3 points). Layer 1 ("Sky"): its mouse
// emitter only.

#include <memory>
#include <string>

#include "model/emitters/Emitter.h"
#include "model/emitters/EmitterShapes.h"
#include "model/keys/EPoint.h"
#include "model/layers/Blocker.h"
#include "model/layers/Deflector.h"
#include "model/layers/Layer.h"
#include "model/library/EmParticleType.h"
#include "model/library/EmitterType.h"
#include "model/project/StageContent.h"
#include "tests/model/EmitterFixture.h"

class HierarchyProjectFixture : public EmitterFixture
{
protected:
    void SetUp() override
    {
        EmitterFixture::SetUp();
        for (const char* name : {"Spark", "Smoke"})
            m_emitterType.m_particleTypes.emplace_back(std::make_unique<CEmParticleType>())->m_name = name;

        CLayer& ground = AddLayer("Ground");
        AddEmitter(ground, "Dot", EMITTER_SHAPE_POINT, 0, 0);
        AddEmitter(ground, "Rope", EMITTER_SHAPE_LINE, 0, 3);
        // An ellipse with m_circle 1 (Ring) and one with 0 (Oval): the view tests expect a single
        // radius item for the first and x and y radius items for the second.
        AddEmitter(ground, "Ring", EMITTER_SHAPE_ELLIPSE, 1, 0);
        AddEmitter(ground, "Oval", EMITTER_SHAPE_ELLIPSE, 0, 0);
        AddEmitter(ground, "Field", EMITTER_SHAPE_AREA, 0, 0);
        AddPolyline<CDeflector>(ground.m_deflectors, ground, "D0", 2);
        AddPolyline<CDeflector>(ground.m_deflectors, ground, "D1", 0);
        AddPolyline<CDeflector>(ground.m_deflectors, ground, "D2", 1);
        AddPolyline<CBlocker>(ground.m_blockers, ground, "B0", 3);
        AddLayer("Sky");
    }

    // No bounds check: index must be a layer already added, 0 for Ground or 1 for Sky.
    CLayer& Layer(int index) { return *m_stage.m_layers[index]; }

    CLayer& AddLayer(const std::string& name)
    {
        auto layer = std::make_unique<CLayer>();
        layer->m_name = name;
        auto mouse = std::make_unique<CEmitter>(0.0f, 0.0f);
        mouse->m_name = "Mouse Emitter";
        mouse->m_layer = layer.get();
        layer->m_emitters.push_back(std::move(mouse));
        // The mouse emitter takes index 0, so the emitters added later start at index 1, the
        // numbers the tests use as their tree codes.
        layer->m_hasMouseEmitter = 1;
        m_stage.m_layers.push_back(std::move(layer));
        return *m_stage.m_layers.back();
    }

    CEmitter& AddEmitter(CLayer& layer, const std::string& name, int shape, int circle, int linePoints)
    {
        auto emitter = std::make_unique<CEmitter>(0.0f, 0.0f);
        emitter->m_name = name;
        emitter->m_shape = shape;
        emitter->m_circle = circle;
        emitter->m_emitterType = &m_emitterType;
        emitter->m_layer = &layer;
        for (int i = 0; i < linePoints; ++i)
            emitter->m_linePoints.push_back(std::make_unique<CEPoint>(10.0f * i, 0.0f));
        layer.m_emitters.push_back(std::move(emitter));
        return *layer.m_emitters.back();
    }

    template <typename T>
    T& AddPolyline(std::vector<std::unique_ptr<T>>& array, CLayer& layer, const std::string& name, int points)
    {
        auto object = std::make_unique<T>(0.0f, 0.0f);
        object->m_name = name;
        object->m_layer = &layer;
        for (int i = 0; i < points; ++i)
            object->m_points.push_back(std::make_unique<CEPoint>(5.0f * i, 1.0f));
        array.push_back(std::move(object));
        return *array.back();
    }

    // Declared before m_stage, so it is destroyed after the emitters that point at it.
    CEmitterType m_emitterType;
    CStageContent m_stage;
};
