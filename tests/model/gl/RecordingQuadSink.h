#pragma once

// A quad sink that keeps every quad it is given, for tests that check what drawing produced.

#include <vector>

#include "model/drawing/ParticleQuad.h"

class CRecordingSink : public CParticleQuadSink
{
public:
    void Add(const CParticleQuad& quad) override { m_quads.push_back(quad); }
    void Finish() override {}
    std::vector<CParticleQuad> m_quads;
};
