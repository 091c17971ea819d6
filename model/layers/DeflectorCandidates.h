#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/geometry/BoundsLanes.h"
#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/emitters/Particle.h"

// The deflectors of a layer that a particle's move may meet, found from the bounds of their
// segments' placements, four at a time: the test of CDeflectorSegments::InReach for the
// placements of every deflector at once. A deflector is a candidate when the move comes within
// reach of one of its placements, which it must for CDeflector::Deflect to bounce the particle.
// A deflector that deflects nothing (inactive, or hits 0) has no lanes.
class CDeflectorCandidates
{
public:
    CDeflectorCandidates(const std::vector<std::unique_ptr<CDeflector>>& deflectors,
                         const std::vector<CDeflectorSegments>& segments)
    {
        std::size_t lanes = 0;
        for (std::size_t i = 0; i < segments.size(); ++i)
        {
            const CDeflector& deflector = *deflectors[i];
            if (deflector.m_active == 0.0f || deflector.m_hits == 0.0f)
                continue;
            for (const CPlacedSegment& placed : segments[i].Placements())
            {
                if (placed.m_repeatsEarlier)
                    continue;
                const std::size_t lane = lanes++ % CBoundsLanes::kLanes;
                if (lane == 0)
                    m_groups.emplace_back();
                CGroup& group = m_groups.back();
                group.m_bounds.Set(lane, placed.m_bounds);
                group.m_thickness[lane] = segments[i].Thickness();
                group.m_deflector[lane] = static_cast<std::int32_t>(i);
            }
        }
    }

    std::size_t GroupCount() const { return m_groups.size(); }

    // Bit k is set when the particle's move from (oldX, oldY) to its position comes within reach
    // of placement k of the group.
    unsigned Candidates(std::size_t group, const CParticle& p, float oldX, float oldY) const
    {
        const CGroup& g = m_groups[group];
        // CDeflectorSegments::Reach: |offset| + 1/32.
        const CBoundsLanes::CLanes offset = p.m_randomFactor * g.m_thickness;
        const CBoundsLanes::CLanes reach =
            reinterpret_cast<CBoundsLanes::CLanes>(reinterpret_cast<CBoundsLanes::CMask>(offset) & 0x7FFFFFFF) +
            1.0f / 32.0f;
        return g.m_bounds.Meets(CBounds::OfMove(oldX, oldY, p.m_x - oldX, p.m_y - oldY), reach);
    }

    // Bit k is set when placement k of the group belongs to deflector `first` or a later one.
    unsigned LanesFrom(std::size_t group, std::size_t first) const
    {
        return CBoundsLanes::Bits(m_groups[group].m_deflector >= static_cast<std::int32_t>(first));
    }

    // The deflector whose placement lane `lane` of the group holds.
    std::size_t DeflectorOf(std::size_t group, int lane) const
    {
        return static_cast<std::size_t>(m_groups[group].m_deflector[lane]);
    }

private:
    struct CGroup
    {
        CBoundsLanes m_bounds;
        CBoundsLanes::CLanes m_thickness{};
        CBoundsLanes::CMask m_deflector{};
    };

    std::vector<CGroup> m_groups;
};
