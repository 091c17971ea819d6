#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/library/EmParticleType.h"
#include "platform/archive/Archive.h"

// A named list of particle types: in the library one per library emitter, in a project one
// per distinct emitter type its emitters use.
class CEmitterType : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CEmitterType)

public:
    CEmitterType() = default;
    // Copies the name, the flags and every particle type (see CEmParticleType's copy for
    // `copyShapes`); `m_id` and the run-time fields are not copied.
    CEmitterType(const CEmitterType& source, int copyShapes);
    CEmitterType(const CEmitterType&) = delete;
    CEmitterType& operator=(const CEmitterType&) = delete;

    void Serialize(CArchive& ar) override;

    int m_id = 0;
    std::string m_name = "New Emitter Type";
    int m_keepInOrder = 0;
    int m_oldNumberMethod = 0;
    // Draw order: 1 oldest particles in front, 0 oldest in back.
    int m_oldestInFront = 0;
    std::vector<std::unique_ptr<CEmParticleType>> m_particleTypes;
    // Whether the type's tree item is expanded and which item it is; run-time only.
    int m_expanded = 0;
    void* m_treeItem = nullptr;
};
