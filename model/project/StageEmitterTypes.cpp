/*
 * Repairs and checks how stage emitters point at project emitter types. After reading,
 * GiveEachStageEmitterItsOwnType walks every layer's stage emitters and gives an emitter a copied
 * type of its own when its type index was already claimed. Before writing, CheckStageEmitterTypes
 * verifies that each stage emitter's type pointer is one of the project types.
 */
#include "model/project/StageEmitterTypes.h"

#include <algorithm>

#include "model/layers/Layer.h"
#include "model/library/EmitterType.h"

void GiveEachStageEmitterItsOwnType(const std::vector<std::unique_ptr<CLayer>>& layers,
                                    std::vector<std::unique_ptr<CEmitterType>>& projectTypes)
{
    // Sized to the type count before the walk; an emitter that gets an appended copy is not
    // visited again.
    std::vector<bool> owned(projectTypes.size(), false);
    for (const auto& layer : layers)
    {
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
        {
            CEmitter& emitter = *layer->m_emitters[i];
            const auto index = static_cast<std::size_t>(emitter.m_typeIndex);
            // E.g. with five project types and three emitters naming type 2, the first keeps type
            // 2 and the others get copies with ids 5 and 6.
            if (!owned[index])
            {
                owned[index] = true;
                continue;
            }
            // Like a type placed in the project, the copy takes its index there as its id.
            auto copy = std::make_unique<CEmitterType>(*projectTypes[index], 0);
            copy->m_id = static_cast<int>(projectTypes.size());
            emitter.m_typeIndex = copy->m_id;
            emitter.m_emitterType = copy.get();
            projectTypes.push_back(std::move(copy));
        }
    }
}

void CheckStageEmitterTypes(const std::vector<std::unique_ptr<CLayer>>& layers,
                            const std::vector<std::unique_ptr<CEmitterType>>& projectTypes)
{
    for (const auto& layer : layers)
    {
        for (std::size_t i = layer->FirstStageEmitter(); i < layer->m_emitters.size(); ++i)
        {
            const CEmitter& emitter = *layer->m_emitters[i];
            // Compared by pointer: a null type, or one not held in the project list, fails.
            const bool isProjectType =
                emitter.m_emitterType != nullptr &&
                std::any_of(projectTypes.begin(), projectTypes.end(),
                            [&emitter](const auto& type) { return type.get() == emitter.m_emitterType; });
            if (!isProjectType)
            {
                throw CArchiveError(CArchiveError::Kind::WriteFailed, "the emitter \"" + emitter.m_name +
                                                                          "\" of layer \"" + layer->m_name +
                                                                          "\" has no emitter type of the project");
            }
        }
    }
}
