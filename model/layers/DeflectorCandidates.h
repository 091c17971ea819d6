#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "model/layers/Deflector.h"
#include "model/layers/DeflectorSegments.h"
#include "model/emitters/Particle.h"

// The deflectors of a layer that a particle's move may meet, found from the bounds of their
// segments' placements, four at a time: the test of CDeflectorSegments::InReach, lane by lane with
// the same float operations, for the placements of every deflector at once. A deflector is a
// candidate when the move comes within reach of one of its placements, which it must for
// CDeflector::Deflect to bounce the particle. A deflector that deflects nothing (inactive, or hits
// 0) has no lanes.
class CDeflectorCandidates
{
public:
    static constexpr std::size_t kGroupSize = 4;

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
                const std::size_t lane = lanes++ % kGroupSize;
                if (lane == 0)
                    m_groups.emplace_back();
                CGroup& group = m_groups.back();
                group.m_minX[lane] = placed.m_bounds.m_minX;
                group.m_minY[lane] = placed.m_bounds.m_minY;
                group.m_maxX[lane] = placed.m_bounds.m_maxX;
                group.m_maxY[lane] = placed.m_bounds.m_maxY;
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
        const CBounds move = CBounds::OfMove(oldX, oldY, p.m_x - oldX, p.m_y - oldY);
        // CDeflectorSegments::Reach: |offset| + 1/32.
        const CLanes offset = p.m_randomFactor * g.m_thickness;
        const CLanes reach = reinterpret_cast<CLanes>(reinterpret_cast<CMask>(offset) & 0x7FFFFFFF) + 1.0f / 32.0f;
        const CMask meets = (move.m_maxX + reach >= g.m_minX) & (move.m_minX - reach <= g.m_maxX) &
                            (move.m_maxY + reach >= g.m_minY) & (move.m_minY - reach <= g.m_maxY);
        return LaneBits(meets);
    }

    // Bit k is set when placement k of the group belongs to deflector `first` or a later one.
    unsigned LanesFrom(std::size_t group, std::size_t first) const
    {
        return LaneBits(m_groups[group].m_deflector >= static_cast<std::int32_t>(first));
    }

    // The deflector whose placement lane `lane` of the group holds.
    std::size_t DeflectorOf(std::size_t group, int lane) const
    {
        return static_cast<std::size_t>(m_groups[group].m_deflector[lane]);
    }

private:
    using CLanes = float __attribute__((vector_size(16)));
    using CMask = std::int32_t __attribute__((vector_size(16)));

    // Lanes without a placement have a thickness that is not a number, so that every comparison
    // of their reach fails, whatever the particle's move.
    struct CGroup
    {
        CLanes m_minX{};
        CLanes m_minY{};
        CLanes m_maxX{};
        CLanes m_maxY{};
        CLanes m_thickness = CLanes{} + std::numeric_limits<float>::quiet_NaN();
        CMask m_deflector{};
    };

    static unsigned LaneBits(CMask mask)
    {
#if defined(__SSE__)
        return static_cast<unsigned>(_mm_movemask_ps(reinterpret_cast<__m128>(mask)));
#else
        return static_cast<unsigned>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
    }

    std::vector<CGroup> m_groups;
};
