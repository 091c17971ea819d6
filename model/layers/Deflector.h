#pragma once

#include <vector>

#include "model/geometry/HitCodes.h"
#include "model/layers/KeyedPolyline.h"

class CDeflectorSegments;
class CParticle;
struct CPlacedSegment;

// A quarter turn in radians as deflectors round it: a segment's normal and its sides for drawing
// point this far from its direction.
inline constexpr float kDeflectorQuarterTurn = 1.5708f;

// A polyline on a layer that particles bounce off.
class CDeflector : public CKeyedPolyline
{
    DECLARE_ARCHIVED_CLASS(CDeflector)

public:
    CDeflector();
    CDeflector(float x, float y);
    // Copies settings, position, current track values, points, keys and tracks; the copy
    // belongs to no layer until its owner sets m_layer.
    CDeflector(const CDeflector& other);
    CDeflector& operator=(const CDeflector&) = delete;
    ~CDeflector() override = default;

    // Loading keeps bounce, hits and thickness as stored, also past the dialog's ranges.
    void Serialize(CArchive& ar) override;

    // Position, the points' motion over the last frame (m_dx, m_dy), Active and Angle at `frame`.
    void EvaluateAtFrame(int frame);

    // OpenGL drawing in the current context; cx, cy is the stage centre in view units.
    void DrawLines(int cx, int cy) const;

    // Bounces the particle when its move of this step, from (oldX, oldY) to its current
    // position, crosses the deflector.
    void Deflect(CParticle* p, float oldX, float oldY);
    // --- Deflection with the segments placed once per step (model/Deflection.cpp) ---
    // The same test against `segments`, which must have been placed from this deflector as it
    // is now; the particle step places them once for all of its particles.
    void Deflect(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments);
    // The same bounce found without skipping the segments out of the move's reach: the reference
    // for that skipping.
    void DeflectTestingEverySegment(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments);
    // --- end of deflection ---

    float m_bounce = 1.0f;
    float m_hits = 1.0f;
    float m_thickness = 0.0f;
    int m_visible = 0;

private:
    // Each segment as a box m_thickness to either side.
    void DrawOutlineSegments(const std::vector<float>& cornersX, const std::vector<float>& cornersY) const override;
    void DeflectMove(CParticle* p, float oldX, float oldY, const CDeflectorSegments& segments, bool skipOutOfReach);
    // Sends the particle off segment i's placement `segment`, which its move crossed at (hitX, hitY).
    void Bounce(CParticle* p, const CDeflectorSegments& segments, const CPlacedSegment& segment, int i, float hitX,
                float hitY) const;
    // The first crossing of the move from (fromX, fromY) to the particle's position with a
    // segment other than `skipSegment`: 1 and the point, else 0.
    int FindFurtherCrossing(const CDeflectorSegments& segments, const CParticle* p, float fromX, float fromY,
                            int skipSegment, float* x, float* y) const;
};
