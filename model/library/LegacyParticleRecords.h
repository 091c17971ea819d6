#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/keys/AlphaPoint.h"
#include "model/keys/ColorPoint.h"
#include "platform/archive/Archive.h"

class CMultiTexture;

// Records of an older file layout that are still read; nothing writes them any more, and the
// program makes them only when an archive names them.

// An old particle type: a shape of the library and its two gradients.
class CParticleType : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CParticleType)

public:
    CParticleType() = default;

    // The shape reference is the library form: folder index and shape index in the
    // application's shape folders.
    void Serialize(CArchive& ar) override;

    int m_value1 = 0;
    int m_value2 = 0;
    int m_value3 = 1;
    std::string m_name = "New Particle Type";
    std::vector<std::unique_ptr<CColorPoint>> m_colorPoints;
    std::vector<std::unique_ptr<CAlphaPoint>> m_alphaPoints;
    // Owned by the library's shape folders; null when the record names no shape.
    CMultiTexture* m_shape = nullptr;
};

// An old group of particle types.
class CParticleGroup : public CSerializable
{
    DECLARE_ARCHIVED_CLASS(CParticleGroup)

public:
    CParticleGroup() = default;

    void Serialize(CArchive& ar) override;

    std::string m_name = "New Particle Group";
    std::vector<std::unique_ptr<CParticleType>> m_particleTypes;
};
