#include "model/drawing/ParticleQuadBatch.h"

#include <cstddef>

#include <GL/gl.h>

namespace
{

// Enough to keep the number of draws small; few enough that the buffer stays small and in cache.
constexpr std::size_t kQuadsPerDraw = 512;

// Blendings whose result does not depend on what was drawn before: destination factor one, and
// a source term that does not read the destination.
bool IsOrderFree(ParticleBlend blend)
{
    return blend == ParticleBlend::Add || blend == ParticleBlend::AddAlpha;
}

} // namespace

CParticleQuadBatch::CParticleQuadBatch() = default;

void CParticleQuadBatch::Add(const CParticleQuad& quad)
{
    const bool orderFree = IsOrderFree(quad.blend);
    if (m_pendingCount > 0 && orderFree != m_pendingOrderFree)
        SubmitAllPending();
    m_pendingOrderFree = orderFree;
    CPendingDraw& draw = PendingDrawFor(quad, orderFree);

    if (quad.placement.turnDegrees != m_turn.degrees)
        m_turn = CQuadRotation(quad.placement.turnDegrees);
    const CQuadCorners corners = PlacedQuadCorners(quad, m_turn);
    const auto& [red, green, blue, alpha] = quad.colour;
    for (int i = 0; i < 4; ++i)
        draw.vertices.push_back({corners.x[i], corners.y[i], corners.s[i], corners.t[i], red, green, blue, alpha});
    if (draw.vertices.size() >= kQuadsPerDraw * 4)
        SubmitPending(draw);
}

CParticleQuadBatch::CPendingDraw& CParticleQuadBatch::PendingDrawFor(const CParticleQuad& quad, bool orderFree)
{
    for (std::size_t i = 0; i < m_pendingCount; ++i)
    {
        CPendingDraw& draw = m_pending[i];
        if (draw.texture == quad.texture && draw.blend == quad.blend)
            return draw;
        // An ordered quad of another texture or blending waits until the ones before it are out.
        if (!orderFree)
        {
            SubmitAllPending();
            break;
        }
    }
    if (m_pendingCount == m_pending.size())
        m_pending.emplace_back().vertices.reserve(kQuadsPerDraw * 4);
    CPendingDraw& draw = m_pending[m_pendingCount++];
    draw.texture = quad.texture;
    draw.blend = quad.blend;
    return draw;
}

void CParticleQuadBatch::Finish()
{
    SubmitAllPending();
    if (m_arraysSet)
    {
        EndSubmissions();
        m_arraysSet = false;
    }
}

void CParticleQuadBatch::SubmitPending(CPendingDraw& draw)
{
    if (draw.vertices.empty())
        return;
    Submit(draw.texture, draw.blend, draw.vertices);
    m_arraysSet = true;
    draw.vertices.clear();
}

void CParticleQuadBatch::SubmitAllPending()
{
    for (std::size_t i = 0; i < m_pendingCount; ++i)
        SubmitPending(m_pending[i]);
    m_pendingCount = 0;
}

void CParticleQuadBatch::Submit(std::uint32_t texture, ParticleBlend blend, const std::vector<CVertex>& vertices)
{
    if (!m_arraysSet)
    {
        // The corners are already in view units.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    constexpr GLsizei stride = sizeof(CVertex);
    glVertexPointer(2, GL_FLOAT, stride, &vertices.data()->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices.data()->s);
    glColorPointer(4, GL_FLOAT, stride, &vertices.data()->red);
    glBindTexture(GL_TEXTURE_2D, texture);
    ApplyParticleBlend(blend);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
}

void CParticleQuadBatch::EndSubmissions()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}
