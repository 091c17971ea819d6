#pragma once

#include <vector>

class CDeflector;

// One segment of a deflector in one placement, in layer coordinates: its ends rotated by the
// deflector's angle and moved to its position, its direction and its normal. A particle meets
// it shifted along the normal by its own offset (random factor times thickness).
struct CPlacedSegment
{
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    float m_endX = 0.0f;
    float m_endY = 0.0f;
    // Radians.
    float m_direction = 0.0f;
    // (cos, sin) of the direction plus 1.5708.
    float m_normalX = 0.0f;
    float m_normalY = 0.0f;
};

// A deflector's segments in their three placements, computed once for a step: the deflector
// stays put while the particles are tested, and none of this depends on the particle.
// Segment i (from 1) joins point i - 1 to point i. The placements, in their test order: 0 where
// the points were a frame ago, 1 where they are, 2 half-way, since the deflector may have moved
// during the frame.
class CDeflectorSegments
{
public:
    static constexpr int kPlacements = 3;

    explicit CDeflectorSegments(const CDeflector& deflector);

    int SegmentCount() const { return static_cast<int>(m_placed.size()) / kPlacements; }
    const CPlacedSegment& At(int segment, int placement) const
    {
        return m_placed[static_cast<std::size_t>((segment - 1) * kPlacements + placement)];
    }

private:
    std::vector<CPlacedSegment> m_placed;
};
