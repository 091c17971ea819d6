#pragma once

// One particle's textured quad as the particle drawing produces it: the shape's quad in the
// particle's own units, where it is placed, its texture, blending and colour. A sink receives
// the quads of one drawing operation in drawing order.

#include <array>
#include <cstdint>

class CTexture;

// The blendings particles are drawn with, as (source, destination) factors.
enum class ParticleBlend
{
    Over,      // (source alpha, one minus source alpha)
    AddAlpha,  // (source alpha, one)
    Add,       // (one, one)
};

// Sets the OpenGL blend function of a blending.
void ApplyParticleBlend(ParticleBlend blend);

// The quad of a shape at particle size 1: two units along the shape's longer side, the
// reference point at the origin, texture coordinates running to fx, fy (-1 mirrors).
struct CShapeQuad
{
    float sx = 1.0f;
    float sy = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    float fx = 1.0f;
    float fy = 1.0f;
};

// The quad of a frame of w x h pixels with its reference point and flips; false (and no quad)
// when the frame has no area to draw.
bool MakeShapeQuad(const CTexture& firstFrame, float refPointX, float refPointY, bool flipX, bool flipY,
                   CShapeQuad* quad);

// Where a quad goes, as the model-view transform translate (tx, ty), rotate by turnDegrees,
// translate (ux, uy), rotate by angleDegrees, scale by size. Rotations are about z.
struct CQuadPlacement
{
    float tx = 0.0f;
    float ty = 0.0f;
    float turnDegrees = 0.0f;
    float ux = 0.0f;
    float uy = 0.0f;
    float angleDegrees = 0.0f;
    float size = 1.0f;
};

struct CParticleQuad
{
    std::uint32_t texture = 0;
    ParticleBlend blend = ParticleBlend::Over;
    std::array<float, 4> colour{};
    CShapeQuad shape;
    CQuadPlacement placement;
};

// The four corners in drawing order with their texture coordinates.
struct CQuadCorners
{
    std::array<float, 4> x{};
    std::array<float, 4> y{};
    std::array<float, 4> s{};
    std::array<float, 4> t{};
};

// The cosine and sine of a rotation about z, taken as OpenGL's glRotatef takes them.
struct CQuadRotation
{
    explicit CQuadRotation(float angleDegrees);
    float degrees;
    float c;
    float s;
};

// The corners of the shape's quad, untransformed.
CQuadCorners ShapeQuadCorners(const CShapeQuad& shape);
// The corners placed in view units, computed as the model-view matrix of the placement would
// place them; `turn` is the rotation of placement.turnDegrees, which drawings share.
CQuadCorners PlacedQuadCorners(const CParticleQuad& quad, const CQuadRotation& turn);

class CParticleQuadSink
{
public:
    virtual ~CParticleQuadSink() = default;
    virtual void Add(const CParticleQuad& quad) = 0;
    // Sends whatever is still held back; called once at the end of an operation.
    virtual void Finish() = 0;
};
