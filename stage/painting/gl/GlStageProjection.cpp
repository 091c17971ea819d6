/*
 * Sets the stage's orthographic projection and four clip planes around the stage rectangle, from
 * StageProjection and StageClipPlanes, and switches those planes on or off. ApplyStageProjection
 * needs the context current and must run again when the placement or scroll changes.
 * CStageClipPlanesOff turns the planes off for a scope and re-enables only those it found on.
 */
#include "stage/painting/gl/GlStageProjection.h"

#include <GL/gl.h>

#include <array>

namespace
{

constexpr std::array<GLenum, 4> kClipPlanes{GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3};

} // namespace

void ApplyStageProjection(const CStagePlacement& placement, float scrollX, float scrollY)
{
    const CStageProjection projection = StageProjection(placement, scrollX, scrollY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(projection.left, projection.right, projection.bottom, projection.top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    // Plane equations are taken in eye coordinates: with the identity they stay as given.
    glLoadIdentity();
    const CClipPlanes planes = StageClipPlanes(placement.stageRect);
    for (std::size_t i = 0; i < kClipPlanes.size(); ++i)
        glClipPlane(kClipPlanes[i], planes[i].data());
}

void EnableStageClipPlanes(bool enabled)
{
    for (const GLenum plane : kClipPlanes)
    {
        if (enabled)
            glEnable(plane);
        else
            glDisable(plane);
    }
}

CStageClipPlanesOff::CStageClipPlanesOff()
{
    for (std::size_t i = 0; i < kClipPlanes.size(); ++i)
    {
        // Each plane's state is recorded, so the destructor re-enables only the planes that were
        // on.
        m_wasEnabled[i] = glIsEnabled(kClipPlanes[i]) == GL_TRUE;
        glDisable(kClipPlanes[i]);
    }
}

CStageClipPlanesOff::~CStageClipPlanesOff()
{
    for (std::size_t i = 0; i < kClipPlanes.size(); ++i)
    {
        if (m_wasEnabled[i])
            glEnable(kClipPlanes[i]);
    }
}

void MakeFramebufferOpaque()
{
    // Only the alpha channel is written, so the clear sets alpha to 1 and keeps the colours.
    // Writing to all channels is turned back on afterwards.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}
