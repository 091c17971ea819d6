#pragma once

// Sends particle quads to OpenGL in batches, their corners placed on the CPU. Quads drawn over
// what lies behind them keep their order: consecutive ones with the same texture and blending go
// out together. Quads that only add to what lies behind them give the same pixels in any order
// (each adds a term of its own to the 8-bit channels, and saturating sums do not depend on their
// order), so a run of them is sent grouped by texture and blending: the frames of an animated
// shape and interleaved particle types then cost one draw each instead of one per change.

#include <cstdint>
#include <vector>

#include "model/drawing/ParticleQuad.h"

class CParticleQuadBatch : public CParticleQuadSink
{
public:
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

    CParticleQuadBatch();
    ~CParticleQuadBatch() override = default;

    void Add(const CParticleQuad& quad) override;
    void Finish() override;

protected:
    // Draws the quads of one batch; every batch of an operation passes through here.
    virtual void Submit(std::uint32_t texture, ParticleBlend blend, const std::vector<CVertex>& vertices);
    // Ends the vertex arrays that the submissions switched on.
    virtual void EndSubmissions();

private:
    struct CPendingDraw
    {
        std::uint32_t texture = 0;
        ParticleBlend blend = ParticleBlend::Over;
        std::vector<CVertex> vertices;
    };

    CPendingDraw& PendingDrawFor(const CParticleQuad& quad, bool orderFree);
    void SubmitPending(CPendingDraw& draw);
    void SubmitAllPending();

    // The draws held back: one for ordered quads, or one per texture and blending of a run of
    // order-free quads. Entries from m_pendingCount on keep their buffers for reuse.
    std::vector<CPendingDraw> m_pending;
    std::size_t m_pendingCount = 0;
    bool m_pendingOrderFree = false;
    CQuadRotation m_turn{0.0f};
    bool m_arraysSet = false;
};
