#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "model/geometry/Bounds.h"
#include "model/geometry/BoundsLanes.h"
#include "model/emitters/Particle.h"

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
    // Of the two ends, before any particle's shift.
    CBounds m_bounds;
    // Lies exactly where an earlier placement of its segment lies (the deflector did not move):
    // a move that missed that one misses this one too.
    bool m_repeatsEarlier = false;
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

    // How far from a segment's drawn ends a particle can cross it: its offset from the drawn line
    // (random factor times thickness) and a slack well above the rounding of a genuine crossing
    // and well below anything visible.
    static float Reach(float offset) { return std::fabs(offset) + 1.0f / 32.0f; }

    // Whether the particle's move from (oldX, oldY) comes within its reach of any segment; a move
    // that does not crosses none.
    bool MayDeflect(const CParticle& p, float oldX, float oldY) const
    {
        return CBounds::OfMove(oldX, oldY, p.m_x - oldX, p.m_y - oldY)
            .Meets(Reach(p.m_randomFactor * m_thickness), m_bounds);
    }

    // Of every segment in every placement.
    const CBounds& Bounds() const { return m_bounds; }
    float Thickness() const { return m_thickness; }

    int SegmentCount() const { return static_cast<int>(m_placed.size()) / kPlacements; }
    // Every segment's placements, segment by segment.
    std::span<const CPlacedSegment> Placements() const { return m_placed; }
    const CPlacedSegment& At(int segment, int placement) const
    {
        return m_placed[static_cast<std::size_t>((segment - 1) * kPlacements + placement)];
    }

    // The placements that do not repeat an earlier one, in test order, four to a group.
    std::size_t GroupCount() const { return m_groups.size(); }
    // Bit k is set when the move's box, widened by `reach`, meets the bounds of the group's
    // placement k.
    unsigned InReach(std::size_t group, const CBounds& move, float reach) const
    {
        return m_groups[group].m_bounds.Meets(move, CBoundsLanes::CLanes{} + reach);
    }
    // The segment (from 1) and placement of a group's lane.
    int SegmentOf(std::size_t group, int lane) const { return m_groups[group].m_placed[lane] / kPlacements + 1; }
    const CPlacedSegment& PlacedAt(std::size_t group, int lane) const
    {
        return m_placed[static_cast<std::size_t>(m_groups[group].m_placed[lane])];
    }

private:
    struct CGroup
    {
        CBoundsLanes m_bounds;
        std::array<int, CBoundsLanes::kLanes> m_placed{};
    };

    void GroupDistinctPlacements();

    std::vector<CPlacedSegment> m_placed;
    std::vector<CGroup> m_groups;
    // Of every segment in every placement.
    CBounds m_bounds;
    float m_thickness = 0.0f;
};
