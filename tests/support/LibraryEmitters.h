#pragma once

// Project emitters made from the emitter library, for tests and benchmarks that build a project
// in code.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "model/emitters/Emitter.h"
#include "model/layers/Layer.h"
#include "model/library/EmitterGroup.h"
#include "model/library/EmitterType.h"
#include "model/project/GlintmoteApp.h"

// The library emitter `index` of `folder` as a project emitter at (x, y) of the layer: its
// settings and tracks, and a project emitter type of its own whose shapes join the project's.
inline CEmitter& AddLibraryEmitter(CGlintmoteApp& app, const CEmitterGroup& folder, std::size_t index, CLayer& layer,
                                   float x, float y)
{
    auto type = std::make_unique<CEmitterType>(*folder.m_emitterTypes[index], 0);
    app.AddEmitterTypeShapesToProject(*type);
    auto emitter = std::make_unique<CEmitter>(x, y);
    emitter->CopySettings(*folder.m_emitters[index]);
    emitter->CopyTracks(*folder.m_emitters[index], TRACKMASK_ALL);
    emitter->m_emitterType = type.get();
    emitter->m_layer = &layer;
    layer.m_emitters.push_back(std::move(emitter));
    app.m_projectEmitterTypes.push_back(std::move(type));
    return *layer.m_emitters.back();
}

// The folder and index of the library emitter type named `name`; a null folder when there is
// none.
inline std::pair<const CEmitterGroup*, std::size_t> FindLibraryEmitter(const CGlintmoteApp& app, const std::string& name)
{
    for (const auto& folder : app.m_emitterFolders)
        for (std::size_t i = 0; i < folder->m_emitterTypes.size(); ++i)
            if (folder->m_emitterTypes[i]->m_name == name)
                return {folder.get(), i};
    return {nullptr, 0};
}
