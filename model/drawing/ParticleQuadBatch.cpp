#include "model/drawing/ParticleQuadBatch.h"

#include <cstddef>

#include <GL/gl.h>

namespace
{

// Enough to keep the number of draws small; few enough that the buffer stays small and in cache.
constexpr std::size_t kQuadsPerDraw = 512;

} // namespace

CParticleQuadBatch::CParticleQuadBatch()
{
    m_vertices.reserve(kQuadsPerDraw * 4);
}

void CParticleQuadBatch::Add(const CParticleQuad& quad)
{
    if (!m_vertices.empty() && (quad.texture != m_texture || quad.blend != m_blend))
        Flush();
    m_texture = quad.texture;
    m_blend = quad.blend;
    if (quad.placement.turnDegrees != m_turn.degrees)
        m_turn = CQuadRotation(quad.placement.turnDegrees);

    const CQuadCorners corners = PlacedQuadCorners(quad, m_turn);
    const auto& [red, green, blue, alpha] = quad.colour;
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back({corners.x[i], corners.y[i], corners.s[i], corners.t[i], red, green, blue, alpha});
    if (m_vertices.size() >= kQuadsPerDraw * 4)
        Flush();
}

void CParticleQuadBatch::Finish()
{
    Flush();
    if (m_arraysSet)
    {
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        m_arraysSet = false;
    }
}

void CParticleQuadBatch::Flush()
{
    if (m_vertices.empty())
        return;
    if (!m_arraysSet)
    {
        // The corners are already in view units.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        m_arraysSet = true;
    }
    constexpr GLsizei stride = sizeof(CVertex);
    glVertexPointer(2, GL_FLOAT, stride, &m_vertices.data()->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &m_vertices.data()->s);
    glColorPointer(4, GL_FLOAT, stride, &m_vertices.data()->red);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    ApplyParticleBlend(m_blend);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_vertices.size()));
    m_vertices.clear();
}
