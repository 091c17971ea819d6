#pragma once

// Sends particle quads to OpenGL in batches: consecutive quads with the same texture and
// blending go out together as one vertex-array draw, their corners placed on the CPU. The
// quads keep their order, so the pixels are those of drawing them one by one.

#include <vector>

#include "model/drawing/ParticleQuad.h"

class CParticleQuadBatch : public CParticleQuadSink
{
public:
    CParticleQuadBatch();

    void Add(const CParticleQuad& quad) override;
    void Finish() override;

private:
    struct CVertex
    {
        float x;
        float y;
        float s;
        float t;
        float red;
        float green;
        float blue;
        float alpha;
    };

    void Flush();

    std::vector<CVertex> m_vertices;
    std::uint32_t m_texture = 0;
    ParticleBlend m_blend = ParticleBlend::Over;
    CQuadRotation m_turn{0.0f};
    bool m_arraysSet = false;
};
