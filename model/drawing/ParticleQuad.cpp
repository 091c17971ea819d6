#include "model/drawing/ParticleQuad.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "model/drawing/Texture.h"

bool MakeShapeQuad(const CTexture& firstFrame, float refPointX, float refPointY, bool flipX, bool flipY,
                   CShapeQuad* quad)
{
    const int width = firstFrame.m_width;
    const int height = firstFrame.m_height;
    if (width <= 0 || height <= 0)
        return false;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    quad->sx = width < height ? w / h : 1.0f;
    quad->sy = width > height ? h / w : 1.0f;
    quad->ox = -2.0f * refPointX / w;
    quad->oy = -2.0f * refPointY / h;
    quad->fx = flipX ? -1.0f : 1.0f;
    quad->fy = flipY ? -1.0f : 1.0f;
    return true;
}

// The radians are those of glRotatef: the degrees times pi / 180 in double precision, taken to
// single precision for the sine and cosine.
CQuadRotation::CQuadRotation(float angleDegrees)
    : degrees(angleDegrees)
{
    const auto radians = static_cast<float>(angleDegrees * std::numbers::pi / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
}

CQuadCorners ShapeQuadCorners(const CShapeQuad& q)
{
    CQuadCorners corners;
    corners.x = {q.ox - q.sx, q.ox - q.sx, q.ox + q.sx, q.ox + q.sx};
    corners.y = {q.oy - q.sy, q.oy + q.sy, q.oy + q.sy, q.oy - q.sy};
    corners.s = {0.0f, 0.0f, q.fx, q.fx};
    corners.t = {0.0f, q.fy, q.fy, 0.0f};
    return corners;
}

// The matrix is built as the OpenGL matrix stack builds it, one product after the other from the
// identity, so that the corners land where the same transform in OpenGL puts them.
CQuadCorners PlacedQuadCorners(const CParticleQuad& quad, const CQuadRotation& turn)
{
    const CQuadPlacement& p = quad.placement;
    // Rows (a b tx) and (c d ty) after translate (tx, ty) and the turn.
    const float a = turn.c;
    const float b = -turn.s;
    const float c = turn.s;
    const float d = turn.c;
    const float tx = a * p.ux + b * p.uy + p.tx;
    const float ty = c * p.ux + d * p.uy + p.ty;

    const CQuadRotation angle(p.angleDegrees);
    const float a2 = (a * angle.c + b * angle.s) * p.size;
    const float b2 = (a * -angle.s + b * angle.c) * p.size;
    const float c2 = (c * angle.c + d * angle.s) * p.size;
    const float d2 = (c * -angle.s + d * angle.c) * p.size;

    CQuadCorners corners = ShapeQuadCorners(quad.shape);
    for (int i = 0; i < 4; ++i)
    {
        const float x = corners.x[i];
        const float y = corners.y[i];
        corners.x[i] = a2 * x + b2 * y + tx;
        corners.y[i] = c2 * x + d2 * y + ty;
    }
    return corners;
}

void ApplyParticleBlend(ParticleBlend blend)
{
    switch (blend)
    {
    case ParticleBlend::Over:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case ParticleBlend::AddAlpha:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    case ParticleBlend::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    }
}
